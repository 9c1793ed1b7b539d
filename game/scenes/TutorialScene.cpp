/*
 * Builds the tutorial scene from shared parts and connects them to the tutorial script. The world
 * comes first, then the game state with its play screen, the input scheme, the player with rigs
 * and life, and last the tutorial system with its own screen. The chosen input runs through all of
 * it: it drives the player, sets the prompts and decides which controls are highlighted. A failed
 * world load leaves the environment null, and the steps that need one are skipped.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/input/DualTouchController.h"
#include "game/input/InputSchemeChoice.h"
#include "game/input/KeyboardMouseController.h"
#include "game/player/PlayerLifeSetup.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerRigs.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneGameState.h"
#include "game/scenes/ScenePlayer.h"
#include "game/scenes/StreamedWorld.h"
#include "game/scenes/TutorialScreen.h"
#include "game/tutorial/TouchJoystickTutorial.h"
#include "game/tutorial/TutorialHitKey.h"
#include "game/tutorial/TutorialSystem.h"
#include "game/ui/PlayScreenLayout.h"
#include "game/ui/PlayerHud.h"
#include "game/ui/ToolBar.h"
#include "game/screens/UIManager.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/binding/VoxelRenderBinding.h"

namespace Brickvale::Scenes {
namespace {
// The tutorial's landscape: a flat flowered meadow around the origin, the
// same for every new player, in a store of its own so the player's world is
// never touched.
constexpr std::int32_t TutorialSeed = 1;
constexpr const char* TutorialStore = "TutorialWorld";

// The play screen's toolbar, for the tutorial's one use of it.
class ToolBarForTutorial : public Engine::Component, public TutorialToolBar {
public:
    // Adapts the play screen's toolbar to the interface the tutorial script calls. While this is
    // null, calls do nothing.
    ToolBar* Bar = nullptr;
    void SetBlockToToolbar(int idBlock, int idPlaceholder) override {
        if (Bar) Bar->SetBlockToToolbar(idBlock, idPlaceholder);
    }
};

// The play screen's joystick becomes the tutorial's: the same widget and
// zone, with the finger handlers the script can switch off.
TouchJoystickTutorial& ReplaceJoystick(PlayScreen& play, TutorialSystem& tutorial) {
    // Puts the tutorial joystick on the same game object and copies the plain one's references,
    // then redirects both the controller and the play screen to it. The plain component stays on
    // the object but disabled, so a single joystick handles the fingers. A new reference field in
    // the plain joystick would have to be copied here too.
    TouchJoystick& plain = *play.Joystick;
    plain.SetEnabled(false);  // never subscribes
    auto& joystick = plain.GetGameObject().AddComponent<TouchJoystickTutorial>();
    joystick._joystickSize = plain._joystickSize;
    joystick._joystick = plain._joystick;
    joystick._dualTouchController = plain._dualTouchController;
    joystick._canvas = plain._canvas;
    joystick._tutorialSystem = &tutorial;
    play.Controller->_touchJoystick = &joystick;
    play.Joystick = &joystick;
    return joystick;
}
}  // namespace

void BuildTutorialScene(Engine::Scene& scene) {
    scene.CreateObject("TutorialScene Label");
    Voxel::VoxelEnvironment* environment =
        BuildStreamedWorld(scene, {.AnchorAboveOrigin = false, .LoadSavedGame = true}, TutorialSeed);
    if (environment) {
        environment->storeFolder = TutorialStore;
        environment->GetGameObject().AddComponent<Voxel::VoxelRenderBinding>().environment = environment;
    }

    // The tutorial spends stock and pays its gold into the record the world
    // saved; the world's start-up work (rating, guide, constructions) waits for the world.
    GameStateObjects state = AddGameState(scene, {.DontInit = true, .PlayScreen = true});
    UIManager& ui = *state.UIManager;
    // Refers into the local state, so what outlives this function must copy the pointers inside it
    // and never keep the address of the struct itself.
    PlayScreen& play = state.Play;

    auto& keyboardMouse = scene.CreateObject("KeyboardMouseController").AddComponent<KeyboardMouseController>();
    keyboardMouse._uiManager = &ui;
    const bool touch = TouchDevice(scene);
    // Keyboard and mouse is the starting choice and remains in force when there is no environment
    // to choose a scheme for.
    InputControllerBase* input = &keyboardMouse;
    if (environment) input = ChooseInputScheme(*environment, play.Controller, &keyboardMouse, touch);

    PlayerManager& player = AddPlayer(scene, environment);
    player._inputController = input;
    player._uiManager = &ui;
    AddPlayerRigs(scene, player, input);
    player.crosshairScale = 2.0f;
    // Runs after AddPlayerRigs, because the first person camera dereferenced here must already be
    // set on the player.
    const CharacterRigs rigs = AddPlayerLife(scene, player, *player._virtualCameraFirstPerson, state.Canvas);
    if (auto* canvas = state.Canvas ? state.Canvas->GetComponent<Engine::Canvas>() : nullptr)
        PlayScreenLayout::KeepHandsInFreeAreas(*rigs.Hands, *canvas, input == play.Controller);
    player._toolBar = play.ToolBar;
    if (environment) {
        environment->characterController = &player;
        environment->cameraMain = player._camera;
        AddCrosshairTemplate(scene, *environment);
    }

    Engine::GameObject& tutorialObject = scene.CreateObject("TutorialSystem");
    auto& tutorial = tutorialObject.AddComponent<TutorialSystem>();
    // The scheme is told by identity: any input other than the play screen's touch controller
    // counts as keyboard. Prompts, highlights and the hit key below all follow this one flag.
    const bool keyboard = input != play.Controller;
    tutorial._keyboardScheme = keyboard;
    tutorial._prompts = keyboard ? TutorialPrompts::KeyboardMouse() : TutorialPrompts::Touch();
    tutorial._player = &player;
    tutorial._dualTouchController = input;
    tutorial._touchJoystick = &ReplaceJoystick(play, tutorial);
    auto& toolbar = tutorialObject.AddComponent<ToolBarForTutorial>();
    toolbar.Bar = play.ToolBar;
    tutorial._toolbar = &toolbar;
    // Fills in the script's pointers to buttons, hints and markers, so the test of _changeModeHit
    // below is only meaningful after it.
    AddTutorialScreen(scene, tutorial, play, keyboard);

    if (keyboard && tutorial._changeModeHit) {
        Engine::Button& hit = *tutorial._changeModeHit;
        // The captured references bind to the player and button components, not to locals of this
        // function, so the listener works after the builder returns, for as long as both
        // components exist. A click selects the hit action and hides the button.
        hit.OnClick.AddListener([&player, &hit] {
            player.SetCurrentAction(CurrentAction::Hit);
            hit.GetGameObject().SetActive(false);
        });
        // Gives the key handler the same button that the listener above is attached to.
        auto& key = tutorialObject.AddComponent<TutorialHitKey>();
        key.Input = input;
        key.Button = &hit;
    }
}

}  // namespace Brickvale::Scenes
