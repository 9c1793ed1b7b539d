/*
 * Builds the loading screen: a canvas with a background, a row of coloured blocks, the title, a
 * progress bar with its text, and a tip. The LoadingScreen component on the canvas receives
 * pointers to the bar and the text, and a separate object carries the LoaderCallback.
 */
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Spinner.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneBuilders.h"
#include "game/screens/UIStyle.h"
#include "game/state/Loader.h"
#include "game/ui/LoadingScreen.h"

namespace Brickvale::Scenes {

void BuildLoading(Engine::Scene& scene) {
    namespace Style = UIStyle;
    Engine::GameObject& canvas = Style::CreateCanvas(scene, "Canvas");
    Style::AddImage(Style::CreateStretched(scene, "Background", canvas).GetGameObject(),
                    {0.13f, 0.20f, 0.33f, 1.0f});
    // A row of blocks that hints at the world being made.
    const glm::vec4 colors[] = {Style::Colors::Grass, Style::Colors::Dirt, {0.62f, 0.64f, 0.68f, 1.0f},
                                {0.74f, 0.52f, 0.30f, 1.0f}, Style::Colors::Fill};
    // The centres run from -240 to 240 in steps of 120, so blocks 90 wide leave gaps of 30 and the
    // row is centred. The count must match the entries in colors.
    for (int i = 0; i < 5; ++i) {
        Style::CreatePanel(scene, "Block", canvas, {90.0f, 90.0f}, colors[i], 14.0f,
                           {-240.0f + 120.0f * static_cast<float>(i), 170.0f});
    }
    Engine::Text& title = Style::CreateLabel(scene, "Title", canvas, "积木谷", 120.0f, Style::Colors::TextLight,
                                             {1200.0f, 160.0f}, {0.0f, 330.0f});
    title.OutlineStyle = Engine::Text::Outline{Style::Colors::Outline, 5.0f};

    Engine::Slider& bar = Style::CreateProgressBar(scene, "ProgressBar", canvas, {1100.0f, 56.0f}, {0.0f, -60.0f});
    Engine::Text& percent = Style::CreateLabel(scene, "ProgressText", canvas, "加载中… 0%", 48.0f,
                                               Style::Colors::TextLight, {1100.0f, 70.0f}, {0.0f, -150.0f});
    Style::CreateLabel(scene, "Tip", canvas, "小提示：点击轮廓方块，就能一块一块盖起你的建筑。", 38.0f,
                       {0.85f, 0.90f, 1.0f, 0.9f}, {1500.0f, 60.0f}, {0.0f, -330.0f});

    auto& screen = canvas.AddComponent<LoadingScreen>();
    // The bar and the text must exist before this, as the screen gets them as plain pointers to
    // objects in the same scene.
    screen._progressBar = &bar;
    screen._progressText = &percent;

    scene.CreateObject("LoaderCallback").AddComponent<LoaderCallback>();
}

}  // namespace Brickvale::Scenes
