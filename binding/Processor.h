#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "SingleComponentEffect.h"
#include "StateHandoff.h"
#include "framework/PlugIn.h"
#include "gui/VST3EditorDelegate.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"

namespace VSTGUI {
class CKnobVR;
} // namespace VSTGUI

namespace Steinberg {
namespace Vst {
namespace Quillon {

struct LogScaleMapping;

// The plug-in's one class: component, processor, edit controller and MIDI
// mapping around one effect. Its operations are split by concern over
// ProcessorLifecycle, ProcessorParameters, ProcessorProcessing, ProcessorMidi,
// ProcessorState and ProcessorEditor; the editor finds it as its delegate.
class Processor : public SingleComponentEffect, public IMidiMapping, public VSTGUI::VST3EditorDelegate
{
public:
    Processor();
    ~Processor() override;

    // Lifecycle
    tresult PLUGIN_API initialize(FUnknown* context) SMTG_OVERRIDE;
    tresult PLUGIN_API terminate() SMTG_OVERRIDE;
    tresult PLUGIN_API setActive(TBool state) SMTG_OVERRIDE;
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) SMTG_OVERRIDE;
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) SMTG_OVERRIDE;
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) SMTG_OVERRIDE;

    // Editor
    tresult receiveText(const char* text) SMTG_OVERRIDE;
    IPlugView* PLUGIN_API createView(FIDString name) SMTG_OVERRIDE;

    // Editor delegate: each window's calls go to that window's own delegate
    // (editor/EditorWindowDelegate.h), made at its first call and dropped
    // when the window closes.
    VSTGUI::CView* createCustomView(const char* name, const VSTGUI::UIAttributes& attributes,
                                    const VSTGUI::IUIDescription* description,
                                    VSTGUI::VST3Editor* editor) override;
    VSTGUI::IController* createSubController(const char* name, const VSTGUI::IUIDescription* description,
                                             VSTGUI::VST3Editor* editor) override;
    void willClose(VSTGUI::VST3Editor* editor) override;
    // The newest open window's alpha-wheel knob; null if none.
    VSTGUI::CKnobVR* getAlphaWheelKnob() const;

    // Parameters, guarded against what a host may send
    tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) SMTG_OVERRIDE;
    tresult PLUGIN_API getParamStringByValue(ParamID tag, ParamValue valueNormalized,
                                             String128 string) SMTG_OVERRIDE;
    tresult PLUGIN_API getParamValueByString(ParamID tag, TChar* string,
                                             ParamValue& valueNormalized) SMTG_OVERRIDE;
    tresult PLUGIN_API setParamNormalized(ParamID tag, ParamValue value) SMTG_OVERRIDE;

    // Processing
    tresult PLUGIN_API process(ProcessData& data) SMTG_OVERRIDE;

    // MIDI
    tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                   CtrlNumber midiControllerNumber,
                                                   ParamID& id) SMTG_OVERRIDE;

    // State
    tresult PLUGIN_API setComponentState(IBStream* state) SMTG_OVERRIDE;

    OBJ_METHODS(Processor, SingleComponentEffect)
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    REFCOUNT_METHODS(SingleComponentEffect)

protected:
    tresult loadComponentState(IBStream* state) override;
    tresult saveComponentState(IBStream* state) override;

private:
    // Parameters
    void publishParameters();
    void publishControl(int position, const CControlDesc& control);
    void publishExtraParameters();

    // Processing
    void applyParameterChanges(IParameterChanges* changes);
    void processEffectMode(ProcessData& data);
    void processInstrumentMode(ProcessData& data);
    void reportMeters(IParameterChanges* outputChanges, bool bypassed);

    // State (ProcessorState.cpp)
    HeldState heldNow() const;
    void applyRestore(const HeldState& restored);
    void publishBoundary();

    // MIDI
    void applyMidiParameter(ParamID id, ParamValue value);
    void dispatchEvent(const Event& event);
    void dispatchRawMidi(const ChordEvent& chord);

    // Editor: the delegate of the window, made if it has none yet.
    VSTGUI::VST3EditorDelegate& windowDelegate(VSTGUI::VST3Editor* editor);

    void ensureEffect();
    // Releases what initialize published besides the parameters and buses.
    void dropPublished();

    CPlugIn* effect = nullptr;
    // With the effect's variables: the UI thread's while processing is not
    // active, the audio thread's while it is.
    bool bypass = false;
    // UI thread: between setActive(true) and setActive(false).
    bool active = false;
    StateHandoff handoff;
    // Set by the audio thread after the boundary that holds what the effect
    // asked the window to show.
    std::atomic<bool> refreshAfterBoundary{false};
    std::vector<uint32_t> meterIds;
    ParameterContainer lcdParameters;
    // UI thread: one delegate per open window, oldest first.
    struct OpenWindow
    {
        VSTGUI::VST3Editor* editor;
        std::unique_ptr<VSTGUI::VST3EditorDelegate> delegate;
    };
    std::vector<OpenWindow> windows;
    LogScaleMapping** logScaleMappings = nullptr;
    int32_t logScaleCount = 0;
};

// The factory's creation function: a new processor, as its IAudioProcessor
// face; the context is not used.
FUnknown* createProcessor(void* context);

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
