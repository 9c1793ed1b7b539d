#pragma once

// The analytics event records' enumerations. NONE (0) means "not set".
namespace Analytics {

struct Feature_LEVEL_STATUS {
    enum class EVENT_NAME { level_status = 0 };
    enum class ACTION_NAME { NONE = 0, _level_up = 1 };
};

struct Feature_BUILDING_SYSTEM {
    enum class EVENT_NAME { building_system = 0 };
    enum class TYPE_BUILDING { NONE = 0, _amusement = 1, _others = 2, _city = 3, _fame = 4 };
};

struct Feature_SHOP {
    enum class EVENT_NAME { shop = 0 };
    enum class TYPE_SHOP { NONE = 0, _gem = 1, _coin = 2 };
    enum class ACTION_TYPE { NONE = 0, _end = 1, _action = 2, _start = 3 };
    enum class FROM { NONE = 0, _play_screen = 1, _level_up = 2, _complete_building = 3, _building_shop = 4 };
};

struct Feature_FORCE_POPUP {
    enum class EVENT_NAME { force_popup = 0 };
    enum class POP_UP_NAME { NONE = 0, _refill = 1, _finish_building = 2, _not_enough_coin = 3, _level_up = 4, _setting = 5, _complete_building = 6, _not_enough_gem = 7, _remove_building = 8, _online_gift = 9, _thank_rating = 10, _inventory = 11, _rating = 12 };
};

}  // namespace Analytics

using TYPE_BUILDING = Analytics::Feature_BUILDING_SYSTEM::TYPE_BUILDING;
using FROM = Analytics::Feature_SHOP::FROM;
using POP_UP_NAME = Analytics::Feature_FORCE_POPUP::POP_UP_NAME;
