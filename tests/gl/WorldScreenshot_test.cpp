#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/state/TutorialMark.h"
#include "app/src/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/InsetView.h"
#include "engine/render/Renderer.h"
#include "game/enemies/EnemyManager.h"
#include "game/input/InputControllerBase.h"
#include "game/player/OrbitCameraRig.h"
#include "game/player/PlayerManager.h"
#include "game/state/SaveSystem.h"
#include "tests/gl/PngImage.h"
#include "tests/gl/ScreenshotSupport.h"
#include "tests/support/TempDir.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {

using Image = Testing::PngImage;

int Distance(glm::ivec3 a, glm::ivec3 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z); }

// The crosshair is drawn at the centre: its arms change the picture there
// and nowhere a little farther out.
void ExpectCrosshairAtCentre(const Image& with, const Image& without) {
    const int cx = with.width / 2, cy = with.height / 2;
    int changedArm = 0;
    for (int d = -8; d <= 8; ++d) {
        changedArm += Distance(with.At(cx + d, cy), without.At(cx + d, cy)) > 60;
        changedArm += Distance(with.At(cx, cy + d), without.At(cx, cy + d)) > 60;
    }
    EXPECT_GT(changedArm, 24) << "of 34 samples on the arms";
    for (const glm::ivec2 away : {glm::ivec2(60, 0), glm::ivec2(-60, 0), glm::ivec2(0, 60), glm::ivec2(0, -60)})
        EXPECT_LT(Distance(with.At(cx + away.x, cy + away.y), without.At(cx + away.x, cy + away.y)), 20);
}

class WorldScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        App::AppOptions first;
        first.Headless = true;
        first.Scene = "World";
        first.ViewDistance = 4;  // fewer chunks to draw: the pictures are about the crosshair
        first.DataDir = _data.Path();
        ASSERT_NO_FATAL_FAILURE(Testing::MakeReturningPlayer(first));
        App::AppOptions options = first;
        options.Screenshot = _data.Path() / "world.png";
        try {
            _host = std::make_unique<App::GameHost>(options);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen GL here: " << e.what();
        }
        _player = PlayerManager::Instance();
        ASSERT_NE(_player, nullptr);
        // Streamed in and standing: the view no longer waits for chunks.
        auto* environment = Voxel::VoxelEnvironment::Instance();
        ASSERT_NE(environment, nullptr);
        settled = [this, environment] {
            return _player->Enabled() && !_player->WaitingForChunk() && environment->World().StreamingIdle();
        };
        for (int i = 0; i < 3000 && !settled(); ++i) _host->Step();
        ASSERT_TRUE(settled());
    }

    // Creatures walk up to the player and jostle it between shots; on a busy
    // machine more frames pass, so the pictures are taken without them.
    void SendCreaturesAway() {
        for (EnemyManager* creature : _player->GetScene().FindObjectsOfType<EnemyManager>())
            creature->GetGameObject().SetActive(false);
    }

    // Streamed in round the player, who stands still.
    void Settle() {
        SendCreaturesAway();
        for (int i = 0; i < 10; ++i) _host->Step();
        for (int i = 0; i < 20000 && !settled(); ++i) _host->Step();
        EXPECT_TRUE(settled());
    }

    Image Shoot(const char* name) {
        Settle();
        SendCreaturesAway();
        _host->Step();
        return Testing::ShootFrame(*_host, _data.Path() / (std::string(name) + ".png"));
    }

    // The crosshair comes a few frames after the player starts.
    void WaitForCrosshair() {
        Settle();
        for (int i = 0; i < 600 && !_player->crosshair; ++i) _host->Step();
        ASSERT_NE(_player->crosshair, nullptr);
    }

    Testing::TempDir _data;
    std::unique_ptr<App::GameHost> _host;
    PlayerManager* _player = nullptr;
    std::function<bool()> settled;
};

TEST_F(WorldScreenshot, TheCrosshairSitsAtTheCentreInBothCameraModes) {
    _player->_mouseLook._xRotation = -20.0f;
    const Image firstPerson = Shoot("world_first_person");
    ASSERT_EQ(firstPerson.width, 1280);
    ASSERT_NE(_player->crosshair, nullptr);
    _player->crosshair->SetActive(false);
    ExpectCrosshairAtCentre(firstPerson, Shoot("world_first_person_plain"));
    _player->crosshair->SetActive(true);

    _player->ChangeModeCamera();
    ASSERT_EQ(_player->ModeCamera, ModeCamera::ThirdPerson);
    auto* orbit = _player->_virtualCameraThirdPerson->GetComponent<OrbitCameraRig>();
    ASSERT_NE(orbit, nullptr);
    orbit->VerticalAxisValue = 0.2f;  // a little upwards, over the character's head
    const Image thirdPerson = Shoot("world_third_person");
    _player->crosshair->SetActive(false);
    ExpectCrosshairAtCentre(thirdPerson, Shoot("world_third_person_plain"));
    _player->crosshair->SetActive(true);

    // The character stands below the crosshair: hiding it changes that part of the picture.
    auto* camera = _player->_camera->GetComponent<Engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 chest = camera->WorldToScreenPoint(_player->GetTransform().Position() + glm::vec3(0.0f, 0.3f, 0.0f));
    ASSERT_GT(chest.z, 0.0f);
    _player->_modelThirdPerson->SetActive(false);
    const Image without = Shoot("world_third_person_hidden");
    const int x = static_cast<int>(chest.x), y = static_cast<int>(chest.y);
    int changed = 0;
    for (int dy = -20; dy <= 20; dy += 5)
        for (int dx = -20; dx <= 20; dx += 5) changed += Distance(thirdPerson.At(x + dx, y + dy), without.At(x + dx, y + dy)) > 60;
    EXPECT_GT(changed, 60) << "of 81 samples around the character's chest at " << x << "," << y;
}

// Looking at the sun: a bright yellowish disc where the sun's direction meets
// the screen. Looking up: clouds and blue sky, and seconds later the clouds
// have drifted.
TEST_F(WorldScreenshot, TheSunShinesAndTheCloudsDrift) {
    auto* renderer = _host->Runtime().Services().Get<Engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    const Engine::SkySettings sky = renderer->Sky();
    ASSERT_TRUE(sky.Clouds.Enabled) << "the world's sky has its cloud layer";
    WaitForCrosshair();
    _player->crosshair->SetActive(false);

    const glm::vec3 sun = glm::normalize(sky.SunDirection);
    _player->_mouseLook._yRotation = glm::degrees(std::atan2(sun.x, sun.z));
    _player->_mouseLook._xRotation = -glm::degrees(std::asin(sun.y));
    renderer->ShowClouds(false);  // a drifting cloud may stand in front of the sun
    const Image sunny = Shoot("sky_sun");
    renderer->ShowClouds(true);
    auto* camera = _player->_camera->GetComponent<Engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 onScreen = camera->WorldToScreenPoint(_player->_camera->GetTransform().Position() + sun * 400.0f);
    ASSERT_GT(onScreen.z, 0.0f);
    const glm::ivec3 disc = sunny.At(static_cast<int>(onScreen.x), static_cast<int>(onScreen.y));
    EXPECT_GT(disc.r, 235) << disc.r << "," << disc.g << "," << disc.b;
    EXPECT_GT(disc.g, 200);
    EXPECT_GT(disc.r - disc.b, 40) << "yellowish, not white";
    const glm::ivec3 away = sunny.At(static_cast<int>(onScreen.x) - 200, static_cast<int>(onScreen.y));
    EXPECT_GT(away.b, away.r) << "blue sky beside the sun";

    _player->_mouseLook._xRotation = -60.0f;
    const Image before = Shoot("sky_clouds_before");
    for (int i = 0; i < 300; ++i) _host->Step();  // five seconds of wind
    const Image after = Shoot("sky_clouds_after");
    int cloud = 0, blue = 0, changed = 0, samples = 0;
    for (int y = 120; y < 560; y += 4)
        for (int x = 360; x < 920; x += 4) {
            const glm::ivec3 a = before.At(x, y), b = after.At(x, y);
            ++samples;
            cloud += a.r > 200 && a.g > 200 && a.b - a.r < 45;
            blue += a.b - a.r > 80;
            changed += Distance(a, b) > 24;
        }
    EXPECT_GT(cloud, samples / 20) << "clouds overhead";
    EXPECT_GT(blue, samples / 20) << "and sky between them";
    EXPECT_GT(changed, samples / 50) << "the clouds moved";
}

// Just under the surface of the nearest water two cells deep, looking level:
// the dive colour tints the view evenly, with no column brighter than the
// columns beside it.
TEST_F(WorldScreenshot, TheUnderwaterViewHasNoBrightColumn) {
    WaitForCrosshair();
    Voxel::VoxelWorld& world = Voxel::VoxelEnvironment::Instance()->World();
    const glm::dvec3 at = world.ToWorld(glm::dvec3(_player->GetTransform().Position()));
    const auto level = [&](int x, int y, int z) { return world.GetVoxel(glm::dvec3(x, y, z) + 0.5).WaterLevel(); };
    const auto water = [&](int x, int y, int z) { return level(x, y, z) > 0; };
    std::optional<glm::ivec3> spot;
    double nearest = 1e9;
    for (int dz = -90; dz <= 90; ++dz)
        for (int dx = -90; dx <= 90; ++dx) {
            const int x = static_cast<int>(std::floor(at.x)) + dx, z = static_cast<int>(std::floor(at.z)) + dz;
            int top = 60;
            while (top > 0 && !water(x, top, z)) --top;
            bool deep = top > 2 && level(x, top, z) >= 8;
            for (int ox = -1; ox <= 1 && deep; ++ox)
                for (int oz = -1; oz <= 1 && deep; ++oz)
                    for (int y = top - 1; y <= top && deep; ++y) deep = water(x + ox, y, z + oz);
            if (deep && dx * dx + dz * dz < nearest) {
                nearest = dx * dx + dz * dz;
                spot = glm::ivec3(x, top, z);
            }
        }
    ASSERT_TRUE(spot.has_value()) << "no water two cells deep near the start";
    if (!_player->IsFlying()) _player->ToggleFly();  // the body stays where it is put
    // The eye (0.7 above the body's centre) a quarter of a cell into the top
    // water cell, off its middle as a swimmer's eye mostly is.
    _player->MoveTo(glm::vec3(world.ToScene(glm::dvec3(spot->x + 0.8, spot->y + 0.25 - 0.7, spot->z + 0.5))));
    _player->_mouseLook._xRotation = 0.0f;
    _player->crosshair->SetActive(false);
    // The hands stand in the lower right and would read as a column of their own.
    for (Engine::InsetModelView* hands : _player->GetScene().FindObjectsOfType<Engine::InsetModelView>())
        hands->GetGameObject().SetActive(false);
    for (int i = 0; i < 30; ++i) _host->Step();
    ASSERT_TRUE(_player->IsUnderwater);
    const Image under = Shoot("underwater");
    // Mean brightness of each column over the band between the HUD and the toolbar.
    std::vector<double> column(static_cast<std::size_t>(under.width), 0.0);
    for (int x = 0; x < under.width; ++x) {
        for (int y = 300; y < 540; ++y) {
            const glm::ivec3 p = under.At(x, y);
            column[static_cast<std::size_t>(x)] += (p.r + p.g + p.b) / 3.0;
        }
        column[static_cast<std::size_t>(x)] /= 240.0;
    }
    for (int x = 0; x < under.width; ++x) {
        const int left = std::max(0, x - 40), right = std::min(under.width - 1, x + 40);
        const double beside = std::min(column[static_cast<std::size_t>(x == left ? right : left)],
                                       column[static_cast<std::size_t>(x == right ? left : right)]);
        EXPECT_LT(column[static_cast<std::size_t>(x)], beside + 20.0) << "a bright column at x " << x;
        if (column[static_cast<std::size_t>(x)] >= beside + 20.0) break;
    }
}

}  // namespace
}  // namespace Brickvale
