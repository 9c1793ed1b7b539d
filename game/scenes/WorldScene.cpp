#include "engine/core/GameObject.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/BasicWidgets.h"
#include "game/input/InputSchemeChoice.h"
#include "game/input/KeyboardMouseController.h"
#include "game/player/GravitySource.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerLifeSetup.h"
#include "game/player/PlayerRigs.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/StreamedWorld.h"
#include "game/services/RemoteConfigControl.h"
#include "game/state/DataManager.h"
#include "game/ui/CoinShop.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/RunOutBlock.h"
#include "game/ui/SimpleToolBar.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStyle.h"
#include "game/world/EarthTerrain.h"
#include "game/world/EarthWorld.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/binding/VoxelRenderBinding.h"

namespace Brickvale::Scenes {
namespace {
// The body's own layer, apart from the voxel layer that placement tests against.
constexpr int PlayerLayer = 8;

template <typename Screen>
Screen& AddScreen(Engine::Scene& scene, Engine::GameObject& canvas, const char* name, UIManager& ui) {
    Engine::GameObject& object = UIStyle::CreateStretched(scene, name, canvas).GetGameObject();
    object.SetActive(false);  // the stack shows it
    Screen& screen = object.AddComponent<Screen>();
    ui._prefabUIStack.push_back(&screen);
    return screen;
}

Engine::RectTransform& Corner(Engine::Scene& scene, const char* name, Engine::GameObject& parent, glm::vec2 anchor,
                              glm::vec2 size, glm::vec2 offset) {
    Engine::RectTransform& rect = UIStyle::CreateRect(scene, name, parent, size);
    rect.SetAnchors(anchor, anchor);
    rect.Pivot = anchor;
    rect.AnchoredPosition = offset;
    return rect;
}

// Name, level and experience at the top left; gold and gems at the top right.
DataManagerHud AddHud(Engine::Scene& scene, Engine::GameObject& canvas) {
    using namespace UIStyle;
    Engine::GameObject& hud = CreateStretched(scene, "HUD", canvas).GetGameObject();
    DataManagerHud refs;

    Engine::GameObject& player = Corner(scene, "PlayerPanel", hud, {0.0f, 1.0f}, {420.0f, 150.0f}, {24.0f, -24.0f}).GetGameObject();
    AddImage(player, Colors::Panel, 28.0f);
    refs.NameText = &CreateLabel(scene, "NameText", player, "", 34.0f, Colors::TextDark, {380.0f, 44.0f}, {0.0f, 44.0f});
    refs.Level = &CreateLabel(scene, "LevelText", player, "", 30.0f, Colors::TextDark, {380.0f, 40.0f}, {0.0f, 4.0f});
    refs.ExpSlider = &CreateProgressBar(scene, "ExpSlider", player, {380.0f, 30.0f}, {0.0f, -42.0f});
    refs.ExpText = &CreateLabel(scene, "ExpText", player, "", 22.0f, Colors::TextLight, {380.0f, 30.0f}, {0.0f, -42.0f});

    Engine::GameObject& money = Corner(scene, "MoneyPanel", hud, {1.0f, 1.0f}, {520.0f, 90.0f}, {-24.0f, -24.0f}).GetGameObject();
    refs.ToggleShopCoinGold = &CreateButton(scene, "GoldButton", money, "", {250.0f, 80.0f}, Colors::Confirm, {-132.0f, 0.0f}, U'\uf51e');
    refs.GoldText = &CreateLabel(scene, "GoldText", refs.ToggleShopCoinGold->GetGameObject(), "", 32.0f, Colors::TextLight,
                                 {160.0f, 60.0f}, {30.0f, 0.0f});
    refs.ToggleShopCoinGem = &CreateButton(scene, "GemButton", money, "", {250.0f, 80.0f}, Colors::Fill, {132.0f, 0.0f}, U'\uf3a5');
    refs.GemText = &CreateLabel(scene, "GemText", refs.ToggleShopCoinGem->GetGameObject(), "", 32.0f, Colors::TextLight,
                                {160.0f, 60.0f}, {30.0f, 0.0f});
    refs.DebugText = &CreateLabel(scene, "DebugText", hud, "", 20.0f, Colors::TextDark, {600.0f, 30.0f}, {0.0f, 320.0f});
    return refs;
}

// The player state, its HUD and the screens it pushes.
UIManager& AddGameState(Engine::Scene& scene, Engine::GameObject& canvas) {
    UIManager& ui = canvas.AddComponent<UIManager>();
    UIStack& playScreen = AddScreen<UIStack>(scene, canvas, "UIStackForController", ui);
    playScreen.TrackingFromUIStack = Analytics::FROM::_play_screen;
    CoinShop& coinShop = AddScreen<CoinShop>(scene, canvas, "CoinShop", ui);
    PopupLevel& popupLevel = AddScreen<PopupLevel>(scene, canvas, "PopupLevel", ui);
    popupLevel.TrackingFromUIStack = Analytics::FROM::_level_up;
    RunOutBlock& runOutBlock = AddScreen<RunOutBlock>(scene, canvas, "RunOutBlock", ui);

    DataManager& data = scene.CreateObject("DataManager").AddComponent<DataManager>();
    data.SetHud(AddHud(scene, canvas));
    DataManagerScreens screens;
    screens.UIManager = &ui;
    screens.ShopCoin = &coinShop;
    screens.PopupLevel = &popupLevel;
    screens.RunOutBlock = &runOutBlock;
    data.SetScreens(screens);
    return ui;
}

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
}  // namespace

void BuildWorld(Engine::Scene& scene) {
    scene.CreateObject("World Label");
    // The world first: its update fills the input record before the player reads it.
    Voxel::VoxelEnvironment* environment = BuildStreamedWorld(scene, {.AnchorAboveOrigin = false, .LoadSavedGame = true});
    if (environment) environment->GetGameObject().AddComponent<Voxel::VoxelRenderBinding>().environment = environment;

    Engine::GameObject& canvas = UIStyle::CreateCanvas(scene, "Canvas");
    UIManager& ui = AddGameState(scene, canvas);
    scene.CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();

    auto& keyboardMouse = scene.CreateObject("KeyboardMouseController").AddComponent<KeyboardMouseController>();
    keyboardMouse._uiManager = &ui;
    InputControllerBase* input = &keyboardMouse;
    if (environment) input = ChooseInputScheme(*environment, nullptr, &keyboardMouse, TouchDevice(scene));

    PlayerManager& player = AddPlayer(scene, environment);
    player._inputController = input;
    player._uiManager = &ui;
    AddPlayerRigs(scene, player, input);
    player.crosshairScale = 2.0f;  // the marker's arms are 11 px per unit of scale
    AddPlayerLife(scene, player, *player._virtualCameraFirstPerson, &canvas);
    player._toolBar = &AddSimpleToolBar(scene, canvas, &player);
    if (environment) {
        environment->characterController = &player;
        environment->cameraMain = player._camera;
        AddCrosshairTemplate(scene, *environment);
    }
}

}  // namespace Brickvale::Scenes
