/*
 * Mirrors the player record in the HUD's texts and experience slider, and opens the coin shop from
 * the balance buttons. Follow subscribes to the data manager's events and has to run before the
 * other methods, which read the record through the pointer it stores. The init event fills the
 * whole display and wires the buttons; later events refresh only the part that changed.
 */
#include "game/ui/PlayerHud.h"

#include <string>

#include "engine/core/CharConv.h"
#include "engine/ui/BasicWidgets.h"
#include "game/screens/UIManager.h"
#include "game/services/AppEventTracker.h"
#include "game/services/SoundManager.h"
#include "game/state/DataManager.h"
#include "game/ui/CoinShop.h"

namespace Brickvale {
namespace {
constexpr int ClickSound = 0;

// A balance as a plain number: "300", "12.5", never "1e+07".
std::string BalanceText(float value) {
    char buffer[64];
    // Fixed notation without a precision gives the shortest exact digits, so 12.5 stays "12.5". If
    // the buffer is too small, std::to_string takes over with six decimals.
    const auto [end, ec] = Engine::ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

void SetText(Engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}
}  // namespace

void PlayerHud::Follow(DataManager& data) {
    _data = &data;
    // The ids are kept because the listeners capture this: OnDestroy needs them to unsubscribe, or
    // a later event would call into a destroyed HUD.
    _initListener = data.EventOnHudInit.AddListener([this] { InitHud(); });
    _balanceListener = data.EventOnBalanceChanged.AddListener([this] { RefreshBalances(); });
    _experienceListener = data.EventOnExperienceChanged.AddListener([this] { RefreshExperience(); });
    _nameListener = data.EventOnNameChanged.AddListener([this] { SetText(NameText, _data->UserData.NameUser); });
}

void PlayerHud::OnDestroy() {
    // The data manager may have gone first, taking its events with it.
    if (!_data || !DataManager::HasInstance() || DataManager::Instance() != _data) return;
    _data->EventOnHudInit.RemoveListener(_initListener);
    _data->EventOnBalanceChanged.RemoveListener(_balanceListener);
    _data->EventOnExperienceChanged.RemoveListener(_experienceListener);
    _data->EventOnNameChanged.RemoveListener(_nameListener);
}

void PlayerHud::InitHud() {
    const Brickvale::UserData& record = _data->UserData;
    RefreshBalances();
    SetText(Level, "等级 " + std::to_string(record.Level));
    const int required = _data->Levels().ExpRequired(record.Level);
    // The division is done in floats to keep the fraction: 30 of 120 sets the slider to 0.25.
    if (ExpSlider) ExpSlider->SetValue(static_cast<float>(record.Exp) / static_cast<float>(required));
    SetText(NameText, record.NameUser);
    // With DontInit set, the balances, level, slider and name are already filled in, but the
    // experience text and the button listeners are left out.
    if (_data->DontInit()) return;
    SetText(ExpText, std::to_string(record.Exp) + "/" + std::to_string(required));
    WireBalanceButtons();
}

void PlayerHud::WireBalanceButtons() {
    using Shop = Analytics::Feature_SHOP;
    if (ToggleShopCoinGold) {
        ToggleShopCoinGold->OnClick.AddListener([this] { OpenCoinShop(Shop::TYPE_SHOP::_coin, 1, "gold"); });
    }
    if (ToggleShopCoinGem) {
        ToggleShopCoinGem->OnClick.AddListener([this] { OpenCoinShop(Shop::TYPE_SHOP::_gem, 2, "gem"); });
    }
}

void PlayerHud::OpenCoinShop(Analytics::Feature_SHOP::TYPE_SHOP typeShop, int tab, const char* debugText) {
    // Read before the shop is pushed, so the tracking names where the player came from and not the
    // shop itself.
    const Analytics::FROM from = UIManager ? UIManager->GetTrackingFromUIStack() : Analytics::FROM::NONE;
    AppEventTracker::PushToggleShopCoin(typeShop, Analytics::Feature_SHOP::ACTION_TYPE::_start, from);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudio(ClickSound);
    // The coin shop makes them interactive again when it closes.
    if (ToggleShopCoinGold) ToggleShopCoinGold->Interactable = false;
    if (ToggleShopCoinGem) ToggleShopCoinGem->Interactable = false;
    if (UIManager && ShopCoin) {
        // The shop goes on the stack first and then switches to the tab of the pressed balance, 1
        // for gold and 2 for gems.
        UIManager->PushUIToStack(ShopCoin->ID());
        ShopCoin->ActiveTargetTab(tab);
    }
    SetText(DebugText, debugText);
}

void PlayerHud::RefreshBalances() {
    SetText(GoldText, BalanceText(_data->UserData.Gold));
    SetText(GemText, BalanceText(_data->UserData.Gem));
}

void PlayerHud::RefreshExperience() {
    const Brickvale::UserData& record = _data->UserData;
    // The requirement depends on the level, so slider, text and level are refreshed together;
    // after a level-up the old requirement no longer fits.
    const int required = _data->Levels().ExpRequired(record.Level);
    if (ExpSlider) ExpSlider->SetValue(static_cast<float>(record.Exp) / static_cast<float>(required));
    SetText(ExpText, std::to_string(record.Exp) + "/" + std::to_string(required));
    SetText(Level, "等级 " + std::to_string(record.Level));
}

}  // namespace Brickvale
