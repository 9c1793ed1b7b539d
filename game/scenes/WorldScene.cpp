#include "engine/core/GameObject.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Markers.h"
#include "engine/ui/BasicWidgets.h"
#include "game/building/AutoBuilding.h"
#include "game/building/DefaultBuildingChoice.h"
#include "game/input/DualTouchController.h"
#include "game/input/InputSchemeChoice.h"
#include "game/input/KeyboardMouseController.h"
#include "game/player/GravitySource.h"
#include "game/player/PlayerLifeSetup.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerRigs.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneGameState.h"
#include "game/scenes/StreamedWorld.h"
#include "game/scenes/WorldMissions.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIStyle.h"
#include "game/services/RemoteConfigControl.h"
#include "game/state/DataManager.h"
#include "game/ui/BuildingShop.h"
#include "game/ui/BuildingShopScreen.h"
#include "game/ui/CoinShop.h"
#include "game/input/DualTouchController.h"
#include "game/input/UIStackForController.h"
#include "game/ui/PlayScreen.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/PreviewModelUI.h"
#include "game/ui/RunOutBlock.h"
#include "game/ui/ToolBar.h"
#include "game/world/EarthTerrain.h"
#include "game/world/EarthWorld.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/binding/VoxelRenderBinding.h"

namespace Brickvale::Scenes {
namespace {
// The body's own layer, apart from the voxel layer that placement tests against.
constexpr int PlayerLayer = 8;

bool TouchDevice(Engine::Scene& scene) {
    const auto* launch = scene.GetRuntime().Services().Get<Engine::LaunchOptions>();
    return launch && launch->Touch;
}

// The player's body above the origin column; the start-up puts it on the surface.
PlayerManager& AddPlayer(Engine::Scene& scene, Voxel::VoxelEnvironment* environment) {
    scene.CreateObject("Gravity").AddComponent<GravitySource>();
    float ground = 64.0f;
    if (environment)
        if (EarthTerrain* terrain = EarthTerrainOf(environment->World()))
            ground = static_cast<float>(terrain->TerrainHeight(0.0, 0.0));
    Engine::GameObject& body = scene.CreateObject("Player");
    body.Layer = PlayerLayer;
    body.GetTransform().SetPosition({0.5f, ground + 2.0f, 0.5f});
    body.AddComponent<Engine::Rigidbody>();
    auto& capsule = body.AddComponent<Engine::CapsuleCollider>();
    capsule.Radius = 0.4f;
    capsule.Height = 1.8f;
    return body.AddComponent<PlayerManager>();
}

Engine::GameObject& Marker(Engine::Scene& scene, const char* name) {
    Engine::GameObject& object = scene.CreateObject(name);
    object.SetActive(false);
    return object;
}

// The auto-builder, the construction's markers and effects, the preview
// screen and, until a shop chooses, the smallest unlocked building.
void AddConstruction(Engine::Scene& scene, PlayerManager& player, Engine::GameObject& canvas, UIManager& ui,
                     DualTouchController* touch) {
    auto& autoBuilding = scene.CreateObject("AutoBuilding").AddComponent<AutoBuilding>();
    autoBuilding._playerManager = &player;
    player._autoBuilding = &autoBuilding;

    Engine::GameObject& highlight = Marker(scene, "HighlightAutoBuilding");
    auto& cube = highlight.AddComponent<Engine::BoxMarker>();
    cube.Color = {1.0f, 0.92f, 0.3f, 1.0f};
    highlight.GetTransform().SetLocalScale(glm::vec3(1.04f));
    player._highlightAutoBuilding = &highlight;
    Engine::GameObject& pop = Marker(scene, "FillPop");
    auto& popBox = pop.AddComponent<Engine::BoxMarker>();
    popBox.Color = {1.0f, 1.0f, 1.0f, 0.9f};
    popBox.FillAlpha = 0.35f;
    player._fillPop = &pop;
    Engine::GameObject& warning = Marker(scene, "WarningOverlapBuilding");
    warning.AddComponent<Engine::FrameMarker>();
    player._warningOverlapBuilding = &warning;
    Engine::GameObject& fireworks = Marker(scene, "EffectFireworks");
    fireworks.AddComponent<Engine::ParticleEffect>().Effect = Engine::ParticleEffect::Kind::Fireworks;
    player._effectFireworks = &fireworks;

    AddPreviewModelUI(scene, canvas, ui, player, touch);
    auto& choice = scene.CreateObject("BuildingChoice").AddComponent<DefaultBuildingChoice>();
    player.SetBuildingChoice(&choice.Choice);
}
}  // namespace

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
    const BuildingShopScreen shop = AddBuildingShop(scene, canvas, ui);
    play.Screen->_buildingShop = shop.Shop;
    play.Controller->_buildingShop = shop.Shop;
    play.Controller->_buttonBuildingShop->GetGameObject().SetActive(true);

    auto& keyboardMouse = scene.CreateObject("KeyboardMouseController").AddComponent<KeyboardMouseController>();
    keyboardMouse._uiManager = &ui;
    keyboardMouse._buildingShop = shop.Shop;
    InputControllerBase* input = &keyboardMouse;
    if (environment) input = ChooseInputScheme(*environment, play.Controller, &keyboardMouse, TouchDevice(scene));

    PlayerManager& player = AddPlayer(scene, environment);
    player._inputController = input;
    player._uiManager = &ui;
    AddPlayerRigs(scene, player, input);
    player.crosshairScale = 2.0f;  // the marker's arms are 11 px per unit of scale
    AddPlayerLife(scene, player, *player._virtualCameraFirstPerson, &canvas);
    player._toolBar = play.ToolBar;
    AddConstruction(scene, player, canvas, ui, play.Controller);
    player._handTouchAnimation = shop.HandTouchAnimation;
    AddMissions(scene, state, shop.Shop, player, input == play.Controller);
    if (environment) {
        environment->characterController = &player;
        environment->cameraMain = player._camera;
        AddCrosshairTemplate(scene, *environment);
    }
}

}  // namespace Brickvale::Scenes
