// effGetParameterProperties: the full names that effGetParamName's eight
// bytes cut, and how stepped parameters step, read as a VST2 host reads them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Vst2Host.h"

namespace {

using Vst2Host::Effect;
using Vst2Host::Module;

// The effGetParameterProperties opcode, sent by number.
constexpr int kGetParameterProperties = 56;

// The record as hosts lay it out, written here from the VST2 interface's
// published layout, not from the plug-in's code.
struct HostParameterProperties
{
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[64];
    int32_t flags;
    int32_t minInteger;
    int32_t maxInteger;
    int32_t stepInteger;
    int32_t largeStepInteger;
    char shortLabel[8];
    int16_t displayIndex;
    int16_t category;
    int16_t parametersInCategory;
    int16_t reserved;
    char categoryLabel[24];
    char future[16];
};
// Three floats (12 bytes) and the 64-byte label put flags at 76. Five int32 fields (20 bytes)
// bring shortLabel to 96. Then 8 + 4×2 + 24 + 16 ends at 152, with no padding because each field
// falls on its own alignment.
static_assert(offsetof(HostParameterProperties, flags) == 76);
static_assert(offsetof(HostParameterProperties, shortLabel) == 96);
static_assert(sizeof(HostParameterProperties) == 152);

// A row's flags must equal these bits exactly, so any other bit the plug-in sets fails the row.
constexpr int32_t kIsSwitch = 1 << 0;
constexpr int32_t kUsesIntegerMinMax = 1 << 1;
constexpr int32_t kUsesIntStep = 1 << 3;

TEST(Vst2ParameterProperties, FullNamesAndTheStepsOfSteppedParameters)
{
    // maxInteger is the last item's index: Waveform has four items, ORDER
    // two, Mod Source three. Bypass is published as a continuous range.
    const struct
    {
        int index;
        const char* label;
        const char* shortLabel;
        int32_t flags;
        // Checked, along with the other integer fields, only for rows whose flags include
        // kUsesIntStep.
        int32_t maxInteger;
    } rows[] = {
        {0, "Rate", "Rate", 0, 0},
        {1, "Waveform", "Wavefor", kUsesIntegerMinMax | kUsesIntStep, 3},
        {2, "Frequency", "Frequen", 0, 0},
        {3, "Resonance", "Resonan", 0, 0},
        {4, "Depth", "Depth", 0, 0},
        {5, "Dry/Wet", "Dry/Wet", 0, 0},
        {6, "ORDER", "ORDER", kIsSwitch | kUsesIntegerMinMax | kUsesIntStep, 1},
        {7, "Mod Source", "Mod Sou", kUsesIntegerMinMax | kUsesIntStep, 2},
        {11, "Bypass", "Bypass", 0, 0},
        {16, "MIDI Expression", "MIDI Ex", 0, 0},
    };
    // The module is loaded from the build's path for this test alone, and closed when the test
    // ends.
    Module module(Vst2Host::lumenfoldModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        HostParameterProperties properties;
        // The 0x5a fill keeps untouched fields from reading as zero. category and future[15]
        // passing as 0 shows that the plug-in wrote them.
        std::memset(&properties, 0x5a, sizeof properties);
        // A return of 1 means the plug-in accepted the request; the fields are read only after
        // that.
        ASSERT_EQ(effect.dispatch(kGetParameterProperties, row.index, 0, &properties), 1);
        EXPECT_EQ(std::string(properties.label), row.label);
        // shortLabel has 8 bytes, seven characters and a terminator: "Waveform" comes back as
        // "Wavefor", while "Rate" fits whole.
        EXPECT_EQ(std::string(properties.shortLabel), row.shortLabel);
        EXPECT_EQ(properties.flags, row.flags);
        if (row.flags & kUsesIntStep) {
            EXPECT_EQ(properties.minInteger, 0);
            EXPECT_EQ(properties.maxInteger, row.maxInteger);
            EXPECT_EQ(properties.stepInteger, 1);
            EXPECT_EQ(properties.largeStepInteger, 1);
        }
        EXPECT_EQ(properties.category, 0);
        EXPECT_EQ(properties.future[15], 0);
    }
}

TEST(Vst2ParameterProperties, NoParameterOrNoRecordIsRefused)
{
    Module module(Vst2Host::lumenfoldModulePath());
    Effect effect(module);
    ASSERT_NE(effect.record(), nullptr);
    // Value-initialised, so every field starts at zero.
    HostParameterProperties properties{};
    EXPECT_EQ(effect.dispatch(kGetParameterProperties, -1, 0, &properties), 0);
    // numParams is one past the last index, so -1 and numParams bound the valid range from both
    // sides.
    EXPECT_EQ(effect.dispatch(kGetParameterProperties, effect.record()->numParams, 0, &properties), 0);
    // A null record pointer is refused with 0 for an index that exists.
    EXPECT_EQ(effect.dispatch(kGetParameterProperties, 0, 0, nullptr), 0);
}

} // namespace
