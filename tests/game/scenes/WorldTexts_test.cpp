#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Keys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/ui/BuildingShop.h"
#include "game/ui/CoinShop.h"
#include "game/ui/ShopBuildingItem.h"
#include "tests/game/scenes/PlayWorld.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {
using Testing::PlayWorld;

bool AsciiOnly(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A word of plain Latin letters on screen: English among the Chinese texts.
bool IsEnglishWord(const std::string& text) {
    int letters = 0;
    for (char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            ++letters;
        } else if (c != ' ') {
            return false;
        }
    }
    return letters >= 3;
}

// Every text the player sees at this moment, but the player's own name.
std::vector<std::string> EnglishOnScreen(Engine::Scene& scene) {
    std::vector<std::string> found;
    for (Engine::Text* text : scene.FindObjectsOfType<Engine::Text>()) {
        if (!text->GetGameObject().ActiveInHierarchy() || text->GetGameObject().Name() == "NameText") continue;
        if (IsEnglishWord(text->GetText())) found.push_back(text->GetGameObject().Name() + ": " + text->GetText());
    }
    return found;
}

class WorldTexts : public ::testing::Test {
protected:
    void SetUp() override {
        PlayWorld::SeedReturningPlayer(_dir.Path());
        _play = std::make_unique<PlayWorld>(_dir.Path());
        ASSERT_TRUE(_play->Ready);
        // The advertisement interval has not passed: no interstitial covers the screens.
        if (AdManager* ads = AdManager::Instance()) ads->doneAdsInterval = false;
    }
    Testing::TempDir _dir;
    std::unique_ptr<PlayWorld> _play;
};

// The shop names every building of the shipped catalogue in the interface's
// Chinese, and the coin shop opened from the gold balance shows no raw label.
TEST_F(WorldTexts, TheShopAndTheCoinScreenSpeakChinese) {
    Testing::Harness& game = *_play->Game;
    game.PressKey(Engine::Key::B);
    ASSERT_TRUE(game.RunUntil([&] { return dynamic_cast<BuildingShop*>(_play->UI->Top()) != nullptr; }));
    game.Frames(2);
    const std::vector<ShopBuildingItem*> cards = game.Scene().FindObjectsOfType<ShopBuildingItem>();
    ASSERT_GT(cards.size(), 10u);
    for (const ShopBuildingItem* card : cards) EXPECT_FALSE(AsciiOnly(card->Name)) << card->Name;
    EXPECT_EQ(EnglishOnScreen(game.Scene()), std::vector<std::string>{});
    game.PressKey(Engine::Key::Escape);
    ASSERT_TRUE(game.RunUntil([&] { return dynamic_cast<UIStackForController*>(_play->UI->Top()) != nullptr; }));

    const glm::vec2 at = _play->CentreOf("GoldButton");
    game.Click(at.x, at.y);
    ASSERT_TRUE(game.RunUntil([&] { return dynamic_cast<CoinShop*>(_play->UI->Top()) != nullptr; }));
    game.Frames(2);
    EXPECT_EQ(EnglishOnScreen(game.Scene()), std::vector<std::string>{});
}

}  // namespace
}  // namespace Brickvale
