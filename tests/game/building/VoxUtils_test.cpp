/*
 * Checks the volume reader on files built byte by byte. A file is three size bytes and a group
 * count, then groups that each give one signed value to a list of cells. The reader returns either
 * a volume or an error text, so the tests look at the volume first and print the error when it is
 * absent. Damaged files must name the group, count or cell at fault.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/building/VoxUtils.h"

namespace Brickvale {
namespace {
using Bytes = std::vector<std::uint8_t>;

// A group: the value, the count as four little-endian bytes, then the triples.
void AddGroup(Bytes& file, std::int8_t value, std::int32_t count, const std::vector<std::uint8_t>& triples) {
    // The count is written as given, even when it disagrees with the triples, which is how the
    // damaged files below are made. A count of 2 becomes the bytes 2, 0, 0, 0.
    file.push_back(static_cast<std::uint8_t>(value));
    const auto raw = static_cast<std::uint32_t>(count);
    for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<std::uint8_t>(raw >> shift));
    file.insert(file.end(), triples.begin(), triples.end());
}

TEST(VoxUtils, NoGroupsGiveAnEmptyGridOfTheStatedSize) {
    const FastVolumeResult read = VoxUtils::LoadFastVolume(Bytes{4, 3, 2, 0});
    ASSERT_TRUE(read.Volume) << read.Error;
    EXPECT_EQ(read.Volume->SizeX, 4);
    EXPECT_EQ(read.Volume->SizeY, 3);
    EXPECT_EQ(read.Volume->SizeZ, 2);
    EXPECT_EQ(read.Volume->Cells, std::vector<std::int8_t>(24, 0));
}

TEST(VoxUtils, EachTripleSetsItsCellToTheGroupsSignedValue) {
    Bytes file{3, 2, 2, 2};
    AddGroup(file, 5, 2, {0, 0, 0, 2, 1, 1});
    AddGroup(file, -3, 1, {1, 0, 1});
    const FastVolumeResult read = VoxUtils::LoadFastVolume(file);
    ASSERT_TRUE(read.Volume) << read.Error;
    const FastVolume& v = *read.Volume;
    EXPECT_EQ(v.At(0, 0, 0), 5);
    EXPECT_EQ(v.At(2, 1, 1), 5);
    EXPECT_EQ(v.At(1, 0, 1), -3);
    // 2 + 3 * (1 + 2 * 1) = 11, the last of the 12 cells, with x running fastest.
    EXPECT_EQ(v.Cells[static_cast<std::size_t>(2 + 3 * (1 + 2 * 1))], 5) << "cells are in model cell order";
    int filled = 0;
    // Cells that no triple names must stay 0.
    for (std::int8_t c : v.Cells) filled += c != 0;
    EXPECT_EQ(filled, 3);
}

TEST(VoxUtils, DamagedFilesAreRefusedWithWhatIsWrong) {
    struct Case {
        const char* Name;
        Bytes File;
        const char* Message;
    };
    std::vector<Case> cases;
    cases.push_back({"no bytes", {}, "truncated"});
    cases.push_back({"a header cut short", {2, 2, 2}, "truncated"});
    cases.push_back({"a missing group", {2, 2, 2, 1}, "truncated in group 0"});
    cases.push_back({"a count cut short", {2, 2, 2, 1, 7, 1, 0}, "truncated in group 0"});
    Bytes negative{2, 2, 2, 1};
    AddGroup(negative, 1, -1, {});
    cases.push_back({"a negative count", negative, "negative count (-1)"});
    // Three bytes hold one triple, so the count has to be checked against the bytes left before it
    // is relied on.
    Bytes huge{2, 2, 2, 1};
    AddGroup(huge, 1, 0x7FFFFFFF, {0, 0, 0});
    cases.push_back({"a count past the end", huge, "names 2147483647 cells, but only 3 bytes are left"});
    Bytes cut{2, 2, 2, 1};
    // Two triples need six bytes and only five follow.
    AddGroup(cut, 1, 2, {0, 0, 0, 1, 1});
    cases.push_back({"a triple cut short", cut, "names 2 cells, but only 5 bytes are left"});
    // Each triple breaks one axis by using the size itself, the first coordinate outside; three
    // different sizes would show up axes that were mixed.
    for (const auto& [axis, triple] : {std::pair{"x", Bytes{2, 0, 0}}, std::pair{"y", Bytes{0, 3, 0}},
                                       std::pair{"z", Bytes{0, 0, 4}}}) {
        Bytes outside{2, 3, 4, 1};
        AddGroup(outside, 1, 1, triple);
        cases.push_back({axis, outside, "outside the 2 x 3 x 4 volume"});
    }
    // Group 0 is sound, so the error must come from group 1, where y = 2 is past the last layer.
    Bytes second{2, 2, 2, 2};
    AddGroup(second, 1, 1, {1, 1, 1});
    AddGroup(second, 2, 1, {1, 2, 1});
    cases.push_back({"a bad triple in a later group", second, "group 1 names cell (1, 2, 1)"});
    // A side of 0 leaves no cells, so even (0, 0, 0) is outside.
    Bytes flat{0, 2, 2, 1};
    AddGroup(flat, 1, 1, {0, 0, 0});
    cases.push_back({"any triple of a box without cells", flat, "outside the 0 x 2 x 2 volume"});

    for (const Case& c : cases) {
        const FastVolumeResult read = VoxUtils::LoadFastVolume(c.File);
        EXPECT_FALSE(read.Volume) << c.Name;
        EXPECT_NE(read.Error.find(c.Message), std::string::npos) << c.Name << ": " << read.Error;
    }
}

}  // namespace
}  // namespace Brickvale
