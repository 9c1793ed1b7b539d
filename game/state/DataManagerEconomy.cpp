#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/BasicWidgets.h"
#include "game/player/SoundManager.h"
#include "game/services/AppEventTracker.h"
#include "game/state/DataManager.h"
#include "game/ui/CoinShop.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/RunOutBlock.h"
#include "game/ui/UIManager.h"

namespace Brickvale {
namespace {
constexpr int ClickSound = 0;
constexpr int LevelReachedSound = 3;
constexpr int CoinsAddedSound = 4;

// A balance as a plain number: "300", "12.5", never "1e+07".
std::string BalanceText(float value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

void SetText(Engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

void PlaySound(int id) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudio(id);
}
}  // namespace

void DataManager::InitHud() {
    RefreshBalances();
    SetText(_hud.Level, "等级 " + std::to_string(UserData.Level));
    const int required = _levelData->ExpRequired(UserData.Level);
    if (_hud.ExpSlider) _hud.ExpSlider->SetValue(static_cast<float>(UserData.Exp) / static_cast<float>(required));
    SetText(_hud.NameText, UserData.NameUser);
    if (!_dontInit) SetText(_hud.ExpText, std::to_string(UserData.Exp) + "/" + std::to_string(required));
}

void DataManager::WireBalanceButtons() {
    using Shop = Analytics::Feature_SHOP;
    if (_hud.ToggleShopCoinGold) {
        _hud.ToggleShopCoinGold->OnClick.AddListener([this] { OpenCoinShop(Shop::TYPE_SHOP::_coin, 1, "gold"); });
    }
    if (_hud.ToggleShopCoinGem) {
        _hud.ToggleShopCoinGem->OnClick.AddListener([this] { OpenCoinShop(Shop::TYPE_SHOP::_gem, 2, "gem"); });
    }
}

void DataManager::OpenCoinShop(Analytics::Feature_SHOP::TYPE_SHOP typeShop, int tab, const char* debugText) {
    const ::FROM from = _screens.UIManager ? _screens.UIManager->GetTrackingFromUIStack() : ::FROM::NONE;
    AppEventTracker::PushToggleShopCoin(typeShop, Analytics::Feature_SHOP::ACTION_TYPE::_start, from);
    PlaySound(ClickSound);
    // The coin shop makes them interactive again when it closes.
    if (_hud.ToggleShopCoinGold) _hud.ToggleShopCoinGold->Interactable = false;
    if (_hud.ToggleShopCoinGem) _hud.ToggleShopCoinGem->Interactable = false;
    if (_screens.UIManager && _screens.ShopCoin) {
        _screens.UIManager->PushUIToStack(_screens.ShopCoin->ID());
        _screens.ShopCoin->ActiveTargetTab(tab);
    }
    SetText(_hud.DebugText, debugText);
}

void DataManager::RefreshBalances() {
    SetText(_hud.GoldText, BalanceText(UserData.Gold));
    SetText(_hud.GemText, BalanceText(UserData.Gem));
}

void DataManager::RefreshExperience() {
    const int required = _levelData->ExpRequired(UserData.Level);
    if (_hud.ExpSlider) _hud.ExpSlider->SetValue(static_cast<float>(UserData.Exp) / static_cast<float>(required));
    SetText(_hud.ExpText, std::to_string(UserData.Exp) + "/" + std::to_string(required));
    SetText(_hud.Level, "等级 " + std::to_string(UserData.Level));
}

bool DataManager::TakeCoin(int amount, Brickvale::TypeCoin typeCoin) {
    const auto cost = static_cast<float>(amount);
    switch (typeCoin) {
        case Brickvale::TypeCoin::Gold:
            if (UserData.Gold - cost < 0.0f) return false;
            UserData.Gold -= cost;
            break;
        case Brickvale::TypeCoin::Gem:
            if (UserData.Gem - cost < 0.0f) return false;
            UserData.Gem -= cost;
            break;
    }
    RefreshBalances();
    SavePlayerData();
    return true;
}

void DataManager::AddCoin(int amount, Brickvale::TypeCoin typeCoin) {
    switch (typeCoin) {
        case Brickvale::TypeCoin::Gold: UserData.Gold += static_cast<float>(amount); break;
        case Brickvale::TypeCoin::Gem: UserData.Gem += static_cast<float>(amount); break;
    }
    RefreshBalances();
    PlaySound(CoinsAddedSound);
    SavePlayerData();
}

float DataManager::GetCoin(Brickvale::TypeCoin typeCoin) const {
    switch (typeCoin) {
        case Brickvale::TypeCoin::Gold: return UserData.Gold;
        case Brickvale::TypeCoin::Gem: return UserData.Gem;
    }
    return 0.0f;
}

void DataManager::AddExp(int amount) {
    UserData.Exp += amount;
    if (UserData.Exp < 0) UserData.Exp = 0;
    // The table's last level is the top: experience keeps adding up there.
    while (UserData.Level < _levelData->MaxLevel() && UserData.Exp >= _levelData->ExpRequired(UserData.Level)) {
        UserData.Exp -= _levelData->ExpRequired(UserData.Level);
        ++UserData.Level;
        AppEventTracker::PushLevelDropUser(std::to_string(UserData.Level));
    }
    RefreshExperience();
}

void DataManager::CheckLevel() {
    if (_lastLevel == UserData.Level) return;
    PlaySound(LevelReachedSound);
    if (_screens.UIManager && _screens.PopupLevel) {
        _screens.PopupLevel->SetLastLevel(_lastLevel);
        _screens.UIManager->PushUIToStack(_screens.PopupLevel->ID());
    } else {
        Engine::Log::warn("Level-up popup not assigned to this scene");
    }
    _lastLevel = UserData.Level;
}

ItemData* DataManager::FindStock(int id) {
    for (ItemData& e : UserData.ListItemDatas) {
        if (e.Id == id) return &e;
    }
    return nullptr;
}

ItemData* DataManager::FindStock(std::string_view name) {
    for (ItemData& e : UserData.ListItemDatas) {
        if (e.Name == name) return &e;
    }
    return nullptr;
}

void DataManager::ShowRunOutBlock(int itemId) {
    if (!_screens.UIManager || !_screens.RunOutBlock) {
        Engine::Log::warn("Out-of-blocks popup not assigned to this scene");
        return;
    }
    _screens.RunOutBlock->SetBlock(itemId);
    _screens.UIManager->PushUIToStack(_screens.RunOutBlock->ID());
}

bool DataManager::TakeBlockFrom(ItemData* entry, std::string_view key) {
    if (!entry) {
        Engine::Log::warn("No stock entry for block {}", key);
        return false;
    }
    if (entry->Amount > 0) {
        --entry->Amount;
        return true;
    }
    ShowRunOutBlock(entry->Id);
    return false;
}

bool DataManager::TakeBlock(int id) { return TakeBlockFrom(FindStock(id), std::to_string(id)); }
bool DataManager::TakeBlock(std::string_view name) { return TakeBlockFrom(FindStock(name), name); }

void DataManager::CheckBlockOf(const ItemData* entry) {
    if (entry && entry->Amount <= 0) ShowRunOutBlock(entry->Id);
}

void DataManager::CheckBlock(int id) { CheckBlockOf(FindStock(id)); }
void DataManager::CheckBlock(std::string_view name) { CheckBlockOf(FindStock(name)); }

void DataManager::AddBlock(int id, int amount) {
    if (ItemData* entry = FindStock(id)) entry->Amount += amount;
}

void DataManager::AddBlock(std::string_view name, int amount) {
    if (ItemData* entry = FindStock(name)) entry->Amount += amount;
}

std::vector<ItemData> DataManager::GetListItemDatasByCondition(int id) const {
    std::vector<ItemData> found;
    for (const ItemData& e : UserData.ListItemDatas) {
        if (e.Id == id) found.push_back(e);
    }
    return found;
}

}  // namespace Brickvale
