// How the VST2 wrapper cuts a host block longer than the processor's maximum
// into slices, and which slice each event of the block goes to.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "binding/BlockSlices.h"

namespace {

using Steinberg::int32;
using Steinberg::Vst::Quillon::BlockSlice;
using Steinberg::Vst::Quillon::BlockSlices;
using Bounds = std::vector<std::pair<int32, int32>>; // start, length

struct SliceCase
{
    const char* name;
    int32 frames;
    int32 maxLength;
    Bounds slices;
};

const SliceCase kSliceCases[] = {
    {"EmptyBlock", 0, 4, {}},
    {"NegativeFrames", -3, 4, {}},
    {"OneFrame", 1, 4, {{0, 1}}},
    {"OneShortOfTheMaximum", 3, 4, {{0, 3}}},
    {"TheMaximum", 4, 4, {{0, 4}}},
    {"OneOverTheMaximum", 5, 4, {{0, 4}, {4, 1}}},
    {"TwiceTheMaximum", 8, 4, {{0, 4}, {4, 4}}},
    // 3 * 512 + 5 = 1541: three full slices, then 1541 - 1536 = 5.
    {"ThreeMaximaAndFive", 1541, 512, {{0, 512}, {512, 512}, {1024, 512}, {1536, 5}}},
    {"MaximumOfOne", 3, 1, {{0, 1}, {1, 1}, {2, 1}}},
};

void PrintTo(const SliceCase& c, std::ostream* os) { *os << c.name; }

class BlockSlicesTest : public ::testing::TestWithParam<SliceCase>
{
};

TEST_P(BlockSlicesTest, CutsTheBlockIntoSlicesNoLongerThanTheMaximum)
{
    const SliceCase& c = GetParam();
    const BlockSlices slices(c.frames, c.maxLength);
    Bounds bounds;
    for (int32 i = 0; i < slices.count(); ++i) {
        const BlockSlice slice = slices.at(i);
        bounds.emplace_back(slice.start, slice.length);
        EXPECT_EQ(slice.last, i == slices.count() - 1) << "slice " << i;
    }
    EXPECT_EQ(bounds, c.slices);
}

INSTANTIATE_TEST_SUITE_P(BlockSlices, BlockSlicesTest, ::testing::ValuesIn(kSliceCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase
{
    int32 offset;
    int32 slice; // -1: none
    int32 within;
};

// Ten frames, at most four at a time: slices [0, 4), [4, 8), [8, 10).
const PlaceCase kTenByFour[] = {
    {0, 0, 0},    // the first frame
    {3, 0, 3},    // the first slice's last
    {4, 1, 0},    // the second slice's first
    {7, 1, 3},    // the second slice's last
    {8, 2, 0},    // the last slice's first
    {9, 2, 1},    // the block's last frame
    {10, 2, 1},   // one past the end: the last frame
    {1000, 2, 1}, // far past it too
    {-1, -1, 0},  // before the block: no slice takes it
};

TEST(BlockSlices, PlacesEachEventInExactlyOneSliceAndPastTheEndOnTheLastFrame)
{
    const BlockSlices slices(10, 4);
    ASSERT_EQ(slices.count(), 3);
    for (const PlaceCase& c : kTenByFour) {
        int32 takenBy = -1;
        int32 within = -1;
        for (int32 i = 0; i < slices.count(); ++i) {
            int32 at = -1;
            if (slices.at(i).place(c.offset, at)) {
                EXPECT_EQ(takenBy, -1) << "offset " << c.offset << " taken twice";
                takenBy = i;
                within = at;
            }
        }
        EXPECT_EQ(takenBy, c.slice) << "offset " << c.offset;
        if (c.slice >= 0) {
            EXPECT_EQ(within, c.within) << "offset " << c.offset;
        }
    }
}

TEST(BlockSlices, OneSliceTakesEverythingFromItsStart)
{
    // Three frames under a maximum of four: one slice, [0, 3).
    const BlockSlice only = BlockSlices(3, 4).at(0);
    int32 within = -1;
    EXPECT_TRUE(only.place(5, within));
    EXPECT_EQ(within, 2);
    EXPECT_TRUE(only.place(1, within));
    EXPECT_EQ(within, 1);
    EXPECT_FALSE(only.place(-2, within));
}

} // namespace
