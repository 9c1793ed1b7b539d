/*
 * Defines the analytics records as plain structs of enums and optional strings, together with the
 * tables that turn enum values into text. A caller fills a record; ReadProperties walks the tuple
 * from its Properties() and converts each field, and for an enum field EnumText searches the array
 * returned by the matching Members overload. The parts must agree: a new field needs an entry in
 * Properties(), and a new enum value needs an entry in its Members table, or its number appears in
 * place of its name.
 */
#pragma once
#include <array>
#include <optional>
#include <string>
#include <tuple>

#include "game/services/analytics/RecordProperties.h"

// The game's analytics reports. Each record lists its properties in
// declaration order: the first names the event, the others are its
// parameters, in that order. A string left null is not sent.
namespace Analytics {

// The smallest feature record, and a good one to trace. With action_name _level_up and level "7",
// ReadProperties gives eventName "level_status", action_name "_level_up" and level "7", in that
// order.
struct Feature_LEVEL_STATUS {
    // Each record has its own EVENT_NAME type with a single value. The separate types are what let
    // Members be overloaded for each event.
    enum class EVENT_NAME { level_status = 0 };
    // NONE is 0 and serves as the unset state, but it is still a named value: EnumText turns it
    // into the text "NONE", not into null.
    enum class ACTION_NAME { NONE = 0, _level_up = 1 };

    // Starts at the only value of its type, so a caller never has to set it for the event to have
    // its name.
    EVENT_NAME eventName = EVENT_NAME::level_status;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    // Text rather than a number, so that null can mean unset; PropertyText passes it on unchanged.
    std::optional<std::string> level;

    // Pairs each property name with a pointer to its field, so one generic reader serves every
    // record. The tuple fixes the order in which properties are read, and the name strings are
    // written by hand: renaming a field does not rename the property.
    static constexpr auto Properties() {
        return std::tuple{Property{"eventName", &Feature_LEVEL_STATUS::eventName},
                          Property{"action_name", &Feature_LEVEL_STATUS::action_name},
                          Property{"level", &Feature_LEVEL_STATUS::level}};
    }
};

// Covers both the building shop and the buildings themselves. AppEventTracker fills it in four
// ways, from a bare _start or _end for opening and closing the shop up to the full set with
// type_complete.
struct Feature_BUILDING_SYSTEM {
    enum class EVENT_NAME { building_system = 0 };
    // Also reachable as Analytics::TYPE_BUILDING and, through AnalyticsRecords.h, as a top-level
    // TYPE_BUILDING, so a change here reaches code that does not mention analytics.
    enum class TYPE_BUILDING { NONE = 0, _amusement = 1, _others = 2, _city = 3, _fame = 4 };
    // The numbers belong to this enum alone: _start is 1 here but 3 in Feature_SHOP::ACTION_TYPE.
    // Convert between the two by name, not by number.
    enum class ACTION_TYPE { NONE = 0, _start = 1, _end = 2, _action = 3 };
    // The finer step inside an action_type. Opening and closing the building shop leave it at
    // NONE, since those reports set action_type only.
    enum class ACTION_NAME {
        NONE = 0,
        _select_type_building = 1,
        _select_building = 2,
        _start_build = 3,
        _confirm_build = 4,
        _remove_building = 5,
        _cancel_build = 6,
        _complete = 7
    };
    // Filled only by PushActionUserInBuilding among the AppEventTracker calls; in the others it
    // stays NONE.
    enum class TYPE_COMPLETE { NONE = 0, _normal = 1, _use_coin = 2 };

    EVENT_NAME eventName = EVENT_NAME::building_system;
    // The one free-text field of this record; null means no building was named.
    std::optional<std::string> name_building;
    TYPE_BUILDING type_building = TYPE_BUILDING::NONE;
    ACTION_TYPE action_type = ACTION_TYPE::NONE;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    TYPE_COMPLETE type_complete = TYPE_COMPLETE::NONE;

    // Six entries for six fields, in declaration order. A field left out of this tuple would still
    // compile and could be set, but ReadProperties would never return it.
    static constexpr auto Properties() {
        return std::tuple{Property{"eventName", &Feature_BUILDING_SYSTEM::eventName},
                          Property{"name_building", &Feature_BUILDING_SYSTEM::name_building},
                          Property{"type_building", &Feature_BUILDING_SYSTEM::type_building},
                          Property{"action_type", &Feature_BUILDING_SYSTEM::action_type},
                          Property{"action_name", &Feature_BUILDING_SYSTEM::action_name},
                          Property{"type_complete", &Feature_BUILDING_SYSTEM::type_complete}};
    }
};

// Describes the coin and gem shop. PushToggleShopCoin fills the shop, the action type and the
// origin; PushActionUserInShopCoin adds the action name and the product.
struct Feature_SHOP {
    enum class EVENT_NAME { shop = 0 };
    enum class TYPE_SHOP { NONE = 0, _gem = 1, _coin = 2 };
    // Numbered _end, _action, _start, so the values do not follow the order in which a visit to
    // the shop would run. Do not compare them with < or >.
    enum class ACTION_TYPE { NONE = 0, _end = 1, _action = 2, _start = 3 };
    enum class ACTION_NAME { NONE = 0, _purchase = 1 };
    // Says where the shop was reached from. Its _level_up is 2, while the popup of the same name
    // is 4 in POP_UP_NAME; the scoped enums keep the two from being mixed without a cast.
    enum class FROM { NONE = 0, _play_screen = 1, _level_up = 2, _complete_building = 3, _building_shop = 4 };
    // The numbers have gaps: 1, 2, 6, 9 and 10 belong to no member. A value cast from such a
    // number is still reported, as its digits: 6 gives "6".
    enum class PRODUCT_ID {
        NONE = 0,
        // The leading underscore lets the name begin with an amount, since an identifier cannot
        // start with a digit. It is part of the reported text too.
        _10000_coin = 3,
        _50000_coin = 4,
        _50_gem = 5,
        _5000_coin = 7,
        _500_coin = 8,
        _gem = 11
    };

    EVENT_NAME eventName = EVENT_NAME::shop;
    TYPE_SHOP type_shop = TYPE_SHOP::NONE;
    ACTION_TYPE action_type = ACTION_TYPE::NONE;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    FROM from = FROM::NONE;
    // NONE for reports that concern the shop as a whole rather than one product.
    PRODUCT_ID product_id = PRODUCT_ID::NONE;

    // Here product_id comes last, although PushActionUserInShopCoin takes it as its first
    // argument; the order of the report is set by this tuple, not by the call.
    static constexpr auto Properties() {
        return std::tuple{Property{"eventName", &Feature_SHOP::eventName},
                          Property{"type_shop", &Feature_SHOP::type_shop},
                          Property{"action_type", &Feature_SHOP::action_type},
                          Property{"action_name", &Feature_SHOP::action_name},
                          Property{"from", &Feature_SHOP::from},
                          Property{"product_id", &Feature_SHOP::product_id}};
    }
};

// One record serves both opening a popup and acting inside it. PushActionOpenPopup leaves
// button_name at NONE, while PushActionPopup fills all three enum fields.
struct Feature_FORCE_POPUP {
    enum class EVENT_NAME { force_popup = 0 };
    // Also used outside analytics under the name POP_UP_NAME. _finish_building (2) and
    // _complete_building (6) are separate popups, so take care to pick the right one.
    enum class POP_UP_NAME {
        NONE = 0,
        _refill = 1,
        _finish_building = 2,
        _not_enough_coin = 3,
        _level_up = 4,
        _setting = 5,
        _complete_building = 6,
        _not_enough_gem = 7,
        _remove_building = 8,
        _online_gift = 9,
        _thank_rating = 10,
        _inventory = 11,
        _rating = 12
    };
    // Unlike the building and shop records, this one has no ACTION_TYPE; opening, closing and
    // clicking are all told apart here.
    enum class ACTION_NAME { NONE = 0, _click_button = 1, _close = 2, _open = 3 };
    // One list for the buttons of all popups, so a value such as _yes or _claim says little
    // without pop_up_name beside it.
    enum class BUTTON_NAME {
        NONE = 0,
        _select_pack = 1,
        _gem_by_ad = 2,
        _home = 3,
        // Separate from _claim (14), so a doubled claim can be told from a plain one.
        _claimx2 = 4,
        _coin_by_ad = 5,
        _no = 6,
        _free_gem = 7,
        _exit = 8,
        _refill_by_ad = 9,
        _rename = 10,
        _go_to_shop = 11,
        _refill_by_coin = 12,
        _select_star_id = 13,
        _claim = 14,
        _select_block_id = 15,
        _yes = 16,
        _rate = 17
    };

    EVENT_NAME eventName = EVENT_NAME::force_popup;
    POP_UP_NAME pop_up_name = POP_UP_NAME::NONE;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    // Still read as the text "NONE" when no button was involved, because enum fields have no null
    // state.
    BUTTON_NAME button_name = BUTTON_NAME::NONE;

    // Puts action_name before button_name, the reverse of the parameter order of PushActionPopup.
    static constexpr auto Properties() {
        return std::tuple{Property{"eventName", &Feature_FORCE_POPUP::eventName},
                          Property{"pop_up_name", &Feature_FORCE_POPUP::pop_up_name},
                          Property{"action_name", &Feature_FORCE_POPUP::action_name},
                          Property{"button_name", &Feature_FORCE_POPUP::button_name}};
    }
};

// Reports progress through a tutorial. All its fields except the event name come straight from the
// arguments of PushActionTutorial.
struct Feature_TUTORIAL {
    enum class EVENT_NAME { tutorial = 0 };
    enum class ACTION_NAME { NONE = 0, _skip = 1, _start = 2, _finish = 3 };
    // Holds a single tutorial so far. A second one needs a value here and an entry in the matching
    // Members table.
    enum class TUTORIAL_NAME { NONE = 0, _first_tut = 1 };
    // The numbers are identifiers, not the order of play: _exit_inventory is 2 while
    // _open_inventory is 10, and _complete_tutorial (8) is followed by two more interface steps.
    // The position of a step travels in step_order instead.
    enum class STEP_NAME {
        NONE = 0,
        _move_joystick = 1,
        _exit_inventory = 2,
        _toggle_change_mode_to_hit = 3,
        _select_shop_building = 4,
        _toggle_item_inventory = 5,
        _place_block = 6,
        _toggle_change_mode_to_autobuilding = 7,
        _complete_tutorial = 8,
        _swipe_screen = 9,
        _open_inventory = 10,
        _toggle_placeholder = 11
    };

    EVENT_NAME eventName = EVENT_NAME::tutorial;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    TUTORIAL_NAME tutorial_name = TUTORIAL_NAME::NONE;
    // Free text chosen by the caller and not checked against step_name, so the two must be kept in
    // agreement at the call.
    std::optional<std::string> step_order;
    STEP_NAME step_name = STEP_NAME::NONE;

    // Places step_order ahead of step_name, so a reader of the list meets the position before the
    // step it belongs to.
    static constexpr auto Properties() {
        return std::tuple{Property{"eventName", &Feature_TUTORIAL::eventName},
                          Property{"action_name", &Feature_TUTORIAL::action_name},
                          Property{"tutorial_name", &Feature_TUTORIAL::tutorial_name},
                          Property{"step_order", &Feature_TUTORIAL::step_order},
                          Property{"step_name", &Feature_TUTORIAL::step_name}};
    }
};

// Describes the result of an ad request together with the state of the connection. AppEventTracker
// has no call for this record, so code that reports ads fills it directly.
struct Feature_AD_STATUS {
    enum class EVENT_NAME { ad_status = 0 };
    // Not a boolean: _no is 2 and 0 means unset. Testing the value for non-zero would treat _no as
    // a connection.
    enum class STATUS_INTERNET { NONE = 0, _yes = 1, _no = 2 };
    // Separates forced ads from rewarded ones; the result itself is in status_result.
    enum class ACTION_NAME { NONE = 0, _force_ads = 1, _ads_reward = 2 };
    // _fail is 1 and _succeed is 2, so neither outcome can be confused with a field that was never
    // set.
    enum class STATUS_RESULT { NONE = 0, _fail = 1, _succeed = 2 };

    EVENT_NAME eventName = EVENT_NAME::ad_status;
    // The capital A is repeated in the property name below. The two spellings are not tied
    // together by the compiler, so a change to either must be made on purpose.
    std::optional<std::string> status_Ad_position;
    STATUS_INTERNET status_internet = STATUS_INTERNET::NONE;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    STATUS_RESULT status_result = STATUS_RESULT::NONE;

    // Reads as place, connection, kind of ad, result. The place is the only one of these that can
    // be null.
    static constexpr auto Properties() {
        return std::tuple{Property{"eventName", &Feature_AD_STATUS::eventName},
                          Property{"status_Ad_position", &Feature_AD_STATUS::status_Ad_position},
                          Property{"status_internet", &Feature_AD_STATUS::status_internet},
                          Property{"action_name", &Feature_AD_STATUS::action_name},
                          Property{"status_result", &Feature_AD_STATUS::status_result}};
    }
};

// Shared vocabulary of the screen stack and the building catalogue.
using FROM = Feature_SHOP::FROM;
using POP_UP_NAME = Feature_FORCE_POPUP::POP_UP_NAME;
using TYPE_BUILDING = Feature_BUILDING_SYSTEM::TYPE_BUILDING;

// Events sent by name alone (LogEventML), numbered 0 to 39.
enum class ML_EVENT_TYPE {
    // The values are written out, so inserting a name in the middle does not renumber the rest.
    // The text comes from the Members table, which means a new event needs an entry there as well.
    fs3_force_ad_success_8_s1 = 0,
    fs3_level_up_8_s1 = 1,
    fs3_level_up_11_s1 = 2,
    fs3_force_ad_success_8 = 3,
    fs3_level_up_8 = 4,
    fs3_level_up_11 = 5,
    // Only odd sessions from 1 to 11 have an event, so the number is 6 + (n - 1) / 2: session_5 is
    // 8. There is no value for session 2, and code that derives the event from a count must skip
    // it.
    session_1 = 6,
    session_3 = 7,
    session_5 = 8,
    session_7 = 9,
    session_9 = 10,
    session_11 = 11,
    // For levels 1 to 10 the number is the level plus 11, so level_complete_4 is 15. The rule ends
    // at level 10: the next number, 22, is fullads_3.
    level_complete_1 = 12,
    level_complete_2 = 13,
    level_complete_3 = 14,
    level_complete_4 = 15,
    level_complete_5 = 16,
    level_complete_6 = 17,
    level_complete_7 = 18,
    level_complete_8 = 19,
    level_complete_9 = 20,
    level_complete_10 = 21,
    // Odd counts again, from 3 to 11: the number is 22 + (n - 3) / 2, which makes fullads_7 24.
    fullads_3 = 22,
    fullads_5 = 23,
    fullads_7 = 24,
    fullads_9 = 25,
    fullads_11 = 26,
    // Only 1 and 3 exist in this form; 2 appears only with the _d0 suffix, at 39.
    rewardads_1 = 27,
    rewardads_3 = 28,
    // With the suffix the offset changes: the number is the level plus 17, so level_complete_13_s1
    // is 30. Levels 12 to 14 have no event without a suffix.
    level_complete_12_s1 = 29,
    level_complete_13_s1 = 30,
    level_complete_14_s1 = 31,
    // Offset 16 here, for levels 16 to 18. Level 15 has no event in any form.
    level_complete_16_d0 = 32,
    level_complete_17_d0 = 33,
    level_complete_18_d0 = 34,
    // Consecutive counts 4 to 6, unlike the odd series above. fullads_5_d0 (36) and fullads_5 (23)
    // are different events, so one does not stand in for the other.
    fullads_4_d0 = 35,
    fullads_5_d0 = 36,
    fullads_6_d0 = 37,
    // Independent of rewardads_1 (27); each of the two names has its own number and its own table
    // entry.
    rewardads_1_d0 = 38,
    rewardads_2_d0 = 39,
};

// Names of user properties; none are defined yet.
enum class USER_PROPERTIES_TYPE {};

// Shaped like the feature records so that ReadProperties accepts it, but its first property is the
// user property and not an event name.
struct USER_PROPERTIES {
    // Value-initialised to 0. As the enum has no members, EnumText finds no match and returns the
    // text "0".
    USER_PROPERTIES_TYPE user_properties{};
    std::optional<std::string> value;

    // The same generic reading applies: the first entry goes through the enum overload of
    // PropertyText, the second through the string overload.
    static constexpr auto Properties() {
        return std::tuple{Property{"user_properties", &USER_PROPERTIES::user_properties},
                          Property{"value", &USER_PROPERTIES::value}};
    }
};

// Member names, for the text of a value.
constexpr auto Members(Feature_LEVEL_STATUS::EVENT_NAME) {
    return std::array{
        Member<Feature_LEVEL_STATUS::EVENT_NAME>{Feature_LEVEL_STATUS::EVENT_NAME::level_status, "level_status"}};
}

// Listing NONE matters: without it an unset action would be reported as "0".
constexpr auto Members(Feature_LEVEL_STATUS::ACTION_NAME) {
    return std::array{
        Member<Feature_LEVEL_STATUS::ACTION_NAME>{Feature_LEVEL_STATUS::ACTION_NAME::NONE, "NONE"},
        Member<Feature_LEVEL_STATUS::ACTION_NAME>{Feature_LEVEL_STATUS::ACTION_NAME::_level_up, "_level_up"}};
}

// A table of one entry is still needed, since the event name takes the same route as any other
// enum field and would otherwise not compile in EnumText.
constexpr auto Members(Feature_BUILDING_SYSTEM::EVENT_NAME) {
    return std::array{Member<Feature_BUILDING_SYSTEM::EVENT_NAME>{Feature_BUILDING_SYSTEM::EVENT_NAME::building_system,
                                                                  "building_system"}};
}

// The name strings are typed separately from the enumerators, so a misspelling compiles and shows
// up only in the reports.
constexpr auto Members(Feature_BUILDING_SYSTEM::TYPE_BUILDING) {
    return std::array{
        Member<Feature_BUILDING_SYSTEM::TYPE_BUILDING>{Feature_BUILDING_SYSTEM::TYPE_BUILDING::NONE, "NONE"},
        Member<Feature_BUILDING_SYSTEM::TYPE_BUILDING>{Feature_BUILDING_SYSTEM::TYPE_BUILDING::_amusement,
                                                       "_amusement"},
        Member<Feature_BUILDING_SYSTEM::TYPE_BUILDING>{Feature_BUILDING_SYSTEM::TYPE_BUILDING::_others, "_others"},
        Member<Feature_BUILDING_SYSTEM::TYPE_BUILDING>{Feature_BUILDING_SYSTEM::TYPE_BUILDING::_city, "_city"},
        Member<Feature_BUILDING_SYSTEM::TYPE_BUILDING>{Feature_BUILDING_SYSTEM::TYPE_BUILDING::_fame, "_fame"}};
}

// The array size is deduced from the entries, so adding a value needs only a new line here. A
// forgotten line is not a compile error; that value is then reported as its number.
constexpr auto Members(Feature_BUILDING_SYSTEM::ACTION_TYPE) {
    return std::array{
        Member<Feature_BUILDING_SYSTEM::ACTION_TYPE>{Feature_BUILDING_SYSTEM::ACTION_TYPE::NONE, "NONE"},
        Member<Feature_BUILDING_SYSTEM::ACTION_TYPE>{Feature_BUILDING_SYSTEM::ACTION_TYPE::_start, "_start"},
        Member<Feature_BUILDING_SYSTEM::ACTION_TYPE>{Feature_BUILDING_SYSTEM::ACTION_TYPE::_end, "_end"},
        Member<Feature_BUILDING_SYSTEM::ACTION_TYPE>{Feature_BUILDING_SYSTEM::ACTION_TYPE::_action, "_action"}};
}

// EnumText goes through the entries in order and stops at the first match, comparing values and
// not positions. The order therefore does not affect the text, but following the enum makes a gap
// easy to spot.
constexpr auto Members(Feature_BUILDING_SYSTEM::ACTION_NAME) {
    return std::array{
        Member<Feature_BUILDING_SYSTEM::ACTION_NAME>{Feature_BUILDING_SYSTEM::ACTION_NAME::NONE, "NONE"},
        Member<Feature_BUILDING_SYSTEM::ACTION_NAME>{Feature_BUILDING_SYSTEM::ACTION_NAME::_select_type_building,
                                                     "_select_type_building"},
        Member<Feature_BUILDING_SYSTEM::ACTION_NAME>{Feature_BUILDING_SYSTEM::ACTION_NAME::_select_building,
                                                     "_select_building"},
        Member<Feature_BUILDING_SYSTEM::ACTION_NAME>{Feature_BUILDING_SYSTEM::ACTION_NAME::_start_build,
                                                     "_start_build"},
        Member<Feature_BUILDING_SYSTEM::ACTION_NAME>{Feature_BUILDING_SYSTEM::ACTION_NAME::_confirm_build,
                                                     "_confirm_build"},
        Member<Feature_BUILDING_SYSTEM::ACTION_NAME>{Feature_BUILDING_SYSTEM::ACTION_NAME::_remove_building,
                                                     "_remove_building"},
        Member<Feature_BUILDING_SYSTEM::ACTION_NAME>{Feature_BUILDING_SYSTEM::ACTION_NAME::_cancel_build,
                                                     "_cancel_build"},
        Member<Feature_BUILDING_SYSTEM::ACTION_NAME>{Feature_BUILDING_SYSTEM::ACTION_NAME::_complete, "_complete"}};
}

// Gives the texts "_normal" and "_use_coin"; the leading underscore is kept as part of the value.
constexpr auto Members(Feature_BUILDING_SYSTEM::TYPE_COMPLETE) {
    return std::array{
        Member<Feature_BUILDING_SYSTEM::TYPE_COMPLETE>{Feature_BUILDING_SYSTEM::TYPE_COMPLETE::NONE, "NONE"},
        Member<Feature_BUILDING_SYSTEM::TYPE_COMPLETE>{Feature_BUILDING_SYSTEM::TYPE_COMPLETE::_normal, "_normal"},
        Member<Feature_BUILDING_SYSTEM::TYPE_COMPLETE>{Feature_BUILDING_SYSTEM::TYPE_COMPLETE::_use_coin, "_use_coin"}};
}

// The text is "shop", not the struct name, so renaming Feature_SHOP would leave the reported event
// as it is.
constexpr auto Members(Feature_SHOP::EVENT_NAME) {
    return std::array{Member<Feature_SHOP::EVENT_NAME>{Feature_SHOP::EVENT_NAME::shop, "shop"}};
}

constexpr auto Members(Feature_SHOP::TYPE_SHOP) {
    return std::array{Member<Feature_SHOP::TYPE_SHOP>{Feature_SHOP::TYPE_SHOP::NONE, "NONE"},
                      Member<Feature_SHOP::TYPE_SHOP>{Feature_SHOP::TYPE_SHOP::_gem, "_gem"},
                      Member<Feature_SHOP::TYPE_SHOP>{Feature_SHOP::TYPE_SHOP::_coin, "_coin"}};
}

// Follows the enum's own order with _end first. Copying the building table here would still
// compile after a change of type names, because both enums have the same member names.
constexpr auto Members(Feature_SHOP::ACTION_TYPE) {
    return std::array{Member<Feature_SHOP::ACTION_TYPE>{Feature_SHOP::ACTION_TYPE::NONE, "NONE"},
                      Member<Feature_SHOP::ACTION_TYPE>{Feature_SHOP::ACTION_TYPE::_end, "_end"},
                      Member<Feature_SHOP::ACTION_TYPE>{Feature_SHOP::ACTION_TYPE::_action, "_action"},
                      Member<Feature_SHOP::ACTION_TYPE>{Feature_SHOP::ACTION_TYPE::_start, "_start"}};
}

constexpr auto Members(Feature_SHOP::ACTION_NAME) {
    return std::array{Member<Feature_SHOP::ACTION_NAME>{Feature_SHOP::ACTION_NAME::NONE, "NONE"},
                      Member<Feature_SHOP::ACTION_NAME>{Feature_SHOP::ACTION_NAME::_purchase, "_purchase"}};
}

// Serves the alias Analytics::FROM as well, since an alias names the same type and needs no table
// of its own.
constexpr auto Members(Feature_SHOP::FROM) {
    return std::array{Member<Feature_SHOP::FROM>{Feature_SHOP::FROM::NONE, "NONE"},
                      Member<Feature_SHOP::FROM>{Feature_SHOP::FROM::_play_screen, "_play_screen"},
                      Member<Feature_SHOP::FROM>{Feature_SHOP::FROM::_level_up, "_level_up"},
                      Member<Feature_SHOP::FROM>{Feature_SHOP::FROM::_complete_building, "_complete_building"},
                      Member<Feature_SHOP::FROM>{Feature_SHOP::FROM::_building_shop, "_building_shop"}};
}

// The match is by value, so the gaps in the numbering need no filler entries: _gem has the value
// 11 but sits at index 6.
constexpr auto Members(Feature_SHOP::PRODUCT_ID) {
    return std::array{Member<Feature_SHOP::PRODUCT_ID>{Feature_SHOP::PRODUCT_ID::NONE, "NONE"},
                      Member<Feature_SHOP::PRODUCT_ID>{Feature_SHOP::PRODUCT_ID::_10000_coin, "_10000_coin"},
                      Member<Feature_SHOP::PRODUCT_ID>{Feature_SHOP::PRODUCT_ID::_50000_coin, "_50000_coin"},
                      Member<Feature_SHOP::PRODUCT_ID>{Feature_SHOP::PRODUCT_ID::_50_gem, "_50_gem"},
                      Member<Feature_SHOP::PRODUCT_ID>{Feature_SHOP::PRODUCT_ID::_5000_coin, "_5000_coin"},
                      Member<Feature_SHOP::PRODUCT_ID>{Feature_SHOP::PRODUCT_ID::_500_coin, "_500_coin"},
                      Member<Feature_SHOP::PRODUCT_ID>{Feature_SHOP::PRODUCT_ID::_gem, "_gem"}};
}

// Supplies "force_popup" for every popup report; which popup it was comes from the next table.
constexpr auto Members(Feature_FORCE_POPUP::EVENT_NAME) {
    return std::array{
        Member<Feature_FORCE_POPUP::EVENT_NAME>{Feature_FORCE_POPUP::EVENT_NAME::force_popup, "force_popup"}};
}

// Thirteen entries for the values 0 to 12. For example, value 9 gives "_online_gift", while a cast
// from 13 matches nothing and gives "13".
constexpr auto Members(Feature_FORCE_POPUP::POP_UP_NAME) {
    return std::array{
        Member<Feature_FORCE_POPUP::POP_UP_NAME>{Feature_FORCE_POPUP::POP_UP_NAME::NONE, "NONE"},
        Member<Feature_FORCE_POPUP::POP_UP_NAME>{Feature_FORCE_POPUP::POP_UP_NAME::_refill, "_refill"},
        Member<Feature_FORCE_POPUP::POP_UP_NAME>{Feature_FORCE_POPUP::POP_UP_NAME::_finish_building,
                                                 "_finish_building"},
        Member<Feature_FORCE_POPUP::POP_UP_NAME>{Feature_FORCE_POPUP::POP_UP_NAME::_not_enough_coin,
                                                 "_not_enough_coin"},
        Member<Feature_FORCE_POPUP::POP_UP_NAME>{Feature_FORCE_POPUP::POP_UP_NAME::_level_up, "_level_up"},
        Member<Feature_FORCE_POPUP::POP_UP_NAME>{Feature_FORCE_POPUP::POP_UP_NAME::_setting, "_setting"},
        Member<Feature_FORCE_POPUP::POP_UP_NAME>{Feature_FORCE_POPUP::POP_UP_NAME::_complete_building,
                                                 "_complete_building"},
        Member<Feature_FORCE_POPUP::POP_UP_NAME>{Feature_FORCE_POPUP::POP_UP_NAME::_not_enough_gem, "_not_enough_gem"},
        Member<Feature_FORCE_POPUP::POP_UP_NAME>{Feature_FORCE_POPUP::POP_UP_NAME::_remove_building,
                                                 "_remove_building"},
        Member<Feature_FORCE_POPUP::POP_UP_NAME>{Feature_FORCE_POPUP::POP_UP_NAME::_online_gift, "_online_gift"},
        Member<Feature_FORCE_POPUP::POP_UP_NAME>{Feature_FORCE_POPUP::POP_UP_NAME::_thank_rating, "_thank_rating"},
        Member<Feature_FORCE_POPUP::POP_UP_NAME>{Feature_FORCE_POPUP::POP_UP_NAME::_inventory, "_inventory"},
        Member<Feature_FORCE_POPUP::POP_UP_NAME>{Feature_FORCE_POPUP::POP_UP_NAME::_rating, "_rating"}};
}

// Has the same type name as the action enums of the other records but is a distinct overload,
// because the enum is nested in its own struct.
constexpr auto Members(Feature_FORCE_POPUP::ACTION_NAME) {
    return std::array{
        Member<Feature_FORCE_POPUP::ACTION_NAME>{Feature_FORCE_POPUP::ACTION_NAME::NONE, "NONE"},
        Member<Feature_FORCE_POPUP::ACTION_NAME>{Feature_FORCE_POPUP::ACTION_NAME::_click_button, "_click_button"},
        Member<Feature_FORCE_POPUP::ACTION_NAME>{Feature_FORCE_POPUP::ACTION_NAME::_close, "_close"},
        Member<Feature_FORCE_POPUP::ACTION_NAME>{Feature_FORCE_POPUP::ACTION_NAME::_open, "_open"}};
}

// The longest table among the feature records, with eighteen entries for the values 0 to 17. A new
// button must be added both here and in the enum.
constexpr auto Members(Feature_FORCE_POPUP::BUTTON_NAME) {
    return std::array{
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::NONE, "NONE"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_select_pack, "_select_pack"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_gem_by_ad, "_gem_by_ad"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_home, "_home"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_claimx2, "_claimx2"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_coin_by_ad, "_coin_by_ad"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_no, "_no"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_free_gem, "_free_gem"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_exit, "_exit"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_refill_by_ad, "_refill_by_ad"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_rename, "_rename"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_go_to_shop, "_go_to_shop"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_refill_by_coin, "_refill_by_coin"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_select_star_id, "_select_star_id"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_claim, "_claim"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_select_block_id,
                                                 "_select_block_id"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_yes, "_yes"},
        Member<Feature_FORCE_POPUP::BUTTON_NAME>{Feature_FORCE_POPUP::BUTTON_NAME::_rate, "_rate"}};
}

// The event text is lower case without an underscore in front, unlike the parameter values, which
// start with one.
constexpr auto Members(Feature_TUTORIAL::EVENT_NAME) {
    return std::array{Member<Feature_TUTORIAL::EVENT_NAME>{Feature_TUTORIAL::EVENT_NAME::tutorial, "tutorial"}};
}

constexpr auto Members(Feature_TUTORIAL::ACTION_NAME) {
    return std::array{Member<Feature_TUTORIAL::ACTION_NAME>{Feature_TUTORIAL::ACTION_NAME::NONE, "NONE"},
                      Member<Feature_TUTORIAL::ACTION_NAME>{Feature_TUTORIAL::ACTION_NAME::_skip, "_skip"},
                      Member<Feature_TUTORIAL::ACTION_NAME>{Feature_TUTORIAL::ACTION_NAME::_start, "_start"},
                      Member<Feature_TUTORIAL::ACTION_NAME>{Feature_TUTORIAL::ACTION_NAME::_finish, "_finish"}};
}

// Needs a line for each tutorial added to the enum, or its reports would carry a bare number such
// as "2".
constexpr auto Members(Feature_TUTORIAL::TUTORIAL_NAME) {
    return std::array{
        Member<Feature_TUTORIAL::TUTORIAL_NAME>{Feature_TUTORIAL::TUTORIAL_NAME::NONE, "NONE"},
        Member<Feature_TUTORIAL::TUTORIAL_NAME>{Feature_TUTORIAL::TUTORIAL_NAME::_first_tut, "_first_tut"}};
}

// The strings are the full step names, so two similar steps stay distinct:
// _toggle_change_mode_to_hit and _toggle_change_mode_to_autobuilding differ only at the end.
constexpr auto Members(Feature_TUTORIAL::STEP_NAME) {
    return std::array{
        Member<Feature_TUTORIAL::STEP_NAME>{Feature_TUTORIAL::STEP_NAME::NONE, "NONE"},
        Member<Feature_TUTORIAL::STEP_NAME>{Feature_TUTORIAL::STEP_NAME::_move_joystick, "_move_joystick"},
        Member<Feature_TUTORIAL::STEP_NAME>{Feature_TUTORIAL::STEP_NAME::_exit_inventory, "_exit_inventory"},
        Member<Feature_TUTORIAL::STEP_NAME>{Feature_TUTORIAL::STEP_NAME::_toggle_change_mode_to_hit,
                                            "_toggle_change_mode_to_hit"},
        Member<Feature_TUTORIAL::STEP_NAME>{Feature_TUTORIAL::STEP_NAME::_select_shop_building,
                                            "_select_shop_building"},
        Member<Feature_TUTORIAL::STEP_NAME>{Feature_TUTORIAL::STEP_NAME::_toggle_item_inventory,
                                            "_toggle_item_inventory"},
        Member<Feature_TUTORIAL::STEP_NAME>{Feature_TUTORIAL::STEP_NAME::_place_block, "_place_block"},
        Member<Feature_TUTORIAL::STEP_NAME>{Feature_TUTORIAL::STEP_NAME::_toggle_change_mode_to_autobuilding,
                                            "_toggle_change_mode_to_autobuilding"},
        Member<Feature_TUTORIAL::STEP_NAME>{Feature_TUTORIAL::STEP_NAME::_complete_tutorial, "_complete_tutorial"},
        Member<Feature_TUTORIAL::STEP_NAME>{Feature_TUTORIAL::STEP_NAME::_swipe_screen, "_swipe_screen"},
        Member<Feature_TUTORIAL::STEP_NAME>{Feature_TUTORIAL::STEP_NAME::_open_inventory, "_open_inventory"},
        Member<Feature_TUTORIAL::STEP_NAME>{Feature_TUTORIAL::STEP_NAME::_toggle_placeholder, "_toggle_placeholder"}};
}

// Needed even though AppEventTracker does not use the record: reading any Feature_AD_STATUS asks
// for the text of all its enum fields.
constexpr auto Members(Feature_AD_STATUS::EVENT_NAME) {
    return std::array{Member<Feature_AD_STATUS::EVENT_NAME>{Feature_AD_STATUS::EVENT_NAME::ad_status, "ad_status"}};
}

// Gives "_yes" and "_no", so a report distinguishes no connection from a field nobody filled,
// which reads "NONE".
constexpr auto Members(Feature_AD_STATUS::STATUS_INTERNET) {
    return std::array{Member<Feature_AD_STATUS::STATUS_INTERNET>{Feature_AD_STATUS::STATUS_INTERNET::NONE, "NONE"},
                      Member<Feature_AD_STATUS::STATUS_INTERNET>{Feature_AD_STATUS::STATUS_INTERNET::_yes, "_yes"},
                      Member<Feature_AD_STATUS::STATUS_INTERNET>{Feature_AD_STATUS::STATUS_INTERNET::_no, "_no"}};
}

constexpr auto Members(Feature_AD_STATUS::ACTION_NAME) {
    return std::array{
        Member<Feature_AD_STATUS::ACTION_NAME>{Feature_AD_STATUS::ACTION_NAME::NONE, "NONE"},
        Member<Feature_AD_STATUS::ACTION_NAME>{Feature_AD_STATUS::ACTION_NAME::_force_ads, "_force_ads"},
        Member<Feature_AD_STATUS::ACTION_NAME>{Feature_AD_STATUS::ACTION_NAME::_ads_reward, "_ads_reward"}};
}

// The texts are "_fail" and "_succeed"; anything that matches on them has to use these exact
// spellings.
constexpr auto Members(Feature_AD_STATUS::STATUS_RESULT) {
    return std::array{Member<Feature_AD_STATUS::STATUS_RESULT>{Feature_AD_STATUS::STATUS_RESULT::NONE, "NONE"},
                      Member<Feature_AD_STATUS::STATUS_RESULT>{Feature_AD_STATUS::STATUS_RESULT::_fail, "_fail"},
                      Member<Feature_AD_STATUS::STATUS_RESULT>{Feature_AD_STATUS::STATUS_RESULT::_succeed, "_succeed"}};
}

// Has no NONE entry, because the enum has none: value 0 is already a real event, so a
// zero-initialised ML_EVENT_TYPE names fs3_force_ad_success_8_s1. All forty values from 0 to 39
// are listed.
constexpr auto Members(ML_EVENT_TYPE) {
    return std::array{Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fs3_force_ad_success_8_s1, "fs3_force_ad_success_8_s1"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fs3_level_up_8_s1, "fs3_level_up_8_s1"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fs3_level_up_11_s1, "fs3_level_up_11_s1"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fs3_force_ad_success_8, "fs3_force_ad_success_8"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fs3_level_up_8, "fs3_level_up_8"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fs3_level_up_11, "fs3_level_up_11"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::session_1, "session_1"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::session_3, "session_3"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::session_5, "session_5"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::session_7, "session_7"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::session_9, "session_9"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::session_11, "session_11"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_1, "level_complete_1"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_2, "level_complete_2"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_3, "level_complete_3"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_4, "level_complete_4"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_5, "level_complete_5"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_6, "level_complete_6"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_7, "level_complete_7"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_8, "level_complete_8"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_9, "level_complete_9"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_10, "level_complete_10"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fullads_3, "fullads_3"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fullads_5, "fullads_5"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fullads_7, "fullads_7"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fullads_9, "fullads_9"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fullads_11, "fullads_11"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::rewardads_1, "rewardads_1"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::rewardads_3, "rewardads_3"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_12_s1, "level_complete_12_s1"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_13_s1, "level_complete_13_s1"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_14_s1, "level_complete_14_s1"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_16_d0, "level_complete_16_d0"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_17_d0, "level_complete_17_d0"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::level_complete_18_d0, "level_complete_18_d0"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fullads_4_d0, "fullads_4_d0"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fullads_5_d0, "fullads_5_d0"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::fullads_6_d0, "fullads_6_d0"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::rewardads_1_d0, "rewardads_1_d0"},
                      Member<ML_EVENT_TYPE>{ML_EVENT_TYPE::rewardads_2_d0, "rewardads_2_d0"}};
}

// The type is written out because std::array cannot deduce an element type from an empty list. The
// loop in EnumText then runs zero times and falls through to the number; once a property is
// defined, this can take the form of the other tables.
constexpr std::array<Member<USER_PROPERTIES_TYPE>, 0> Members(USER_PROPERTIES_TYPE) {
    return {};
}

}  // namespace Analytics
