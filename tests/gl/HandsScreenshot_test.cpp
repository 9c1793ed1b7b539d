// The first-person hands as a player sees them in the World scene, drawn
// offscreen by the real renderer: the block in hand wears the selected
// block's own textures, the pickaxe takes its place in hit mode, and the
// hands keep clear of the toolbar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/src/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/InsetView.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/EnemyManager.h"
#include "game/input/UIStackForController.h"
#include "game/player/HeldBlock.h"
#include "game/player/PlayerManager.h"
#include "game/screens/UIManager.h"
#include "game/state/SaveSystem.h"
#include "game/state/TutorialMark.h"
#include "tests/gl/PngImage.h"
#include "tests/gl/ScreenshotSupport.h"
#include "tests/support/TempDir.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {

using Image = Testing::PngImage;

// Averages a square of 2 * radius + 1 pixels a side, so radius 3 takes 49. At does no bounds
// check, so the whole square has to lie inside the image.
glm::vec3 Mean(const Image& image, glm::vec2 at, int radius) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            sum += glm::vec3(image.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy));
            ++n;
        }
    return sum / static_cast<float>(n);
}

// The colour without its brightness: how much of it is red, green and blue.
glm::vec3 Chroma(glm::vec3 c) { return c / std::max(1.0f, c.r + c.g + c.b); }

// The rectangles must share more than half a pixel on both axes, so edges that touch or differ by
// rounding do not count: a shared width of 0.4 is no overlap.
bool Overlap(const Engine::Rect2D& a, const Engine::Rect2D& b) {
    return std::min(a.Max().x, b.Max().x) - std::max(a.Min.x, b.Min.x) > 0.5f &&
           std::min(a.Max().y, b.Max().y) - std::max(a.Min.y, b.Min.y) > 0.5f;
}

// Starts the game at the window size given by the parameter, waits until play has settled and
// finds the block held in the first-person inset. Tests then press keys, shoot frames and sample
// them at points projected through that inset.
class HandsScreenshot : public ::testing::TestWithParam<glm::ivec2> {
protected:
    // The order matters: the data folder gets its returning player before the host under test
    // opens it, and the scene is searched once that host exists.
    void SetUp() override {
        App::AppOptions first;
        first.Headless = true;
        first.Scene = "World";
        first.DataDir = _data.Path();
        first.Width = GetParam().x;
        first.Height = GetParam().y;
        // A fatal assert inside a helper returns from the helper alone; this wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(Testing::MakeReturningPlayer(first));
        // Only Screenshot differs, so both sets of options share the data folder, scene and size.
        App::AppOptions options = first;
        options.Screenshot = _data.Path() / "hands.png";
        try {
            _host = std::make_unique<App::GameHost>(options);
        } catch (const std::exception& e) {
            // A skip in SetUp also keeps the test body from running, so _player and _held are not
            // used while null.
            GTEST_SKIP() << "no offscreen GL here: " << e.what();
        }
        _player = PlayerManager::Instance();
        ASSERT_NE(_player, nullptr);
        auto* environment = Voxel::VoxelEnvironment::Instance();
        ASSERT_NE(environment, nullptr);
        auto* ui = Scene().FindObjectOfType<UIManager>(true);
        ASSERT_NE(ui, nullptr);
        // Standing, streamed in, and the play screen with its toolbar up.
        _settled = [this, environment, ui] {
            return _player->Enabled() && !_player->WaitingForChunk() && environment->World().StreamingIdle() &&
                   !ui->Stack().empty() && dynamic_cast<UIStackForController*>(ui->Top()) != nullptr;
        };
        // The loop gives up after 3000 steps; the assert after it turns a world that never settles
        // into a failure instead of a hang.
        for (int i = 0; i < 3000 && !_settled(); ++i) _host->Step();
        ASSERT_TRUE(_settled());
        // The scene may hold other HeldBlock components, so the one wanted is recognised by an
        // InsetModelView on its parent chain.
        for (HeldBlock* held : Scene().FindObjectsOfType<HeldBlock>()) {
            if (held->GetGameObject().GetComponentInParent<Engine::InsetModelView>()) _held = held;
        }
        ASSERT_NE(_held, nullptr);
        _inset = _held->GetGameObject().GetComponentInParent<Engine::InsetModelView>();
    }

    Engine::Scene& Scene() { return _host->Runtime().ActiveScene(); }

    // Down and up are posted in separate steps, so the game runs a frame with the key held before
    // it is released.
    void Press(Engine::Key key) {
        for (auto type : {Engine::InputEvent::Type::KeyDown, Engine::InputEvent::Type::KeyUp}) {
            Engine::InputEvent e;
            e.type = type;
            e.key = key;
            _host->Post(e);
            _host->Step();
        }
    }

    // Creatures walk up to the player and would stand in the picture.
    Image Shoot(const std::string& name) {
        // Repeated for each shot, so creatures that have turned up since the last one are switched
        // off too. The five steps then let a key press, a new action or a placed block take effect
        // before the frame is taken.
        for (EnemyManager* creature : Scene().FindObjectsOfType<EnemyManager>()) creature->GetGameObject().SetActive(false);
        for (int i = 0; i < 5; ++i) _host->Step();
        return Testing::ShootFrame(*_host, _data.Path() / (name + ".png"));
    }

    // Where a point of a part of the first-person rig shows on screen.
    glm::vec2 OnScreen(const Engine::GameObject& part, glm::vec3 local) const {
        // Goes from the part's space to the world and from there into the inset's own space, which
        // is what WindowPoint takes. The main camera plays no part in it.
        const glm::mat4 inView = _inset->GetTransform().WorldToLocal() * part.GetTransform().LocalToWorld();
        return _inset->View.WindowPoint(glm::vec3(inView * glm::vec4(local, 1.0f)));
    }

    // The average colour of the top face of the block type the hand holds,
    // as the block textures paint it.
    glm::vec3 TopColour() const {
        auto* renderer = _host->Runtime().Services().Get<Engine::Renderer>();
        const Voxel::VoxelType* type = _player->World()->Types().Find(_held->Shown());
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the next line leaves before a null is followed.
        EXPECT_NE(type, nullptr);
        if (!renderer || !type) return glm::vec3(0.0f);
        const std::uint8_t* texels = renderer->BlockAtlas().Layer(type->Textures[2]);
        glm::vec3 sum(0.0f);
        for (int i = 0; i < Engine::kBlockTextureSize * Engine::kBlockTextureSize; ++i)
            sum += glm::vec3(texels[i * 4], texels[i * 4 + 1], texels[i * 4 + 2]);
        const Voxel::Color32 tint = type->TintColor;
        // The tint keeps red in its lowest byte. Each channel scales the texture's average by its
        // value over 255: an average of 200 under a tint of 128 becomes about 100, and 255 leaves
        // it as it is.
        const glm::vec3 tintRgb(tint & 0xffu, (tint >> 8) & 0xffu, (tint >> 16) & 0xffu);
        return sum / static_cast<float>(Engine::kBlockTextureSize * Engine::kBlockTextureSize) * tintRgb / 255.0f;
    }

    // Declared before _host and so destroyed after it: the folder outlives the game that was
    // started on it.
    Testing::TempDir _data;
    std::unique_ptr<App::GameHost> _host;
    // This and the next two pointers are borrowed from the running game and hold good while _host
    // lives.
    PlayerManager* _player = nullptr;
    HeldBlock* _held = nullptr;
    Engine::InsetModelView* _inset = nullptr;
    std::function<bool()> _settled;
};

// One run goes through three states in order: two blocks in turn, the pickaxe, then the second
// block again under a roof. The block in samples[1] stays selected, which makes its colour the
// reference for both later states.
TEST_P(HandsScreenshot, TheBlockInHandWearsTheSelectedTypesTexturesAndThePickaxeReplacesItForHitting) {
    struct Sample {
        std::string type;
        glm::vec3 seen, painted;
    };
    std::vector<Sample> samples;
    for (Engine::Key slot : {Engine::Key::Digit2, Engine::Key::Digit3}) {
        Press(slot);
        const Image shot = Shoot("hands_" + std::to_string(samples.size() + 1));
        ASSERT_EQ(shot.width, GetParam().x);
        ASSERT_FALSE(_held->Shown().empty());
        // Half a unit up from the middle of the block is the centre of its top face.
        const glm::vec2 top = OnScreen(_held->GetGameObject(), {0.0f, 0.5f, 0.0f});
        ASSERT_TRUE(_inset->View.Min.x <= top.x && top.x <= _inset->View.Min.x + _inset->View.Size.x) << top.x;
        // Centred 3 rows lower with radius 3, the patch covers the point's own row and the 6 below
        // it, and none above, where the face may already end.
        samples.push_back({_held->Shown(), Mean(shot, top + glm::vec2(0.0f, 3.0f), 3), TopColour()});
    }
    ASSERT_NE(samples[0].type, samples[1].type) << "two slots, two types";
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.type);
        // Lit from above at full light, the top shows its texture's colour.
        EXPECT_LT(glm::length(Chroma(s.seen) - Chroma(s.painted)), 0.03f)
            << s.seen.r << "," << s.seen.g << "," << s.seen.b << " against " << s.painted.r << "," << s.painted.g << ","
            << s.painted.b;
        // Chroma drops brightness, so a block drawn far too dark would still pass the check above.
        // A seen sum of 360 against a painted 390 gives 0.92, inside the limits.
        const float brightness = (s.seen.r + s.seen.g + s.seen.b) / std::max(1.0f, s.painted.r + s.painted.g + s.painted.b);
        EXPECT_GT(brightness, 0.75f);
        EXPECT_LT(brightness, 1.25f);
    }
    EXPECT_GT(glm::length(samples[0].seen - samples[1].seen), 40.0f) << "the two blocks look different";

    // The hands stand clear of the toolbar's strip and inside the screen.
    Engine::GameObject* strip = Scene().Find("Strip");
    ASSERT_NE(strip, nullptr);
    const auto* canvas = strip->GetComponentInParent<Engine::Canvas>();
    const Engine::Rect2D toolbar = strip->GetComponent<Engine::RectTransform>()->WindowBounds(*canvas);
    const Engine::Rect2D hands{_inset->View.Min, _inset->View.Size};
    EXPECT_FALSE(Overlap(hands, toolbar));
    EXPECT_GE(hands.Min.x, 0.0f);
    // Half a pixel of slack allows for rounding in the layout.
    EXPECT_LE(hands.Max().x, static_cast<float>(GetParam().x) + 0.5f);
    EXPECT_LE(hands.Max().y, static_cast<float>(GetParam().y) + 0.5f);
    EXPECT_GT(hands.Size.y, 0.2f * static_cast<float>(GetParam().y)) << "big enough to see";

    // Hitting: the pickaxe's steel head shows, the block is put away.
    const glm::vec2 blockTop = OnScreen(_held->GetGameObject(), {0.0f, 0.5f, 0.0f});
    _player->SetCurrentAction(CurrentAction::Hit);
    ASSERT_NE(_player->_pickaxeFirstPerson, nullptr);
    const Image hitting = Shoot("hands_pickaxe");
    const glm::vec2 head = OnScreen(*_player->_pickaxeFirstPerson, {0.0f, 0.92f, 0.0f});
    const glm::vec3 steel = Mean(hitting, head, 1);
    // Grey has equal channels, so its chroma is a third in each, whatever its brightness.
    EXPECT_LT(glm::length(Chroma(steel) - glm::vec3(1.0f / 3.0f)), 0.05f) << "grey steel";
    EXPECT_GT(glm::length(Mean(hitting, blockTop + glm::vec2(0.0f, 3.0f), 3) - samples[1].seen), 40.0f)
        << "no block in hand";

    // Under a stone roof the hands darken as the world's faces there do.
    _player->SetCurrentAction(CurrentAction::Block);
    Voxel::VoxelWorld& world = *_player->World();
    // Moves the inset's position into the voxel world's coordinates. The pivot is taken off in x
    // and z alone; the factor 0 leaves the height as it is.
    const glm::dvec3 eye = glm::dvec3(_inset->GetTransform().Position()) - world.WorldPivot() * glm::dvec3(1.0, 0.0, 1.0);
    const glm::ivec3 cell = Voxel::VoxelWorld::GetVoxelCell(eye);
    // A slab 7 by 7 cells and one thick, three cells above the eye's cell, so that it shades the
    // hands without enclosing the player.
    world.VoxelPlaceBox(cell + glm::ivec3(-3, 3, -3), cell + glm::ivec3(3, 3, 3), world.Types().Find("Stone"));
    const Image roofed = Shoot("hands_roofed");
    EXPECT_LT(_inset->View.SkyLight, 0.7f);
    const glm::vec3 shaded = Mean(roofed, OnScreen(_held->GetGameObject(), {0.0f, 0.5f, 0.0f}) + glm::vec2(0.0f, 3.0f), 3);
    // The same block in the open is the measure: a sum of 400 under the roof against 600 outside
    // gives 0.67, darker but visible.
    const float dimmed = (shaded.r + shaded.g + shaded.b) / std::max(1.0f, samples[1].seen.r + samples[1].seen.g + samples[1].seen.b);
    EXPECT_LT(dimmed, 0.85f) << "the hands glow under the roof";
    EXPECT_GT(dimmed, 0.3f) << "but stay visible";
}

// A 16:9 screen and a tall phone's (19.5:9).
INSTANTIATE_TEST_SUITE_P(Screens, HandsScreenshot, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1560, 720)),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
}  // namespace Brickvale
