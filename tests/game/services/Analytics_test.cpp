/*
 * Follows analytics data from enum texts and record property lists up to the events and user
 * properties held by the store. Most sending tests make a static AppEventTracker call, then read
 * the result back through the rig, so what gets compared is the stored event name and its
 * parameters in order. The tracker component gates the records: they are lost until its dependency
 * check has answered, which is why ReadyRig steps frames before a test sends anything. The last
 * tests build their own setup to look at the time before readiness, an unavailable store and a
 * scene change.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "game/services/AppEventTracker.h"
#include "tests/game/services/ServiceRig.h"

namespace {

using namespace Analytics;
using Brickvale::Testing::HasParam;
using LogCapture = Brickvale::Testing::ServiceLogCapture;
using Brickvale::Testing::Param;
using Brickvale::Testing::RigOptions;
using Brickvale::Testing::ServiceRig;
using Params = std::vector<Sdk::EventParameter>;

// A rig whose tracker has passed the dependency check.
struct ReadyRig : ServiceRig {
    // Two frames are needed because the answer to the check is not there after the first one. The
    // check is an EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    ReadyRig() : ServiceRig(Options()) {
        Frames(2);
        EXPECT_TRUE(tracker->IsReady());
    }
    // Static because it supplies the base constructor's argument, before this object's own part
    // exists. Ads stay off, and the tests below rely on AllEvents() holding just what they sent.
    static RigOptions Options() {
        RigOptions o;
        o.Ads = false;
        return o;
    }
};

// Pins both the text and the number of sampled members. The texts are what events carry as
// parameter values, so renaming a member changes the reported data.
TEST(AnalyticsEnums, KeepTheirNamesAndNumbers) {
    struct Case {
        std::string text;
        int number;
        std::string expectedText;
        int expectedNumber;
    };
    using SHOP = Feature_SHOP;
    using BUILDING = Feature_BUILDING_SYSTEM;
    // Equal names in different enumerations are independent: _start is 3 in the shop's ACTION_TYPE
    // but 1 in the building system's.
    const Case cases[] = {
        {EnumText(SHOP::PRODUCT_ID::_10000_coin), static_cast<int>(SHOP::PRODUCT_ID::_10000_coin), "_10000_coin", 3},
        {EnumText(SHOP::PRODUCT_ID::_gem), static_cast<int>(SHOP::PRODUCT_ID::_gem), "_gem", 11},
        {EnumText(SHOP::ACTION_TYPE::_start), static_cast<int>(SHOP::ACTION_TYPE::_start), "_start", 3},
        {EnumText(BUILDING::ACTION_TYPE::_start), static_cast<int>(BUILDING::ACTION_TYPE::_start), "_start", 1},
        {EnumText(BUILDING::ACTION_NAME::_complete), static_cast<int>(BUILDING::ACTION_NAME::_complete), "_complete", 7},
        {EnumText(TYPE_BUILDING::_fame), static_cast<int>(TYPE_BUILDING::_fame), "_fame", 4},
        {EnumText(FROM::_building_shop), static_cast<int>(FROM::_building_shop), "_building_shop", 4},
        {EnumText(POP_UP_NAME::_rating), static_cast<int>(POP_UP_NAME::_rating), "_rating", 12},
        {EnumText(Feature_FORCE_POPUP::BUTTON_NAME::_rate), static_cast<int>(Feature_FORCE_POPUP::BUTTON_NAME::_rate),
         "_rate", 17},
        {EnumText(Feature_TUTORIAL::STEP_NAME::_toggle_placeholder),
         static_cast<int>(Feature_TUTORIAL::STEP_NAME::_toggle_placeholder), "_toggle_placeholder", 11},
        {EnumText(Feature_AD_STATUS::STATUS_RESULT::_succeed),
         static_cast<int>(Feature_AD_STATUS::STATUS_RESULT::_succeed), "_succeed", 2},
        {EnumText(Feature_AD_STATUS::EVENT_NAME::ad_status), 0, "ad_status", 0},
        {EnumText(ML_EVENT_TYPE::fs3_force_ad_success_8_s1), static_cast<int>(ML_EVENT_TYPE::fs3_force_ad_success_8_s1),
         "fs3_force_ad_success_8_s1", 0},
        {EnumText(ML_EVENT_TYPE::rewardads_2_d0), static_cast<int>(ML_EVENT_TYPE::rewardads_2_d0), "rewardads_2_d0", 39},
        // A value no member has reads as its number.
        {EnumText(static_cast<SHOP::PRODUCT_ID>(6)), 6, "6", 6},
        {EnumText(USER_PROPERTIES_TYPE{}), 0, "0", 0},
    };
    // EXPECT lets the loop go on, so one run reports every row that differs.
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, c.expectedText);
        EXPECT_EQ(c.number, c.expectedNumber) << c.expectedText;
    }
    // The argument only selects the enumeration by its type. Its members must be numbered from 0
    // without gaps in listing order, so the 40th, rewardads_2_d0, is 39.
    const auto ml = Members(ML_EVENT_TYPE{});
    ASSERT_EQ(ml.size(), 40u);
    for (std::size_t i = 0; i < ml.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(ml[i].Value), i) << ml[i].Name;
}

// The order matters beyond this test, because event parameters are expected in the same order.
// Empty records are enough here, since a property is listed whether or not it has a value.
TEST(AnalyticsRecords, ListTheirPropertiesInDeclarationOrder) {
    // A generic lambda, because each record is a struct of its own type.
    auto names = [](const auto& record) {
        std::vector<std::string> out;
        for (const auto& p : ReadProperties(record)) out.emplace_back(p.Name);
        return out;
    };
    using V = std::vector<std::string>;
    // The parentheses around V{...} keep the preprocessor from reading the commas inside the
    // braces as separators between macro arguments.
    EXPECT_EQ(names(Feature_LEVEL_STATUS{}), (V{"eventName", "action_name", "level"}));
    EXPECT_EQ(names(Feature_BUILDING_SYSTEM{}),
              (V{"eventName", "name_building", "type_building", "action_type", "action_name", "type_complete"}));
    EXPECT_EQ(names(Feature_SHOP{}), (V{"eventName", "type_shop", "action_type", "action_name", "from", "product_id"}));
    EXPECT_EQ(names(Feature_FORCE_POPUP{}), (V{"eventName", "pop_up_name", "action_name", "button_name"}));
    EXPECT_EQ(names(Feature_TUTORIAL{}), (V{"eventName", "action_name", "tutorial_name", "step_order", "step_name"}));
    EXPECT_EQ(names(Feature_AD_STATUS{}),
              (V{"eventName", "status_Ad_position", "status_internet", "action_name", "status_result"}));
    // There is no eventName here: this record goes to SetUserProperties and ends up as a user
    // property instead of an event.
    EXPECT_EQ(names(USER_PROPERTIES{}), (V{"user_properties", "value"}));
}

// Covers the path from wrapper arguments through the record to the stored event. The record's
// eventName becomes the event's name and is absent from the parameters.
TEST(AppEventTracker, SendsEachWrapperAsItsEventWithParametersInOrder) {
    ReadyRig rig;
    using B = Feature_BUILDING_SYSTEM;
    using S = Feature_SHOP;
    using P = Feature_FORCE_POPUP;
    using T = Feature_TUTORIAL;
    struct Case {
        // Deferring each call in a function keeps the table from sending anything while it is
        // built, so the loop can check the store after every single send.
        std::function<void()> send;
        std::string event;
        Params params;
    };
    const Case cases[] = {
        {[] { AppEventTracker::PushLevelDropUser("7"); }, "level_status", {{"action_name", "_level_up"}, {"level", "7"}}},
        {[] { AppEventTracker::PushActionOpenBuildingShop(); }, "building_system", {{"action_type", "_start"}}},
        {[] { AppEventTracker::PushActionCloseBuildingShop(); }, "building_system", {{"action_type", "_end"}}},
        // A shop tab: the empty name goes out, the completion type does not.
        {[] {
             AppEventTracker::PushActionUserInShopBuilding("", TYPE_BUILDING::_city, B::ACTION_TYPE::_action,
                                                           B::ACTION_NAME::_select_type_building);
         },
         "building_system",
         {{"name_building", ""}, {"type_building", "_city"}, {"action_type", "_action"},
          {"action_name", "_select_type_building"}}},
        {[] {
             AppEventTracker::PushActionUserInBuilding("Castle", TYPE_BUILDING::_fame, B::ACTION_TYPE::_action,
                                                       B::ACTION_NAME::_complete, B::TYPE_COMPLETE::_use_coin);
         },
         "building_system",
         {{"name_building", "Castle"}, {"type_building", "_fame"}, {"action_type", "_action"},
          {"action_name", "_complete"}, {"type_complete", "_use_coin"}}},
        {[] { AppEventTracker::PushToggleShopCoin(S::TYPE_SHOP::_coin, S::ACTION_TYPE::_start, FROM::_play_screen); },
         "shop",
         {{"type_shop", "_coin"}, {"action_type", "_start"}, {"from", "_play_screen"}}},
        {[] {
             // The product id is the first argument but the last parameter: the order comes from
             // the record's declaration, not from the call.
             AppEventTracker::PushActionUserInShopCoin(S::PRODUCT_ID::_50_gem, S::TYPE_SHOP::_gem,
                                                       S::ACTION_TYPE::_action, S::ACTION_NAME::_purchase,
                                                       FROM::_level_up);
         },
         "shop",
         {{"type_shop", "_gem"}, {"action_type", "_action"}, {"action_name", "_purchase"}, {"from", "_level_up"},
          {"product_id", "_50_gem"}}},
        {[] {
             // Button and action also swap places here, since Feature_FORCE_POPUP declares
             // action_name before button_name.
             AppEventTracker::PushActionPopup(POP_UP_NAME::_refill, P::BUTTON_NAME::_refill_by_ad,
                                              P::ACTION_NAME::_click_button);
         },
         "force_popup",
         {{"pop_up_name", "_refill"}, {"action_name", "_click_button"}, {"button_name", "_refill_by_ad"}}},
        {[] { AppEventTracker::PushActionOpenPopup(POP_UP_NAME::_online_gift, P::ACTION_NAME::_open); }, "force_popup",
         {{"pop_up_name", "_online_gift"}, {"action_name", "_open"}}},
        {[] {
             AppEventTracker::PushActionTutorial(T::TUTORIAL_NAME::_first_tut, "11", T::STEP_NAME::_complete_tutorial,
                                                 T::ACTION_NAME::_skip);
         },
         "tutorial",
         {{"action_name", "_skip"}, {"tutorial_name", "_first_tut"}, {"step_order", "11"},
          {"step_name", "_complete_tutorial"}}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        cases[i].send();
        const auto events = rig.AllEvents();
        // The rig is shared, so events pile up: after the third case, i is 2 and the store must
        // hold 3. This proves one event per call, and stopping here keeps back() off an empty
        // list.
        ASSERT_EQ(events.size(), i + 1) << cases[i].event;
        EXPECT_EQ(events.back().Name, cases[i].event);
        // Comparing whole vectors also catches a surplus, missing or reordered parameter.
        EXPECT_EQ(events.back().Params, cases[i].params) << cases[i].event;
    }
}

// Separates "no value" from "empty value": std::nullopt and NONE remove the parameter, while an
// empty string is kept as a parameter with an empty value.
TEST(AppEventTracker, LeavesOutNullStringsAndNoneButSendsEmptyStrings) {
    ReadyRig rig;
    using B = Feature_BUILDING_SYSTEM;
    AppEventTracker::PushLevelDropUser(std::nullopt);
    AppEventTracker::PushLevelDropUser("");
    // Every enumeration left at NONE, whatever the property.
    AppEventTracker::PushActionUserInBuilding(std::nullopt, TYPE_BUILDING::NONE, B::ACTION_TYPE::NONE,
                                              B::ACTION_NAME::NONE, B::TYPE_COMPLETE::NONE);
    // The step order is a string and not an enumeration, so it needs std::nullopt to be left out.
    AppEventTracker::PushActionTutorial(Feature_TUTORIAL::TUTORIAL_NAME::NONE, std::nullopt,
                                        Feature_TUTORIAL::STEP_NAME::NONE, Feature_TUTORIAL::ACTION_NAME::NONE);
    // A string that reads "NONE" is not sent either.
    AppEventTracker::PushLevelDropUser("NONE");
    const auto events = rig.AllEvents();
    // All five calls must store an event, including the two that have no parameters left. The
    // indexes below depend on this count.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].Params, (Params{{"action_name", "_level_up"}}));
    EXPECT_EQ(events[1].Params, (Params{{"action_name", "_level_up"}, {"level", ""}}));
    EXPECT_EQ(events[2].Name, "building_system");
    // Leaving out every parameter does not cancel the event; it still goes out under its name.
    EXPECT_TRUE(events[2].Params.empty());
    EXPECT_EQ(events[3].Name, "tutorial");
    EXPECT_TRUE(events[3].Params.empty());
    // The filter goes by the text, so a level of "NONE" ends up the same as the std::nullopt in
    // the first call.
    EXPECT_EQ(events[4].Params, (Params{{"action_name", "_level_up"}}));
    for (const auto& e : events) {
        for (const auto& p : e.Params) EXPECT_NE(p.Value, "NONE") << e.Name << "." << p.Name;
    }
}

// The line carries the building type's text followed by the name as passed, and it appears even
// when the completion type is NONE.
TEST(AppEventTracker, WritesTheBuildingConsoleLine) {
    ReadyRig rig;
    LogCapture log;
    using B = Feature_BUILDING_SYSTEM;
    AppEventTracker::PushActionUserInBuilding("Castle", TYPE_BUILDING::_city, B::ACTION_TYPE::_action,
                                              B::ACTION_NAME::_remove_building, B::TYPE_COMPLETE::NONE);
    EXPECT_TRUE(log.Has("_city, name Castle"));
}

// Shows that early records are discarded and not queued: the same building event is pushed before
// and after readiness, and just the later one is stored. LogEventML takes a path without that
// gate.
TEST(TrackerController, DropsRecordsUntilReadyButNotTheNamedEvents) {
    RigOptions options;
    options.Ads = false;
    ServiceRig rig(options);
    // The instance is registered before any frame has run, so a wrapper called this early already
    // finds a tracker, though not a ready one.
    ASSERT_NE(TrackerController::Instance(), nullptr);
    EXPECT_FALSE(rig.tracker->IsReady());
    AppEventTracker::PushActionOpenBuildingShop();
    Tracker::LogEvent(Feature_AD_STATUS{});
    rig.tracker->SetUserProperties(USER_PROPERTIES{{}, "x"});
    rig.tracker->LogEventML(ML_EVENT_TYPE::session_3);  // no readiness check
    rig.Frames(1);
    EXPECT_FALSE(rig.tracker->IsReady()) << "the check answers on a later frame";
    rig.Frames(1);
    ASSERT_TRUE(rig.tracker->IsReady());
    AppEventTracker::PushActionOpenBuildingShop();
    rig.tracker->SetUserProperties(USER_PROPERTIES{{}, "paid"});

    const auto events = rig.AllEvents();
    // Of the four sends before readiness only session_3 survives, and the later building event
    // makes two. The user property is kept apart from the events.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Name, "session_3");
    EXPECT_TRUE(events[0].Params.empty());
    EXPECT_EQ(events[1].Name, "building_system");
    // Events are attributed to the platform's device id.
    EXPECT_EQ(events[1].User, rig.platform->DeviceId());
    const auto props = rig.analytics->Store()->UserProperties();
    ASSERT_EQ(props.size(), 1u);
    // USER_PROPERTIES_TYPE{} has the value 0, which no member has, so the property's name falls
    // back to the number as text. The value "x" sent before readiness has left no trace.
    EXPECT_EQ(props[0].Name, "0");
    EXPECT_EQ(props[0].Value, "paid");
}

// Builds a bare runtime instead of a ServiceRig, so that the store's path can be spoiled before
// the service is added.
TEST(TrackerController, StaysNotReadyWhenTheServiceIsUnavailable) {
    Brickvale::Testing::TempDir dir;
    Engine::Runtime runtime;
    // A directory takes the place of the database file. SQLite cannot open a directory as a
    // database, so the service finds its store unavailable.
    std::filesystem::create_directory(dir.Path() / "analytics.sqlite");
    runtime.Services().Add<Sdk::AnalyticsService>(dir.Path() / "analytics.sqlite");
    LogCapture log;
    auto& tracker = runtime.ActiveScene().CreateObject("TrackerController").AddComponent<TrackerController>();
    // Five frames are more than the two a working check needs, so a late answer is not mistaken
    // for a failed one.
    for (int i = 0; i < 5; ++i) runtime.Frame(0.05f);
    EXPECT_FALSE(tracker.IsReady());
    EXPECT_TRUE(log.Has("Could not resolve all analytics dependencies: UnavailableStore"));
}

TEST(TrackerController, OutlivesSceneLoadsAndRefusesASecondInstance) {
    RigOptions options;
    options.Ads = false;
    ServiceRig rig(options);
    // Loading this scene creates a second tracker while the first is still alive, which is the
    // duplicate the component has to remove.
    rig.runtime->Scenes().Register("Next", [](Engine::Scene& scene) {
        scene.CreateObject("TrackerController").AddComponent<TrackerController>();
    });
    rig.Frames(2);
    TrackerController* first = TrackerController::Instance();
    ASSERT_EQ(first, rig.tracker);
    rig.runtime->Scenes().LoadScene("Next");
    // Leaves frames for the scene change to happen and for the duplicate to go before the result
    // is read.
    rig.Frames(3);
    EXPECT_EQ(rig.runtime->ActiveScene().Name(), "Next");
    EXPECT_EQ(TrackerController::Instance(), first);
    EXPECT_TRUE(first->IsReady());
    // The null result also shows that the surviving tracker is not among the new scene's objects,
    // although Instance() still returns it.
    EXPECT_EQ(rig.runtime->ActiveScene().FindObjectOfType<TrackerController>(true), nullptr)
        << "the second instance destroyed itself";
    // The static wrappers must still reach the first tracker, and a single stored event shows that
    // the call was not handled twice.
    AppEventTracker::PushActionCloseBuildingShop();
    EXPECT_EQ(rig.Events("building_system").size(), 1u);
}

}  // namespace
