// The alpha-wheel knob with real LCD controllers: after each draw they
// re-read the wheel in registration order, and no pointer between knob,
// controllers and owner outlives its object.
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
const CColor kNothing(0, 0, 0, 0);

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
    EXPECT_EQ(knob->getLCDControllers(), (std::vector<AlphaWheelListener*>{first, second, first}));
    knob->unregisterLCDController(first);
    EXPECT_EQ(knob->getLCDControllers(), (std::vector<AlphaWheelListener*>{second}));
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
    EXPECT_EQ(knob->getLCDControllers(), (std::vector<AlphaWheelListener*>{second}));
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
