/*
 * Pins down what an Event does when its listener list changes while it is being raised: a removal
 * leaves the other listeners' turns intact, and an addition counts from the next raise.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Events, ListenersRunInOrderAndMayRemoveThemselves) {
    Engine::Event<int> event;
    std::vector<int> seen;
    // Captured by reference, because the id is only known once AddListener has returned, after the
    // lambda was made.
    Engine::ListenerId self = 0;
    event.AddListener([&](int v) { seen.push_back(v); });
    self = event.AddListener([&](int v) {
        seen.push_back(v * 10);
        event.RemoveListener(self);
    });
    event.AddListener([&](int v) { seen.push_back(v * 100); });
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 100, 2, 200}));
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(Events, ListenerAddedDuringRaiseWaitsForTheNext) {
    Engine::Event<> event;
    int late = 0;
    event.AddListener([&] { event.AddListener([&] { ++late; }); });
    event.Invoke();
    EXPECT_EQ(late, 0);
    event.Invoke();
    EXPECT_EQ(late, 1);
    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_EQ(late, 1);
    EXPECT_TRUE(event.Empty());
}

}  // namespace
