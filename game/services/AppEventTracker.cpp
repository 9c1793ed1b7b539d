/*
 * Turns each game action into a filled analytics record and hands it to the tracker. Every Push
 * method takes the same path: the Ready() gate, a fresh record whose fields start at their
 * defaults, assignment of the arguments by field name, then Tracker::LogEvent. Nothing is kept
 * between calls, so a report made before the tracker is ready is dropped here and not replayed
 * later.
 */
#include "game/services/AppEventTracker.h"

#include "engine/core/Log.h"
#include "game/services/analytics/TrackerController.h"

using Analytics::Tracker;
using Analytics::TrackerController;

// Asks the controller again on each call instead of remembering the answer, so reports begin as
// soon as it turns ready. The null test must come first, since it guards the IsReady call.
bool AppEventTracker::Ready() {
    const auto* tracker = TrackerController::Instance();
    return tracker && tracker->IsReady();
}

void AppEventTracker::PushLevelDropUser(std::optional<std::string> level) {
    if (!Ready()) return;
    Analytics::Feature_LEVEL_STATUS record;
    // The only value of this enum besides NONE, so the caller supplies nothing but the level text.
    record.action_name = Analytics::Feature_LEVEL_STATUS::ACTION_NAME::_level_up;
    record.level = std::move(level);
    Tracker::LogEvent(record);
}

void AppEventTracker::PushActionUserInShopBuilding(std::optional<std::string> nameBuilding,
                                                   BUILDING::TYPE_BUILDING typeBuilding,
                                                   BUILDING::ACTION_TYPE actionType, BUILDING::ACTION_NAME actionName) {
    if (!Ready()) return;
    BUILDING record;
    record.name_building = std::move(nameBuilding);
    record.type_building = typeBuilding;
    record.action_type = actionType;
    record.action_name = actionName;
    Tracker::LogEvent(record);
}

// Differs from the close report only in action_type: _start here, _end there.
void AppEventTracker::PushActionOpenBuildingShop() {
    if (!Ready()) return;
    BUILDING record;
    record.action_type = BUILDING::ACTION_TYPE::_start;
    Tracker::LogEvent(record);
}

void AppEventTracker::PushActionCloseBuildingShop() {
    if (!Ready()) return;
    BUILDING record;
    record.action_type = BUILDING::ACTION_TYPE::_end;
    Tracker::LogEvent(record);
}

void AppEventTracker::PushActionUserInBuilding(std::optional<std::string> nameBuilding,
                                               BUILDING::TYPE_BUILDING typeBuilding, BUILDING::ACTION_TYPE actionType,
                                               BUILDING::ACTION_NAME actionName,
                                               BUILDING::TYPE_COMPLETE type_complete) {
    if (!Ready()) return;
    // Has to run before the std::move below, which may leave nameBuilding without its text. A null
    // name is logged as empty text.
    Engine::Log::info("{}, name {}", Analytics::EnumText(typeBuilding), nameBuilding.value_or(std::string()));
    BUILDING record;
    record.name_building = std::move(nameBuilding);
    record.type_building = typeBuilding;
    record.action_type = actionType;
    record.action_name = actionName;
    // The one field that PushActionUserInShopBuilding leaves at NONE.
    record.type_complete = type_complete;
    Tracker::LogEvent(record);
}

// Leaves action_name and product_id at NONE, because no product is involved when the shop is
// toggled.
void AppEventTracker::PushToggleShopCoin(SHOP::TYPE_SHOP typeShop, SHOP::ACTION_TYPE actionType, SHOP::FROM from) {
    if (!Ready()) return;
    SHOP record;
    record.type_shop = typeShop;
    record.action_type = actionType;
    record.from = from;
    Tracker::LogEvent(record);
}

void AppEventTracker::PushActionUserInShopCoin(SHOP::PRODUCT_ID productId, SHOP::TYPE_SHOP typeShop,
                                               SHOP::ACTION_TYPE actionType, SHOP::ACTION_NAME actionName,
                                               SHOP::FROM from) {
    if (!Ready()) return;
    SHOP record;
    record.product_id = productId;
    record.type_shop = typeShop;
    record.action_type = actionType;
    record.action_name = actionName;
    record.from = from;
    Tracker::LogEvent(record);
}

// The parameters run popup, button, action, while the record declares action before button.
void AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME popupName, POPUP::BUTTON_NAME buttonName,
                                      POPUP::ACTION_NAME actionName) {
    if (!Ready()) return;
    POPUP record;
    record.pop_up_name = popupName;
    record.action_name = actionName;
    record.button_name = buttonName;
    Tracker::LogEvent(record);
}

// Leaves button_name at NONE, unlike PushActionPopup.
void AppEventTracker::PushActionOpenPopup(POPUP::POP_UP_NAME popupName, POPUP::ACTION_NAME actionName) {
    if (!Ready()) return;
    POPUP record;
    record.pop_up_name = popupName;
    record.action_name = actionName;
    Tracker::LogEvent(record);
}

void AppEventTracker::PushActionTutorial(TUTORIAL::TUTORIAL_NAME tutorialName, std::optional<std::string> stepOrder,
                                         TUTORIAL::STEP_NAME stepName, TUTORIAL::ACTION_NAME actionName) {
    if (!Ready()) return;
    TUTORIAL record;
    record.action_name = actionName;
    record.tutorial_name = tutorialName;
    record.step_order = std::move(stepOrder);
    record.step_name = stepName;
    Tracker::LogEvent(record);
}
