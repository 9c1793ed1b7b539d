/*
 * Checks loading scenes by name, keeping an object across loads, and the Singleton base class. The
 * fixture registers two small scenes and starts in A, each holding one object named after its
 * scene so that tests can tell which was built. Loads asked for in a test take effect at the end
 * of the next Frame, so each test asks, runs a frame and then looks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "tests/engine/core/TestScene.h"

namespace Brickvale::Testing {
namespace {

struct Marker : Engine::Component {};

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"A", "B"}) {
            // Captured by value, since the builder runs later than the loop. The pointer stays
            // good because it points to a string literal.
            runtime.Scenes().Register(name, [name](Engine::Scene& s) {
                s.CreateObject(std::string("in ") + name).AddComponent<Marker>();
            });
        }
        // Switches without a frame, so each test begins with a scene in place.
        runtime.Scenes().LoadImmediately("A");
    }
    Engine::Runtime runtime;
};

TEST_F(ScenesTest, LoadAtOnceReplacesTheSceneAtTheEndOfTheFrame) {
    EXPECT_TRUE(runtime.Scenes().LoadScene("B"));
    EXPECT_EQ(runtime.ActiveScene().Name(), "A");
    runtime.Frame(1.0f / 60);
    EXPECT_EQ(runtime.ActiveScene().Name(), "B");
    EXPECT_NE(runtime.ActiveScene().Find("in B"), nullptr);
    EXPECT_EQ(runtime.ActiveScene().Find("in A"), nullptr);
}

TEST_F(ScenesTest, UnknownSceneIsRefused) {
    EXPECT_FALSE(runtime.Scenes().LoadScene("Nowhere"));
    auto op = runtime.Scenes().LoadSceneAsync("Nowhere");
    // A refused load still returns an operation, already done, so code waiting on it does not wait
    // forever.
    EXPECT_TRUE(op->IsDone);
    runtime.Frame(1.0f / 60);
    EXPECT_EQ(runtime.ActiveScene().Name(), "A");
}

// The scene is built and switched to at the end of the frame that asked for
// it; listeners hear of it once it is up.
TEST_F(ScenesTest, BackgroundLoadSwitchesAtTheEndOfTheFrame) {
    std::vector<std::string> arrived;
    runtime.SceneActivated.AddListener([&](const Engine::Scene& s) {
        // Looking for the object inside the listener shows that the builder has already run when
        // the event is raised.
        arrived.push_back(s.Name() + (s.Find("in " + s.Name()) ? " built" : " empty"));
    });
    auto op = runtime.Scenes().LoadSceneAsync("B");
    EXPECT_FLOAT_EQ(op->Progress, 0.0f);
    EXPECT_FALSE(op->IsDone);
    EXPECT_EQ(runtime.ActiveScene().Name(), "A");
    runtime.Frame(1.0f / 60);
    EXPECT_TRUE(op->IsDone);
    EXPECT_FLOAT_EQ(op->Progress, 1.0f);
    EXPECT_EQ(runtime.ActiveScene().Name(), "B");
    EXPECT_EQ(arrived, std::vector<std::string>{"B built"});
}

TEST_F(ScenesTest, KeptObjectsSurviveLoads) {
    auto& kept = runtime.ActiveScene().CreateObject("kept");
    auto& marker = kept.AddComponent<Marker>();
    runtime.Scenes().DontDestroyOnLoad(kept);
    runtime.Scenes().LoadScene("B");
    runtime.Frame(1.0f / 60);
    // The kept object now belongs to the persistent scene, which is why the search of the active
    // scene below counts only B's Marker.
    EXPECT_EQ(&runtime.Scenes().PersistentScene(), &kept.GetScene());
    EXPECT_TRUE(marker.IsActiveAndEnabled());
    EXPECT_EQ(runtime.ActiveScene().FindObjectsOfType<Marker>().size(), 1u);  // the one of B
}

TEST_F(ScenesTest, BuilderWiresBeforeAwake) {
    struct Wired : Engine::Component {
        int* target = nullptr;
        int seenInAwake = -1;
        // Three outcomes stay apart: -1 if Awake never ran, -2 if it ran before the target was
        // set, and 7 if the builder finished first.
        void Awake() override { seenInAwake = target ? *target : -2; }
    };
    static int value = 7;
    static Wired* made = nullptr;
    // Components added inside a builder wait for their Awake until the builder is done, unlike
    // those added to a running scene.
    runtime.Scenes().Register("C", [](Engine::Scene& s) {
        made = &s.CreateObject("w").AddComponent<Wired>();
        made->target = &value;
    });
    runtime.Scenes().LoadScene("C");
    runtime.Frame(1.0f / 60);
    EXPECT_EQ(made->seenInAwake, 7);
}

class Manager : public Singleton<Manager> {
public:
    int awakes = 0;
protected:
    void Awake() override {
        // The base Awake must come first, as the duplicate check after it relies on the
        // registration done there.
        Singleton<Manager>::Awake();
        if (!IsDuplicate()) ++awakes;
    }
};

TEST_F(ScenesTest, SingletonFindsCreatesAndRejectsSecondInstances) {
    // None yet: one is made on an object named after the type.
    Manager* made = Manager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "Manager");
    EXPECT_EQ(Manager::Instance(), made);

    // A second instance destroys its own object.
    auto& second = runtime.ActiveScene().CreateObject("second");
    // Only marks the object; it disappears at the end of the frame run next.
    second.AddComponent<Manager>();
    runtime.Frame(1.0f / 60);
    EXPECT_EQ(runtime.ActiveScene().Find("second"), nullptr);
    EXPECT_EQ(Manager::Instance(), made);

    // Destroying the registered one clears the registration.
    runtime.ActiveScene().Destroy(made->GetGameObject());
    runtime.Frame(1.0f / 60);
    EXPECT_FALSE(Manager::HasInstance());
}

TEST_F(ScenesTest, SingletonFoundInSceneAndNotCarriedAcrossLoads) {
    runtime.Scenes().Register("WithManager", [](Engine::Scene& s) { s.CreateObject("placed").AddComponent<Manager>(); });
    runtime.Scenes().LoadScene("WithManager");
    runtime.Frame(1.0f / 60);
    // Finds the instance placed by the scene instead of making one, which its object's name
    // proves.
    Manager* placed = Manager::Instance();
    EXPECT_EQ(placed->GetGameObject().Name(), "placed");
    runtime.Scenes().LoadScene("B");
    runtime.Frame(1.0f / 60);
    EXPECT_FALSE(Manager::HasInstance());
    // The placed manager went with its scene, so asking again makes a new one, on an object named
    // after the type.
    EXPECT_EQ(Manager::Instance()->GetGameObject().Name(), "Manager");
}

}  // namespace
}  // namespace Brickvale::Testing
