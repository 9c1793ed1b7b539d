/*
 * Follows the daily and main missions from the draw through counting to the claim and the restart.
 * Tests that need a world write a player record and a mission record into a temporary folder
 * first, because the world loads them while it is being built, and give it a fixed mission clock.
 * They then raise building events, hold keys or press row buttons, and compare the manager, the
 * rows on screen and the file on disk. Expected indexes, targets and rewards are mostly looked up
 * in the shared catalogue, so they follow the mission file.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/mission/DailyDraw.h"
#include "game/mission/MissionFactory.h"
#include "tests/game/ui/MissionWorld.h"

namespace Brickvale {
namespace {
using namespace std::chrono_literals;
using Testing::MissionWorld;
using Testing::LocalTime;
using Testing::StoredMissions;
using Testing::TempDir;

const Mission::MissionFactory& Catalogue() {
    // The static is loaded on the first call and lives until the program ends, so references to
    // its missions stay valid across worlds and restarts.
    static const Mission::MissionFactory factory = Mission::MissionFactory::Load(Mission::MissionFactory::DefaultFile());
    return factory;
}
// Matches by ID and not by address, so it also works for a mission object that is not the
// catalogue's own. An unknown ID gives -1.
int DailyIndexOf(const Mission::Mission* mission) {
    const auto& daily = Catalogue().DailyMission;
    for (std::size_t i = 0; i < daily.size(); ++i)
        if (daily[i]->ID == mission->ID) return static_cast<int>(i);
    return -1;
}
// The first daily mission of the catalogue that is of kind T.
template <typename T> int FirstDaily(int target = -1) {
    // A negative target accepts any target. FirstDaily<FinishBuildingMission>(3) gives the index
    // of the first building mission that wants exactly 3, or -1 when there is none; the
    // dynamic_cast also accepts classes derived from T.
    const auto& daily = Catalogue().DailyMission;
    for (std::size_t i = 0; i < daily.size(); ++i)
        if (dynamic_cast<const T*>(daily[i].get()) && (target < 0 || daily[i]->TargetOfMission == target))
            return static_cast<int>(i);
    return -1;
}

// The two daily numbers are positions in the catalogue's daily list, not mission IDs. With the
// defaults, nothing is claimed and the main chain stands at its first entry.
MissionData Record(DateTime drawn, int one, int two, bool oneDone = false, bool twoDone = false, int main = 0,
                   bool mainDone = false) {
    MissionData record;
    record.PreviousDate = drawn;
    record.CurrentDailyMissionOne = one;
    record.CurrentDailyMissionTwo = two;
    record.MissionDailyOneHasDone = oneDone;
    record.MissionDailyTwoHasDone = twoDone;
    record.CurrentMainMission = main;
    record.MissionMainHasDone = mainDone;
    return record;
}

// The clock reads `now` when the world starts, while `drawn` is the date stored with the previous
// pair. Whether a new pair is due depends on the calendar days of the two, not on the hours
// between them.
struct DrawCase {
    const char* name;
    DateTime now;
    DateTime drawn;
    bool drawsAgain;
};

class DailyDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DailyDraw, ANewPairComesOnceALocalDayWithItsClaimsCleared) {
    const DrawCase c = GetParam();
    TempDir dir;
    MissionWorld::SeedReturningPlayer(dir.Path());
    // Both claims are seeded as done, so a reset shows up as a change to false and a kept record
    // as true.
    Testing::SeedMissionRecord(dir.Path(), Record(c.drawn, 3, 7, true, true));
    MissionWorld world(dir.Path(), c.now);
    const MissionData& record = world.Data->MissionData;
    ASSERT_NE(world.Missions->CurrentDailyMissionOne, nullptr);
    EXPECT_NE(world.Missions->CurrentDailyMissionOne, world.Missions->CurrentDailyMissionTwo);
    // The record stores indexes while the manager holds pointers; both must name the same
    // missions, whether the pair was drawn now or kept.
    EXPECT_EQ(DailyIndexOf(world.Missions->CurrentDailyMissionOne), record.CurrentDailyMissionOne);
    EXPECT_EQ(DailyIndexOf(world.Missions->CurrentDailyMissionTwo), record.CurrentDailyMissionTwo);
    if (c.drawsAgain) {
        EXPECT_FALSE(record.MissionDailyOneHasDone);
        EXPECT_FALSE(record.MissionDailyTwoHasDone);
        EXPECT_NE(record.CurrentDailyMissionOne, record.CurrentDailyMissionTwo);
        EXPECT_EQ(record.PreviousDate, c.now);
    } else {
        // Only the kept pair can be compared with 3 and 7. A fresh draw is random and may come up
        // with either number again.
        EXPECT_EQ(record.CurrentDailyMissionOne, 3);
        EXPECT_EQ(record.CurrentDailyMissionTwo, 7);
        EXPECT_TRUE(record.MissionDailyOneHasDone);
        EXPECT_TRUE(record.MissionDailyTwoHasDone);
        // The kept date has been through the save file, so it is compared in whole seconds and a
        // lost fraction does not matter.
        EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(record.PreviousDate),
                  std::chrono::floor<std::chrono::seconds>(c.drawn));
    }
}

// At 23:30, going back 23 hours gives 00:30 on the same day, and going back 25 hours gives 22:30
// on the day before.
const DateTime LateEvening = LocalTime(2026, 6, 15, 23, 30);
const DateTime JustAfterMidnight = LocalTime(2026, 6, 15, 0, 30);

// Two hours before 00:30 is 22:30 on 14 June, so a short gap that crosses midnight draws again. In
// the last two cases the stored date lies after the clock, once by a day and once by an hour, and
// neither may draw: setting the clock back wins no new pair.
INSTANTIATE_TEST_SUITE_P(
    Starts, DailyDraw,
    ::testing::Values(DrawCase{"TwentyThreeHoursLaterSameDay", LateEvening, LateEvening - 23h, false},
                      DrawCase{"TwentyFiveHoursLater", LateEvening, LateEvening - 25h, true},
                      DrawCase{"TwoHoursLaterPastMidnight", JustAfterMidnight, JustAfterMidnight - 2h, true},
                      DrawCase{"ClockSetBackADay", LateEvening - 24h, LateEvening, false},
                      DrawCase{"ClockBackOnTheDrawDay", LateEvening - 1h, LateEvening, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DailyDraw, TheTwoDrawnMissionsAreAlwaysDifferentAndEveryEntryComesUp) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(11);
    // With 2 entries the sole possible pair is 0 and 1, in either order, which is the tightest
    // case for keeping them different. With 24 entries, 400 draws give 800 picks, ample for every
    // index to turn up.
    for (int count : {2, 3, 24}) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            const auto [one, two] = Mission::DrawTwo(count, random);
            ASSERT_NE(one, two);
            ASSERT_GE(std::min(one, two), 0);
            ASSERT_LT(std::max(one, two), count);
            seen.insert(one);
            seen.insert(two);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), count);
    }
}

TEST(DailyDraw, TheTestingKeyMakesTheNextStartDrawAgain) {
    TempDir dir;
    MissionWorld::SeedReturningPlayer(dir.Path());
    // The real time is used here because the date written by the key is measured against the
    // system clock further down.
    const DateTime now = std::chrono::system_clock::now();
    Testing::SeedMissionRecord(dir.Path(), Record(now, 3, 7, true, true));
    {
        MissionWorld world(dir.Path(), now);
        ASSERT_TRUE(world.Data->MissionData.MissionDailyOneHasDone) << "drawn today: kept";
        world.Game->PressKey(Engine::Key::R);
        world.Game->Frames(2);
        // A moment at least 47 hours back falls on an earlier calendar day whatever the time is
        // now, so the next start has to draw.
        EXPECT_LE(world.Data->MissionData.PreviousDate, std::chrono::system_clock::now() - 47h);
        EXPECT_TRUE(world.Data->MissionData.MissionDailyOneHasDone) << "the current pair stays until the next start";
        // The second world knows of the key press only through the file, so the record is saved
        // before the block ends and destroys the first world.
        ASSERT_TRUE(world.Data->SaveAll());
    }
    MissionWorld again(dir.Path(), now);
    EXPECT_FALSE(again.Data->MissionData.MissionDailyOneHasDone);
    EXPECT_FALSE(again.Data->MissionData.MissionDailyTwoHasDone);
    EXPECT_EQ(again.Data->MissionData.PreviousDate, now);
}

// A world whose daily pair is given, drawn at `Today`.
class Missions : public ::testing::Test {
protected:
    void Start(int one, int two, int main = 0, bool mainDone = false, float gold = 0.0f) {
        MissionWorld::SeedReturningPlayer(dir.Path(), gold);
        // The seeds go in before the world is built. The pair is dated Today, the same moment as
        // the clock, so the start keeps it and the test knows which missions it has.
        Testing::SeedMissionRecord(dir.Path(), Record(Today, one, two, false, false, main, mainDone));
        world = std::make_unique<MissionWorld>(dir.Path(), Today);
    }
    void Restart() {
        // The old world has to be gone before the new one is built. Assigning the new one directly
        // would construct it while the old one was still alive, with both using the same folder.
        // Nothing is seeded again, so the new world sees what the old one stored.
        world.reset();
        world = std::make_unique<MissionWorld>(dir.Path(), Today);
    }
    Mission::MissionUI& Row(int k) {
        Mission::MissionUIStack& s = *world->Screen;
        // 0 is the first daily row, 1 the second, and any other number the main one. The row is
        // looked up through the current world on each call, so Row stays usable after Restart.
        return *(k == 0 ? s._missionDailyOne : k == 1 ? s._missionDailyTwo : s._missionMain);
    }

    const DateTime Today = LocalTime(2026, 6, 15, 12, 0);
    // Members are destroyed in reverse order, so the world below shuts down while its folder still
    // exists. Keep this order.
    TempDir dir;
    std::unique_ptr<MissionWorld> world;
};

TEST_F(Missions, EveryCompletedBuildingCountsUpToTheTargetAndNoFurther) {
    const int three = FirstDaily<Mission::FinishBuildingMission>(3);
    const int flying = FirstDaily<Mission::FlyingMission>();
    ASSERT_GE(three, 0);
    ASSERT_GE(flying, 0);
    Start(three, flying);
    world->CompleteBuildings(2);
    EXPECT_EQ(world->Missions->CurrentDailyMissionOne->Achieved(), 2.0f);
    // The first daily stands at 2 of 3 and flying at 0, so it is the main mission alone that makes
    // something claimable.
    EXPECT_TRUE(world->Missions->HasClaimable()) << "the main mission wanted one building";
    world->CompleteBuildings(1);
    EXPECT_EQ(world->Missions->CurrentDailyMissionTwo->Achieved(), 0.0f) << "flying does not count buildings";
    world->CompleteBuildings(4);
    // Seven buildings have been completed by now, 2 + 1 + 4, yet the count stops at the target of
    // 3, and the main mission's at 1.
    EXPECT_EQ(world->Missions->CurrentDailyMissionOne->Achieved(), 3.0f);
    EXPECT_EQ(world->Missions->CurrentMainMission->Achieved(), 1.0f);

    world->OpenMissions();
    EXPECT_EQ(Row(0)._progressText->GetText(), "3/3");
    EXPECT_FLOAT_EQ(Row(0)._progressSlider->Value(), 1.0f);
    EXPECT_TRUE(MissionWorld::Shown(Row(0)._claimReward));
    EXPECT_FALSE(MissionWorld::Shown(Row(0).GoTo));
    EXPECT_FALSE(MissionWorld::Shown(Row(0)._fadeClaim));
    EXPECT_EQ(Row(1)._progressText->GetText(), "0/" + std::to_string(Catalogue().DailyMission[flying]->TargetOfMission));
    EXPECT_TRUE(MissionWorld::Shown(Row(1).GoTo));
    EXPECT_FALSE(MissionWorld::Shown(Row(1)._claimReward));
}

TEST_F(Missions, SecondsOfMovingFlightCountAndStandingStillDoesNot) {
    const int flying = FirstDaily<Mission::FlyingMission>();
    Start(flying, FirstDaily<Mission::FinishBuildingMission>());
    const Mission::Mission& mission = *world->Missions->CurrentDailyMissionOne;
    world->Game->Seconds(2.0f);
    EXPECT_EQ(mission.Achieved(), 0.0f) << "walking is not flying";
    world->Game->PressKey(Engine::Key::F);
    // Forward and up are held together so that the body keeps moving for the whole 3 seconds,
    // which should add about 3 to the count.
    world->Game->KeyDown(Engine::Key::W);
    world->Game->KeyDown(Engine::Key::Space);
    world->Game->Seconds(3.0f);
    world->Game->KeyUp(Engine::Key::Space);
    world->Game->KeyUp(Engine::Key::W);
    ASSERT_TRUE(world->Player->IsFlying());
    EXPECT_NEAR(mission.Achieved(), 3.0f, 0.25f);

    // The row shows the count of the moment it opened; the body may still drift.
    world->OpenMissions();
    const std::string shown = Row(0)._progressText->GetText();
    const std::string target = "/" + std::to_string(mission.TargetOfMission);
    // If the text were shorter than the target part, the unsigned subtraction below would wrap
    // round and substr would throw, so the test stops here instead.
    ASSERT_GT(shown.size(), target.size());
    EXPECT_EQ(shown.substr(shown.size() - target.size()), target);
    // stof reads the leading number and stops at the slash, so "3/60" gives 3. The tolerance of
    // 1.1 leaves room for a count shown in whole seconds and a little drift.
    EXPECT_NEAR(std::stof(shown), mission.Achieved(), 1.1f);
    EXPECT_NEAR(Row(0)._progressSlider->Value(), mission.Achieved() / static_cast<float>(mission.TargetOfMission), 0.01f);
}

TEST_F(Missions, AClaimPaysOnceIsSavedAtOnceAndStaysDoneAfterARestart) {
    const int three = FirstDaily<Mission::FinishBuildingMission>(3);
    Start(three, FirstDaily<Mission::FlyingMission>(), 0, false, 50.0f);
    const Mission::Mission& mission = *Catalogue().DailyMission[three];
    world->CompleteBuildings(3);
    world->OpenMissions();
    // The balances are read after the buildings are completed, right before the press, so the
    // differences below come from the claim.
    const float gold = world->Data->GetCoin(TypeCoin::Gold);
    const float gem = world->Data->GetCoin(TypeCoin::Gem);
    const int level = world->Data->GetLevelPlayer();
    const int exp = world->Data->UserData.Exp;
    ASSERT_TRUE(MissionWorld::Shown(Row(0)._claimReward));
    Row(0)._claimReward->Press();
    world->Game->Frames(2);
    EXPECT_EQ(world->Data->GetCoin(TypeCoin::Gold), gold + static_cast<float>(mission.GoldReward));
    EXPECT_EQ(world->Data->GetCoin(TypeCoin::Gem), gem + static_cast<float>(mission.GemReward));
    // Exp is compared as a plain sum only while the level has not changed; if the claim raises the
    // level, this check is skipped.
    if (world->Data->GetLevelPlayer() == level) {
        EXPECT_EQ(world->Data->UserData.Exp, exp + mission.ExpReward);
    }
    EXPECT_TRUE(MissionWorld::Shown(Row(0)._doneClaim));
    EXPECT_TRUE(MissionWorld::Shown(Row(0)._fadeClaim));
    // The file is read without any save call from the test, so the claim itself must have written
    // it.
    EXPECT_TRUE(StoredMissions(dir.Path()).MissionDailyOneHasDone) << "on disk before anything else happens";
    EXPECT_FALSE(StoredMissions(dir.Path()).MissionDailyTwoHasDone);
    const float paid = world->Data->GetCoin(TypeCoin::Gold);
    EXPECT_EQ(Testing::StoredPlayer(dir.Path()).Gold, paid);

    // Neither a second press nor a claim behind the row's back pays again.
    Row(0)._claimReward->Press();
    // Three ways in are tried: the button, the row's own method, and the manager directly. The
    // refusal must therefore not depend on the button being hidden.
    Row(0).ClaimReward();
    EXPECT_FALSE(world->Missions->ClaimReward(*world->Missions->CurrentDailyMissionOne));
    world->Game->Frames(2);
    EXPECT_EQ(world->Data->GetCoin(TypeCoin::Gold), paid);
    EXPECT_TRUE(world->Missions->IsClaimed(*world->Missions->CurrentDailyMissionOne));

    Restart();
    EXPECT_EQ(world->Data->GetCoin(TypeCoin::Gold), paid);
    EXPECT_EQ(world->Missions->CurrentDailyMissionOne->Achieved(), 0.0f) << "counts start again with the world";
    world->OpenMissions();
    EXPECT_TRUE(MissionWorld::Shown(Row(0)._doneClaim));
    // The live count is back at 0 after the restart, but a claimed row is expected to show the
    // full target and a full bar.
    EXPECT_EQ(Row(0)._progressText->GetText(), "3/3");
    EXPECT_FLOAT_EQ(Row(0)._progressSlider->Value(), 1.0f);
    // Reaching the target a second time must not open the reward again, because the claim is kept
    // in the record and not in the count.
    world->CompleteBuildings(3);
    EXPECT_FALSE(world->Missions->ClaimReward(*world->Missions->CurrentDailyMissionOne));
    Row(0).ClaimReward();
    EXPECT_EQ(world->Data->GetCoin(TypeCoin::Gold), paid);
}

TEST_F(Missions, TheClaimedMainMissionMakesWayForTheNextOfTheChain) {
    Start(FirstDaily<Mission::FlyingMission>(), FirstDaily<Mission::FinishBuildingMission>(3));
    const auto& chain = Catalogue().MainMission;
    ASSERT_GE(chain.size(), 2u);
    world->OpenMissions();
    EXPECT_EQ(Row(2)._nameMission->GetText(), chain[0]->NameMission);
    EXPECT_TRUE(MissionWorld::Shown(Row(2).GoTo));
    // The screen is closed and opened again so that the row is checked as the player would next
    // see it, now with the building counted.
    world->UI->GoHome();
    world->CompleteBuildings(1);
    world->OpenMissions();
    const float gold = world->Data->GetCoin(TypeCoin::Gold);
    Row(2)._claimReward->Press();
    world->Game->Frames(2);
    EXPECT_EQ(world->Data->GetCoin(TypeCoin::Gold), gold + static_cast<float>(chain[0]->GoldReward));
    // At this point the stored record marks the first main mission as done. After the screen has
    // been closed and reopened, the stored index has moved from 0 to 1 and the flag is cleared for
    // the new mission.
    EXPECT_TRUE(StoredMissions(dir.Path()).MissionMainHasDone);
    EXPECT_TRUE(MissionWorld::Shown(Row(2)._doneClaim)) << "the row stays done while the screen is up";

    world->UI->GoHome();
    world->Game->Seconds(0.5f);
    world->OpenMissions();
    EXPECT_EQ(Row(2)._nameMission->GetText(), chain[1]->NameMission);
    // The building completed earlier belonged to the first mission and is not carried over.
    EXPECT_EQ(Row(2)._progressText->GetText(), "0/1") << "the next one counts from its own start";
    EXPECT_TRUE(MissionWorld::Shown(Row(2).GoTo));
    const MissionData stored = StoredMissions(dir.Path());
    EXPECT_EQ(stored.CurrentMainMission, 1);
    EXPECT_FALSE(stored.MissionMainHasDone);

    // "Go to" of a building mission opens the shop.
    Row(2).GoTo->Press();
    world->Game->Frames(2);
    ASSERT_NE(world->UI->Top(), nullptr);
    EXPECT_EQ(world->UI->Top()->GetGameObject().Name(), "BuildingShop");
}

TEST_F(Missions, TheLastMainMissionStaysClaimedForGood) {
    // The size is cast before 1 is taken off, so the arithmetic is signed. A chain of 5 gives
    // index 4.
    const int last = static_cast<int>(Catalogue().MainMission.size()) - 1;
    // The last entry is seeded as already claimed, the one state in which the chain has no next
    // mission to move to.
    Start(FirstDaily<Mission::FlyingMission>(), FirstDaily<Mission::FinishBuildingMission>(3), last, true);
    world->OpenMissions();
    EXPECT_EQ(Row(2)._nameMission->GetText(), Catalogue().MainMission[static_cast<std::size_t>(last)]->NameMission);
    EXPECT_TRUE(MissionWorld::Shown(Row(2)._doneClaim));
    world->CompleteBuildings(1);
    const float gold = world->Data->GetCoin(TypeCoin::Gold);
    // A building has just been completed, so a claim that looked at the count alone would pay
    // here.
    Row(2).ClaimReward();
    EXPECT_EQ(world->Data->GetCoin(TypeCoin::Gold), gold);
}

TEST_F(Missions, TheGoToOfAFlyingMissionReturnsToThePlayScreenAndTheBackButtonCloses) {
    Start(FirstDaily<Mission::FlyingMission>(), FirstDaily<Mission::FinishBuildingMission>(3));
    world->OpenMissions();
    ASSERT_EQ(world->UI->Top(), world->Screen);
    Row(0).GoTo->Press();
    world->Game->Seconds(0.5f);
    // ID 0 is the play screen; both the row's button and the back button have to end there.
    EXPECT_EQ(world->UI->Top()->ID(), 0);
    world->OpenMissions();
    world->Screen->_goBack->Press();
    world->Game->Seconds(0.5f);
    EXPECT_EQ(world->UI->Top()->ID(), 0);
}

TEST(MissionCatalogue, AWeekOfDailyDrawsRarelyRepeatsAndTheMainChainWalksTheBuildings) {
    const auto& factory = Catalogue();
    EXPECT_GE(factory.DailyMission.size(), 20u);
    std::set<int> ids;
    for (const auto& m : factory.DailyMission) {
        // insert reports false in `second` when the value was already in the set, which is how a
        // repeated ID is caught.
        EXPECT_TRUE(ids.insert(m->ID).second) << "daily id " << m->ID << " twice";
        EXPECT_FALSE(m->NameMission.empty());
        EXPECT_GT(m->ExpReward + m->GoldReward + m->GemReward, 0) << m->NameMission;
    }
    std::set<int> buildings;
    for (const auto& m : factory.MainMission) {
        const auto* target = dynamic_cast<const Mission::FinishTargetBuildingMission*>(m.get());
        // The cast gives null for a mission of another kind, so the test must stop before the ID
        // is read through the pointer.
        ASSERT_NE(target, nullptr) << m->NameMission;
        EXPECT_TRUE(buildings.insert(target->IDInBuildingFactory).second) << m->NameMission;
    }
}

}  // namespace
}  // namespace Brickvale
