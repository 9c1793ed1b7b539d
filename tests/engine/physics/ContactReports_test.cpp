/*
 * Steps small scenes and checks what contact listeners are told: at what point of the step the
 * calls come, what a contact carries and when the calls stop. A listener component sits on the
 * object of a body or collider and notes its calls, and the assertions then read those notes. The
 * floors are filled from cells at y = -1, so their top lies at y = 0 and a ball of radius 0.5
 * rests with its centre at 0.5.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using namespace Engine;
using Engine::Testing::ContactRecorder;
using Engine::Testing::PhysicsTestScene;

// Writes down, in order, the fixed step of its object, the contacts it is told
// about and the end of each physics step, with the body's height at each.
class StepOrderLog : public Component, public CollisionListener {
public:
    // Set log and body before the first step, because Note uses both without a check.
    std::vector<std::string>* log = nullptr;
    Rigidbody* body = nullptr;

    void Start() override { StartRoutine(AfterEachStep()); }
    void FixedUpdate() override { Note("step"); }
    void OnCollisionEnter(const Collision&) override { Note("enter"); }
    void OnCollisionStay(const Collision&) override { Note("stay"); }

private:
    // Never finishes: each pass waits for the end of a physics step and notes it, so the single
    // call in Start covers all later steps.
    Routine AfterEachStep() {
        for (;;) {
            co_await EndOfPhysicsStep();
            Note("end");
        }
    }
    void Note(const char* what) {
        // The height is written in thousandths, and the added 0.5 makes the cast round to the
        // nearest: 0.52 gives about 520.5 and is written as 520. The cast cuts toward zero, so
        // this rounding holds only for heights of zero and above.
        log->push_back(std::string(what) + "@" + std::to_string(static_cast<int>(body->Position().y * 1000.0f + 0.5f)));
    }
};

TEST(ContactReports, ComeAfterTheSimulationAndBeforeTheEndOfTheStep) {
    PhysicsTestScene scene;
    scene.Grid.FillBox({-2, -1, -2}, {2, -1, 2});
    Rigidbody* body = nullptr;
    scene.AddBody<SphereCollider>("Ball", {0.5f, 0.5f, 0.5f}, &body).Radius = 0.5f;
    body->UseGravity = false;
    std::vector<std::string> log;
    auto& order = body->GetGameObject().AddComponent<StepOrderLog>();
    order.log = &log;
    order.body = body;

    scene.Step();  // resting on the floor already: stay is never before enter
    body->SetVelocity({0.0f, -1.0f, 0.0f});
    scene.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"step@500", "enter@500", "end@500", "step@500", "stay@500", "end@500"}));

    // The contact a step reports is where the body is after that step moved it.
    log.clear();
    // The ball starts 0.02 above its resting height and would move 5 * 0.02 = 0.1 in one step, so
    // the floor stops it at 0.5. It is a stay because the step before had this contact too.
    body->GetTransform().SetPosition({0.5f, 0.52f, 0.5f});
    body->SetVelocity({0.0f, -5.0f, 0.0f});
    scene.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"step@520", "stay@500", "end@500"}));
}

TEST(ContactReports, CarryEveryPointWithItsNormalAndTheOtherCollider) {
    PhysicsTestScene scene;
    scene.Grid.FillBox({-3, -1, -3}, {3, -1, 3});
    // The crate's near face is at x = 2 - 0.5 = 1.5, just where a ball of radius 0.5 at x = 1
    // ends, so ball and crate touch from the start.
    BoxCollider& crate = scene.AddBox("Crate", {2.0f, 0.5f, 0.5f}, glm::vec3(1.0f));
    auto& crateLog = crate.GetGameObject().AddComponent<ContactRecorder>();
    Rigidbody* body = nullptr;
    scene.AddBody<SphereCollider>("Ball", {1.0f, 0.5f, 0.5f}, &body).Radius = 0.5f;
    auto& ballLog = body->GetGameObject().AddComponent<ContactRecorder>();
    body->SetVelocity({1.0f, 0.0f, 0.0f});
    scene.Step();

    ASSERT_EQ(ballLog.entries.size(), 2u);
    // The two entries are told apart by their collider, so the test does not depend on whether
    // floor or crate is reported first.
    for (const auto& entry : ballLog.entries) {
        EXPECT_EQ(entry.kind, ContactRecorder::Entry::Kind::Enter);
        ASSERT_EQ(entry.collision.Contacts.size(), 1u);
        const ContactPoint& p = entry.collision.Contacts[0];
        EXPECT_EQ(p.OtherCollider, entry.collision.OtherCollider);
        EXPECT_EQ(entry.collision.OtherRigidbody, nullptr);
        if (entry.collision.OtherCollider == &crate) {
            // A normal points from the other collider towards the object that hears the contact.
            EXPECT_NEAR(glm::distance(p.Normal, glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);
            EXPECT_NEAR(p.Point.x, 1.5f, 1e-5f);
        } else {
            EXPECT_EQ(entry.collision.OtherCollider, scene.VoxelWorld);
            EXPECT_EQ(p.Normal, glm::vec3(0, 1, 0));
            EXPECT_NEAR(p.Point.y, 0.0f, 1e-5f);
        }
    }
    // The crate hears it from its own side.
    ASSERT_EQ(crateLog.entries.size(), 1u);
    const Collision& seen = crateLog.entries[0].collision;
    EXPECT_EQ(seen.OtherRigidbody, body);
    ASSERT_EQ(seen.Contacts.size(), 1u);
    EXPECT_NEAR(glm::distance(seen.Contacts[0].Normal, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST(ContactReports, DisabledListenersHearNothingAndRemovedCollidersEndContacts) {
    PhysicsTestScene scene;
    scene.Grid.FillBox({-3, -1, -3}, {3, -1, 3});
    Rigidbody* body = nullptr;
    scene.AddBody<SphereCollider>("Ball", {0.5f, 0.5f, 0.5f}, &body).Radius = 0.5f;
    auto& log = body->GetGameObject().AddComponent<ContactRecorder>();
    scene.Step(3);
    log.SetEnabled(false);
    scene.Step(3);
    // Still the three entries from before the listener was disabled, one for each step.
    EXPECT_EQ(log.entries.size(), 3u);

    log.SetEnabled(true);
    scene.VoxelWorld->SetEnabled(false);
    // 30 steps are 0.6 s of free fall, about 1.8 units, which takes the ball from 0.5 to about
    // -1.3.
    scene.Step(30);
    EXPECT_TRUE(scene.World().ContactsOf(*body).empty());
    EXPECT_LT(body->Position().y, -1.0f) << "nothing holds it any more";
}

}  // namespace
