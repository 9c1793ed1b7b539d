/*
 * Times two parts of the game's UI on a headless host: building a frame's geometry and routing a
 * touch drag. Both fill the running scene with the same list of cards and step the game once
 * before timing. They then call the UI service directly, so the rest of the game's frame stays out
 * of the result.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/src/GameHost.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "game/screens/UIStyle.h"

namespace {

std::unique_ptr<Brickvale::App::GameHost> HeadlessGame(const char* scene) {
    Brickvale::App::AppOptions options;
    options.Headless = true;
    options.Scene = scene;
    // The folder name is fixed, so successive runs share it.
    options.DataDir = std::filesystem::temp_directory_path() / "brickvale-bench-ui";
    return std::make_unique<Brickvale::App::GameHost>(options);
}

// A shop-like list: N cards with a label, a price and a button each.
void AddCards(Engine::Scene& scene, int count) {
    namespace Style = Brickvale::UIStyle;
    Engine::GameObject& canvas = Style::CreateCanvas(scene, "Bench Canvas", 10);
    Engine::ScrollRect& list = Style::CreateScrollList(scene, "List", canvas, {1200.0f, 900.0f}, 16.0f);
    // Ten cards of height 160 already need 1600 units against the list's 900, so both benchmark
    // sizes overflow the view.
    for (int i = 0; i < count; ++i) {
        Engine::Image& card = Style::CreatePanel(scene, "Card", list.Content->GetGameObject(), {1100.0f, 160.0f},
                                                 Style::Colors::Panel, 28.0f);
        Style::CreateLabel(scene, "Name", card.GetGameObject(), "摩天轮 " + std::to_string(i), 48.0f,
                           Style::Colors::TextDark, {500.0f, 80.0f}, {-250.0f, 0.0f});
        Style::CreateButton(scene, "Buy", card.GetGameObject(), "建造", {240.0f, 100.0f}, Style::Colors::Confirm,
                            {380.0f, 0.0f}, 0xF51E);
    }
}

// Building the overlay's geometry for one frame: layout, text and shapes.
void BM_UIPaint(benchmark::State& state) {
    auto game = HeadlessGame("GameScene");
    AddCards(game->Runtime().ActiveScene(), static_cast<int>(state.range(0)));
    game->Step();
    auto* ui = game->Runtime().Services().Get<Engine::UIRenderer>();
    std::size_t vertices = 0;
    // Each pass overwrites the count, so the counter shows the last frame's vertices, not a sum.
    for (auto _ : state) vertices = ui->BuildFrame().vertices.size();
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_UIPaint)->Arg(10)->Arg(50);

// Routing one frame of a finger drag over the list (target refresh and hit tests).
void BM_UIEvents(benchmark::State& state) {
    auto game = HeadlessGame("GameScene");
    AddCards(game->Runtime().ActiveScene(), static_cast<int>(state.range(0)));
    game->Step();
    auto* events = game->Runtime().Services().Get<Engine::UIEventSystem>();
    Engine::InputEvent down;
    down.type = Engine::InputEvent::Type::TouchDown;
    down.x = 640;
    down.y = 360;
    events->Process(down);
    // Copied from the touch-down so that the other fields match. No touch-up is ever sent, so all
    // moves belong to one drag.
    Engine::InputEvent move = down;
    move.type = Engine::InputEvent::Type::TouchMove;
    float y = 360;
    for (auto _ : state) {
        events->RefreshTargets();
        // Moves one unit per iteration from 360 down to 100, then jumps to 600 and repeats, so no
        // event has the same position as the one before.
        y = y > 100 ? y - 1 : 600;
        move.y = y;
        events->Process(move);
    }
}
BENCHMARK(BM_UIEvents)->Arg(10)->Arg(50);

}  // namespace
