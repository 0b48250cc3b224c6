// The custom view factory's meters and names, asked directly of an
// in-process processor: the analog meter's numbers from its name and
// "num-led", the LED meters, what a meter needs, and the names that build
// nothing.
#include <cctype>

#include "CustomViewFixture.h"
#include "InProcessSupport.h"
#include "controls/CVuMeterVR.h"
#include "gui/CSliderStyle.h"

namespace FactoryTests {
namespace {

using GuiTest::Owned;

// Meters

UIAttributes meterAttributes()
{
    // Holds every attribute a meter branch reads, as the missing-attribute cases below show.
    // "num-led" is 90, unlike the 80-pixel strip and size, so tests can tell which value a count
    // came from. "off-bitmap" is "fader" so the expected 13 by 40 size shows that fader.png was
    // read, not the 8 by 6 handle.png the description's table gives that name.
    return attributesOf({{"size", "20,80"},
                         {"origin", "0,0"},
                         {"bitmap", "strip"},
                         {"off-bitmap", "fader"},
                         {"num-led", "90"}});
}

// "_H70" gives the frame height and "_Z45" the rest (zero) frame, while "num-led" 90 sets both the
// frame count and the LED count.
TEST_F(CustomViews, AnAnalogMetersNameCarriesItsFrameHeightAndRestFrame)
{
    UIAttributes attributes = meterAttributes();
    // A control tag is given so that the empty listenerNames proves getControlListener was never
    // asked, even when a tag is present.
    attributes.setAttribute("control-tag", "5");
    Owned<CView> view = build("AnalogMeterView_H70_Z45", attributes);
    auto* meter = dynamic_cast<CVuMeterVR*>(view.get());
    ASSERT_TRUE(meter);
    EXPECT_TRUE(meter->isAnalogMode());
    EXPECT_FALSE(meter->isInvertedMode());
    EXPECT_EQ(meter->getFrameHeight(), 70.0);
    EXPECT_EQ(meter->getZeroFrame(), 45.0);
    EXPECT_EQ(meter->getFrameCount(), 90.0);
    EXPECT_EQ(meter->getNbLed(), 90);
    EXPECT_EQ(meter->getStyle() & kVertical, kVertical);
    // The declared class's control tag binds a meter; the factory gives none.
    EXPECT_EQ(meter->getListener(), nullptr);
    EXPECT_TRUE(description->listenerNames.empty());
    ASSERT_TRUE(meter->getBackground() && meter->getOffBitmap());
    EXPECT_EQ(meter->getBackground()->getSize(), CPoint(20, 80));
    EXPECT_EQ(meter->getOffBitmap()->getSize(), CPoint(13, 40));
}

// The "Inverted" prefix only switches inverted mode; the _H and _Z marks and "num-led" are read
// exactly as for the plain analog name.
TEST_F(CustomViews, AnInvertedAnalogMeterReadsTheSameNumbers)
{
    Owned<CView> view = build("InvertedAnalogMeterView_H70_Z45", meterAttributes());
    auto* meter = dynamic_cast<CVuMeterVR*>(view.get());
    ASSERT_TRUE(meter);
    EXPECT_TRUE(meter->isAnalogMode());
    EXPECT_TRUE(meter->isInvertedMode());
    EXPECT_EQ(meter->getFrameHeight(), 70.0);
    EXPECT_EQ(meter->getZeroFrame(), 45.0);
    EXPECT_EQ(meter->getFrameCount(), 90.0);
    EXPECT_EQ(meter->getNbLed(), 90);
}

TEST_F(CustomViews, AnyNameContainingAnalogMeterViewIsAnAnalogMeter)
{
    // Text before and after "AnalogMeterView" is accepted, and "_H3.5" yields the fraction 3.5.
    Owned<CView> view = build("MyAnalogMeterViewX_H3.5_Z4", meterAttributes());
    auto* meter = dynamic_cast<CVuMeterVR*>(view.get());
    ASSERT_TRUE(meter);
    EXPECT_TRUE(meter->isAnalogMode());
    EXPECT_EQ(meter->getFrameHeight(), 3.5); // atof reads fractions
    EXPECT_EQ(meter->getZeroFrame(), 4.0);
}

// Without both marks, in order, the needle defaults stay (65 pixels, rest
// frame 52); the frame count is "num-led" all the same.
TEST_F(CustomViews, AnAnalogMeterNameWithoutItsNumbersKeepsTheDefaults)
{
    // The three cases are no marks, only "_H", and both marks with "_Z" first; all three keep 65
    // and 52.
    for (const char* name : {"AnalogMeterView", "AnalogMeterView_H70", "AnalogMeterView_Z45_H70"}) {
        Owned<CView> view = build(name, meterAttributes());
        auto* meter = dynamic_cast<CVuMeterVR*>(view.get());
        ASSERT_TRUE(meter) << name;
        EXPECT_EQ(meter->getFrameHeight(), 65.0) << name;
        EXPECT_EQ(meter->getZeroFrame(), 52.0) << name;
        EXPECT_EQ(meter->getFrameCount(), 90.0) << name;
    }
}

TEST_F(CustomViews, LedMetersAreLitFromTheBottomOrInvertedFromTheTop)
{
    // Plain and inverted LED meters differ only in inverted mode; neither is analog.
    Owned<CView> plain = build("MeterView", meterAttributes());
    Owned<CView> inverted = build("InvertedMeterView", meterAttributes());
    auto* plainMeter = dynamic_cast<CVuMeterVR*>(plain.get());
    auto* invertedMeter = dynamic_cast<CVuMeterVR*>(inverted.get());
    ASSERT_TRUE(plainMeter && invertedMeter);
    EXPECT_FALSE(plainMeter->isAnalogMode());
    EXPECT_FALSE(plainMeter->isInvertedMode());
    EXPECT_FALSE(invertedMeter->isAnalogMode());
    EXPECT_TRUE(invertedMeter->isInvertedMode());
    EXPECT_EQ(plainMeter->getNbLed(), 90);
    EXPECT_EQ(plainMeter->getFrameHeight(), 65.0);
    EXPECT_EQ(plainMeter->getZeroFrame(), 52.0);
    // An LED meter's frame count is 80, the size and strip height, while its LED count still comes
    // from "num-led" (90).
    EXPECT_EQ(plainMeter->getFrameCount(), 80.0);
}

// Each case gives the gtest name suffix, the custom view name to build, and the one attribute
// removed from meterAttributes.
struct MissingCase
{
    const char* name;
    const char* view;
    const char* missing;
};

// Lets gtest print a failing case by its name rather than as raw struct bytes.
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MeterWithoutAttribute : public CustomViews, public testing::WithParamInterface<MissingCase>
{
};

TEST_P(MeterWithoutAttribute, IsNotBuilt)
{
    UIAttributes attributes = meterAttributes();
    // Only one required attribute is dropped per case, so a refusal can be pinned on that
    // attribute.
    attributes.removeAttribute(GetParam().missing);
    EXPECT_FALSE(build(GetParam().view, attributes));
}

// Each attribute is tested against both an LED name and an analog name, with inverted names mixed
// in, so every branch's requirement is checked.
INSTANTIATE_TEST_SUITE_P(Factory, MeterWithoutAttribute,
                         testing::Values(MissingCase{"LedSize", "MeterView", "size"},
                                         MissingCase{"LedOrigin", "MeterView", "origin"},
                                         MissingCase{"LedBitmap", "MeterView", "bitmap"},
                                         MissingCase{"LedOffBitmap", "MeterView", "off-bitmap"},
                                         MissingCase{"LedNumLed", "InvertedMeterView", "num-led"},
                                         MissingCase{"AnalogSize", "AnalogMeterView_H70_Z45", "size"},
                                         MissingCase{"AnalogOrigin", "AnalogMeterView_H70_Z45", "origin"},
                                         MissingCase{"AnalogBitmap", "AnalogMeterView_H70_Z45", "bitmap"},
                                         MissingCase{"AnalogOffBitmap", "InvertedAnalogMeterView_H70_Z45",
                                                     "off-bitmap"},
                                         MissingCase{"AnalogNumLed", "AnalogMeterView_H70_Z45", "num-led"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A meter needs its attributes present, nothing more: an image that cannot
// be read leaves the meter without it, and it draws nothing.
TEST_F(CustomViews, AMeterWhoseImagesCannotBeReadIsStillBuilt)
{
    // Only "bitmap" is changed, to a name with no file, so the other attributes still satisfy the
    // meter's requirements.
    UIAttributes attributes = meterAttributes();
    attributes.setAttribute("bitmap", "no-such-image");
    Owned<CView> view = build("MeterView", attributes);
    auto* meter = dynamic_cast<CVuMeterVR*>(view.get());
    ASSERT_TRUE(meter);
    EXPECT_EQ(meter->getBackground(), nullptr);
}

// Names

class UnknownName : public CustomViews, public testing::WithParamInterface<const char*>
{
};

// Every attribute any branch reads is given, so only the name can refuse.
TEST_P(UnknownName, BuildsNothing)
{
    // Besides the meter attributes this adds "handle-bitmap", so no name can fail for want of an
    // attribute.
    const UIAttributes attributes = attributesOf({{"size", "20,80"},
                                                  {"origin", "0,0"},
                                                  {"bitmap", "strip"},
                                                  {"off-bitmap", "fader"},
                                                  {"handle-bitmap", "handle"},
                                                  {"num-led", "8"}});
    EXPECT_FALSE(build(GetParam(), attributes)) << GetParam();
}

// The names differ from accepted ones by case, by added text, by a trailing space, or are empty.
// "XMeterView" and "MeterViewX" are refused, whereas analog names may carry extra text.
INSTANTIATE_TEST_SUITE_P(Factory, UnknownName,
                         testing::Values("MeterViewX", "meterview", "XMeterView", "joystick", "Trackpad",
                                         "TrackPad ", "KnobSwitch", "SliderSwitchViews", "VireKickButton2",
                                         "analogmeterview", "NoSuchView", ""),
                         [](const auto& info) {
                             // gtest names may hold only letters, digits and underscores, so any
                             // other character becomes '_'.
                             std::string name;
                             for (char c : std::string(info.param)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             // The index keeps names unique and non-empty: "TrackPad " becomes
                             // "Name5_TrackPad_", and "" becomes "Name11_".
                             return "Name" + std::to_string(info.index) + "_" + name;
                         });

} // namespace
} // namespace FactoryTests
