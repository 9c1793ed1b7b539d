/*
 * Moves coins, experience and block stock in the player record. Coin changes raise the balance
 * event and save at once, while taking or adding blocks asks for a delayed save. Taken blocks are
 * also counted in `_unsavedSpending`, which the saving code uses to give back on disk the blocks
 * whose world edits are not stored yet. AddExp raises the level silently; CheckLevel later
 * compares it with the last announced level and shows the popup.
 */
#include <string>

#include "engine/core/Log.h"
#include "game/services/AppEventTracker.h"
#include "game/services/SoundManager.h"
#include "game/state/DataManager.h"
#include "game/state/DataManagerScreens.h"

namespace Brickvale {
namespace {
constexpr int LevelReachedSound = 3;
constexpr int CoinsAddedSound = 4;

void PlaySound(int id) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudio(id);
}
}  // namespace

bool DataManager::TakeCoin(int amount, Brickvale::TypeCoin typeCoin) {
    const auto cost = static_cast<float>(amount);
    switch (typeCoin) {
        case Brickvale::TypeCoin::Gold:
            // The balance may reach exactly zero: 50 gold pays a cost of 50. A cost of 51 returns
            // before the event and the save, with the record unchanged.
            if (UserData.Gold - cost < 0.0f) return false;
            UserData.Gold -= cost;
            break;
        case Brickvale::TypeCoin::Gem:
            if (UserData.Gem - cost < 0.0f) return false;
            UserData.Gem -= cost;
            break;
    }
    EventOnBalanceChanged.Invoke();
    SavePlayerData();
    return true;
}

void DataManager::AddCoin(int amount, Brickvale::TypeCoin typeCoin) {
    switch (typeCoin) {
        case Brickvale::TypeCoin::Gold: UserData.Gold += static_cast<float>(amount); break;
        case Brickvale::TypeCoin::Gem: UserData.Gem += static_cast<float>(amount); break;
    }
    EventOnBalanceChanged.Invoke();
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
    // A negative amount can use up the experience within the current level but never takes a level
    // back.
    if (UserData.Exp < 0) UserData.Exp = 0;
    // The table's last level is the top: experience keeps adding up there.
    while (UserData.Level < _levelData->MaxLevel() && UserData.Exp >= _levelData->ExpRequired(UserData.Level)) {
        // The current level's cost is paid before the level rises, so one gain can pass several
        // levels. If levels 1 and 2 need 100 and 200, then 350 experience at level 1 ends at level
        // 3 with 50 left.
        UserData.Exp -= _levelData->ExpRequired(UserData.Level);
        ++UserData.Level;
        AppEventTracker::PushLevelDropUser(std::to_string(UserData.Level));
    }
    EventOnExperienceChanged.Invoke();
}

void DataManager::CheckLevel() {
    if (_lastLevel == UserData.Level) return;
    PlaySound(LevelReachedSound);
    if (!_screens || !_screens->ShowPopupLevel(_lastLevel)) Engine::Log::warn("Level-up popup not assigned to this scene");
    // Updated after the popup, which needs the old level to cover every level gained since. It
    // moves on even when no popup could be shown, so the same level is announced once.
    _lastLevel = UserData.Level;
}

// The pointer leads into the stock list itself, so callers change the record through it; it must
// not be kept while the list may grow or shrink.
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
    if (!_screens || !_screens->ShowRunOutBlock(itemId)) Engine::Log::warn("Out-of-blocks popup not assigned to this scene");
}

bool DataManager::TakeBlockFrom(ItemData* entry, std::string_view key) {
    // A block without an entry is only logged. An entry that has run down to zero opens the popup
    // instead, and both answer false.
    if (!entry) {
        Engine::Log::warn("No stock entry for block {}", key);
        return false;
    }
    if (entry->Amount > 0) {
        --entry->Amount;
        ++_unsavedSpending[entry->Id];  // every block taken goes into the world
        SaveSoon();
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

void DataManager::ReturnBlock(int id) {
    if (ItemData* entry = FindStock(id)) {
        ++entry->Amount;
        // The count may go below zero. A block taken and handed to a save, then returned, leaves
        // -1 here, so a record written before the next world save still shows that block as spent.
        // Zero entries are erased to keep only real differences.
        if (--_unsavedSpending[entry->Id] == 0) _unsavedSpending.erase(entry->Id);
    }
}

void DataManager::AddBlock(int id, int amount) {
    // The spending count stays untouched, because these blocks do not come out of the world.
    if (ItemData* entry = FindStock(id)) entry->Amount += amount;
    SaveSoon();
}

void DataManager::AddBlock(std::string_view name, int amount) {
    if (ItemData* entry = FindStock(name)) entry->Amount += amount;
    SaveSoon();
}

std::vector<ItemData> DataManager::GetListItemDatasByCondition(int id) const {
    std::vector<ItemData> found;
    for (const ItemData& e : UserData.ListItemDatas) {
        if (e.Id == id) found.push_back(e);
    }
    return found;
}

}  // namespace Brickvale
