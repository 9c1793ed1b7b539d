#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "game/state/TutorialMark.h"
#include "app/src/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/enemies/EnemyManager.h"
#include "game/input/InputControllerBase.h"
#include "game/player/OrbitCameraRig.h"
#include "game/player/PlayerManager.h"
#include "game/state/SaveSystem.h"
#include "tests/gl/PngImage.h"
#include "tests/support/TempDir.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {

using Image = Testing::PngImage;

Image Load(const std::filesystem::path& file) { return Testing::LoadPng(file); }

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
        {  // makes the player record; the tutorial is behind them
            App::GameHost newPlayer(first);
            SetTutorialPending(false);
        }
        MarkGuideSeen();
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

    Image Shoot(const char* name) {
        SendCreaturesAway();
        for (int i = 0; i < 10; ++i) _host->Step();
        for (int i = 0; i < 20000 && !settled(); ++i) _host->Step();
        EXPECT_TRUE(settled());
        SendCreaturesAway();
        _host->Step();
        const auto file = _data.Path() / (std::string(name) + ".png");
        EXPECT_TRUE(_host->SaveScreenshot(file));
        if (const char* dir = std::getenv("BRICKVALE_TEST_PNG_DIR"))
            std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return Load(file);
    }

    // A player past the first session: the first-play guide stays closed.
    void MarkGuideSeen() {
        const auto file = SaveSystem::FileIn(_data.Path(), "SaveData");
        auto read = SaveSystem::ReadFile(file, SaveSystem::Key());
        ASSERT_EQ(read.Status, SaveSystem::ReadStatus::Ok) << read.Error;
        read.Json["FirstTimePlayGame"] = false;
        ASSERT_TRUE(SaveSystem::WriteFile(file, read.Json, SaveSystem::Key()));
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

}  // namespace
}  // namespace Brickvale
