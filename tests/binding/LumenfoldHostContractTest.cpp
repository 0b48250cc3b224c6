// What hosts and saved projects rely on of the phaser, through the built
// module: each control's parameter as a host shows it (its id and title are
// the contract; its range, default and list items as the host reads them as
// text), and a saved project's bytes, written out here from the state layout,
// loading and saving bit for bit. Units, flags and normalised defaults are in
// ParametersTest's table; damaged and partial streams in StateTest.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "LumenfoldStateBytes.h"
#include "ModuleHost.h"

namespace {

using namespace TestHost;

constexpr ParamID kBypass = 2056;
constexpr int32 kControlCount = 8;

class Lumenfold : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.loaded()) << module.error();
        ASSERT_NE(instance.controller, nullptr);
        ASSERT_EQ(instance.initialize(), kResultOk);
    }

    // The text a host shows for the parameter's current value.
    std::string shown(ParamID id) const
    {
        return instance.text(id, instance.controller->getParamNormalized(id));
    }

    Module module{lumenfoldModulePath()};
    Instance instance{module};
};

// ---------------------------------------------------------------- parameters

struct HostParameter
{
    const char* name; // the case
    ParamID id;
    const char* title;
    int32 steps;
    // A range at 0, 0.5 and 1: plain = min + n (max - min), two decimals, so
    // the middle shows the range is linear. A list: item k at k / steps.
    std::vector<std::string> texts;
    const char* atDefault;
};

void PrintTo(const HostParameter& row, std::ostream* os) { *os << row.name; }

const HostParameter kParameters[] = {
    // 0.01f is 2.2e-10 short of 0.01: the middle is 5 + 0.01f / 2 = 5.00499999989, "5.00".
    {"Rate", 0, "Rate", 0, {"0.01", "5.00", "10.00"}, "0.01"},
    {"Waveform", 1, "Waveform", 3, {"sine", "saw", "tri", "square"}, "sine"},
    // 1 + 0.5 (20000 - 1) = 10000.5.
    {"Frequency", 2, "Frequency", 0, {"1.00", "10000.50", "20000.00"}, "1.00"},
    {"Resonance", 3, "Resonance", 0, {"0.00", "50.00", "100.00"}, "0.10"},
    {"Depth", 4, "Depth", 0, {"0.00", "50.00", "100.00"}, "0.00"},
    {"DryWet", 5, "Dry/Wet", 0, {"0.00", "50.00", "100.00"}, "50.00"},
    {"Order", 6, "ORDER", 1, {"FIRST", "SECOND"}, "FIRST"},
    {"ModSource", 7, "Mod Source", 2, {"NONE", "LFO", "SELF"}, "NONE"},
};

class LumenfoldParameter : public Lumenfold, public testing::WithParamInterface<HostParameter>
{
};

TEST_P(LumenfoldParameter, ShowsItsRangeDefaultAndItemsUnderItsIdAndTitle)
{
    const HostParameter& row = GetParam();
    // Controls are published first, in control order.
    ParameterInfo info{};
    ASSERT_EQ(instance.controller->getParameterInfo(static_cast<int32>(row.id), info), kResultOk);
    EXPECT_EQ(info.id, row.id);
    EXPECT_EQ(toUtf8(info.title), row.title);
    EXPECT_EQ(info.stepCount, row.steps);
    if (row.steps > 0) {
        ASSERT_EQ(row.texts.size(), static_cast<std::size_t>(row.steps) + 1);
    }
    const double last = static_cast<double>(row.texts.size() - 1);
    for (std::size_t k = 0; k < row.texts.size(); ++k) {
        EXPECT_EQ(instance.text(row.id, static_cast<double>(k) / last), row.texts[k])
            << "at " << k << " / " << last;
    }
    EXPECT_EQ(instance.text(row.id, info.defaultNormalizedValue), row.atDefault);
    // A fresh instance stands at the default.
    EXPECT_EQ(shown(row.id), row.atDefault);
}

INSTANTIATE_TEST_SUITE_P(Phaser, LumenfoldParameter, testing::ValuesIn(kParameters),
                         [](const testing::TestParamInfo<HostParameter>& info) { return info.param.name; });

TEST_F(Lumenfold, NoControlFollowsAMidiController)
{
    // The fixed controllers reach the MIDI parameters; none reaches a control.
    ASSERT_NE(instance.midiMapping, nullptr);
    for (int16 cc = 0; cc < 128; ++cc) {
        ParamID id = 4242;
        if (instance.midiMapping->getMidiControllerAssignment(0, 0, cc, id) == kResultTrue) {
            EXPECT_GE(id, static_cast<ParamID>(kControlCount)) << "controller " << cc;
        }
    }
}

// ---------------------------------------------------------------- saved projects

// Little-endian, as the state layout has it: a zero 8-byte header, each
// control's variable in control order (a float as its IEEE bits, a list item
// as a 32-bit count), then the 16-bit bypass flag.
const ByteList kFreshProject = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // header
    0x0A, 0xD7, 0x23, 0x3C,                         // Rate 0.01f = 0x3C23D70A
    0x00, 0x00, 0x00, 0x00,                         // Waveform item 0, sine
    0x00, 0x00, 0x80, 0x3F,                         // Frequency 1.0f = 0x3F800000
    0xCD, 0xCC, 0xCC, 0x3D,                         // Resonance 0.1f = 0x3DCCCCCD
    0x00, 0x00, 0x00, 0x00,                         // Depth 0.0f
    0x00, 0x00, 0x48, 0x42,                         // Dry/Wet 50.0f = 1.5625 x 2^5 = 0x42480000
    0x00, 0x00, 0x00, 0x00,                         // ORDER item 0, FIRST
    0x00, 0x00, 0x00, 0x00,                         // Mod Source item 0, NONE
    0x00, 0x00,                                     // bypass off
};

const ByteList kSavedProject = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // header
    0x00, 0x00, 0xA0, 0x40,                         // Rate 5.0f = 1.25 x 2^2 = 0x40A00000
    0x02, 0x00, 0x00, 0x00,                         // Waveform item 2, tri
    0x00, 0x00, 0x7A, 0x44,                         // Frequency 1000.0f = 1.953125 x 2^9 = 0x447A0000
    0x00, 0x00, 0x20, 0x41,                         // Resonance 10.0f = 1.25 x 2^3 = 0x41200000
    0x00, 0x00, 0xC8, 0x41,                         // Depth 25.0f = 1.5625 x 2^4 = 0x41C80000
    0x00, 0x00, 0x96, 0x42,                         // Dry/Wet 75.0f = 1.171875 x 2^6 = 0x42960000
    0x01, 0x00, 0x00, 0x00,                         // ORDER item 1, SECOND
    0x01, 0x00, 0x00, 0x00,                         // Mod Source item 1, LFO
    0x01, 0x00,                                     // bypass on
};

TEST_F(Lumenfold, AFreshInstanceSavesTheDefaultsAsLaidOut)
{
    EXPECT_EQ(saved(instance.component), kFreshProject);
}

TEST_F(Lumenfold, ASavedProjectLoadsIntoTheParametersAndSavesBitForBit)
{
    // As a host opens a project: the component, then the controller.
    ASSERT_EQ(load(instance.component, kSavedProject), kResultOk);
    ByteList bytes = kSavedProject;
    MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
    ASSERT_EQ(instance.controller->setComponentState(&stream), kResultOk);

    const std::vector<std::string> expected = {"5.00",  "tri",   "1000.00", "10.00",
                                               "25.00", "75.00", "SECOND",  "LFO"};
    for (ParamID id = 0; id < static_cast<ParamID>(kControlCount); ++id) {
        EXPECT_EQ(shown(id), expected[id]) << instance.title(id);
    }
    EXPECT_EQ(instance.controller->getParamNormalized(kBypass), 1.0);
    EXPECT_EQ(saved(instance.component), kSavedProject);
}

} // namespace
