#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "HostChanges.h"
#include "ValueMailbox.h"
#include "EmbeddedWindow.h"
#include "Vst2Interface.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/common/memorystream.h"

namespace Steinberg {
namespace Vst {

// Presents one VST3 processor, made by class id through the module's factory,
// to a VST2 host: the effect record, its dispatcher, parameters in
// normalised values, processing, MIDI events and chunks.
//
// Threads: the audio thread processes and may set and read parameters; the
// user-interface thread (the one that made or opened the effect, or opened
// its window) runs the rest. Only the user-interface thread calls into the
// controller in ways that change it, since its dependents (the window) live
// there: host values reach the controller through a mailbox it drains.
class Vst2Wrapper final : public IComponentHandler
{
public:
    // Null when the class cannot be made or will not start.
    static Vst2Wrapper* create(IPluginFactory* factory, const TUID classId, int32 uniqueId,
                               audioMasterCallback hostCallback);
    virtual ~Vst2Wrapper();
    Vst2Wrapper(const Vst2Wrapper&) = delete;
    Vst2Wrapper& operator=(const Vst2Wrapper&) = delete;

    AEffect* getAEffect() { return &record; }

    // IComponentHandler: edits made on the plug-in's side reach the host.
    tresult PLUGIN_API beginEdit(ParamID id) override;
    tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) override;
    tresult PLUGIN_API endEdit(ParamID id) override;
    tresult PLUGIN_API restartComponent(int32 flags) override;
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    Vst2Wrapper(audioMasterCallback hostCallback, int32 uniqueId);
    bool start(IPluginFactory* factory, const TUID classId);

    static VstIntPtr dispatcherProc(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr,
                                    float opt);
    static void processReplacingProc(AEffect* effect, float** inputs, float** outputs, int frames);
    static void processAccumulatingProc(AEffect* effect, float** inputs, float** outputs, int frames);
    static void setParameterProc(AEffect* effect, int index, float value);
    static float getParameterProc(AEffect* effect, int index);

    VstIntPtr dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr answer(int opcode, int index, VstIntPtr value, void* ptr, float opt);
    void resume();
    void suspend();
    void render(float** inputs, float** outputs, int frames, bool accumulate);
    void takePendingChanges();
    void queueChange(int index, double value);
    void applyPendingWhileSuspended();
    void dropPendingStateChanges();
    void processMidiEvents(const VstEvents* midi);
    VstIntPtr getChunk(void** data);
    VstIntPtr setChunk(const void* data, VstIntPtr size);
    void syncControllerWithComponent();
    bool parameterInfo(int index, ParameterInfo& info) const;
    void parameterText(int opcode, int index, char* text) const;
    bool stringToParameter(int index, const char* text);
    int indexOf(ParamID id) const;
    VstIntPtr dispatchEditor(int opcode, void* ptr);
    void claimUiThread();
    bool onUiThread() const;
    void showHostValues();
    void noteControllerValues();

    AEffect record{};
    audioMasterCallback host;
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    IMidiMapping* midiMapping = nullptr;
    PClassInfo2 classInfo{};
    char vendor[PFactoryInfo::kNameSize] = {};

    std::vector<ParamID> ids; // VST2 index to VST3 id, in publication order
    // Values on their way to the processor, from the host and the window:
    // taken by the next block, or by a chunk call while suspended.
    std::unique_ptr<Vst::Quillon::ValueMailbox> toProcessor;
    std::unique_ptr<Vst::Quillon::BlockParameterChanges> changes;
    std::unique_ptr<Vst::Quillon::BlockEventList> events;
    std::unique_ptr<Vst::Quillon::BlockEventList> pieceEvents;
    std::vector<float> scratch[2];

    double sampleRate = 44100.0;
    int32 blockSize = 1024;           // as announced; takes effect at the next resume
    int32 processingBlockSize = 1024; // what the processor was set up for
    bool active = false;
    IPtr<MemoryStream> chunk;

    IPtr<EmbeddedWindow> editor;
    ERect editorRect{}; // the window's size as last asked, valid until the next ask
    // Host values on their way to the controller, and so the window: taken on
    // the user-interface thread only. Its latest values answer getParameter,
    // the controller's values as last taken answer texts asked elsewhere.
    std::unique_ptr<Vst::Quillon::ValueMailbox> toController;
    std::atomic<std::thread::id> uiThread;
    int uiCallDepth = 0; // the user-interface thread's own
    static_assert(std::atomic<std::thread::id>::is_always_lock_free, "the audio thread asks it");
};

} // namespace Vst
} // namespace Steinberg
