#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/BasicWidgets.h"
#include "game/input/InputSchemeChoice.h"
#include "game/input/KeyboardMouseController.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerLifeSetup.h"
#include "game/player/PlayerRigs.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneGameState.h"
#include "game/scenes/ScenePlayer.h"
#include "game/scenes/StreamedWorld.h"
#include "game/services/RemoteConfigControl.h"
#include "game/state/DataManager.h"
#include "game/ui/CoinShop.h"
#include "game/input/DualTouchController.h"
#include "game/ui/PlayScreen.h"
#include "game/ui/ToolBar.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/RunOutBlock.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStyle.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/binding/VoxelRenderBinding.h"

namespace Brickvale::Scenes {

void BuildWorld(Engine::Scene& scene) {
    scene.CreateObject("World Label");
    // The world first: its update fills the input record before the player reads it.
    Voxel::VoxelEnvironment* environment = BuildStreamedWorld(scene, {.AnchorAboveOrigin = false, .LoadSavedGame = true});
    if (environment) environment->GetGameObject().AddComponent<Voxel::VoxelRenderBinding>().environment = environment;

    const GameStateObjects state = AddGameState(scene, {.PlayScreen = true});
    Engine::GameObject& canvas = *state.Canvas;
    UIManager& ui = *state.UIManager;
    const PlayScreen& play = state.Play;
    scene.CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();

    auto& keyboardMouse = scene.CreateObject("KeyboardMouseController").AddComponent<KeyboardMouseController>();
    keyboardMouse._uiManager = &ui;
    InputControllerBase* input = &keyboardMouse;
    if (environment) input = ChooseInputScheme(*environment, play.Controller, &keyboardMouse, TouchDevice(scene));

    PlayerManager& player = AddPlayer(scene, environment);
    player._inputController = input;
    player._uiManager = &ui;
    AddPlayerRigs(scene, player, input);
    player.crosshairScale = 2.0f;  // the marker's arms are 11 px per unit of scale
    AddPlayerLife(scene, player, *player._virtualCameraFirstPerson, &canvas);
    player._toolBar = play.ToolBar;
    if (environment) {
        environment->characterController = &player;
        environment->cameraMain = player._camera;
        AddCrosshairTemplate(scene, *environment);
    }
}

}  // namespace Brickvale::Scenes
