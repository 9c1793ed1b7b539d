#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/SoundManager.h"
#include "game/services/AdManager.h"
#include "game/mission/OnlineGift.h"
#include "game/state/DataManager.h"
#include "game/ui/ConstructionActions.h"
#include "game/ui/NotEnoughCoin.h"
#include "game/ui/PopupScreen.h"
#include "game/screens/UIManager.h"
#include "sdk/ads/AdNetwork.h"
#include "tests/game/state/StateTestSupport.h"

namespace Brickvale::Testing {

// Stands in for the player's construction, which the popups only call.
class ConstructionCalls : public ConstructionActions {
public:
    int Current = -1;
    std::vector<int> Begun;
    std::vector<int> Removed;

    int CurrentBuilding() const override { return Current; }
    void BeginBuilding(int recordIndex) override { Begun.push_back(recordIndex); }
    void BeginRemoveBuilding(int recordIndex) override { Removed.push_back(recordIndex); }
};

// A returning player (who has rated the game) in the world with the given
// balances, the home screen up, and no interstitial due (the ad interval has
// not passed).
class PopupWorld {
public:
    explicit PopupWorld(float gold = 0.0f, float gem = 0.0f, bool touch = false,
                        std::optional<std::filesystem::path> dataDir = std::nullopt, int level = 1,
                        glm::ivec2 screen = {1280, 720}) {
        if (!dataDir) {
            _dir = std::make_unique<TempDir>();
            UserData seeded;
            seeded.NameUser = "Builder";
            seeded.FirstTimePlayGame = false;
            seeded.FirstTimeClickBuildingShop = false;
            // Rated already, so no rating prompt comes between a popup and home.
            seeded.HasRatingGame = true;
            seeded.Gold = gold;
            seeded.Gem = gem;
            seeded.Level = level;
            for (int id = 0; id < 12; ++id) seeded.ItemDatas.push_back({id, "", id < 4 ? 300 : 0});
            SeedPlayerRecord(_dir->Path(), seeded);
        }
        HarnessOptions options;
        options.DataDir = dataDir ? *dataDir : _dir->Path();
        options.Touch = touch;
        options.Width = screen.x;
        options.Height = screen.y;
        Game = std::make_unique<Harness>("World", options);
        WaitForTracker(*Game);
        Data = DataManager::Instance();
        UI = Game->Scene().FindObjectOfType<UIManager>(true);
        Game->RunUntil([this] { return !UI->Stack().empty(); });
        Game->Frames(2);
        NoInterstitial();
        QuietGift();
    }

    // Moves the online gift's chests far out, so no chest falls due and
    // pushes its screen in the middle of a test.
    void QuietGift() {
        auto* gift = Game->Scene().FindObjectOfType<Mission::OnlineGift>(true);
        if (!gift) return;
        Game->Frames(6);  // past the start-up that sets the times from remote configuration
        float minutes = 1000.0f;
        for (Gift& chest : gift->_onlineGiftData->Gifts) chest.Time = minutes++;
    }

    void NoInterstitial() {
        if (AdManager* ads = AdManager::Instance()) ads->doneAdsInterval = false;
    }
    template <typename T> T& Screen() { return *Game->Scene().FindObjectOfType<T>(true); }
    // From home, pushes `screen` as the game would (a shortfall popup with a
    // gold need) and lets it play in for `seconds`.
    void OpenFromHome(UIStack& screen, float seconds) {
        UI->GoHome();
        Game->Frames(2);
        NoInterstitial();
        UI->PushUIToStack(screen.ID());
        if (auto* shortfall = dynamic_cast<NotEnoughCoin*>(&screen))
            shortfall->SetCoinNeed(TypeCoin::Gold, Analytics::FROM::_play_screen);
        Game->Seconds(seconds);
    }
    void Push(const UIStack& screen) {
        UI->PushUIToStack(screen.ID());
        Game->Frames(1);
    }
    // Presses a button as a tap would, then lets a closing popup leave.
    void Press(Engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->Press();
        Settle();
    }
    void Settle() { Game->Seconds(PopupScreen::ScaleOutSeconds + 0.1f); }
    int Clicks() { return SoundManager::Instance()->PlayCount(0); }
    std::vector<Sdk::StoredEvent> Events(std::string_view name) { return SentEvents(*Game, name); }
    Sdk::AdNetwork& Network() { return *Game->Runtime().Services().Get<Sdk::AdNetwork>(); }
    // Waits through a rewarded ad to its reward and its 0.3 s payout, then closes it.
    void WatchRewardedAd() {
        ASSERT_TRUE(Game->RunUntil([this] { return Network().Showing() != nullptr; }, 120));
        Game->Seconds(static_cast<float>(Network().SecondsUntilReward()) + 0.5f);
        Network().CloseShowingAd();
        Game->Frames(2);
    }
    // Closes an interstitial the moment its close button appears.
    void SkipAnyAd() {
        if (!Network().Showing()) return;
        Game->Seconds(static_cast<float>(Network().SecondsUntilClosable()) + 0.1f);
        Network().CloseShowingAd();
        Game->Frames(2);
    }
    std::vector<std::string> ScreenNames() {
        std::vector<std::string> names;
        for (UIStack* s : UI->Stack()) names.push_back(s->GetGameObject().Name());
        return names;
    }

    std::unique_ptr<TempDir> _dir;
    std::unique_ptr<Harness> Game;
    DataManager* Data = nullptr;
    UIManager* UI = nullptr;
};

// A param of the event the game sent, "" when it has none.
inline std::string Param(const Sdk::StoredEvent& event, std::string_view name) {
    for (const auto& p : event.Params)
        if (p.Name == name) return p.Value;
    return "";
}

}  // namespace Brickvale::Testing
