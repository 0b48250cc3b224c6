// Lumenfold's editor window offscreen, in process, on the real processor and
// the built panel: opening it (parse, view tree, first paint), a full repaint,
// and the idle ticks, which must not allocate.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <string>

#include "AllocationCounter.h"
#include "binding/Processor.h"
#include "editor/VST3EditorVR.h"
#include "gui/CDrawContext.h"
#include "gui/CFrame.h"
#include "gui/CVSTGUITimer.h"
#include "gui/OffscreenRender.h"

namespace {

using Steinberg::Vst::Quillon::Processor;
using Steinberg::Vst::Quillon::VST3EditorVR;

const std::string kDescription = std::string(LUMENFOLD_BUNDLE_RESOURCES) + "/Vireo.uidesc";
constexpr const char* kTemplate = "Editor";
// The first paint a host window gets on an ordinary display.
constexpr double kFirstPaintScale = 1.0;

// The processor as the factory makes it, initialised as a host would.
class ProcessorHolder
{
public:
    ProcessorHolder()
    {
        Steinberg::FUnknown* unknown = Steinberg::Vst::Quillon::createProcessor(nullptr);
        // The factory hands out the IAudioProcessor face of a new Processor.
        processor = dynamic_cast<Processor*>(static_cast<Steinberg::Vst::IAudioProcessor*>(unknown));
        if (processor && processor->initialize(nullptr) != Steinberg::kResultOk) {
            processor->release();
            processor = nullptr;
        }
    }
    ~ProcessorHolder()
    {
        if (processor) {
            processor->terminate();
            processor->release();
        }
    }
    ProcessorHolder(const ProcessorHolder&) = delete;
    ProcessorHolder& operator=(const ProcessorHolder&) = delete;

    Processor* get() const { return processor; }

private:
    Processor* processor = nullptr;
};

// The editor opened offscreen for the whole benchmark; null frame if it fails.
class OpenEditor
{
public:
    OpenEditor()
    {
        if (!processor.get()) {
            return;
        }
        editor = new VST3EditorVR(processor.get(), kTemplate, kDescription.c_str());
        if (editor->openOffscreen()) {
            frame = editor->getFrame();
        }
    }
    ~OpenEditor()
    {
        if (editor) {
            editor->closeOffscreen();
            editor->release();
        }
    }
    OpenEditor(const OpenEditor&) = delete;
    OpenEditor& operator=(const OpenEditor&) = delete;

    VST3EditorVR* getEditor() const { return editor; }
    VSTGUI::CFrame* getFrame() const { return frame; }

private:
    ProcessorHolder processor;
    VST3EditorVR* editor = nullptr;
    VSTGUI::CFrame* frame = nullptr;
};

// Offscreen the editor has no idle timer of its own (the host's run loop makes
// it), so its timer is null and a null sender is what it takes for its tick.
VSTGUI::CBaseObject* const kOffscreenIdleTimer = nullptr;

void reportAllocationsPerTick(benchmark::State& state, int64_t allocations)
{
    state.counters["allocs_per_tick"] =
        state.iterations() ? static_cast<double>(allocations) / static_cast<double>(state.iterations()) : 0.0;
}

void BM_EditorOpen(benchmark::State& state)
{
    ProcessorHolder processor;
    if (!processor.get()) {
        state.SkipWithError("no processor");
        return;
    }
    for (auto _ : state) {
        auto* editor = new VST3EditorVR(processor.get(), kTemplate, kDescription.c_str());
        cairo_surface_t* image =
            editor->openOffscreen() ? VSTGUI::renderOffscreen(editor->getFrame(), kFirstPaintScale) : nullptr;
        if (!image) {
            editor->release();
            state.SkipWithError("editor did not open or paint");
            return;
        }
        cairo_surface_destroy(image);
        editor->closeOffscreen();
        editor->release();
    }
}

// Painting only: the image and its cairo context are made once and reused.
void BM_FullRepaint(benchmark::State& state)
{
    OpenEditor open;
    VSTGUI::CFrame* frame = open.getFrame();
    if (!frame) {
        state.SkipWithError("editor did not open");
        return;
    }
    const double scale = static_cast<double>(state.range(0));
    const VSTGUI::CRect rect = frame->getViewSize();
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(rect.getWidth() * scale)),
                                   static_cast<int>(std::ceil(rect.getHeight() * scale)));
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        {
            // Saves and restores the cairo state itself, so each pass starts alike.
            VSTGUI::CDrawContext context(cr, scale);
            context.setClipRect(rect);
            frame->drawRect(&context, rect);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetLabel(std::to_string(static_cast<int>(rect.getWidth())) + "x" +
                   std::to_string(static_cast<int>(rect.getHeight())) + " at scale " +
                   std::to_string(state.range(0)));
}

// The same through renderOffscreen, a new image each time, for comparison.
void BM_RenderOffscreen(benchmark::State& state)
{
    OpenEditor open;
    if (!open.getFrame()) {
        state.SkipWithError("editor did not open");
        return;
    }
    for (auto _ : state) {
        cairo_surface_t* image =
            VSTGUI::renderOffscreen(open.getFrame(), static_cast<double>(state.range(0)));
        benchmark::DoNotOptimize(image);
        cairo_surface_destroy(image);
    }
}

void BM_EditorIdleTick(benchmark::State& state)
{
    OpenEditor open;
    VSTGUI::CFrame* frame = open.getFrame();
    if (!frame) {
        state.SkipWithError("editor did not open");
        return;
    }
    VST3EditorVR* editor = open.getEditor();
    // Proof that the tick reaches the frame's dirty views: one dirty view
    // must come back invalidated.
    frame->getView(0)->setDirty(true);
    frame->takeInvalidRect();
    editor->notify(kOffscreenIdleTimer, VSTGUI::CVSTGUITimer::kMsgTimer);
    if (frame->takeInvalidRect().isEmpty()) {
        state.SkipWithError("the idle tick did not reach the frame");
        return;
    }
    const int64_t before = AllocationCounter::allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor->notify(kOffscreenIdleTimer, VSTGUI::CVSTGUITimer::kMsgTimer));
    }
    reportAllocationsPerTick(state, AllocationCounter::allocations() - before);
    if (!frame->takeInvalidRect().isEmpty()) {
        state.SkipWithError("something was pending during the ticks");
    }
}

void BM_FrameIdle(benchmark::State& state)
{
    OpenEditor open;
    VSTGUI::CFrame* frame = open.getFrame();
    if (!frame) {
        state.SkipWithError("editor did not open");
        return;
    }
    frame->idle();
    frame->takeInvalidRect();
    const int64_t before = AllocationCounter::allocations();
    for (auto _ : state) {
        frame->idle();
    }
    reportAllocationsPerTick(state, AllocationCounter::allocations() - before);
}

BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderOffscreen)->ArgName("scale")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorIdleTick);
BENCHMARK(BM_FrameIdle);

} // namespace

BENCHMARK_MAIN();
