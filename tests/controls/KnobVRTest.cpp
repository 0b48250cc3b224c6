// The film-strip knob: the frame a value shows in plain, switch and
// alpha-wheel mode, the alpha wheel's folding, what it tells its listeners,
// and that no pointer between knob, listeners and owner outlives its object.
#include <string>
#include <vector>

#include "ControlTestFrame.h"
#include "controls/CKnobVR.h"

namespace GuiTest {
namespace {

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

// Records what the knob tells it in a log shared with the other listeners
// and, as the editor's LCD panels do, unregisters itself when it goes first.
class RecordingListener final : public AlphaWheelListener
{
public:
    RecordingListener(const char* name, std::vector<std::string>& log) : name(name), log(log) {}
    ~RecordingListener()
    {
        if (knob) {
            knob->unregisterLCDController(this);
        }
    }
    RecordingListener(const RecordingListener&) = delete;
    RecordingListener& operator=(const RecordingListener&) = delete;

    void attachToKnob(CKnobVR* attached) override
    {
        knob = attached;
        log.push_back(name + " attached");
    }
    void knobRedrawn(CKnobVR* redrawn) override
    {
        EXPECT_EQ(redrawn, knob) << name;
        log.push_back(name + " redrawn");
    }
    void knobDestroyed(CKnobVR* gone) override
    {
        if (knob == gone) {
            knob = nullptr;
        }
        log.push_back(name + " let go");
    }

    CKnobVR* knob = nullptr;

private:
    std::string name;
    std::vector<std::string>& log;
};

class KnobListenerTest : public ::testing::Test
{
protected:
    CKnobVR* makeKnob(bool switchMode, bool alphaWheelMode, CBitmap* background)
    {
        return new CKnobVR(CRect(0, 0, kStripWidth, 30), nullptr, 1, 11, 30, background, CPoint(0, 0),
                           switchMode, alphaWheelMode);
    }

    std::vector<std::string> log;
    Owned<CBitmap> strip{makeStripBitmap(kStripWidth, 30, 11)};
};

TEST_F(KnobListenerTest, AlphaWheelTellsItsListenersAfterEveryDrawInRegistrationOrder)
{
    RecordingListener first("first", log);
    RecordingListener second("second", log);
    CKnobVR* knob = makeKnob(false, true, strip.get());
    Owned<CFrame> frame = frameWith(knob, kStripWidth, 30);
    knob->registerLCDController(&second);
    knob->registerLCDController(&first);
    render(frame.get());
    render(frame.get());
    EXPECT_EQ(log, (std::vector<std::string>{"second attached", "first attached", "second redrawn", "first redrawn",
                                             "second redrawn", "first redrawn"}));
    frame.reset();
    EXPECT_EQ(first.knob, nullptr);
    EXPECT_EQ(second.knob, nullptr);
}

struct SilentCase
{
    const char* name;
    bool switchMode;
    bool alphaWheelMode;
    bool withBitmap;
};

class KnobListenerSilentTest : public KnobListenerTest, public ::testing::WithParamInterface<SilentCase>
{
};

// Only an alpha wheel that draws has anything to tell.
TEST_P(KnobListenerSilentTest, DrawingTellsNoListener)
{
    RecordingListener listener("listener", log);
    CKnobVR* knob = makeKnob(GetParam().switchMode, GetParam().alphaWheelMode,
                             GetParam().withBitmap ? strip.get() : nullptr);
    Owned<CFrame> frame = frameWith(knob, kStripWidth, 30);
    knob->registerLCDController(&listener);
    log.clear();
    render(frame.get());
    EXPECT_TRUE(log.empty());
}

const SilentCase kSilentCases[] = {
    {"SwitchKnob", true, false, true},
    {"PlainKnob", false, false, true},
    {"AlphaWheelWithoutBitmap", false, true, false},
};

INSTANTIATE_TEST_SUITE_P(Knobs, KnobListenerSilentTest, ::testing::ValuesIn(kSilentCases),
                         [](const ::testing::TestParamInfo<SilentCase>& info) { return info.param.name; });

TEST_F(KnobListenerTest, RegisteringTwiceListsTwiceAndUnregisteringRemovesBothAndLetsGoOnce)
{
    RecordingListener first("first", log);
    RecordingListener second("second", log);
    Owned<CKnobVR> knob(makeKnob(false, true, strip.get()));
    knob->registerLCDController(&first);
    knob->registerLCDController(&second);
    knob->registerLCDController(&first);
    EXPECT_EQ(knob->getLCDControllers(), (std::vector<AlphaWheelListener*>{&first, &second, &first}));
    log.clear();
    knob->unregisterLCDController(&first);
    EXPECT_EQ(knob->getLCDControllers(), (std::vector<AlphaWheelListener*>{&second}));
    EXPECT_EQ(log, std::vector<std::string>{"first let go"});
    EXPECT_EQ(first.knob, nullptr);
}

TEST_F(KnobListenerTest, AListenerThatGoesFirstLeavesTheKnob)
{
    RecordingListener second("second", log);
    CKnobVR* knob = makeKnob(false, true, strip.get());
    Owned<CFrame> frame = frameWith(knob, kStripWidth, 30);
    {
        RecordingListener first("first", log);
        knob->registerLCDController(&first);
        knob->registerLCDController(&second);
    }
    EXPECT_EQ(knob->getLCDControllers(), (std::vector<AlphaWheelListener*>{&second}));
    log.clear();
    render(frame.get());
    EXPECT_EQ(log, std::vector<std::string>{"second redrawn"});
}

TEST_F(KnobListenerTest, AKnobThatGoesFirstTellsItsListenersThenItsOwner)
{
    RecordingListener first("first", log);
    RecordingListener second("second", log);
    CKnobVR* knob = makeKnob(false, true, strip.get());
    knob->setDestroyedCallback([&](CKnobVR* gone) {
        EXPECT_EQ(gone, knob);
        log.push_back("owner told");
    });
    knob->registerLCDController(&first);
    knob->registerLCDController(&second);
    log.clear();
    knob->forget();
    EXPECT_EQ(log, (std::vector<std::string>{"first let go", "second let go", "owner told"}));
    EXPECT_EQ(first.knob, nullptr);
    EXPECT_EQ(second.knob, nullptr);
}

} // namespace
} // namespace GuiTest
