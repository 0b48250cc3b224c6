// The host parameters of the built modules: what is published in which order,
// how each maps between normalised and plain values, and how it renders and
// reads text. Checked through the edit controller only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ModuleHost.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using TestHost::Instance;
using TestHost::Module;

// "" is the phaser itself; anything else names a test-effect variant.
std::string modulePath(const std::string& variant)
{
    return variant.empty() ? TestHost::lumenfoldModulePath() : TestHost::testEffectModulePath(variant);
}

// Gives the parameter-suite test names a non-empty part for the phaser.
std::string caseName(const std::string& variant) { return variant.empty() ? "Phaser" : variant; }

// Flag sets as the host sees them: lists and the bypass also automate, read-only meters carry no
// automate flag.
constexpr int32 kCanAutomate = ParameterInfo::kCanAutomate;
constexpr int32 kList = ParameterInfo::kCanAutomate | ParameterInfo::kIsList;
constexpr int32 kReadOnly = ParameterInfo::kIsReadOnly;
constexpr int32 kBypass = ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass;

const std::string kMinusInfinity = "-\xE2\x88\x9E"; // an ASCII minus, then U+221E in UTF-8

// The phaser's float controls keep their ranges in single precision.
double phaserRatePlain(double normalized)
{
    // The same sum the controller does once its float bounds are widened; a literal 0.01 would
    // differ from 0.01f far beyond EXPECT_DOUBLE_EQ's few ulps.
    return static_cast<double>(0.01f) +
           normalized * (static_cast<double>(10.0f) - static_cast<double>(0.01f));
}

// Bypass and the MIDI group end every module's list in this order, which is not sorted by id; 2048
// to 2055 are the ids the controller mapping hands out.
const std::vector<ParamID> kAlwaysPublished = {2056, 2048, 2050, 2051, 2049, 2052, 2054, 2053, 2055};

// Takes the ids by value, appends the fixed tail and returns the extended copy.
std::vector<ParamID> followedByAlwaysPublished(std::vector<ParamID> ids)
{
    ids.insert(ids.end(), kAlwaysPublished.begin(), kAlwaysPublished.end());
    return ids;
}

class Hosted
{
public:
    // Module is declared first, so it is loaded before the instance is built from it.
    explicit Hosted(const std::string& variant) : module(modulePath(variant)), instance(module) {}

    Module module;
    Instance instance;
};

class ParametersOf : public testing::Test
{
protected:
    // Fatal assertions here return only from load, so tests call it through
    // ASSERT_NO_FATAL_FAILURE to stop when loading or initialising fails.
    void load(const std::string& variant)
    {
        // Replaces any module a previous load in the same test created.
        hosted.reset(new Hosted(variant));
        ASSERT_TRUE(hosted->module.loaded()) << hosted->module.error();
        ASSERT_NE(hosted->instance.controller, nullptr);
        ASSERT_EQ(hosted->instance.initialize(), kResultOk);
    }

    // Both accessors require a successful load first.
    Instance& instance() { return hosted->instance; }
    IEditController& controller() { return *hosted->instance.controller; }

    std::unique_ptr<Hosted> hosted;
};

// ---------------------------------------------------------------- publication

struct IdsRow
{
    const char* variant;
    std::vector<ParamID> ids;
};

// Ids 0 to 9 are module controls and 32768 and up editor parameters: buttons at 32768 to 32770,
// alpha wheel 32771, LCD value 32772, joystick 32773 and 32774. An empty button name drops that
// button, which is why 32768 is absent for Effect.
const IdsRow kPublications[] = {
    // Eight controls, the default button names "B1" to "B3", no alpha wheel or joystick.
    {"", followedByAlwaysPublished({0, 1, 2, 3, 4, 5, 6, 7, 32768, 32769, 32770})},
    // Position 7 is a kind that gets no parameter; the first button name is empty.
    {"Effect",
     followedByAlwaysPublished({0, 1, 2, 3, 4, 5, 6, 8, 9, 32771, 32772, 32773, 32774, 32769, 32770})},
    // All button names empty, alpha wheel without joystick.
    {"Bare", followedByAlwaysPublished({0, 1, 2, 3, 4, 5, 6, 8, 9, 32771, 32772})},
};

// Lets gtest print the variant name for a failing row instead of raw bytes.
void PrintTo(const IdsRow& row, std::ostream* os) { *os << caseName(row.variant); }

class ParametersPublished : public ParametersOf, public testing::WithParamInterface<IdsRow>
{
};

TEST_P(ParametersPublished, InPublicationOrder)
{
    ASSERT_NO_FATAL_FAILURE(load(GetParam().variant));
    EXPECT_EQ(instance().parameterIds(), GetParam().ids);
    // The count must agree with the listed ids, so nothing is published beyond them.
    EXPECT_EQ(controller().getParameterCount(), static_cast<int32>(GetParam().ids.size()));
}

INSTANTIATE_TEST_SUITE_P(Modules, ParametersPublished, testing::ValuesIn(kPublications),
                         [](const testing::TestParamInfo<IdsRow>& info) {
                             return caseName(info.param.variant);
                         });

struct InfoRow
{
    const char* name;
    int32 index;
    ParamID id;
    const char* title;
    std::u16string units;
    int32 flags;
    int32 steps;
    double defaultValue;
    // Differs from the default only for read-only meters, which begin at full scale.
    double current; // normalised value right after initialize
    // Zero means the two values are compared with EXPECT_DOUBLE_EQ, otherwise they must be within
    // this amount.
    double tolerance;
};

void PrintTo(const InfoRow& row, std::ostream* os) { *os << row.name; }

// The phaser's units are padded with spaces to 64 code units, and the comparison below needs the
// exact padding.
const std::u16string kHzPadded = u"Hz" + std::u16string(62, u' ');
const std::u16string kBlankPadded(64, u' ');

// Defaults are (default - min) / (max - min) of the controls' single-precision values.
const InfoRow kPhaserInfos[] = {
    {"Rate", 0, 0, "Rate", kHzPadded, kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"Waveform", 1, 1, "Waveform", u"", kList, 3, 0.0, 0.0, 0.0},
    {"Frequency", 2, 2, "Frequency", kHzPadded, kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"Resonance", 3, 3, "Resonance", kBlankPadded, kCanAutomate, 0, 0.1f / 100.0, 0.1f / 100.0, 0.0},
    {"Depth", 4, 4, "Depth", kBlankPadded, kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"DryWet", 5, 5, "Dry/Wet", kBlankPadded, kCanAutomate, 0, 0.5, 0.5, 0.0},
    {"Order", 6, 6, "ORDER", u"", kList, 1, 0.0, 0.0, 0.0},
    {"ModSource", 7, 7, "Mod Source", u"", kList, 2, 0.0, 0.0, 0.0},
    {"ButtonOne", 8, 32768, "B1", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"ButtonTwo", 9, 32769, "B2", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"ButtonThree", 10, 32770, "B3", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"Bypass", 11, 2056, "Bypass", u"", kBypass, 0, 0.0, 0.0, 0.0},
    {"PitchBend", 12, 2048, "PitchBend", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"MidiVol", 13, 2050, "MIDI Vol", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"MidiPan", 14, 2051, "MIDI Pan", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"MidiModWheel", 15, 2049, "MIDI Mod Wheel", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"MidiExpression", 16, 2052, "MIDI Expression", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"MidiChannelPressure", 17, 2054, "MIDI Channel Pressure", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"MidiSustainPedal", 18, 2053, "MIDI Sustain Pedal", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"AllNotesOff", 19, 2055, "All Notes Off", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
};

// Indexes 7 and 8 carry ids 8 and 9 because position 7 publishes nothing. A list with N items has
// N - 1 steps: Mode's 3 steps are four items, Toggle's 1 step is OFF and ON.
const InfoRow kTestEffectInfos[] = {
    {"Steps", 0, 0, "Steps", u"st", kCanAutomate, 0, 0.3, 0.3, 0.0},
    {"Gain", 1, 1, "Gain", u"x", kCanAutomate, 0, 0.5, 0.5, 0.0},
    {"Offset", 2, 2, "Offset", u"", kCanAutomate, 0, 0.5, 0.5, 0.0},
    {"Mode", 3, 3, "Mode", u"", kList, 3, 0.0, 0.0, 0.0},
    // 2020 is one tenth up the range 20..20020, the curve's midpoint.
    {"Cutoff", 4, 4, "Cutoff", u"Hz", kCanAutomate, 0, 0.5, 0.5, 1e-6},
    // A meter starts at full scale with 0.5 as its default.
    {"Level", 5, 5, "Level", u"", kReadOnly, 0, 0.5, 1.0, 0.0},
    {"Toggle", 6, 6, "Toggle", u"", kList, 1, 0.0, 0.0, 0.0},
    {"LearnA", 7, 8, "Learn A", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"LearnB", 8, 9, "Learn B", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"AlphaWheel", 9, 32771, "Alpha Wheel", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"LcdValue", 10, 32772, "LCD Value", u"", kReadOnly, 0, 0.5, 1.0, 0.0},
    {"JoystickX", 11, 32773, "VectorJoystick X", u"", kCanAutomate, 0, 0.5, 0.5, 0.0},
    {"JoystickY", 12, 32774, "VectorJoystick Y", u"", kCanAutomate, 0, 0.5, 0.5, 0.0},
    {"Tap", 13, 32769, "Tap", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
    {"Hold", 14, 32770, "Hold", u"", kCanAutomate, 0, 0.0, 0.0, 0.0},
};

// Checks one row against the parameter info at its index and the value read right after
// initialize; every parameter must have unit 0 and an empty short title.
void expectInfo(IEditController& controller, const InfoRow& row)
{
    ParameterInfo info{};
    ASSERT_EQ(controller.getParameterInfo(row.index, info), kResultOk);
    EXPECT_EQ(info.id, row.id);
    EXPECT_EQ(TestHost::toUtf8(info.title), row.title);
    // Units are TChar text, reinterpreted as char16_t to build a u16string ending at the first
    // null.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.units)), row.units);
    EXPECT_EQ(info.flags, row.flags);
    EXPECT_EQ(info.stepCount, row.steps);
    EXPECT_EQ(info.unitId, 0);
    EXPECT_EQ(info.shortTitle[0], 0);
    if (row.tolerance > 0.0) {
        EXPECT_NEAR(info.defaultNormalizedValue, row.defaultValue, row.tolerance);
        EXPECT_NEAR(controller.getParamNormalized(row.id), row.current, row.tolerance);
    } else {
        EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, row.defaultValue);
        EXPECT_DOUBLE_EQ(controller.getParamNormalized(row.id), row.current);
    }
}

class ParametersPhaserInfo : public ParametersOf, public testing::WithParamInterface<InfoRow>
{
};

TEST_P(ParametersPhaserInfo, Matches)
{
    ASSERT_NO_FATAL_FAILURE(load(""));
    expectInfo(controller(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Phaser, ParametersPhaserInfo, testing::ValuesIn(kPhaserInfos),
                         [](const testing::TestParamInfo<InfoRow>& info) { return info.param.name; });

class ParametersTestEffectInfo : public ParametersOf, public testing::WithParamInterface<InfoRow>
{
};

TEST_P(ParametersTestEffectInfo, Matches)
{
    ASSERT_NO_FATAL_FAILURE(load("Effect"));
    expectInfo(controller(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(TestEffect, ParametersTestEffectInfo, testing::ValuesIn(kTestEffectInfos),
                         [](const testing::TestParamInfo<InfoRow>& info) { return info.param.name; });

// Compared exactly: the published default must be what the controller's own curve gives for 2020,
// and the current value must be that same number.
TEST_F(ParametersOf, LogScaleDefaultIsTheCurveImageOfTheControlDefault)
{
    ASSERT_NO_FATAL_FAILURE(load("Effect"));
    const ParamID cutoff = 4;
    ParameterInfo info{};
    // Cutoff sits at index 4 with id 4, checked before the default is compared.
    ASSERT_EQ(controller().getParameterInfo(4, info), kResultOk);
    ASSERT_EQ(info.id, cutoff);
    EXPECT_EQ(info.defaultNormalizedValue, controller().plainParamToNormalized(cutoff, 2020.0));
    EXPECT_EQ(controller().getParamNormalized(cutoff), info.defaultNormalizedValue);
}

// ---------------------------------------------------------------- text

struct TextRow
{
    const char* name;
    const char* variant;
    ParamID id;
    double normalized;
    std::string text;
};

void PrintTo(const TextRow& row, std::ostream* os) { *os << row.name; }

// Worked values: Waveform at 1/3 of 3 steps is item 1, saw. Steps on 0..10 at 0.3 shows 3. Offset
// on -1..1 at 0 shows -1.00. A meter at 0.5 shows 20 log10(0.5) = -6.021, and 0.00011 shows
// -79.172. At 0.0001, which is -80 dB, and below, the text is minus infinity.
const TextRow kTexts[] = {
    // Phaser controls: plain = min + n (max - min), two decimals.
    {"RateTop", "", 0, 1.0, "10.00"},
    {"RateBottom", "", 0, 0.0, "0.01"},
    {"FrequencyMiddle", "", 2, 0.5, "10000.50"}, // 1 + 0.5 * 19999
    {"DepthTwoDecimals", "", 4, 0.123, "12.30"},
    {"WaveformSine", "", 1, 0.0, "sine"},
    {"WaveformSaw", "", 1, 1.0 / 3.0, "saw"},
    {"WaveformTri", "", 1, 2.0 / 3.0, "tri"},
    {"WaveformSquare", "", 1, 1.0, "square"},
    {"OrderFirst", "", 6, 0.0, "FIRST"},
    {"OrderSecond", "", 6, 1.0, "SECOND"},
    {"ModSourceNone", "", 7, 0.0, "NONE"},
    {"ModSourceLfo", "", 7, 0.5, "LFO"},
    {"ModSourceSelf", "", 7, 1.0, "SELF"},
    // Buttons without decimals, MIDI parameters with one, Bypass with the SDK's four.
    {"ButtonPressed", "", 32768, 1.0, "1"},
    {"ButtonBelowHalf", "", 32769, 0.4, "0"},
    {"PitchBendCentre", "", 2048, 0.5, "0.5"},
    {"MidiVol", "", 2050, 0.3, "0.3"},
    {"AllNotesOff", "", 2055, 1.0, "1.0"},
    {"BypassOn", "", 2056, 1.0, "1.0000"},
    {"BypassHalf", "", 2056, 0.5, "0.5000"},
    // A host's value outside 0..1 reads as the nearest end.
    {"RateAboveOne", "", 0, 1.5, "10.00"},
    {"RateBelowZero", "", 0, -0.5, "0.01"},
    {"WaveformAboveOne", "", 1, 2.0, "square"},
    {"WaveformBelowZero", "", 1, -1.0, "sine"},
    {"OrderFarAbove", "", 6, 7.0, "SECOND"},
    // Test effect: an int control without decimals, float and double with two.
    {"StepsInt", "Effect", 0, 0.3, "3"},
    {"StepsTop", "Effect", 0, 1.0, "10"},
    {"GainFloat", "Effect", 1, 0.3, "0.60"},
    {"OffsetDouble", "Effect", 2, 0.0, "-1.00"},
    {"ModeTri", "Effect", 3, 2.0 / 3.0, "tri"},
    // Log scale 20..20020: the midpoint is one tenth up the range.
    {"CutoffMiddle", "Effect", 4, 0.5, "2020.00"},
    {"CutoffBottom", "Effect", 4, 0.0, "20.00"},
    {"CutoffTop", "Effect", 4, 1.0, "20020.00"},
    // Meters read 20 log10(value) dB, three decimals.
    {"LevelFull", "Effect", 5, 1.0, "0.000"},
    {"LevelHalf", "Effect", 5, 0.5, "-6.021"},
    // Above full scale too, unclamped, as the meter reports it.
    {"LevelTwiceFullScale", "Effect", 5, 2.0, "6.021"},
    {"LevelTenTimesFullScale", "Effect", 5, 10.0, "20.000"},
    {"LevelJustAboveFloor", "Effect", 5, 0.00011, "-79.172"},
    {"LevelAtFloor", "Effect", 5, 0.0001, kMinusInfinity},
    {"LevelSilent", "Effect", 5, 0.0, kMinusInfinity},
    {"LcdValueHalf", "Effect", 32772, 0.5, "-6.021"},
    {"ToggleOff", "Effect", 6, 0.0, "OFF"},
    {"ToggleOn", "Effect", 6, 1.0, "ON"},
    {"AlphaWheelMiddle", "Effect", 32771, 0.5, "1.00"},
    {"JoystickQuarter", "Effect", 32773, 0.25, "0.25"},
    {"TapPressed", "Effect", 32769, 1.0, "1"},
};

class ParametersText : public ParametersOf, public testing::WithParamInterface<TextRow>
{
};

// Each row loads its own variant, so a row sees parameters as initialize left them.
TEST_P(ParametersText, Renders)
{
    ASSERT_NO_FATAL_FAILURE(load(GetParam().variant));
    EXPECT_EQ(instance().text(GetParam().id, GetParam().normalized), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, ParametersText, testing::ValuesIn(kTexts),
                         [](const testing::TestParamInfo<TextRow>& info) { return info.param.name; });

// NaN and both infinities are refused as normalised values for every published id of the test
// effect.
TEST_F(ParametersOf, ValuesThatAreNoNumberAreNotRendered)
{
    ASSERT_NO_FATAL_FAILURE(load("Effect"));
    for (ParamID id : instance().parameterIds()) {
        for (double value :
             {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity()}) {
            String128 text{};
            EXPECT_EQ(controller().getParamStringByValue(id, value, text), kInvalidArgument)
                << "id " << id << " value " << value;
        }
    }
}

// When accepted is false only the refusal is checked; normalized and tolerance are then unused.
struct ParseRow
{
    const char* name;
    const char* variant;
    ParamID id;
    std::string text;
    bool accepted;
    double normalized;
    double tolerance;
};

void PrintTo(const ParseRow& row, std::ostream* os) { *os << row.name; }

const ParseRow kParses[] = {
    {"WaveformTri", "", 1, "tri", true, 2.0 / 3.0, 0.0},
    {"OrderSecond", "", 6, "SECOND", true, 1.0, 0.0},
    {"ModSourceLfo", "", 7, "LFO", true, 0.5, 0.0},
    {"WaveformUnknownItem", "", 1, "triangle", false, 0.0, 0.0},
    {"WaveformOtherCase", "", 1, "TRI", false, 0.0, 0.0},
    {"RateDecimal", "", 0, "2.5", true,
     (2.5 - phaserRatePlain(0.0)) / (phaserRatePlain(1.0) - phaserRatePlain(0.0)), 0.0},
    {"FrequencyWhole", "", 2, "5000.75", true, 0.25, 0.0},
    // Hertz also read in thousands: 2500 Hz on 1..20000 is 2499 / 19999.
    {"FrequencyKilo", "", 2, "2.5k", true, 2499.0 / 19999.0, 0.0},
    {"FrequencyKiloHertz", "", 2, "2.5kHz", true, 2499.0 / 19999.0, 0.0},
    {"FrequencyKiloHertzSpacedAnyCase", "", 2, " 2.5 KHZ ", true, 2499.0 / 19999.0, 0.0},
    {"FrequencyKiloAboveRange", "", 2, "25k", true, 1.0, 0.0},
    {"RateKilo", "", 0, "0.005k", true,
     (5.0 - phaserRatePlain(0.0)) / (phaserRatePlain(1.0) - phaserRatePlain(0.0)), 0.0},
    {"FrequencyKiloNoNumber", "", 2, "k", false, 0.0, 0.0},
    {"BypassOn", "", 2056, "1", true, 1.0, 0.0},
    {"StepsWhole", "Effect", 0, "7", true, 0.7, 0.0},
    {"OffsetNegative", "Effect", 2, "-0.5", true, 0.25, 0.0},
    {"ToggleOn", "Effect", 6, "ON", true, 1.0, 0.0},
    {"ToggleWordIsNotAnItem", "Effect", 6, "SWITCH_ON", false, 0.0, 0.0},
    // Single-precision curve: the midpoint comes back within float error.
    {"CutoffMiddle", "Effect", 4, "2020", true, 0.5, 1e-6},
    {"CutoffMiddleKilo", "Effect", 4, "2.02k", true, 0.5, 1e-6},
    {"CutoffKiloBelowRange", "Effect", 4, "0.005k", true, 0.0, 0.0},
    // Off the curve's range, typed values are brought into it.
    {"CutoffBelowRange", "Effect", 4, "5", true, 0.0, 0.0},
    {"CutoffNegative", "Effect", 4, "-100", true, 0.0, 0.0},
    {"CutoffAboveRange", "Effect", 4, "30000", true, 1.0, 0.0},
    {"CutoffNoNumberReadsAsZero", "Effect", 4, "abc", true, 0.0, 0.0},
    {"CutoffNonAscii", "Effect", 4, "2020\xE2\x88\x9E", false, 0.0, 0.0},
    // Infinity and NaN scan as numbers but are no value any parameter takes.
    {"RateInfinity", "", 0, "inf", false, 0.0, 0.0},
    {"RateMinusInfinity", "", 0, "-inf", false, 0.0, 0.0},
    {"RateNan", "", 0, "nan", false, 0.0, 0.0},
    {"CutoffInfinity", "Effect", 4, "inf", false, 0.0, 0.0},
    {"CutoffNan", "Effect", 4, "nan", false, 0.0, 0.0},
    // Meter readouts cannot be typed.
    {"LevelRefused", "Effect", 5, "0.000", false, 0.0, 0.0},
    {"LcdValueRefused", "Effect", 32772, "-6.021", false, 0.0, 0.0},
};

class ParametersParse : public ParametersOf, public testing::WithParamInterface<ParseRow>
{
};

TEST_P(ParametersParse, Reads)
{
    const ParseRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(load(row.variant));
    // Sentinel outside 0..1, so a success that writes nothing cannot pass.
    ParamValue value = -42.0;
    ASSERT_EQ(instance().parse(row.id, row.text, value), row.accepted);
    // On refusal the written value is not checked at all.
    if (!row.accepted) {
        return;
    }
    if (row.tolerance > 0.0) {
        EXPECT_NEAR(value, row.normalized, row.tolerance);
    } else {
        EXPECT_DOUBLE_EQ(value, row.normalized);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ParametersParse, testing::ValuesIn(kParses),
                         [](const testing::TestParamInfo<ParseRow>& info) { return info.param.name; });

class ParametersRoundTrip : public ParametersOf, public testing::WithParamInterface<const char*>
{
};

// What the host shows, typed back in, must show the same again.
TEST_P(ParametersRoundTrip, TextReadBackRendersTheSame)
{
    ASSERT_NO_FATAL_FAILURE(load(GetParam()));
    const int32 count = controller().getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        ASSERT_EQ(controller().getParameterInfo(i, info), kResultOk);
        for (double value : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            SCOPED_TRACE(TestHost::toUtf8(info.title) + " at " + std::to_string(value));
            // Text is compared rather than values because rendering rounds: two decimals can read
            // back as a slightly different normalised value.
            const std::string shown = instance().text(info.id, value);
            ParamValue read = -1.0;
            const bool accepted = instance().parse(info.id, shown, read);
            // Read-only meters must refuse their own rendered text.
            if (info.flags & ParameterInfo::kIsReadOnly) {
                EXPECT_FALSE(accepted);
                continue;
            }
            ASSERT_TRUE(accepted) << "'" << shown << "'";
            // Whatever the text, a read value has to lie in 0..1.
            EXPECT_GE(read, 0.0);
            EXPECT_LE(read, 1.0);
            EXPECT_EQ(instance().text(info.id, read), shown);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, ParametersRoundTrip, testing::Values("", "Effect"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return caseName(info.param);
                         });

// ---------------------------------------------------------------- plain values

struct PlainRow
{
    // One tolerance per direction; zero means EXPECT_DOUBLE_EQ for that direction.
    const char* name;
    const char* variant;
    ParamID id;
    double normalized;
    double plain;
    double normalizedTolerance;
    double plainTolerance;
};

void PrintTo(const PlainRow& row, std::ostream* os) { *os << row.name; }

// The alpha wheel ranges over 0 to n - 1 for n listed controls, so Bare with none gets 0..-1 and
// its top is -1. Meters, the LCD value and the joystick pass values through unchanged.
const PlainRow kPlains[] = {
    {"RateMiddle", "", 0, 0.5, phaserRatePlain(0.5), 0.0, 0.0},
    {"FrequencyQuarter", "", 2, 0.25, 5000.75, 0.0, 0.0}, // 1 + 0.25 * 19999
    {"WaveformTri", "", 1, 2.0 / 3.0, 2.0, 0.0, 0.0},
    {"OrderSecond", "", 6, 1.0, 1.0, 0.0, 0.0},
    {"ModSourceLfo", "", 7, 0.5, 1.0, 0.0, 0.0},
    {"DryWetQuarter", "", 5, 0.25, 25.0, 0.0, 0.0},
    {"BypassOn", "", 2056, 1.0, 1.0, 0.0, 0.0},
    {"StepsThree", "Effect", 0, 0.3, 3.0, 0.0, 0.0},
    {"OffsetHalf", "Effect", 2, 0.75, 0.5, 0.0, 0.0},
    // Curve through 20, 2020 and 20020, in single precision.
    {"CutoffBottom", "Effect", 4, 0.0, 20.0, 0.0, 0.0},
    {"CutoffMiddle", "Effect", 4, 0.5, 2020.0, 1e-6, 0.01},
    {"CutoffTop", "Effect", 4, 1.0, 20020.0, 0.0, 0.0},
    // The alpha wheel selects one of the three LCD-listed controls: 0..2.
    {"AlphaWheelTop", "Effect", 32771, 1.0, 2.0, 0.0, 0.0},
    {"AlphaWheelMiddle", "Effect", 32771, 0.5, 1.0, 0.0, 0.0},
    // With none listed its range is 0..-1.
    {"AlphaWheelTopWithNothingListed", "Bare", 32771, 1.0, -1.0, 0.0, 0.0},
    {"LcdValueIsIdentity", "Effect", 32772, 0.3, 0.3, 0.0, 0.0},
    {"LevelIsIdentity", "Effect", 5, 0.7, 0.7, 0.0, 0.0},
    {"JoystickQuarter", "Effect", 32773, 0.25, 0.25, 0.0, 0.0},
};

class ParametersPlain : public ParametersOf, public testing::WithParamInterface<PlainRow>
{
};

TEST_P(ParametersPlain, MapsBothWays)
{
    const PlainRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(load(row.variant));
    // Both directions start from the row's own values rather than chaining, so a fault in one does
    // not hide in the other.
    const double plain = controller().normalizedParamToPlain(row.id, row.normalized);
    const double normalized = controller().plainParamToNormalized(row.id, row.plain);
    if (row.plainTolerance > 0.0) {
        EXPECT_NEAR(plain, row.plain, row.plainTolerance);
    } else {
        EXPECT_DOUBLE_EQ(plain, row.plain);
    }
    if (row.normalizedTolerance > 0.0) {
        EXPECT_NEAR(normalized, row.normalized, row.normalizedTolerance);
    } else {
        EXPECT_DOUBLE_EQ(normalized, row.normalized);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ParametersPlain, testing::ValuesIn(kPlains),
                         [](const testing::TestParamInfo<PlainRow>& info) { return info.param.name; });

// ---------------------------------------------------------------- refusals

TEST_F(ParametersOf, IndexesOutsideThePublishedSetAreInvalid)
{
    ASSERT_NO_FATAL_FAILURE(load(""));
    const int32 count = controller().getParameterCount();
    // Just past the end, further past, both int32 extremes and -1.
    for (int32 index :
         {-1, count, count + 1, std::numeric_limits<int32>::max(), std::numeric_limits<int32>::min()}) {
        ParameterInfo info{};
        EXPECT_EQ(controller().getParameterInfo(index, info), kInvalidArgument) << "index " << index;
    }
}

struct UnknownIdRow
{
    const char* name;
    const char* variant;
    ParamID id;
};

void PrintTo(const UnknownIdRow& row, std::ostream* os) { *os << row.name; }

// Effect's ids end at 9 with no 7, the MIDI group covers 2048 to 2056, and the editor group 32769
// to 32774 (32768 goes with the empty first button name); the phaser's controls end at 7.
// 0xFFFFFFFF is the largest ParamID.
const UnknownIdRow kUnknownIds[] = {
    {"TestEffectGap", "Effect", 7},           {"PastTheControls", "Effect", 10},
    {"BelowTheMidiGroup", "Effect", 2047},    {"PastTheMidiGroup", "Effect", 2057},
    {"BelowTheEditorGroup", "Effect", 32767}, {"EmptyFirstButtonName", "Effect", 32768},
    {"PastTheEditorGroup", "Effect", 32775},  {"Largest", "Effect", 0xFFFFFFFF},
    {"PhaserPastTheControls", "", 8},         {"PhaserHasNoAlphaWheel", "", 32771},
    {"PhaserHasNoJoystick", "", 32773},       {"BareHasNoButtons", "Bare", 32769},
};

class ParametersUnknownId : public ParametersOf, public testing::WithParamInterface<UnknownIdRow>
{
};

TEST_P(ParametersUnknownId, IsRefused)
{
    ASSERT_NO_FATAL_FAILURE(load(GetParam().variant));
    const ParamID id = GetParam().id;
    String128 text{};
    // Each unknown id must fail to render, parse and set; only success is ruled out, not a
    // particular error code.
    EXPECT_NE(controller().getParamStringByValue(id, 0.5, text), kResultOk);
    ParamValue value = 0.0;
    EXPECT_FALSE(instance().parse(id, "0.5", value));
    EXPECT_NE(controller().setParamNormalized(id, 0.5), kResultOk);
}

INSTANTIATE_TEST_SUITE_P(Ids, ParametersUnknownId, testing::ValuesIn(kUnknownIds),
                         [](const testing::TestParamInfo<UnknownIdRow>& info) { return info.param.name; });

TEST_F(ParametersOf, SettingNoNumberIsRefusedAndKeepsTheValue)
{
    ASSERT_NO_FATAL_FAILURE(load(""));
    const ParamID dryWet = 5;
    // 0.25 is set first so the check after the refused NaN can tell a kept value from a default.
    ASSERT_EQ(controller().setParamNormalized(dryWet, 0.25), kResultOk);
    EXPECT_NE(controller().setParamNormalized(dryWet, std::numeric_limits<double>::quiet_NaN()), kResultOk);
    // Compared exactly: the refused set must leave the stored value as it was.
    EXPECT_EQ(controller().getParamNormalized(dryWet), 0.25);
}

} // namespace
