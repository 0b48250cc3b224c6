// A control's value and range, and what its listener hears of edits.
#include <gtest/gtest.h>

#include <cmath>

#include "CControl.h"
#include "CFrame.h"
#include "GuiTestSupport.h"

namespace GuiTest {
namespace {

using Log = std::vector<std::string>;

struct ClampCase
{
    const char* name;
    float min;
    float max;
    float set;
    float expected;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class ControlClamp : public ::testing::TestWithParam<ClampCase>
{
};

// Min is set before max and the value last, and the value read back must be clamped into [min,
// max]. For AboveShiftedRange, 5 in [2, 4] gives 4.
TEST_P(ControlClamp, KeepsTheValueInRange)
{
    CControl control(CRect(0, 0, 10, 10));
    control.setMin(GetParam().min);
    control.setMax(GetParam().max);
    control.setValue(GetParam().set);
    EXPECT_FLOAT_EQ(control.getValue(), GetParam().expected);
}

// In the NaNIsIgnored case the NaN is not stored. The value read back is 0, the minimum of that
// case.
INSTANTIATE_TEST_SUITE_P(Control, ControlClamp,
                         ::testing::Values(ClampCase{"Inside", -10, 10, 3, 3},
                                           ClampCase{"AboveMax", 0, 1, 1.5f, 1},
                                           ClampCase{"BelowMin", 0, 1, -0.5f, 0},
                                           ClampCase{"AboveShiftedRange", 2, 4, 5, 4},
                                           ClampCase{"NaNIsIgnored", 0, 1, NAN, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Control, StartsAtTheDocumentedDefaults)
{
    CControl control(CRect(0, 0, 10, 10));
    EXPECT_EQ(control.getMin(), 0.0f);
    EXPECT_EQ(control.getMax(), 1.0f);
    EXPECT_EQ(control.getDefaultValue(), 0.5f);
    // The old value starts at 1.0, apart from the value itself. The wheel step is checked with
    // FLOAT_EQ because 0.1 has no exact float form.
    EXPECT_EQ(control.getOldValue(), 1.0f);
    EXPECT_FLOAT_EQ(control.getWheelInc(), 0.1f);
    EXPECT_EQ(control.getTag(), -1);
}

TEST(Control, NormalisedValueMapsOverTheRange)
{
    CControl control(CRect(0, 0, 10, 10));
    control.setMin(-10);
    control.setMax(30);
    // -10 + 0.25 * 40 = 0.
    control.setValueNormalized(0.25f);
    EXPECT_FLOAT_EQ(control.getValue(), 0.0f);
    // (20 + 10) / 40 = 0.75.
    control.setValue(20);
    EXPECT_FLOAT_EQ(control.getValueNormalized(), 0.75f);
    // Normalised inputs above 1 are clamped: 2.0 gives the maximum, 30.
    control.setValueNormalized(2.0f);
    EXPECT_FLOAT_EQ(control.getValue(), 30.0f);
}

TEST(Control, EmptyRangeNormalisesToZero)
{
    CControl control(CRect(0, 0, 10, 10));
    control.setMin(5);
    control.setMax(5);
    control.setValue(5);
    // With min and max both 5, (5 - 5) / (5 - 5) has no value, so the control reports 0 for the
    // normalised value.
    EXPECT_EQ(control.getValueNormalized(), 0.0f);
}

TEST(Control, OnlyAChangeMakesItDirty)
{
    CControl control(CRect(0, 0, 10, 10));
    // Setting the value the control already holds leaves it clean. The test relies on a new
    // control starting at 0.
    control.setValue(0.0f);
    EXPECT_FALSE(control.isDirty());
    control.setValue(0.3f);
    EXPECT_TRUE(control.isDirty());
}

TEST(Control, BounceBringsTheValueBackIntoANarrowedRange)
{
    CControl control(CRect(0, 0, 10, 10));
    control.setValue(0.9f);
    // Lowering the max does not clamp the current value: it stays at 0.9 until bounceValue pulls
    // it to 0.5.
    control.setMax(0.5f);
    EXPECT_FLOAT_EQ(control.getValue(), 0.9f);
    control.bounceValue();
    EXPECT_FLOAT_EQ(control.getValue(), 0.5f);
}

TEST(Control, CopyKeepsValueAndRangeButNoEdit)
{
    RecordingListener listener;
    CControl control(CRect(0, 0, 10, 10), &listener, 4);
    control.setMax(8);
    control.setValue(6);
    control.beginEdit();
    // The copy takes value, range and tag but not the open edit. The original's own endEdit
    // follows, so the listener sees its edit closed.
    const CControl copied(control);
    EXPECT_FLOAT_EQ(copied.getValue(), 6.0f);
    EXPECT_FLOAT_EQ(copied.getMax(), 8.0f);
    EXPECT_EQ(copied.getTag(), 4);
    EXPECT_FALSE(copied.isEditing());
    control.endEdit();
}

// A control with tag 7 reporting to a recording listener.
class ControlEdits : public ::testing::Test
{
protected:
    RecordingListener listener;
    // The recording listener logs each call as text with the control's tag, such as "begin 7" or
    // "value 7 0.25".
    CControl control{CRect(0, 0, 10, 10), &listener, 7};
};

TEST_F(ControlEdits, NestedEditsReachTheListenerOnce)
{
    // Edits nest: the listener hears begin only at the first beginEdit and end only at the
    // matching last endEdit. isEditing stays true between the two ends.
    control.beginEdit();
    control.beginEdit();
    control.setValue(0.25f);
    control.valueChanged();
    control.endEdit();
    EXPECT_TRUE(control.isEditing());
    control.endEdit();
    EXPECT_FALSE(control.isEditing());
    EXPECT_EQ(listener.log(), (Log{"begin 7", "value 7 0.25", "end 7"}));
}

TEST_F(ControlEdits, UnmatchedEndIsIgnored)
{
    // An endEdit with no open edit logs nothing, and it does not upset the begin and end pair that
    // follows.
    control.endEdit();
    control.beginEdit();
    control.endEdit();
    EXPECT_EQ(listener.log(), (Log{"begin 7", "end 7"}));
}

TEST_F(ControlEdits, TagChangeIsAnnouncedAroundIt)
{
    // The listener hears the old tag just before the change and the new tag just after it.
    control.setTag(9);
    EXPECT_EQ(listener.log(), (Log{"tagWill 7", "tagDid 9"}));
}

TEST_F(ControlEdits, RemovalMidEditClosesTheEdit)
{
    Owned<CFrame> frame(new CFrame(CRect(0, 0, 100, 100)));
    auto* attached = new CControl(CRect(0, 0, 10, 10), &listener, 3);
    frame->addView(attached);
    attached->beginEdit();
    attached->beginEdit();
    // Removing the control with two edits open sends a single end, closing the whole edit.
    frame->removeView(attached);
    EXPECT_EQ(listener.log(), (Log{"begin 3", "end 3"}));
}

struct DefaultCase
{
    const char* name;
    int32_t buttons;
    bool resets;
};

void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

class DefaultValueClick : public ControlEdits, public ::testing::WithParamInterface<DefaultCase>
{
};

TEST_P(DefaultValueClick, ResetsAsOneEditOnlyForTheRightClick)
{
    // checkDefaultValue resets to the default, 0.5, on a left button with the default modifier
    // alone or on a double click. Adding shift or using the right button gives no reset. A reset
    // reaches the listener as one full begin, value, end edit.
    control.setValue(0.9f);
    EXPECT_EQ(control.checkDefaultValue(CButtonState(GetParam().buttons)), GetParam().resets);
    if (GetParam().resets) {
        EXPECT_FLOAT_EQ(control.getValue(), 0.5f);
        EXPECT_EQ(listener.log(), (Log{"begin 7", "value 7 0.5", "end 7"}));
    } else {
        EXPECT_FLOAT_EQ(control.getValue(), 0.9f);
        EXPECT_TRUE(listener.events().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Control, DefaultValueClick,
    ::testing::Values(DefaultCase{"LeftWithModifier", kLButton | CControl::kDefaultValueModifier, true},
                      DefaultCase{"DoubleClick", kLButton | kDoubleClick, true},
                      DefaultCase{"PlainLeft", kLButton, false},
                      DefaultCase{"ModifierWithShift", kLButton | CControl::kDefaultValueModifier | kShift,
                                  false},
                      DefaultCase{"RightWithModifier", kRButton | CControl::kDefaultValueModifier, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlDefault, ResetIsRedrawn)
{
    Owned<CFrame> frame(new CFrame(CRect(0, 0, 100, 100)));
    auto* control = new CControl(CRect(10, 20, 30, 40));
    frame->addView(control);
    control->setValue(1.0f);
    // Flushing and taking the invalid rectangle first clears what the setValue(1.0) caused. The
    // later take then holds only the reset's redraw: the control's own rectangle in frame
    // coordinates.
    frame->invalidDirtyViews();
    frame->takeInvalidRect();
    control->checkDefaultValue(CButtonState(kLButton | kDoubleClick));
    EXPECT_EQ(frame->takeInvalidRect(), CRect(10, 20, 30, 40));
}

} // namespace
} // namespace GuiTest
