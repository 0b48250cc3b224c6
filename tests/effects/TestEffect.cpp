// Effects for testing the host binding: they publish what the phaser does
// not (meters, a log-scale control, LCD listing, alpha wheel, joystick,
// MIDI-assigned controls, instrument and block modes) and record every call
// in a log a test host reads. TEST_EFFECT_VARIANT selects the variant.
#include <cstring>

#include "TestEffectLog.h"
#include "framework/ControlRow.h"
#include "framework/FactoryPreset.h"
#include "framework/PlugIn.h"

#ifndef TEST_EFFECT_VARIANT
#define TEST_EFFECT_VARIANT 0
#endif

namespace {

enum Variant { kEffect = 0, kInstrument = 1, kInstrumentBlocks = 2, kBlocks = 3, kBare = 4 };
constexpr Variant kVariant = static_cast<Variant>(TEST_EFFECT_VARIANT);

TestEffectLog testLog;
int framesRendered = 0;

void record(int kind, int a = 0, int b = 0, int c = 0, int d = 0, float f = 0.0f)
{
    if (testLog.count < TestEffectLog::kCapacity) {
        testLog.calls[testLog.count++] = {kind, a, b, c, d, f, framesRendered};
    }
}

class CTestEffect : public CPlugIn
{
public:
    CTestEffect()
    {
        initControls();
        instrumentMode = kVariant == kInstrument || kVariant == kInstrumentBlocks;
        blockProcessing = kVariant == kInstrumentBlocks || kVariant == kBlocks;
        forwardOtherMidi = kVariant == kInstrument;
    }

    bool prepare() override
    {
        testLog.sampleRate = sampleRate;
        record(TestEffectCall::kPrepare, sampleRate);
        return true;
    }

    bool activate() override
    {
        record(TestEffectCall::kActivate);
        return true;
    }

    // The "Tap" button moves a control by itself, as a learning effect would,
    // and asks the editor to catch up.
    bool controlChanged(int controlId) override
    {
        record(TestEffectCall::kControlChanged, controlId);
        if (controlId == kFirstButtonControlId + 1) {
            learnA = 0.75f;
            requestEditorRefresh();
        }
        return true;
    }

    // Output: gain times input plus an offset, so a test can tell frames apart
    // from silence; the meter follows the left output.
    bool processFrame(const float* in, float* out, unsigned numIn, unsigned numOut) override
    {
        if (testLog.count == 0 || testLog.calls[testLog.count - 1].kind != TestEffectCall::kProcessFrame) {
            record(TestEffectCall::kProcessFrame, static_cast<int>(numIn), static_cast<int>(numOut));
        }
        out[0] = in[0] * gain + offset;
        if (numOut == 2) {
            out[1] = in[1] * gain - offset;
        }
        meter = out[0];
        ++framesRendered;
        return true;
    }

    bool processBuffers(float** inputs, float** outputs, unsigned numChannels, unsigned numFrames) override
    {
        record(TestEffectCall::kProcessBuffers, static_cast<int>(numChannels), static_cast<int>(numFrames));
        for (unsigned c = 0; c < numChannels && c < 2; ++c) {
            for (unsigned i = 0; i < numFrames; ++i) {
                outputs[c][i] = inputs[c][i] * gain + (c == 0 ? offset : -offset);
            }
        }
        framesRendered += static_cast<int>(numFrames);
        return true;
    }

    bool noteOn(unsigned channel, unsigned note, unsigned velocity) override
    {
        record(TestEffectCall::kNoteOn, static_cast<int>(channel), static_cast<int>(note),
               static_cast<int>(velocity));
        return true;
    }

    bool noteOff(unsigned channel, unsigned note, unsigned velocity, bool allNotesOff) override
    {
        record(TestEffectCall::kNoteOff, static_cast<int>(channel), static_cast<int>(note),
               static_cast<int>(velocity), allNotesOff ? 1 : 0);
        return true;
    }

    bool modWheel(unsigned channel, unsigned value) override
    {
        record(TestEffectCall::kModWheel, static_cast<int>(channel), static_cast<int>(value));
        return true;
    }

    bool pitchBend(unsigned channel, int value, float normalized) override
    {
        record(TestEffectCall::kPitchBend, static_cast<int>(channel), value, 0, 0, normalized);
        return true;
    }

    bool midiClock() override
    {
        record(TestEffectCall::kMidiClock);
        return true;
    }

    bool midiMessage(unsigned char channel, unsigned char status, unsigned char data1,
                     unsigned char data2) override
    {
        record(TestEffectCall::kMidiMessage, channel, status, data1, data2);
        return true;
    }

    bool initControls() override;

    // Bound variables, in control order.
    int32_t steps = 3;
    float gain = 1.0f;
    double offset = 0.0;
    uint32_t mode = 0;
    float cutoff = 2020.0f;
    float meter = 0.0f;
    uint32_t toggle = 0;
    float hidden = 0.25f;
    float learnA = 0.0f;
    float learnB = 0.0f;
};

bool CTestEffect::initControls()
{
    if (controls.count() != 0) {
        return true;
    }
    // Position: 0 int, 1 float, 2 double, 3 list, 4 log scale, 5 meter, 6 switch
    // list, 7 a kind the host binding does not publish, 8 and 9 learn CC 74.
    constexpr bool kLcd = kVariant != kBare;
    const ControlRow rows[] = {
        {100, 10, "Steps", "st", "", "", 0.0f, 10.0f, 3.0f, &steps, false, kLcd},
        {104, 11, "Gain", "x", "", "", 0.0f, 2.0f, 1.0f, &gain, false, kLcd},
        {106, 12, "Offset", "", "", "", -1.0f, 1.0f, 0.0f, &offset},
        {102, 13, "Mode", "", "", "sine,saw,tri,square", 0.0f, 3.0f, 0.0f, &mode, false, kLcd},
        {100, 14, "Cutoff", "Hz", "", "", 20.0f, 20020.0f, 2020.0f, &cutoff, true},
        {103, 15, "Level", "", "", "", 0.0f, 1.0f, 0.0f, ControlVariable::meter(&meter)},
        {100, 16, "Toggle", "", "", "SWITCH_OFF,SWITCH_ON", 0.0f, 1.0f, 0.0f, &toggle},
        {101, 17, "Hidden", "", "", "", 0.0f, 1.0f, 0.25f, &hidden},
        {100, 18, "Learn A", "", "", "", 0.0f, 1.0f, 0.0f, &learnA, false, false, 74},
        {100, 19, "Learn B", "", "", "", 0.0f, 1.0f, 0.0f, &learnB, false, false, 74},
    };
    appendControlRows(controls, rows);

    // The bare variant shows a host without a window of the effect's own.
    hasEditor = kVariant != kBare;
    if (kVariant == kBare) {
        buttonNames[0] = "";
        buttonNames[1] = "";
        buttonNames[2] = "";
        editorOptions[kAlphaWheelEnabledOption] = 1;
    } else {
        buttonNames[0] = "";
        buttonNames[1] = "Tap";
        buttonNames[2] = "Hold";
        editorOptions[kAlphaWheelEnabledOption] = 1;
        editorOptions[kVectorJoystickEnabledOption] = 1;
    }
    return true;
}

} // namespace

CPlugIn* createEffect() { return new CTestEffect; }

// The bindings' tests need none; the phaser's own are tested through its modules.
const std::vector<FactoryPreset>& factoryPresets()
{
    static const std::vector<FactoryPreset> none;
    return none;
}

extern "C" __attribute__((visibility("default"))) TestEffectLog* lumenfoldTestEffectLog() { return &testLog; }
