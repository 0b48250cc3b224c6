// When a second press counts as a double click: same button, at most
// 400 ms later and at most 4 pixels away on each axis.
#include <gtest/gtest.h>

#include "platform/X11Events.h"

namespace {

using namespace VSTGUI;

struct SecondPress
{
    const char* name;
    int32_t button;
    CPoint where;
    uint32_t timeMs;
    bool isDouble;
};

void PrintTo(const SecondPress& c, std::ostream* os) { *os << c.name; }

// The first press is always the left button at (100, 100), 1000 ms.
class DoubleClickSecondPress : public ::testing::TestWithParam<SecondPress>
{
};

TEST_P(DoubleClickSecondPress, CountsOnlyCloseInTimeAndPlace)
{
    const SecondPress& second = GetParam();
    DoubleClickDetector detector;
    ASSERT_FALSE(detector.press(kLButton, CPoint(100, 100), 1000));
    EXPECT_EQ(detector.press(second.button, second.where, second.timeMs), second.isDouble);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClickSecondPress,
    ::testing::Values(SecondPress{"SameSpotSoon", kLButton, CPoint(100, 100), 1200, true},
                      SecondPress{"AtTheTimeLimit", kLButton, CPoint(100, 100), 1400, true},
                      SecondPress{"PastTheTimeLimit", kLButton, CPoint(100, 100), 1401, false},
                      SecondPress{"FourPixelsAway", kLButton, CPoint(104, 96), 1100, true},
                      SecondPress{"FivePixelsAway", kLButton, CPoint(105, 100), 1100, false},
                      SecondPress{"OtherButton", kRButton, CPoint(100, 100), 1100, false}),
    [](const ::testing::TestParamInfo<SecondPress>& info) { return info.param.name; });

TEST(DoubleClickDetector, CountsAcrossTheServerClockWrapping)
{
    // 0xffffff00 to 0x50 is 0x100 + 0x50 = 336 ms.
    DoubleClickDetector detector;
    ASSERT_FALSE(detector.press(kLButton, CPoint(10, 10), 0xffffff00u));
    EXPECT_TRUE(detector.press(kLButton, CPoint(10, 10), 0x50u));
}

TEST(DoubleClickDetector, ThirdPressStartsOver)
{
    DoubleClickDetector detector;
    EXPECT_FALSE(detector.press(kLButton, CPoint(10, 10), 0));
    EXPECT_TRUE(detector.press(kLButton, CPoint(10, 10), 100));
    EXPECT_FALSE(detector.press(kLButton, CPoint(10, 10), 200));
    EXPECT_TRUE(detector.press(kLButton, CPoint(10, 10), 300));
}

} // namespace
