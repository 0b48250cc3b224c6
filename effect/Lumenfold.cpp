/*
 * Lumenfold's phaser effect. The constructor builds the control table once, binding each control
 * to a member, and holds a fixed corner from the start. prepare resets the all-pass section, the
 * guard and the oscillator for the current sample rate. controlChanged sends each edit only to the
 * state it shapes. sweepAhead works out a whole run of corners and all-pass terms ahead of the
 * filter, from the LFO's phases.
 */
#include "Lumenfold.h"

#include <cstddef>
#include <cstring>

#include "dsp/Lanes.h"
#include "framework/ControlRow.h"

namespace {

// Units texts are padded with spaces to 64 characters.
struct PaddedUnits
{
    static constexpr int kWidth = 64;
    // One more than the width: text{} zeroes it all and the loop never writes the last char, so it
    // always ends the text.
    char text[kWidth + 1];

    template <std::size_t N> constexpr explicit PaddedUnits(const char (&units)[N]) : text{}
    {
        for (int i = 0; i < kWidth; ++i) {
            // N counts the literal's terminator, so "Hz" (N = 3) gives 'H', 'z' and then 62
            // spaces. Units longer than 64 characters are cut.
            text[i] = i < static_cast<int>(N) - 1 ? units[i] : ' ';
        }
    }
};

constexpr PaddedUnits kHz("Hz");
constexpr PaddedUnits kUnits("Units");
constexpr PaddedUnits kBlank("");
constexpr const char* kUnusedList = "SEL1,SEL2,SEL3";

} // namespace

CLumenfold::CLumenfold()
{
    initControls();
    effectName = "Lumenfold";
    hasEditor = true;
    instrumentMode = false;
    forwardOtherMidi = false;
    // The bindings hand over whole blocks, so the corners can be worked out
    // ahead of the filter; processBuffers gives processFrame's output.
    blockProcessing = true;
    m_fSweepMaxHz = 18000.0f;
    m_fSweepMinHz = 20.0f;
    // A host may process before it sets up processing: the section holds
    // the default Frequency at the default rate from the start.
    holdFixedCorner();
}

bool CLumenfold::initControls()
{
    // The constructor already calls this, so a second call returns at once and appends no row
    // twice.
    if (controls.count() != 0) {
        return true;
    }

    // Each enumerated list has one entry per whole value of its range: four waveforms over 0 to 3,
    // two orders over 0 to 1, three sources over 0 to 2.
    const ControlRow table[] = {
        {CControlDesc::kOrdinary, kRate, "Rate", kHz.text, "m_fLFORate", kUnusedList, 0.01f, 10.0f, 0.01f,
         &m_fLFORate},
        {CControlDesc::kOrdinary, kWaveform, "Waveform", kBlank.text, "m_uLFOWaveform", "sine,saw,tri,square",
         0.0f, 3.0f, 0.0f, &m_uLFOWaveform},
        {CControlDesc::kOrdinary, kFrequency, "Frequency", kHz.text, "m_fCornerFreq", kUnusedList, 1.0f,
         20000.0f, 1.0f, &m_fCornerFreq},
        {CControlDesc::kOrdinary, kResonance, "Resonance", kBlank.text, "m_fQ", kUnusedList, 0.0f, 100.0f,
         0.1f, &m_fQ},
        {CControlDesc::kOrdinary, kDepth, "Depth", kBlank.text, "m_fModDepth", kUnusedList, 0.0f, 100.0f,
         0.0f, &m_fModDepth},
        {CControlDesc::kOrdinary, kDryWet, "Dry/Wet", kBlank.text, "m_fDryWet", kUnusedList, 0.0f, 100.0f,
         50.0f, &m_fDryWet},
        {CControlDesc::kOrdinary, kOrder, "ORDER", kUnits.text, "m_uFiltOrder", "FIRST,SECOND", 0.0f, 1.0f,
         0.0f, &m_uFiltOrder},
        {CControlDesc::kOrdinaryAlt, kModSource, "Mod Source", "", "m_uModSource", "NONE,LFO,SELF", 0.0f,
         2.0f, 0.0f, &m_uModSource},
    };
    appendControlRows(controls, table);

    hasEditor = true;
    std::memset(editorOptions, 0, sizeof editorOptions);
    resetButtonsAndJoystick();
    std::memset(miscBlock.get(), 0, kPresetBlockBytes);

    for (int slot = 0; slot < kPresetCount; ++slot) {
        presetNames[slot] = slot == 0 ? "Factory Preset" : "";
        // The trailing () value-initialises the bytes, so each block starts at zero.
        presetValueBlocks[slot].reset(new uint8_t[kPresetBlockBytes]());
    }
    return true;
}

bool CLumenfold::prepare()
{
    // A new sample rate makes the old filter history and corner meaningless.
    m_AllPass.clearState();
    holdFixedCorner();
    m_Guard.setSampleRate(sampleRate);
    m_Guard.reset();

    m_Oscillator.frequency = m_fLFORate;
    m_Oscillator.bandLimited = 0;
    m_Oscillator.unipolar = 1;
    m_Oscillator.waveform = m_uLFOWaveform;
    // Must come before updateLFOIncrement, which divides by this rate.
    m_Oscillator.oscSampleRate = sampleRate;
    // The increment belongs to the new sample rate, not to the last "Rate" change.
    updateLFOIncrement();
    return true;
}

bool CLumenfold::controlChanged(int controlId)
{
    // Whatever shapes the section may have ended a runaway; Dry/Wet only mixes.
    if (controlId != kDryWet) {
        // Dry/Wet is the only control that leaves the guard alone.
        m_Guard.shapeChanged();
    }
    switch (controlId) {
    case kRate:
        m_Oscillator.frequency = m_fLFORate;
        updateLFOIncrement();
        break;
    case kWaveform:
        m_Oscillator.waveform = m_uLFOWaveform;
        m_Ahead.followLFO(m_Oscillator);
        break;
    case kFrequency:
        holdFixedCorner();
        break;
    case kResonance:
        // With a modulation source active, each run reads m_fQ in sweepAhead, so only the fixed
        // corner needs recomputing.
        if (m_uModSource == kSourceNone) {
            holdFixedCorner();
        }
        break;
    case kOrder:
    case kModSource:
        limitSelfDepth();
        if (m_uModSource == kSourceNone) {
            holdFixedCorner();
        }
        break;
    case kDepth:
        limitSelfDepth();
        break;
    default:
        break;
    }
    return true;
}

bool CLumenfold::processSampleBuffer(const float* input, float* output, unsigned, unsigned,
                                     unsigned sampleCount)
{
    // memmove, not memcpy: it stays defined when the host hands the same buffer for input and
    // output.
    std::memmove(output, input, sampleCount * sizeof(float));
    return true;
}

void CLumenfold::sweepAhead()
{
    const int count = m_Ahead.endRun(m_Oscillator);
    CWaveTableLFO::Phase* phases = m_Ahead.phaseSlots();
    Floats4* terms = m_Ahead.termGroups();
    const bool secondOrder = m_uFiltOrder != kFirstOrder;
    AllPassCorner& corners = corner();
    // Sized for the longest run, so the count endRun returns must not exceed
    // SweepAhead::kLongestRun.
    Floats4 fc[SweepAhead::kLongestRun / 4];
    const int groups = count / 4;
    m_Oscillator.nextNormalFours(phases, fc, groups);
    sweep().corners(fc, groups);
    if (secondOrder) {
        corners.secondOrderRun(fc, m_fQ, terms, groups);
    } else {
        corners.firstOrderRun(fc, terms, groups);
    }
    m_Ahead.start(m_AllPass, sweepInputs(), m_Oscillator, count, secondOrder,
                  secondOrder ? corners.bandwidthC(m_fQ) : 0.0f);
}

// Last of the LFO's settings, here and with "Waveform": the run follows them.
void CLumenfold::updateLFOIncrement()
{
    // For example, a Rate of 1 Hz at 48000 Hz gives 1024 / 48000, about 0.0213 per sample.
    m_Oscillator.increment = static_cast<float>(m_fLFORate * 1024.0 / m_Oscillator.oscSampleRate);
    m_Ahead.followLFO(m_Oscillator);
}
