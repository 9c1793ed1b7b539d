/*
 * Builds the menu scene's object tree in code and wires its components together by pointer.
 * BuildMenu creates one canvas and fills it from back to front: the backdrop, the menu screen with
 * its title and play button, then the waiting panel. MenuUIManager, added to the canvas, receives
 * the screen, the button and the panel, so those must exist before its fields are set. Music and
 * remote config get scene objects of their own, outside the canvas.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spinner.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneBuilders.h"
#include "game/screens/UIStyle.h"
#include "game/services/RemoteConfigControl.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/MenuUIManager.h"

namespace Brickvale::Scenes {
namespace {
namespace Style = UIStyle;
using Style::Colors::Dirt;
using Style::Colors::Grass;

// Sky, clouds, a strip of ground and a few blocks: the world the game builds.
void AddBackdrop(Engine::Scene& scene, Engine::GameObject& canvas) {
    // Decoration has its raycast target switched off here and below, so none of the backdrop's
    // images takes a pointer hit meant for the menu.
    Style::AddImage(Style::CreateStretched(scene, "Sky", canvas).GetGameObject(), Style::Colors::Sky).RaycastTarget = false;
    // Makes a full-width strip hung from its top edge: both anchors lie on the canvas bottom and
    // the pivot is at the strip's top, so `top` is the height of its upper edge. Grass with height
    // 60 and top 250 covers 190 to 250, and Dirt covers 0 to 190, so the two meet without a gap. A
    // change to one strip has to be matched in the other.
    auto band = [&](const char* name, float height, float top, glm::vec4 color) {
        Engine::RectTransform& r = Style::CreateRect(scene, name, canvas, {0.0f, height});
        r.AnchorMin = {0.0f, 0.0f};
        r.AnchorMax = {1.0f, 0.0f};
        r.Pivot = {0.5f, 1.0f};
        r.AnchoredPosition = {0.0f, top};
        Style::AddImage(r.GetGameObject(), color).RaycastTarget = false;
    };
    band("Grass", 60.0f, 250.0f, Grass);
    band("Dirt", 190.0f, 190.0f, Dirt);
    const glm::vec3 clouds[] = {{-620.0f, 380.0f, 1.0f}, {560.0f, 430.0f, 0.8f}, {-180.0f, 470.0f, 0.5f}};
    for (const glm::vec3& c : clouds) {
        // The cloud's own rect has no size; it is just a parent whose scale (c.z) shrinks all
        // three puffs and their offsets together. At 0.5 the 300 by 90 puff shows as 150 by 45.
        Engine::RectTransform& cloud = Style::CreateRect(scene, "Cloud", canvas, glm::vec2(0.0f), {c.x, c.y});
        cloud.GetTransform().SetLocalScale(glm::vec3(c.z));
        const glm::vec4 puffs[] = {{0, 0, 300, 90}, {-70, 40, 150, 120}, {60, 50, 170, 140}};
        for (const glm::vec4& p : puffs) {
            // A puff is packed as x, y, width, height. Half the height as corner radius gives
            // round ends, for example 45 for the 90 high puff.
            Style::CreatePanel(scene, "Puff", cloud.GetGameObject(), {p.z, p.w}, glm::vec4(1, 1, 1, 0.92f), p.w * 0.5f,
                               {p.x, p.y})
                .RaycastTarget = false;
        }
    }
    // A little block house on the grass.
    const glm::vec4 stone{0.62f, 0.64f, 0.68f, 1.0f}, wood{0.74f, 0.52f, 0.30f, 1.0f}, roof{0.80f, 0.30f, 0.26f, 1.0f};
    struct Block {
        float x, y;
        glm::vec4 color;
    };
    const Block blocks[] = {{-760, 0, stone}, {-680, 0, wood},  {-600, 0, stone}, {-760, 80, wood}, {-680, 80, stone},
                            {-600, 80, wood}, {-720, 160, roof}, {-640, 160, roof}, {-680, 240, roof}, {640, 0, stone},
                            {720, 0, stone},  {680, 80, wood}};
    for (const Block& b : blocks) {
        Engine::RectTransform& r = Style::CreateRect(scene, "Block", canvas, {76.0f, 76.0f});
        r.AnchorMin = r.AnchorMax = {0.5f, 0.0f};
        r.Pivot = {0.5f, 0.0f};
        // Blocks are 76 wide on a grid of 80, which leaves a gap of 4. The pivot is at the bottom,
        // so the row at y 0 covers 252 to 328, just above the grass top at 250, and the row at y
        // 80 starts at 332. Moving the grass means moving this base too.
        r.AnchoredPosition = {b.x, 252.0f + b.y};
        Style::AddImage(r.GetGameObject(), b.color, 8.0f).RaycastTarget = false;
    }
}

// Covers the menu while it settles: dim layer, a spinner and a line of text.
Engine::GameObject& AddWaitingPanel(Engine::Scene& scene, Engine::GameObject& canvas) {
    Engine::GameObject& panel = Style::CreateStretched(scene, "InitPanelWait", canvas).GetGameObject();
    Style::AddImage(panel, Style::Colors::Dim);
    Engine::Image& card = Style::CreatePanel(scene, "Card", panel, {620.0f, 260.0f}, Style::Colors::Panel, 40.0f);
    Engine::Image& ring = Style::CreatePanel(scene, "Spinner", card.GetGameObject(), {96.0f, 96.0f},
                                             Style::Colors::Fill, 0.0f, {0.0f, 40.0f});
    // Three pieces make the spinner: a 96 wide square rounded by 48 into a disc, a radial fill of
    // 0.75 that leaves a 270 degree arc, and a 60 wide disc in the card's colour over its middle.
    // What remains is a band (96 - 60) / 2 = 18 thick.
    ring.Type = Engine::ImageType::Filled;
    ring.Fill = Engine::FillMethod::Radial360;
    ring.FillAmount = 0.75f;
    ring.CornerRadius = 48.0f;
    ring.GetGameObject().AddComponent<Engine::Spinner>();
    Style::CreatePanel(scene, "Hole", ring.GetGameObject(), {60.0f, 60.0f}, Style::Colors::Panel, 30.0f);
    Style::CreateLabel(scene, "Text", card.GetGameObject(), "正在准备，请稍候…", 44.0f, Style::Colors::TextDark,
                       {560.0f, 70.0f}, {0.0f, -70.0f});
    return panel;
}
}  // namespace

void BuildMenu(Engine::Scene& scene) {
    Engine::GameObject& canvas = Style::CreateCanvas(scene, "Canvas");
    AddBackdrop(scene, canvas);

    Engine::GameObject& screenObject = Style::CreateStretched(scene, "MenuScreen", canvas).GetGameObject();
    screenObject.SetActive(false);  // the stack shows it
    auto& screen = screenObject.AddComponent<MenuScreen>();

    Engine::RectTransform& title = Style::CreateRect(scene, "Title", screenObject, {1400.0f, 360.0f}, {0.0f, 230.0f});
    Engine::Text& name = Style::CreateLabel(scene, "Name", title.GetGameObject(), "积木谷", 190.0f,
                                            Style::Colors::TextLight, {1400.0f, 230.0f}, {0.0f, 50.0f});
    name.OutlineStyle = Engine::Text::Outline{Style::Colors::Outline, 7.0f};
    name.ShadowStyle = Engine::Text::Shadow{{0.0f, 0.0f, 0.0f, 0.35f}, {0.0f, -12.0f}};
    Engine::Text& tagline = Style::CreateLabel(scene, "Tagline", title.GetGameObject(), "建造属于你的方块世界", 58.0f,
                                               Style::Colors::TextLight, {1400.0f, 90.0f}, {0.0f, -120.0f});
    tagline.OutlineStyle = Engine::Text::Outline{Style::Colors::Outline, 4.0f};
    screen._title = &title.GetGameObject();

    Engine::Button& play = Style::CreateButton(scene, "PlayGameButton", screenObject, "开始游戏", {520.0f, 150.0f},
                                               Style::Colors::Play, {0.0f, -190.0f}, 0xF04B);
    play.ReportName = "_playGameButton";

    auto& menu = canvas.AddComponent<MenuUIManager>();
    menu._prefabUIStack = {&screen};
    menu._playGameButton = &play;
    // The panel is created after the backdrop and the screen, as a later child of the same canvas,
    // because it has to lie over both.
    menu._initPanelWait = &AddWaitingPanel(scene, canvas);

    // The music loop, on the music group of the mixer.
    if (auto* audio = Engine::AudioSystem::Find()) {
        // Without an audio system the scene gets no music object at all, and the rest of the menu
        // is built the same.
        auto& music = scene.CreateObject("Music").AddComponent<Engine::AudioSource>();
        music.Clip = audio->Clip("music_loop");
        music.OutputGroup = "Music";
        music.Loop = true;
        music.Volume = 0.6f;
        music.PlayOnAwake = true;
    }

    scene.CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();
}

}  // namespace Brickvale::Scenes
