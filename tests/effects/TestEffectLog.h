#pragma once

// What a test effect was asked to do, readable by a test host through the
// module's extra export lumenfoldTestEffectLog. Fixed size: the audio thread
// records into it without allocating.
struct TestEffectCall
{
    enum Kind : int {
        kPrepare,
        kActivate,
        kControlChanged,
        kProcessFrame,
        kProcessBuffers,
        kNoteOn,
        kNoteOff,
        kModWheel,
        kPitchBend,
        kMidiClock,
        kMidiMessage,
    };
    int kind;
    int a, b, c, d; // the call's integer arguments in order
    float f;        // pitchBend's normalised bend
    int frame;      // frames rendered before the call (processFrame counts them)
};

struct TestEffectLog
{
    static constexpr int kCapacity = 4096;
    int count;
    int sampleRate; // the effect's sampleRate at the last prepare
    TestEffectCall calls[kCapacity];
};

extern "C" {
using TestEffectLogFunction = TestEffectLog* (*)();
}
