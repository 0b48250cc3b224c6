// The phaser as an effect on the framework: its name, editor settings and
// presets, and how its control list behaves through CPlugIn. What hosts see
// of the controls (ids, titles, ranges, list items, the saved state) is
// checked through the built module in tests/binding/LumenfoldHostContractTest.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/PlugIn.h"

namespace {

TEST(PhaserEffect, IdentifiesItselfAndItsEditor)
{
    std::unique_ptr<CPlugIn> effect(createEffect());
    EXPECT_STREQ(effect->effectName, "Lumenfold");
    EXPECT_TRUE(effect->hasEditor);
    EXPECT_FALSE(effect->instrumentMode);
    EXPECT_FALSE(effect->forwardOtherMidi);
    EXPECT_TRUE(effect->blockProcessing);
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
