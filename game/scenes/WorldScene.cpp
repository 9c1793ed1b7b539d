/*
 * Assembles the playable world: voxel environment, game state and screens, input, player,
 * construction, popups, missions and creatures. BuildWorld creates these in order and the helpers
 * above it join them by pointers, so later steps rely on objects made by earlier ones. The
 * environment may be null; the screens and the player are then still built, while rendering,
 * creatures and authoring tools are left out. The input scheme is chosen once, and later steps
 * find out which one is in use by comparing `input` with the touch controller.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Markers.h"
#include "engine/ui/BasicWidgets.h"
#include "engine/ui/Canvas.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Runtime.h"
#include "game/building/AutoBuilding.h"
#include "game/building/ToolModel.h"
#include "game/enemies/CharacterStats.h"
#include "game/enemies/Creatures.h"
#include "game/input/DualTouchController.h"
#include "game/input/InputSchemeChoice.h"
#include "game/input/KeyboardMouseController.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerLifeSetup.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerRigs.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneGameState.h"
#include "game/scenes/ScenePlayer.h"
#include "game/scenes/StreamedWorld.h"
#include "game/scenes/WorldMissions.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIStyle.h"
#include "game/services/RemoteConfigControl.h"
#include "game/state/BuildingFactory.h"
#include "game/state/DataManager.h"
#include "game/ui/ActionModeLabel.h"
#include "game/ui/BuildingShop.h"
#include "game/ui/BuildingShopScreen.h"
#include "game/ui/BuildingIconSprites.h"
#include "game/ui/CoinShop.h"
#include "game/ui/CompleteBuilding.h"
#include "game/ui/ConstructionPopupScreens.h"
#include "game/ui/FinishBuilding.h"
#include "game/ui/NotEnoughCoin.h"
#include "game/ui/PlayerConstruction.h"
#include "game/ui/RemoveBuilding.h"
#include "game/input/UIStackForController.h"
#include "game/ui/PlayScreen.h"
#include "game/ui/PlayScreenLayout.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/PreviewModelUI.h"
#include "game/ui/RunOutBlock.h"
#include "game/ui/FrameCounter.h"
#include "game/ui/InventoryManager.h"
#include "game/ui/SidePanels.h"
#include "game/ui/ToolBar.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/binding/VoxelRenderBinding.h"

namespace Brickvale::Scenes {
namespace {
// Creatures keep to their own layer, apart from the player and the voxel layer.
constexpr int CreatureLayer = 9;

// The object is returned inactive, so a marker stays hidden until some other code activates it.
// Components can be added to it in the meantime.
Engine::GameObject& Marker(Engine::Scene& scene, const char* name) {
    Engine::GameObject& object = scene.CreateObject(name);
    object.SetActive(false);
    return object;
}

// The auto-builder, the construction's markers and effects and the preview screen.
void AddConstruction(Engine::Scene& scene, PlayerManager& player, Engine::GameObject& canvas, UIManager& ui,
                     DualTouchController* touch) {
    auto& autoBuilding = scene.CreateObject("AutoBuilding").AddComponent<AutoBuilding>();
    // The auto-builder and the player point at each other, so neither may be replaced without
    // updating the other's field.
    autoBuilding._playerManager = &player;
    player._autoBuilding = &autoBuilding;

    Engine::GameObject& highlight = Marker(scene, "HighlightAutoBuilding");
    auto& cube = highlight.AddComponent<Engine::BoxMarker>();
    cube.Color = {1.0f, 0.92f, 0.3f, 1.0f};
    // A scale of 1.04 makes the box 4 percent larger than its unscaled size, about 2 percent on
    // each side, so its faces do not coincide with those of a block of that size.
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
}

// The shop chooses what the preview places, and its build button starts the preview.
void ConnectShop(const BuildingShopScreen& shop, const Popups& popups, PlayerManager& player) {
    player.SetBuildingChoice(shop.Shop);
    player._handTouchAnimation = shop.HandTouchAnimation;
    PlayerManager* placing = &player;
    // The shop keeps this callback after the function returns, so the player must live for as long
    // as the shop can call it.
    shop.Shop->SetEnterPlacementPreview([placing] { placing->EnterBuildingPreview(); });
    shop.Shop->_notEnoughCoin = popups.NotEnoughCoin;
    // The source is set just when the icon sprites exist, which is why the callback uses the
    // pointer without a check.
    if (BuildingIconSprites* icons = popups.BuildingIcons)
        shop.Shop->SetIconSource([icons](const BuildingData& building) { return icons->Find(building); });
}

// The construction and its popups, both ways: completion and shortfall
// popups from the construction, finish and removal from the popups, and the
// play screen's buttons and keys to reach them.
void ConnectConstructionPopups(Engine::Scene& scene, const Popups& popups, UIManager& ui, PlayerManager& player,
                               DualTouchController* touch, KeyboardMouseController& keyboardMouse) {
    Engine::GameObject& links = scene.CreateObject("ConstructionPopups");
    auto& shown = links.AddComponent<ConstructionPopupScreens>();
    shown._uiManager = &ui;
    shown._completeBuilding = popups.CompleteBuilding;
    shown._notEnoughCoin = popups.NotEnoughCoin;
    player.SetConstructionPopups(&shown);

    auto& construction = links.AddComponent<PlayerConstruction>();
    construction._playerManager = &player;
    construction._uiManager = &ui;
    construction._finishBuilding = popups.FinishBuilding;
    construction._removeBuilding = popups.RemoveBuilding;
    // The caller passes the touch controller under either input scheme, so its two buttons are
    // linked even when the keyboard is in use. With null the button fields keep their defaults,
    // and the key commands below still work.
    if (touch) {
        construction._finishBuildingButton = touch->_finishBuildingButton;
        construction._removeBuildingButton = touch->_removeBuildingButton;
    }
    // Closes the loop: the construction holds the finish and removal popups, and through this call
    // the popups get the construction they act on.
    popups.SetConstruction(&construction);
    PlayerConstruction* open = &construction;
    keyboardMouse._finishBuildingCommand = [open] { open->OpenFinishBuilding(); };
    keyboardMouse._removeBuildingCommand = [open] { open->OpenRemoveBuilding(); };
}
// The creatures of the spawn table around the start; they pursue the
// player's body and take its swing.
void AddWorldCreatures(Engine::Scene& scene, Voxel::VoxelEnvironment& environment, PlayerManager& player) {
    player.GetGameObject().AddComponent<CharacterStats>();
    // `Creature` takes a plain layer number, while `Detection` and `HitMask` take bit masks. That
    // is why the player's layer goes through LayerBit and the creatures' layer does not.
    CreaturePopulation& creatures =
        AddCreatures(scene, environment, player, {.Creature = CreatureLayer, .Detection = Engine::LayerBit(PlayerLayer)});
    // All layers except the player's own, so a swing cannot hit the body it starts from. If the
    // player were on layer 3, its bit would be 8 and the mask would hold every other bit.
    creatures.HitMask = ~Engine::LayerBit(PlayerLayer);
    player._hitTarget = &creatures;
}

// The keyboard scheme's fill keys, handed to the model tools.
class ToolModelKeys final : public Engine::Component, public InputToolModel {
public:
    // Not owned. While it is null both fill commands do nothing, so the keys may exist before the
    // tool is assigned.
    ToolModel* Tool = nullptr;
    void ReplaceAllHighlight() override {
        if (Tool) Tool->ReplaceAllHighlight();
    }
    void ReplaceByArea() override {
        if (Tool) Tool->ReplaceByArea();
    }
};

// False unless a runtime is current, launch options are registered with it and their authoring
// flag is set, so a scene built without any of these gets no tools.
bool AuthoringMode() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    const auto* launch = runtime ? runtime->Services().Get<Engine::LaunchOptions>() : nullptr;
    return launch && launch->Authoring;
}

Engine::GameObject& CornerMarker(Engine::Scene& scene, const char* name, glm::vec4 color) {
    Engine::GameObject& marker = Marker(scene, name);
    auto& box = marker.AddComponent<Engine::BoxMarker>();
    box.Color = color;
    box.FillAlpha = 0.3f;
    // Larger than the 1.04 of the auto-building highlight, so where both mark the same cell the
    // corner box encloses the highlight instead of sharing its faces.
    marker.GetTransform().SetLocalScale(glm::vec3(1.08f));
    return marker;
}

// The model authoring tools with their three corner markers, the marked
// cells' parent and their marker, the fill type (stone), and the keys.
void AddToolModel(Engine::Scene& scene, Voxel::VoxelEnvironment& environment, PlayerManager& player,
                  KeyboardMouseController& keyboardMouse) {
    Engine::GameObject& object = scene.CreateObject("ToolModel");
    auto& tool = object.AddComponent<ToolModel>();
    tool.Environment = &environment;
    tool.DiamondOne = &CornerMarker(scene, "DiamondOne", {1.0f, 0.55f, 0.1f, 1.0f});
    tool.DiamondTwo = &CornerMarker(scene, "DiamondTwo", {0.2f, 0.6f, 1.0f, 1.0f});
    tool.DiamondThree = &CornerMarker(scene, "DiamondThree", {0.3f, 0.9f, 0.3f, 1.0f});
    // Created directly rather than through Marker, so the parent starts active. An inactive parent
    // would keep the highlights placed under it hidden, whatever their own state.
    tool._parentHighlightToReplace = &scene.CreateObject("HighlightToReplaceParent");
    Engine::GameObject& templateObject = CornerMarker(scene, "HighlightToReplaceTemplate", {0.95f, 0.2f, 0.6f, 1.0f});
    // The tool takes the box component, not the object. CornerMarker has just added it, so the
    // lookup finds one, and the template object itself stays inactive.
    tool._highlightTemplate = templateObject.GetComponent<Engine::BoxMarker>();
    // The type is looked up by name in the environment's world, so the world's types must already
    // be loaded when this runs.
    tool._currentVoxel = environment.World().Types().Find("Stone");
    // The definition points at a member of the same tool, so the captured model is the one in use
    // and lives exactly as long as the tool.
    tool.ModelDefinition = &tool.CapturedModel;
    auto& keys = object.AddComponent<ToolModelKeys>();
    keys.Tool = &tool;
    keyboardMouse.ToolModel = &keys;
    player._toolModel = &tool;
}
}  // namespace

void BuildWorld(Engine::Scene& scene) {
    scene.CreateObject("World Label");
    // The world first: its update fills the input record before the player reads it.
    Voxel::VoxelEnvironment* environment = BuildStreamedWorld(scene, {.AnchorAboveOrigin = false, .LoadSavedGame = true});
    if (environment) environment->GetGameObject().AddComponent<Voxel::VoxelRenderBinding>().environment = environment;

    // Supplies the canvas, the UI manager and the popups that nearly all later steps need. The
    // play screen is requested here, and its screen and controller are used below without null
    // checks.
    const GameStateObjects state = AddGameState(scene, {.PlayScreen = true});
    Engine::GameObject& canvas = *state.Canvas;
    UIManager& ui = *state.UIManager;
    const PlayScreen& play = state.Play;
    scene.CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();
    const BuildingShopScreen shop = AddBuildingShop(scene, canvas, ui);
    play.Screen->_buildingShop = shop.Shop;
    play.Controller->_buildingShop = shop.Shop;
    // The shop button is turned on after both the play screen and the controller have their shop
    // pointer, so a press cannot arrive before there is a shop to open.
    play.Controller->_buttonBuildingShop->GetGameObject().SetActive(true);

    auto& keyboardMouse = scene.CreateObject("KeyboardMouseController").AddComponent<KeyboardMouseController>();
    keyboardMouse._uiManager = &ui;
    keyboardMouse._buildingShop = shop.Shop;
    keyboardMouse._inventoryManager = play.Inventory;
    InputControllerBase* input = &keyboardMouse;
    // The keyboard is the starting choice and remains so without an environment, because choosing
    // a scheme needs one. In that case even a touch device ends up with the keyboard controller.
    if (environment) input = ChooseInputScheme(*environment, play.Controller, &keyboardMouse, TouchDevice(scene));

    PlayerManager& player = AddPlayer(scene, environment);
    player._inputController = input;
    player._uiManager = &ui;
    // Comes before AddPlayerLife, whose call dereferences the player's first-person camera without
    // a check. The input controller must be chosen by now as well, since the rigs receive it.
    AddPlayerRigs(scene, player, input);
    player.crosshairScale = 2.0f;  // the marker's arms are 11 px per unit of scale
    const CharacterRigs rigs = AddPlayerLife(scene, player, *player._virtualCameraFirstPerson, &canvas);
    // The last argument is true for touch. The hands are fitted to the areas the play screen
    // leaves free, which is why this step needs both the rigs and the canvas.
    PlayScreenLayout::KeepHandsInFreeAreas(*rigs.Hands, *canvas.GetComponent<Engine::Canvas>(), input == play.Controller);
    player._toolBar = play.ToolBar;
    AddConstruction(scene, player, canvas, ui, play.Controller);
    ConnectShop(shop, state.Popups, player);
    ConnectConstructionPopups(scene, state.Popups, ui, player, play.Controller, keyboardMouse);
    // The panels receive both controllers whichever scheme is active, and the flag at the end
    // tells them which one drives the player.
    AddSidePanels(scene, canvas, ui,
                  {.Player = &player, .Touch = play.Controller, .Joystick = play.Joystick, .KeyboardMouse = &keyboardMouse,
                   .Shortfall = state.Popups.NotEnoughCoin, .Completed = state.Popups.CompleteBuilding,
                   .LevelUp = state.Popups.PopupLevel, .PlayScreen = play.Screen, .TouchScheme = input == play.Controller});
    // The loading panel the world engine reports to, and the frame counter.
    UIStyle::CreateInitPanel(scene, canvas);
    AddFrameCounter(scene, canvas, ui);
    AddMissions(scene, state, shop.Shop, player, input == play.Controller);
    // Shown with the keyboard scheme alone. It hangs under the play screen's object, so it
    // disappears whenever that screen is hidden.
    if (input != play.Controller) AddActionModeLabel(scene, play.Screen->GetGameObject(), player);
    if (environment) {
        // The environment was built before the player existed, so its character and camera are
        // filled in here, once AddPlayer and the rigs have run. Creatures and tools follow because
        // they take both the environment and the player.
        environment->characterController = &player;
        environment->cameraMain = player._camera;
        AddCrosshairTemplate(scene, *environment);
        AddWorldCreatures(scene, *environment, player);
        if (AuthoringMode()) AddToolModel(scene, *environment, player, keyboardMouse);
    }
}

}  // namespace Brickvale::Scenes
