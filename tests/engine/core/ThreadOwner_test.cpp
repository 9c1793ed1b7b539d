/*
 * Checks that ThreadOwner ties itself to the thread that constructs it, wherever the object is
 * read later.
 */
#include "engine/core/ThreadOwner.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

TEST(ThreadOwnerThreads, OnlyTheMakingThreadIsTheOwner) {
    const Engine::ThreadOwner owner;
    EXPECT_TRUE(owner.IsCurrent());
    bool onWorker = true;
    std::thread worker([&] { onWorker = owner.IsCurrent(); });
    worker.join();
    EXPECT_FALSE(onWorker);
}

TEST(ThreadOwnerThreads, AnOwnerMadeOnAWorkerBelongsToTheWorker) {
    bool ownedThere = false;
    std::optional<Engine::ThreadOwner> owner;
    std::thread worker([&] {
        // The object is constructed here, not where the optional was declared, so the worker
        // becomes its owner.
        owner.emplace();
        ownedThere = owner->IsCurrent();
    });
    worker.join();
    EXPECT_TRUE(ownedThere);
    EXPECT_FALSE(owner->IsCurrent());
}

}  // namespace
