/*
 * Exercises an allocator that hands out offsets from a linear space and keeps track of the free
 * ranges. Allocate returns an offset or nothing, Free needs the offset and size back, and
 * neighbouring free ranges join up.
 */
#include "engine/render/RangeAllocator.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(RangeAllocator, FirstFitReusesFreedRangesAndMergesNeighbours) {
    RangeAllocator a(100);
    EXPECT_EQ(a.Allocate(30), 0u);
    EXPECT_EQ(a.Allocate(30), 30u);
    EXPECT_EQ(a.Allocate(30), 60u);
    EXPECT_FALSE(a.Allocate(20).has_value()) << "only 10 left";
    a.Free(0, 30);
    a.Free(60, 30);
    EXPECT_EQ(a.LargestFree(), 40u) << "60..90 merged with the tail";
    a.Free(30, 30);
    EXPECT_EQ(a.LargestFree(), 100u) << "everything merged again";
    EXPECT_EQ(a.Allocate(100), 0u);
}

TEST(RangeAllocator, GrowAddsRoomAtTheEnd) {
    RangeAllocator a(10);
    ASSERT_EQ(a.Allocate(8), 0u);
    EXPECT_FALSE(a.Allocate(5).has_value());
    a.Grow(20);
    EXPECT_EQ(a.Allocate(5), 8u) << "the old tail and the new room are one range";
    // Grow takes the new total, not an increment: 20 - 8 - 5 leaves 7.
    EXPECT_EQ(a.FreeTotal(), 7u);
}

TEST(RangeAllocator, RefusesFreeingOutsideOrTwice) {
    RangeAllocator a(10);
    ASSERT_EQ(a.Allocate(4), 0u);
    // The range 8..12 runs past the capacity of 10, and nothing was allocated there either.
    EXPECT_THROW(a.Free(8, 4), std::logic_error);
    a.Free(0, 4);
    EXPECT_THROW(a.Free(0, 4), std::logic_error);
    EXPECT_THROW(a.Free(2, 2), std::logic_error) << "inside a free range";
}

}  // namespace
}  // namespace Engine
