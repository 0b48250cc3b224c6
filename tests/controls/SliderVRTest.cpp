// The bitmap sliders: their answers to the type query, their copies, and
// where the factory's style bits put the minimum.
#include <string>

#include "ControlTestFrame.h"
#include "controls/CHorizontalSliderVR.h"
#include "controls/CVerticalSliderVR.h"

namespace GuiTest {
namespace {

// The style bits the factory passes: bottom (64) and right (16).
constexpr int32_t kVerticalStyle = 64;
// The factory passes 64 (bottom) for vertical sliders and 16 (right) for horizontal ones.
constexpr int32_t kHorizontalStyle = 16;
const CColor kBack(10, 20, 200);
const CColor kHandle(230, 200, 10);

// Builds either slider with tag 1, no listener and the range 0..1; any test that needs a listener
// sets one afterwards.
CControl* makeSlider(bool vertical, const CRect& size, CBitmap* handle, CBitmap* background)
{
    if (vertical) {
        return new CVerticalSliderVR(size, nullptr, 1, 0, 1, handle, background, CPoint(0, 0),
                                     kVerticalStyle);
    }
    return new CHorizontalSliderVR(size, nullptr, 1, 0, 1, handle, background, CPoint(0, 0),
                                   kHorizontalStyle);
}

struct TypeCase
{
    const char* name;
    bool vertical;
    const char* query;
    bool expected;
};

// Each slider accepts its own name and the general base names. It rejects the plain slider names,
// the other orientation's class and the empty string.
const TypeCase kTypeCases[] = {
    {"VerticalOwnName", true, "CVerticalSliderVR", true},
    {"VerticalControl", true, "CControl", true},
    {"VerticalView", true, "CView", true},
    {"VerticalBaseObject", true, "CBaseObject", true},
    {"VerticalNotSlider", true, "CSlider", false},
    {"VerticalNotVerticalSlider", true, "CVerticalSlider", false},
    {"VerticalNotHorizontalSliderVR", true, "CHorizontalSliderVR", false},
    {"VerticalNotKnob", true, "CKnob", false},
    {"HorizontalOwnName", false, "CHorizontalSliderVR", true},
    {"HorizontalControl", false, "CControl", true},
    {"HorizontalView", false, "CView", true},
    {"HorizontalBaseObject", false, "CBaseObject", true},
    {"HorizontalNotSlider", false, "CSlider", false},
    {"HorizontalNotHorizontalSlider", false, "CHorizontalSlider", false},
    {"HorizontalNotVerticalSliderVR", false, "CVerticalSliderVR", false},
    {"HorizontalEmptyName", false, "", false},
};

class SliderTypeTest : public ::testing::TestWithParam<TypeCase>
{
};

// The copy is queried too, so this test also checks that newCopy keeps the class the type query
// sees.
TEST_P(SliderTypeTest, AnswersOnlyItsOwnNameAndTheGeneralOnes)
{
    const TypeCase& c = GetParam();
    Owned<CControl> slider(makeSlider(c.vertical, CRect(0, 0, 20, 100), nullptr, nullptr));
    EXPECT_EQ(slider->isTypeOf(c.query), c.expected);
    Owned<CView> copy(slider->newCopy());
    EXPECT_EQ(copy->isTypeOf(c.query), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Slider, SliderTypeTest, ::testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SliderVRTest, CopiesAreOfTheSameClassWithTheSameSettings)
{
    Owned<CBitmap> handle(makeSolidBitmap(20, 10, kHandle));
    Owned<CControl> vertical(makeSlider(true, CRect(0, 0, 20, 100), handle.get(), nullptr));
    vertical->setValue(0.25f);
    Owned<CView> verticalCopy(vertical->newCopy());
    auto* v = dynamic_cast<CVerticalSliderVR*>(verticalCopy.get());
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->getValue(), 0.25f);
    // The stored style is the factory's bit with the orientation flag added.
    EXPECT_EQ(v->getStyle(), kVerticalStyle | kVertical);
    // The copy points at the same handle bitmap object as the original.
    EXPECT_EQ(v->getHandle(), handle.get());

    Owned<CControl> horizontal(makeSlider(false, CRect(0, 0, 100, 20), handle.get(), nullptr));
    Owned<CView> horizontalCopy(horizontal->newCopy());
    auto* h = dynamic_cast<CHorizontalSliderVR*>(horizontalCopy.get());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getStyle(), kHorizontalStyle | kHorizontal);
}

// Each case gives one pixel the handle covers at each end of the travel; at the other end that
// pixel must show the background.
struct EndCase
{
    const char* name;
    bool vertical;
    int width, height;             // of the slider and its background
    int handleWidth, handleHeight; // 10 along the travel
    int minimumX, minimumY;        // a pixel the handle covers at the minimum
    int maximumX, maximumY;        // and at the maximum
};

// 100 long, handle 10: the handle travels 0..90 along the slider, its middle
// 5 from one end at the minimum and 5 from the other at the maximum.
const EndCase kEndCases[] = {
    {"VerticalMinimumIsAtTheBottom", true, 20, 100, 20, 10, 10, 95, 10, 5},
    {"HorizontalMinimumIsAtTheRightEnd", false, 100, 20, 10, 20, 95, 10, 5, 10},
};

class SliderEndTest : public ::testing::TestWithParam<EndCase>
{
};

// Vertical case: the 20 x 10 handle covers rows 90..99 at value 0, so (10, 95) is handle, and rows
// 0..9 at value 1. The horizontal case is the same along x.
TEST_P(SliderEndTest, TheStyleBitsPutTheMinimumAtTheirEnd)
{
    const EndCase& c = GetParam();
    Owned<CBitmap> handle(makeSolidBitmap(c.handleWidth, c.handleHeight, kHandle));
    Owned<CBitmap> back(makeSolidBitmap(c.width, c.height, kBack));
    CControl* slider = makeSlider(c.vertical, CRect(0, 0, c.width, c.height), handle.get(), back.get());
    Owned<CFrame> frame = frameWith(slider, c.width, c.height);
    // Each value is set before its own render, and the second render must repaint the pixel the
    // handle just left.
    slider->setValue(0.f);
    Surface atMinimum = render(frame.get());
    EXPECT_PIXEL(atMinimum.get(), c.minimumX, c.minimumY, kHandle);
    EXPECT_PIXEL(atMinimum.get(), c.maximumX, c.maximumY, kBack);
    slider->setValue(1.f);
    Surface atMaximum = render(frame.get());
    EXPECT_PIXEL(atMaximum.get(), c.maximumX, c.maximumY, kHandle);
    EXPECT_PIXEL(atMaximum.get(), c.minimumX, c.minimumY, kBack);
}

INSTANTIATE_TEST_SUITE_P(Slider, SliderEndTest, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The press at y = 95 lands on the handle's middle at the minimum. The release at y = 50 is 45 of
// the 90-pixel travel higher, which gives 0.5.
TEST(SliderVRTest, VerticalDragUpwardRaisesTheValue)
{
    // Grabbed on the handle at the bottom and moved 45 of 90 pixels up: 0.5.
    Owned<CBitmap> handle(makeSolidBitmap(20, 10, kHandle));
    RecordingListener listener;
    CControl* slider = makeSlider(true, CRect(0, 0, 20, 100), handle.get(), nullptr);
    slider->setListener(&listener);
    Owned<CFrame> frame = frameWith(slider, 20, 100);
    // One drag opens and closes exactly one edit, whatever happens in between.
    drag(frame.get(), CPoint(10, 95), CPoint(10, 50));
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    EXPECT_EQ(listener.count(RecordingListener::Kind::BeginEdit), 1u);
    EXPECT_EQ(listener.count(RecordingListener::Kind::EndEdit), 1u);
}

} // namespace
} // namespace GuiTest
