/*
 * Declares the static calls through which game code reports player actions; the class has no data
 * members, and the aliases let callers name the enums of the records without spelling out the
 * record types.
 */
#pragma once
#include <optional>
#include <string>

#include "game/services/analytics/Records.h"

// One call per report the game makes. Each does nothing until the tracker is
// ready; fields a call does not name stay NONE or null.
class AppEventTracker {
public:
    using BUILDING = Analytics::Feature_BUILDING_SYSTEM;
    using SHOP = Analytics::Feature_SHOP;
    using POPUP = Analytics::Feature_FORCE_POPUP;
    using TUTORIAL = Analytics::Feature_TUTORIAL;

    // The text is taken by value so it can be moved into the record; null leaves the level unset.
    static void PushLevelDropUser(std::optional<std::string> level);
    static void PushActionUserInShopBuilding(std::optional<std::string> nameBuilding,
                                             BUILDING::TYPE_BUILDING typeBuilding, BUILDING::ACTION_TYPE actionType,
                                             BUILDING::ACTION_NAME actionName);
    static void PushActionOpenBuildingShop();
    static void PushActionCloseBuildingShop();
    // Use this one when the way of completion matters, as only it fills type_complete.
    static void PushActionUserInBuilding(std::optional<std::string> nameBuilding, BUILDING::TYPE_BUILDING typeBuilding,
                                         BUILDING::ACTION_TYPE actionType, BUILDING::ACTION_NAME actionName,
                                         BUILDING::TYPE_COMPLETE type_complete);
    static void PushToggleShopCoin(SHOP::TYPE_SHOP typeShop, SHOP::ACTION_TYPE actionType, SHOP::FROM from);
    static void PushActionUserInShopCoin(SHOP::PRODUCT_ID productId, SHOP::TYPE_SHOP typeShop,
                                         SHOP::ACTION_TYPE actionType, SHOP::ACTION_NAME actionName, SHOP::FROM from);
    static void PushActionPopup(POPUP::POP_UP_NAME popupName, POPUP::BUTTON_NAME buttonName,
                                POPUP::ACTION_NAME actionName);
    static void PushActionOpenPopup(POPUP::POP_UP_NAME popupName, POPUP::ACTION_NAME actionName);
    // The step is given twice: stepOrder as free text, stepName as a fixed enum value.
    static void PushActionTutorial(TUTORIAL::TUTORIAL_NAME tutorialName, std::optional<std::string> stepOrder,
                                   TUTORIAL::STEP_NAME stepName, TUTORIAL::ACTION_NAME actionName);

private:
    // Gate that every public call passes first; false also when there is no controller.
    static bool Ready();
};
