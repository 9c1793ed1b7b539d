/*
 * Follows a toast from Platform::ShowToast to the screen. The platform call only hands over the
 * text; the view that shows it belongs to the ToastPresenter service and is there only after a
 * first toast has been processed, so the tests advance frames between raising a toast and looking
 * at it. Timing is checked by stepping game time, and painting by comparing the size of the UI
 * geometry.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToastPresenter.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/Harness.h"

namespace Brickvale {
namespace {
using Testing::Harness;

// Gives each test its own running game in the Menu scene, with shortcuts to the services it needs.
class Toasts : public ::testing::Test {
protected:
    Engine::Platform& Platform() { return *game.Runtime().Services().Get<Engine::Platform>(); }
    Engine::ToastView* View() { return game.Runtime().Services().Get<Engine::ToastPresenter>()->View(); }
    // The view is null before the first toast and stays in place, inactive, after one has gone, so
    // both have to be checked.
    bool Showing() { return View() && View()->GetGameObject().ActiveInHierarchy(); }
    // The UI geometry of this frame, in vertices.
    std::size_t PaintedVertices() { return Engine::UIRenderer::Find()->BuildFrame().vertices.size(); }

    Harness game{"Menu"};
};

TEST_F(Toasts, AToastShowsItsTextFadesAndGoes) {
    game.Frames(2);
    EXPECT_EQ(View(), nullptr) << "nothing is shown before the first toast";
    Platform().ShowToast("存档无法读取");
    game.Frames(1);
    ASSERT_TRUE(Showing());
    EXPECT_EQ(View()->Message(), "存档无法读取");
    // The panel fits the text with room around it.
    const auto* panel = View()->Panel->GetGameObject().GetComponent<Engine::RectTransform>();
    const auto* label = View()->Label->GetGameObject().GetComponent<Engine::RectTransform>();
    EXPECT_GT(label->SizeDelta.x, 100.0f);
    EXPECT_GT(panel->SizeDelta.x, label->SizeDelta.x);
    EXPECT_GT(panel->SizeDelta.y, label->SizeDelta.y);

    game.Seconds(1.0f);
    EXPECT_FLOAT_EQ(View()->Opacity(), 1.0f);
    // Taken at full opacity and compared once the toast is gone, which proves that it was drawn
    // and not merely marked active.
    const std::size_t withToast = PaintedVertices();
    // Brings the toast to about 3.35 s, inside the fade. The 0.3 s step below takes it to about
    // 3.65 s, past its end.
    game.Seconds(2.35f);
    EXPECT_TRUE(Showing());
    EXPECT_LT(View()->Opacity(), 1.0f) << "fading out";
    game.Seconds(0.3f);
    EXPECT_FALSE(Showing());
    EXPECT_LT(PaintedVertices(), withToast) << "the panel and its text were painted";
}

TEST_F(Toasts, ANewToastReplacesTheOneOnScreenEvenWithTheSameText) {
    Platform().ShowToast("No internet connection!");
    game.Seconds(3.0f);
    Platform().ShowToast("No internet connection!");
    // Six seconds after the first toast but only three after the second. Had the equal text been
    // ignored, the first would have run out long before.
    game.Seconds(3.0f);
    EXPECT_TRUE(Showing()) << "the second toast started its own time";
    Platform().ShowToast("一段很长的提示文字，" + std::string(40, 'x') + "，长到一行放不下，需要换行显示。");
    game.Frames(1);
    // A long text stops widening at 1400 and wraps instead.
    EXPECT_LE(View()->Label->GetGameObject().GetComponent<Engine::RectTransform>()->SizeDelta.x, 1400.0f);
    EXPECT_TRUE(View()->Label->Wrap);
}

TEST_F(Toasts, AToastRaisedWhileASceneLoadsIsStillReadAfterIt) {
    Platform().ShowToast("游戏数据文件有误");
    // The toast is raised before the scene change and no frame runs in between, so it has to
    // survive the old scene being replaced.
    game.Runtime().Scenes().LoadScene("Loading");
    game.Frames(3);
    EXPECT_EQ(game.Scene().Name(), "Loading");
    EXPECT_TRUE(Showing());
    EXPECT_EQ(View()->Message(), "游戏数据文件有误");
}

}  // namespace
}  // namespace Brickvale
