#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "ControlDesc.h"
#include "ControlList.h"

// Base class of every effect written on the framework. The host binding sees
// an effect only through these fields and operations. Operations answering
// bool return true for "handled"; the host binding ignores the result.
class CPlugIn
{
public:
    static constexpr int kPresetCount = 16;
    static constexpr int kPresetBlockBytes = 448;
    static constexpr int kEditorOptionCount = 64;
    static constexpr int kAlphaWheelEnabledOption = 25;
    static constexpr int kVectorJoystickEnabledOption = 28;
    static constexpr int kButtonCount = 3;
    static constexpr int kFirstButtonControlId = 50;
    static constexpr int kNoteCount = 127;

    // Storage of the framework's editor tooling; only word 3 means anything
    // here. The effect sets it on the audio thread and the editor's timer
    // clears it, so it is atomic (relaxed: no ordering is needed).
    struct EditorLayout
    {
        int32_t leadingWords[3];
        std::atomic<int32_t> refreshPending;
        int32_t words[124];
        const char* texts[64];
        int32_t trailingWords[128];
    };

    CPlugIn();
    virtual ~CPlugIn();
    CPlugIn(const CPlugIn&) = delete;
    CPlugIn& operator=(const CPlugIn&) = delete;

    virtual bool prepare();
    virtual bool processFrame(const float* inputFrame, float* outputFrame, unsigned numInputChannels,
                              unsigned numOutputChannels);
    virtual bool controlChanged(int controlId);
    virtual bool activate();
    virtual bool spareNotify();
    virtual bool processSampleBuffer(const float* input, float* output, unsigned, unsigned,
                                     unsigned sampleCount);
    virtual bool processBuffers(float** inputs, float** outputs, unsigned numChannels, unsigned numFrames);
    virtual bool noteOn(unsigned channel, unsigned note, unsigned velocity);
    virtual bool noteOff(unsigned channel, unsigned note, unsigned velocity, bool allNotesOff);
    virtual bool modWheel(unsigned channel, unsigned value);
    virtual bool pitchBend(unsigned channel, int value, float normalized);
    virtual bool midiClock();
    virtual bool midiMessage(unsigned char channel, unsigned char status, unsigned char data1,
                             unsigned char data2);
    virtual bool initControls();
    virtual void spareCallback();
    virtual float spareFloatQuery();
    virtual int spareIntQuery();

    CControlDesc* findControl(int controlId) const;
    void setControlNormalized(int index, float normalized);
    float getControlNormalized(int index) const;
    void requestEditorRefresh();

    bool instrumentMode = false;
    bool forwardOtherMidi = false;
    bool blockProcessing = false;
    int32_t sampleRate = 44100;
    CControlList controls;
    std::unique_ptr<uint8_t[]> presetValueBlocks[kPresetCount];
    const char* presetNames[kPresetCount] = {};
    std::unique_ptr<uint8_t[]> spareOwnedBlocks[kPresetCount];
    const char* effectName = "Name Not Set.";
    bool hasEditor = false;
    int32_t editorOptions[kEditorOptionCount] = {-1};
    EditorLayout editorLayout = {};
    std::atomic<int32_t>& editorRefreshPending = editorLayout.refreshPending;
    const char* buttonNames[kButtonCount] = {"B1", "B2", "B3"};
    float noteFrequencies[kNoteCount];
    std::unique_ptr<uint8_t[]> miscBlock;
    CControlDesc joystickMidiX;
    CControlDesc joystickMidiY;

protected:
    // Restores the defaults of the button names and the joystick MIDI records.
    void resetButtonsAndJoystick();
};

// Provided by the effect build: the one concrete effect, owned by the caller.
CPlugIn* createEffect();
