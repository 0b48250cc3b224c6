// The film-strip knob: the frame a value shows in plain, switch and
// alpha-wheel mode, the alpha wheel's folding and its LCD controllers, and
// that no pointer between knob, LCD controllers and owner outlives its object.
#include <string>
#include <vector>

#include "ControlTestFrame.h"
#include "controls/CKnobVR.h"
#include "editor/LCDController.h"
#include "gui/UIAttributes.h"

namespace GuiTest {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int kStripWidth = 20;
constexpr CCoord kKnobLeft = 10;
constexpr CCoord kKnobTop = 10;
const CColor kNothing(0, 0, 0, 0);

struct FrameCase
{
    const char* name;
    int frames;
    int stripFrameHeight;   // of the bitmap
    double knobFrameHeight; // as the knob is told
    bool switchMode;
    bool alphaWheelMode;
    bool inverse;
    float max;
    float value;
    float storedAfterDraw;
    int expectedFrame;
};

// offset = p - (p mod h), p = floor(h * (frames - 1) * u); frame = offset / h.
const FrameCase kFrameCases[] = {
    // floor(30 * 10 * 0.5) = 150 -> frame 5, the sixth.
    {"PlainMiddle", 11, 30, 30, false, false, false, 1, 0.5f, 0.5f, 5},
    // floor(300 * 0.55) = 165, 165 - 15 = 150 -> frame 5 (snapped down, not rounded to 6).
    {"PlainSnapsDownToWholeFrame", 11, 30, 30, false, false, false, 1, 0.55f, 0.55f, 5},
    {"PlainZeroIsFirstFrame", 11, 30, 30, false, false, false, 1, 0.f, 0.f, 0},
    // floor(300 * 1) = 300 -> frame 10, the last.
    {"PlainOneIsLastFrame", 11, 30, 30, false, false, false, 1, 1.f, 1.f, 10},
    // u = 1 - 0.25: floor(300 * 0.75) = 225, 225 - 15 = 210 -> frame 7.
    {"InverseStrip", 11, 30, 30, false, false, true, 1, 0.25f, 0.25f, 7},
    // v = 2 / 3: floor(40 * 3 * 0.6666667) = 80 -> frame 2, the third.
    {"SwitchThirdOfFour", 4, 40, 40, true, false, false, 3, 2.f, 2.f, 2},
    // v = 3 / 3: 120 -> frame 3.
    {"SwitchMaximumIsLastFrame", 4, 40, 40, true, false, false, 3, 3.f, 3.f, 3},
    // 0 / 0 is NaN: v >= 0 fails.
    {"SwitchZeroOverZeroMaximum", 4, 40, 40, true, false, false, 0, 0.f, 0.f, 0},
    // 1 / 0 is infinite: no frame of its own, the first one.
    {"SwitchPositiveOverZeroMaximum", 4, 40, 40, true, false, false, 0, 1.f, 1.f, 0},
    // floor(0.5 * 10 * 0.5) = 2 would be snapped modulo trunc(0.5) = 0.
    {"FrameHeightBelowOnePixel", 11, 30, 0.5, false, false, false, 1, 0.5f, 0.5f, 0},
    {"FrameHeightZero", 11, 30, 0, false, false, false, 1, 0.5f, 0.5f, 0},
    // 1.25 - 1 = 0.25: floor(300 * 0.25) = 75, 75 - 15 = 60 -> frame 2.
    {"AlphaWheelAboveOneFoldsBack", 11, 30, 30, false, true, false, 2, 1.25f, 0.25f, 2},
    // -0.25 + 1 = 0.75: floor(225) = 225, 225 - 15 = 210 -> frame 7.
    {"AlphaWheelBelowZeroFoldsBack", 11, 30, 30, false, true, false, 2, -0.25f, 0.75f, 7},
    // Not beyond 1: stays, the last frame.
    {"AlphaWheelOneStays", 11, 30, 30, false, true, false, 2, 1.f, 1.f, 10},
};

class KnobFrameTest : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(KnobFrameTest, ShowsTheFrameTheValueSelects)
{
    const FrameCase& c = GetParam();
    Owned<CBitmap> strip(makeStripBitmap(kStripWidth, c.stripFrameHeight, c.frames));
    const CCoord height = c.stripFrameHeight;
    RecordingListener listener;
    auto* knob =
        new CKnobVR(CRect(kKnobLeft, kKnobTop, kKnobLeft + kStripWidth, kKnobTop + height), &listener, 1,
                    c.frames, c.knobFrameHeight, strip.get(), CPoint(0, 0), c.switchMode, c.alphaWheelMode);
    Owned<CFrame> frame = frameWith(knob, 40, height + 20);
    // A height of 0 given to the constructor is worked out from the strip; set it afterwards.
    knob->setHeightOfOneImage(c.knobFrameHeight);
    knob->setInverseBitmap(c.inverse);
    // The value first, then the maximum, which does not clamp it.
    knob->setMin(-1);
    knob->setMax(10);
    knob->setValue(c.value);
    knob->setMax(c.max);

    Surface image = render(frame.get());
    // Top and bottom row of the view: the offset is exactly the frame's top.
    EXPECT_PIXEL(image.get(), 20, static_cast<int>(kKnobTop), stripColour(c.expectedFrame));
    EXPECT_PIXEL(image.get(), 20, static_cast<int>(kKnobTop + height - 1), stripColour(c.expectedFrame));
    EXPECT_FLOAT_EQ(knob->getValue(), c.storedAfterDraw);
    EXPECT_FALSE(knob->isDirty());

    // Drawing again changes nothing more, and never tells the listener.
    Surface again = render(frame.get());
    EXPECT_PIXEL(again.get(), 20, static_cast<int>(kKnobTop), stripColour(c.expectedFrame));
    EXPECT_FLOAT_EQ(knob->getValue(), c.storedAfterDraw);
    EXPECT_TRUE(listener.events().empty());
}

INSTANTIATE_TEST_SUITE_P(Knob, KnobFrameTest, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KnobVRTest, AlphaWheelFoldsAtMostOneTurnEachWay)
{
    Owned<CBitmap> strip(makeStripBitmap(kStripWidth, 30, 11));
    auto* knob =
        new CKnobVR(CRect(0, 0, kStripWidth, 30), nullptr, 1, 11, 30, strip.get(), CPoint(0, 0), false, true);
    Owned<CFrame> frame = frameWith(knob, kStripWidth, 30);
    knob->setMin(-5);
    knob->setMax(5);
    knob->setValue(2.5f);
    render(frame.get());
    EXPECT_FLOAT_EQ(knob->getValue(), 1.5f); // 2.5 - 1, once
    knob->setValue(-1.5f);
    render(frame.get());
    EXPECT_FLOAT_EQ(knob->getValue(), -0.5f); // -1.5 + 1, once
}

TEST(KnobVRTest, AnswersTypeQueryAsTheFilmStripKnob)
{
    Owned<CKnobVR> knob(
        new CKnobVR(CRect(0, 0, 10, 10), nullptr, 1, 2, 10, nullptr, CPoint(0, 0), true, false));
    EXPECT_TRUE(knob->isTypeOf("CAnimKnob"));
    EXPECT_TRUE(knob->isTypeOf("CKnob"));
    EXPECT_FALSE(knob->isTypeOf("CKnobVR"));
    Owned<CView> copy(knob->newCopy());
    EXPECT_TRUE(copy->isTypeOf("CAnimKnob"));
    EXPECT_EQ(dynamic_cast<CKnobVR*>(copy.get()), nullptr);
}

// A panel knob that records every value an LCD controller gives it.
class RecordingPanelKnob : public CAnimKnob
{
public:
    RecordingPanelKnob() : CAnimKnob(CRect(0, 0, 10, 10), nullptr, 0, 1, 10, nullptr) {}
    void setValue(float v) override
    {
        values.push_back(v);
        CAnimKnob::setValue(v);
    }
    std::vector<float> values;
};

// Two LCD parameter lists of two parameters each, with values that tell
// the lists apart, and one wheel (plain 0 or 1) selecting the position.
class KnobLCDTest : public ::testing::Test
{
protected:
    static constexpr ParamID kWheelId = 32771;

    KnobLCDTest()
    {
        add(firstList, 1, 0.1);
        add(firstList, 2, 0.25);
        add(secondList, 3, 0.6);
        add(secondList, 4, 0.75);
    }
    ~KnobLCDTest() override { panelKnob->forget(); }

    static void add(ParameterContainer& list, ParamID id, ParamValue normalized)
    {
        list.addParameter(STR16("P"), nullptr, 0, normalized, ParameterInfo::kCanAutomate,
                          static_cast<int32>(id));
    }
    // Owned by the caller: release() it.
    LCDController* makeController(ParameterContainer& list)
    {
        auto* controller = new LCDController(nullptr, &list, wheel, nullptr);
        controller->verifyView(panelKnob, UIAttributes(), nullptr);
        return controller;
    }
    CKnobVR* makeKnob(bool switchMode, bool alphaWheelMode)
    {
        return new CKnobVR(CRect(0, 0, kStripWidth, 30), nullptr, 1, 11, 30, strip.get(), CPoint(0, 0),
                           switchMode, alphaWheelMode);
    }
    // The wheel moves to the other position; what the panel saw is forgotten.
    void moveWheelTo(double plain)
    {
        wheel->setNormalized(wheel->toNormalized(plain));
        panelKnob->values.clear();
    }

    IPtr<RangeParameter> wheel =
        owned(new RangeParameter(STR16("Alpha Wheel"), kWheelId, nullptr, 0, 1, 0, 1));
    ParameterContainer firstList;
    ParameterContainer secondList;
    RecordingPanelKnob* panelKnob = new RecordingPanelKnob;
    Owned<CBitmap> strip{makeStripBitmap(kStripWidth, 30, 11)};
};

TEST_F(KnobLCDTest, AlphaWheelHasItsControllersReselectAfterEveryDrawInRegistrationOrder)
{
    LCDController* first = makeController(firstList);
    LCDController* second = makeController(secondList);
    {
        CKnobVR* knob = makeKnob(false, true);
        Owned<CFrame> frame = frameWith(knob, kStripWidth, 30);
        knob->registerLCDController(second);
        knob->registerLCDController(first);

        moveWheelTo(1);
        render(frame.get());
        // Second registered first: its position-1 parameter (0.75), then the first's (0.25).
        EXPECT_EQ(panelKnob->values, (std::vector<float>{0.75f, 0.25f}));

        moveWheelTo(0);
        render(frame.get());
        EXPECT_EQ(panelKnob->values, (std::vector<float>{0.6f, 0.1f}));
    }
    first->release();
    second->release();
}

TEST_F(KnobLCDTest, SwitchKnobNeverHasItsControllersReselect)
{
    LCDController* controller = makeController(firstList);
    {
        CKnobVR* knob = makeKnob(true, false);
        Owned<CFrame> frame = frameWith(knob, kStripWidth, 30);
        knob->registerLCDController(controller);
        moveWheelTo(1);
        render(frame.get());
        EXPECT_TRUE(panelKnob->values.empty());
    }
    controller->release();
}

TEST_F(KnobLCDTest, AlphaWheelWithoutBitmapDrawsNothingAndAsksNoController)
{
    LCDController* controller = makeController(firstList);
    {
        auto* knob =
            new CKnobVR(CRect(0, 0, kStripWidth, 30), nullptr, 1, 11, 30, nullptr, CPoint(0, 0), false, true);
        Owned<CFrame> frame = frameWith(knob, kStripWidth, 30);
        knob->registerLCDController(controller);
        knob->setMax(2);
        knob->setValue(1.25f);
        moveWheelTo(1);
        Surface image = render(frame.get());
        EXPECT_PIXEL(image.get(), 10, 15, kNothing);
        EXPECT_TRUE(panelKnob->values.empty());
        EXPECT_FLOAT_EQ(knob->getValue(), 1.25f); // not folded either
        EXPECT_FALSE(knob->isDirty());
    }
    controller->release();
}

TEST_F(KnobLCDTest, RegisteringTwiceListsTwiceAndUnregisteringRemovesBoth)
{
    LCDController* first = makeController(firstList);
    LCDController* second = makeController(secondList);
    Owned<CKnobVR> knob(makeKnob(false, true));
    knob->registerLCDController(first);
    knob->registerLCDController(second);
    knob->registerLCDController(first);
    EXPECT_EQ(knob->getLCDControllers(), (std::vector<LCDController*>{first, second, first}));
    knob->unregisterLCDController(first);
    EXPECT_EQ(knob->getLCDControllers(), (std::vector<LCDController*>{second}));
    // The unregistered controller let go of the knob: it outlives it safely.
    knob.reset();
    first->release();
    second->release();
}

TEST_F(KnobLCDTest, ControllerDestroyedFirstLeavesTheKnob)
{
    LCDController* first = makeController(firstList);
    LCDController* second = makeController(secondList);
    CKnobVR* knob = makeKnob(false, true);
    Owned<CFrame> frame = frameWith(knob, kStripWidth, 30);
    knob->registerLCDController(first);
    knob->registerLCDController(second);

    first->release();
    EXPECT_EQ(knob->getLCDControllers(), (std::vector<LCDController*>{second}));
    moveWheelTo(1);
    render(frame.get());
    EXPECT_EQ(panelKnob->values, (std::vector<float>{0.75f})); // only the one left
    second->release();
    EXPECT_TRUE(knob->getLCDControllers().empty());
}

TEST_F(KnobLCDTest, KnobDestroyedFirstIsForgottenByItsControllersAndItsOwner)
{
    LCDController* controller = makeController(firstList);
    CKnobVR* alphaWheelKnob = makeKnob(false, true);
    int destroyedCalls = 0;
    alphaWheelKnob->setDestroyedCallback([&](CKnobVR* destroyed) {
        EXPECT_EQ(destroyed, alphaWheelKnob);
        ++destroyedCalls;
        alphaWheelKnob = nullptr;
    });
    alphaWheelKnob->registerLCDController(controller);

    alphaWheelKnob->forget();
    EXPECT_EQ(destroyedCalls, 1);
    EXPECT_EQ(alphaWheelKnob, nullptr);
    // The controller no longer reaches the knob (a sanitizer build would see it).
    controller->release();
}

} // namespace
} // namespace GuiTest
