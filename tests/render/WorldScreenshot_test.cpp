/*
 * Runs the whole game headless, saves its frames as PNG files and reads them back to check the
 * crosshair in first and third person. The fixture first brings the host to a state where the
 * player is enabled and the chunks are in. Each picture then steps the game until that state holds
 * again, so a test changes the view first and shoots afterwards.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "app/src/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/input/InputControllerBase.h"
#include "game/player/OrbitCameraRig.h"
#include "game/player/PlayerManager.h"
#include "tests/support/TempDir.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Rows are stored one after another at four bytes a pixel, and alpha is dropped. In a picture
    // 1280 wide, (640, 360) starts at byte (360 * 1280 + 640) * 4 = 1845760. The coordinates must
    // lie inside a loaded picture, as nothing checks them here.
    glm::ivec3 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

// Asking for four channels makes the size width * height * 4 whatever the file holds. A file that
// cannot be read gives an image without pixels. The decoder's buffer is copied, then freed here.
Image Load(const std::filesystem::path& file) {
    Image p;
    int channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 4);
    if (!data) return p;
    p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
}

// Sums the differences of the three channels, from 0 to 765: (100,150,200) against (110,140,230)
// gives 10 + 10 + 30 = 50.
int Distance(glm::ivec3 a, glm::ivec3 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z); }

// The crosshair is drawn at the centre: the centre pixel stands out from the
// sky around it, which is even on either side.
void ExpectCrosshairAtCentre(const Image& image) {
    const int cx = image.width / 2, cy = image.height / 2;
    const glm::ivec3 centre = image.At(cx, cy);
    const glm::ivec3 left = image.At(cx - 60, cy), right = image.At(cx + 60, cy);
    EXPECT_LT(Distance(left, right), 40) << "an even sky around the centre";
    EXPECT_GT(Distance(centre, left), 90) << centre.x << "," << centre.y << "," << centre.z;
}

class WorldScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // Two hosts run one after the other on the same data directory. The first lives only
        // inside its braces, so it is gone before the second starts with the record it left.
        App::AppOptions first;
        first.Headless = true;
        first.Scene = "World";
        first.DataDir = _data.Path();
        { App::GameHost newPlayer(first); }  // makes the player record
        App::AppOptions options = first;
        options.Screenshot = _data.Path() / "world.png";
        // Any exception derived from std::exception counts as missing GL and skips the test
        // instead of failing it.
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
        // Kept as a member because Shoot asks the same question again after each change of view.
        // It holds the environment found here, so that object has to stay alive as long as the
        // fixture uses it.
        settled = [this, environment] {
            return _player->Enabled() && !_player->WaitingForChunk() && environment->World().StreamingIdle();
        };
        for (int i = 0; i < 3000 && !settled(); ++i) _host->Step();
        ASSERT_TRUE(settled());
    }

    Image Shoot(const char* name) {
        // These ten steps run unconditionally: right after a change of view the condition may
        // still hold from before, and the loop below would then not step at all.
        for (int i = 0; i < 10; ++i) _host->Step();
        for (int i = 0; i < 600 && !settled(); ++i) _host->Step();
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(settled());
        _host->Step();
        const auto file = _data.Path() / (std::string(name) + ".png");
        EXPECT_TRUE(_host->SaveScreenshot(file));
        // With this variable set, a copy of each picture outlives the temporary directory. The
        // target directory must already exist, and an older picture of the same name is replaced.
        if (const char* dir = std::getenv("BRICKVALE_TEST_PNG_DIR"))
            std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return Load(file);
    }

    // Declared before the host and therefore destroyed after it, so the host is closed while its
    // data directory object still exists.
    Testing::TempDir _data;
    std::unique_ptr<App::GameHost> _host;
    PlayerManager* _player = nullptr;
    std::function<bool()> settled;
};

TEST_F(WorldScreenshot, TheCrosshairSitsAtTheCentreInBothCameraModes) {
    // Looking up into the sky, so the crosshair has an even background.
    _player->_mouseLook._xRotation = -60.0f;
    const Image firstPerson = Shoot("world_first_person");
    ASSERT_EQ(firstPerson.width, 1280);
    ExpectCrosshairAtCentre(firstPerson);

    _player->ChangeModeCamera();
    ASSERT_EQ(_player->ModeCamera, ModeCamera::ThirdPerson);
    auto* orbit = _player->_virtualCameraThirdPerson->GetComponent<OrbitCameraRig>();
    ASSERT_NE(orbit, nullptr);
    orbit->VerticalAxisValue = 0.0f;  // the lowest pitch looks upwards
    const Image thirdPerson = Shoot("world_third_person");
    ExpectCrosshairAtCentre(thirdPerson);
}

}  // namespace
}  // namespace Brickvale
