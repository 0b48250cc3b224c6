// An effect's control table becoming its control list: one record per row in
// table order, each bound variable set to its default, and the settings a
// row carries beyond the range (log scale, LCD listing, a learnt controller).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/ControlList.h"
#include "framework/ControlRow.h"

namespace {

struct Variables
{
    // Values a table's defaults must overwrite.
    int32_t steps = -7;
    float gain = -7.0f;
    double offset = -7.0;
    uint32_t mode = 7;
    float level = 0.25f;
};

TEST(ControlRows, EachRowBecomesARecordOfItsKindWithItsVariableAtTheDefault)
{
    Variables v;
    const ControlRow rows[] = {
        {CControlDesc::kOrdinary, 10, "Steps", "st", "m_iSteps", "", 0.0f, 10.0f, 3.0f, &v.steps},
        {CControlDesc::kOrdinaryThird, 11, "Gain", "x", "m_fGain", "", 0.0f, 2.0f, 1.5f, &v.gain, true},
        {CControlDesc::kOrdinaryFourth, 12, "Offset", "", "", "", -1.0f, 1.0f, -0.5f, &v.offset, false, true},
        {CControlDesc::kOrdinaryAlt, 13, "Mode", "", "", "sine,saw", 0.0f, 1.0f, 1.0f, &v.mode, false, false,
         74},
        {CControlDesc::kMeter, 15, "Level", "", "", "", 0.0f, 1.0f, 0.0f, ControlVariable::meter(&v.level)},
    };
    CControlList list;
    appendControlRows(list, rows);

    ASSERT_EQ(list.count(), 5);
    const CControlDesc& steps = *list.get(0);
    EXPECT_EQ(steps.controlType, CControlDesc::kOrdinary);
    EXPECT_EQ(steps.controlId, 10);
    EXPECT_STREQ(steps.label, "Steps");
    EXPECT_STREQ(steps.units, "st");
    EXPECT_STREQ(steps.variableName, "m_iSteps");
    EXPECT_EQ(steps.minValue, 0.0f);
    EXPECT_EQ(steps.maxValue, 10.0f);
    EXPECT_EQ(steps.dataKind, CControlDesc::kInt);
    EXPECT_EQ(steps.intVariable, &v.steps);
    EXPECT_EQ(v.steps, 3);
    EXPECT_EQ(steps.defaultInt, 3.0f);

    const CControlDesc& gain = *list.get(1);
    EXPECT_EQ(gain.dataKind, CControlDesc::kFloat);
    EXPECT_EQ(gain.floatVariable, &v.gain);
    EXPECT_EQ(v.gain, 1.5f);
    EXPECT_EQ(gain.defaultFloat, 1.5f);
    // Only a float's default is its first preset value too.
    EXPECT_EQ(gain.presetValues[0], 1.5);
    EXPECT_TRUE(gain.logScale);

    const CControlDesc& offset = *list.get(2);
    EXPECT_EQ(offset.dataKind, CControlDesc::kDouble);
    EXPECT_EQ(offset.doubleVariable, &v.offset);
    EXPECT_EQ(v.offset, -0.5);
    EXPECT_EQ(offset.defaultDouble, -0.5f);
    EXPECT_EQ(offset.layoutWords[CControlDesc::kLcdLayoutWord], 1);
    EXPECT_EQ(offset.presetValues[0], 0.0);

    const CControlDesc& mode = *list.get(3);
    EXPECT_EQ(mode.dataKind, CControlDesc::kUInt);
    EXPECT_EQ(mode.uintVariable, &v.mode);
    EXPECT_EQ(v.mode, 1u);
    EXPECT_EQ(mode.defaultUInt, 1.0f);
    EXPECT_STREQ(mode.enumList, "sine,saw");
    EXPECT_TRUE(mode.midiEnabled);
    EXPECT_EQ(mode.midiController, 74);

    // A meter's level is the effect's to set: the table leaves it alone.
    const CControlDesc& level = *list.get(4);
    EXPECT_EQ(level.dataKind, CControlDesc::kNone);
    EXPECT_EQ(level.meterVariable, &v.level);
    EXPECT_FALSE(level.hasVariable());
    EXPECT_EQ(v.level, 0.25f);
}

TEST(ControlRows, ARowSaysNothingOfWhatItLeavesOut)
{
    float value = 0.0f;
    const ControlRow rows[] = {
        {CControlDesc::kOrdinary, 0, "Rate", "Hz", "m_fRate", "", 0.0f, 1.0f, 0.0f, &value},
    };
    CControlList list;
    appendControlRows(list, rows);

    const CControlDesc& rate = *list.get(0);
    EXPECT_FALSE(rate.logScale);
    EXPECT_FALSE(rate.logScaleAlt);
    EXPECT_EQ(rate.layoutWords[CControlDesc::kLcdLayoutWord], 0);
    EXPECT_FALSE(rate.midiEnabled);
    // The record's own MIDI defaults, kept for a host that turns learning on.
    EXPECT_EQ(rate.midiStatus, 176);
    EXPECT_EQ(rate.midiController, 3);
    EXPECT_EQ(rate.midiChannel, 0);
    EXPECT_EQ(rate.meterVariable, nullptr);
    EXPECT_STREQ(rate.spareText, "");
    for (int slot = 1; slot < CControlDesc::kPresetCount; ++slot) {
        EXPECT_EQ(rate.presetValues[slot], 0.0) << "slot " << slot;
    }
}

} // namespace
