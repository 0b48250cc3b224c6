// The phaser's published controls: what the host binding turns into host
// parameters, state and editor tags. Checked through the control list only.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/PlugIn.h"

namespace {

struct ControlRow
{
    const char* name; // test case name
    int position;
    int controlId;
    const char* label;
    int controlType;
    int dataKind;
    float minValue;
    float maxValue;
    float defaultValue;
    std::string units;
    const char* variableName;
    const char* enumList;
};

const std::string kHzPadded = "Hz" + std::string(62, ' ');
const std::string kUnitsPadded = "Units" + std::string(59, ' ');
const std::string kBlank(64, ' ');

const ControlRow kControls[] = {
    {"Rate", 0, 0, "Rate", 100, 1, 0.01f, 10.0f, 0.01f, kHzPadded, "m_fLFORate", "SEL1,SEL2,SEL3"},
    {"Waveform", 1, 1, "Waveform", 100, 3, 0.0f, 3.0f, 0.0f, kBlank, "m_uLFOWaveform", "sine,saw,tri,square"},
    {"Frequency", 2, 2, "Frequency", 100, 1, 1.0f, 20000.0f, 1.0f, kHzPadded, "m_fCornerFreq",
     "SEL1,SEL2,SEL3"},
    {"Resonance", 3, 3, "Resonance", 100, 1, 0.0f, 100.0f, 0.1f, kBlank, "m_fQ", "SEL1,SEL2,SEL3"},
    {"Depth", 4, 4, "Depth", 100, 1, 0.0f, 100.0f, 0.0f, kBlank, "m_fModDepth", "SEL1,SEL2,SEL3"},
    {"DryWet", 5, 5, "Dry/Wet", 100, 1, 0.0f, 100.0f, 50.0f, kBlank, "m_fDryWet", "SEL1,SEL2,SEL3"},
    {"Order", 6, 6, "ORDER", 100, 3, 0.0f, 1.0f, 0.0f, kUnitsPadded, "m_uFiltOrder", "FIRST,SECOND"},
    {"ModSource", 7, 41, "Mod Source", 102, 3, 0.0f, 2.0f, 0.0f, "", "m_uModSource", "NONE,LFO,SELF"},
};

class PhaserControl : public testing::TestWithParam<ControlRow>
{
protected:
    std::unique_ptr<CPlugIn> effect{createEffect()};
};

TEST_P(PhaserControl, RecordMatchesTheTable)
{
    const ControlRow& row = GetParam();
    ASSERT_EQ(effect->controls.count(), 8);
    const CControlDesc* control = effect->controls.get(row.position);
    ASSERT_NE(control, nullptr);

    EXPECT_EQ(control->controlId, row.controlId);
    EXPECT_STREQ(control->label, row.label);
    EXPECT_EQ(control->controlType, row.controlType);
    EXPECT_EQ(control->dataKind, row.dataKind);
    EXPECT_EQ(control->minValue, row.minValue);
    EXPECT_EQ(control->maxValue, row.maxValue);
    EXPECT_EQ(std::string(control->units), row.units);
    EXPECT_STREQ(control->variableName, row.variableName);
    EXPECT_STREQ(control->enumList, row.enumList);
    EXPECT_STREQ(control->spareText, "");

    // Nothing is a meter, MIDI-assigned, logarithmic or listed for the LCD panel.
    EXPECT_EQ(control->meterVariable, nullptr);
    EXPECT_FALSE(control->midiEnabled);
    EXPECT_EQ(control->midiStatus, 176);
    EXPECT_EQ(control->midiController, 3);
    EXPECT_EQ(control->midiChannel, 0);
    EXPECT_FALSE(control->logScale);
    EXPECT_FALSE(control->logScaleAlt);
    EXPECT_EQ(control->layoutWords[31], 0);
}

TEST_P(PhaserControl, DefaultLivesInVariableRecordAndFirstPreset)
{
    const ControlRow& row = GetParam();
    const CControlDesc* control = effect->controls.get(row.position);
    ASSERT_NE(control, nullptr);

    EXPECT_EQ(control->defaultInt, 0.0f);
    EXPECT_EQ(control->defaultDouble, 0.0f);
    if (row.dataKind == CControlDesc::kFloat) {
        ASSERT_NE(control->floatVariable, nullptr);
        EXPECT_EQ(*control->floatVariable, row.defaultValue);
        EXPECT_EQ(control->defaultFloat, row.defaultValue);
        EXPECT_EQ(control->defaultUInt, 0.0f);
        EXPECT_EQ(control->presetValues[0], static_cast<double>(row.defaultValue));
    } else {
        ASSERT_NE(control->uintVariable, nullptr);
        EXPECT_EQ(*control->uintVariable, 0u);
        EXPECT_EQ(control->defaultFloat, 0.0f);
        EXPECT_EQ(control->defaultUInt, 0.0f);
        EXPECT_EQ(control->presetValues[0], 0.0);
    }
    for (int slot = 1; slot < CControlDesc::kPresetCount; ++slot) {
        EXPECT_EQ(control->presetValues[slot], 0.0) << "slot " << slot;
    }
    // The host sees the default as (default - min) / (max - min), here in float.
    const float expected = (row.defaultValue - row.minValue) / (row.maxValue - row.minValue);
    EXPECT_EQ(effect->getControlNormalized(row.position), expected);
}

INSTANTIATE_TEST_SUITE_P(Phaser, PhaserControl, testing::ValuesIn(kControls),
                         [](const testing::TestParamInfo<ControlRow>& info) { return info.param.name; });

TEST(PhaserEffect, IdentifiesItselfAndItsEditor)
{
    std::unique_ptr<CPlugIn> effect(createEffect());
    EXPECT_STREQ(effect->effectName, "Lumenfold");
    EXPECT_TRUE(effect->hasEditor);
    EXPECT_FALSE(effect->instrumentMode);
    EXPECT_FALSE(effect->forwardOtherMidi);
    EXPECT_FALSE(effect->blockProcessing);
    // No alpha wheel, LCD value or vector joystick: every option word is 0.
    for (int word = 0; word < CPlugIn::kEditorOptionCount; ++word) {
        EXPECT_EQ(effect->editorOptions[word], 0) << "word " << word;
    }
    EXPECT_STREQ(effect->buttonNames[0], "B1");
    EXPECT_STREQ(effect->buttonNames[1], "B2");
    EXPECT_STREQ(effect->buttonNames[2], "B3");
    EXPECT_STREQ(effect->joystickMidiX.label, "MIDI JS X");
    EXPECT_EQ(effect->joystickMidiY.midiController, 17);
}

TEST(PhaserEffect, NamesFirstPresetAndAllocatesZeroedPresetBlocks)
{
    std::unique_ptr<CPlugIn> effect(createEffect());
    EXPECT_STREQ(effect->presetNames[0], "Factory Preset");
    for (int slot = 0; slot < CPlugIn::kPresetCount; ++slot) {
        if (slot > 0) {
            EXPECT_STREQ(effect->presetNames[slot], "") << "slot " << slot;
        }
        ASSERT_NE(effect->presetValueBlocks[slot], nullptr) << "slot " << slot;
        const uint8_t* block = effect->presetValueBlocks[slot].get();
        for (int byte = 0; byte < CPlugIn::kPresetBlockBytes; ++byte) {
            ASSERT_EQ(block[byte], 0) << "slot " << slot << " byte " << byte;
        }
        EXPECT_EQ(effect->spareOwnedBlocks[slot], nullptr);
    }
}

TEST(PhaserEffect, SecondInitControlsChangesNothing)
{
    std::unique_ptr<CPlugIn> effect(createEffect());
    const uint8_t* firstBlock = effect->presetValueBlocks[0].get();
    const CControlDesc* firstControl = effect->controls.get(0);
    // A moved control must keep its value: a second call does not reset variables.
    effect->setControlNormalized(5, 1.0f);

    EXPECT_TRUE(effect->initControls());

    EXPECT_EQ(effect->controls.count(), 8);
    EXPECT_EQ(effect->controls.get(0), firstControl);
    EXPECT_EQ(effect->presetValueBlocks[0].get(), firstBlock);
    EXPECT_EQ(*effect->controls.get(5)->floatVariable, 100.0f);
}

TEST(PhaserEffect, EachInstanceBindsItsOwnVariables)
{
    std::unique_ptr<CPlugIn> a(createEffect());
    std::unique_ptr<CPlugIn> b(createEffect());
    a->setControlNormalized(2, 1.0f);
    EXPECT_EQ(*a->controls.get(2)->floatVariable, 20000.0f);
    EXPECT_EQ(*b->controls.get(2)->floatVariable, 1.0f);
}

} // namespace
