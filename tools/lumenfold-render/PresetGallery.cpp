/*
 * Renders the demo through each factory preset and lays out their spectrograms on one PNG page.
 * For each preset, renderPreset loads a new PluginSession with the preset's state, sets stereo at
 * the chosen rate and block, streams the demo through Vst3Renderer into a Sonogram, and returns
 * its untitled picture. writePresetGallery draws a heading, pastes each picture at half scale into
 * a two-column grid under the preset's name, and writes the page through OutputFile. The first
 * preset that fails stops the run, and nothing is written.
 */
#include "PresetGallery.h"

#include <cairo.h>

#include <memory>
#include <vector>

#include "AudioSource.h"
#include "OutputFile.h"
#include "PluginSession.h"
#include "Presets.h"
#include "Progress.h"
#include "Sonogram.h"
#include "SonogramLayout.h"
#include "Vst3Renderer.h"
#include "pluginterfaces/vst/vstspeaker.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Two pictures across at half size: each still shows its axes.
constexpr int kColumns = 2;
constexpr double kScale = 0.5;
constexpr int kCellWidth = static_cast<int>(SonogramLayout::kWidth * kScale);
constexpr int kCellHeight = static_cast<int>(SonogramLayout::kHeight * kScale);
// The heading band above the grid, in pixels.
constexpr int kHeader = 44;

// One preset's demo through a fresh instance, drawn without a title.
SonogramSurface renderPreset(const Options& options, const FactoryPreset& preset, std::string& error)
{
    // A new session per preset, so that no state of an earlier preset carries over.
    PluginSession session;
    std::vector<char> state;
    // The steps run in order and stop at the first failure, each filling in error.
    if (!session.load(options.plugin, error) || !presetState(preset, state, error) ||
        !session.loadState(state, std::string("preset \"") + preset.name + "\"", error)) {
        return nullptr;
    }
    Vst3Host::Instance& plugin = session.instance();
    // Arrangement and setup come before activation, the order the VST3 interfaces expect.
    if (plugin.setArrangement(SpeakerArr::kStereo, SpeakerArr::kStereo) != kResultOk ||
        plugin.setup(options.rate, options.block) != kResultOk || plugin.activate(true) != kResultOk) {
        error = session.bundle() + ": the plug-in refused stereo at " + std::to_string(options.rate) + " Hz";
        return nullptr;
    }
    std::unique_ptr<AudioSource> source = AudioSource::openDemo(options.rate, options.demoSeconds);
    Sonogram sonogram(options.rate);
    Progress progress(source->frames(), options.rate, true);
    Vst3Renderer renderer(plugin, source->channels());
    // Every processed block is fed to the sonogram as it arrives.
    renderStream(*source, renderer, {}, options.block, progress, [&](const float* const* block, long frames) {
        sonogram.add(block, source->channels(), frames);
        return true;
    });
    // The instance is deactivated before the session is destroyed with it.
    plugin.activate(false);
    // No title is drawn, because the gallery writes the preset's name above each cell itself.
    return sonogram.picture("", error);
}

} // namespace

int writePresetGallery(const Options& options, std::FILE* messages, std::string& error)
{
    const std::vector<FactoryPreset>& presets = factoryPresets();
    // Rows are rounded up; for example, 5 presets give (5 + 1) / 2 = 3 rows.
    const int rows = (static_cast<int>(presets.size()) + kColumns - 1) / kColumns;
    SonogramSurface page(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCellWidth, kHeader + rows * kCellHeight));
    if (cairo_surface_status(page.get()) != CAIRO_STATUS_SUCCESS) {
        error = options.presetGallery + ": cannot draw the picture (" +
                cairo_status_to_string(cairo_surface_status(page.get())) + ")";
        return kRunFailure;
    }
    const std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(page.get()));
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.96);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    char heading[160];
    std::snprintf(heading, sizeof heading,
                  "Lumenfold's factory presets on the demo (a chord with noise, %g s)", options.demoSeconds);
    cairo_set_font_size(cr, 18);
    // The heading is placed at the scaled left margin, half-way down the heading band.
    drawAlignedText(cr, SonogramLayout::kLeft * kScale, kHeader / 2.0, heading, 0.0, 0.5);

    for (std::size_t n = 0; n < presets.size(); ++n) {
        const SonogramSurface picture = renderPreset(options, presets[n], error);
        if (!picture) {
            error = options.presetGallery + ": preset \"" + presets[n].name + "\": " + error;
            return kRunFailure;
        }
        // Presets fill rows left to right. For example, n = 3 lands in column 1, row 1: x =
        // kCellWidth, y = kHeader + kCellHeight.
        const double x = static_cast<double>(n % kColumns) * kCellWidth;
        const double y = kHeader + static_cast<double>(n / kColumns) * kCellHeight;
        // save and restore confine the translation and scaling to this picture. The source colour
        // is reset afterwards, because set_source_surface replaced it.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_surface(cr, picture.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_set_font_size(cr, 15);
        // The name sits half-way down the picture's scaled top margin.
        drawAlignedText(cr, x + SonogramLayout::kLeft * kScale, y + SonogramLayout::kTop * kScale / 2.0,
                        presets[n].name, 0.0, 0.5);
        std::fprintf(messages, "preset: %s\n", presets[n].name);
    }

    // The output file is created only after every preset has rendered, so a rendering failure
    // leaves nothing behind.
    OutputFile output(options.presetGallery);
    // If writing fails, the destructor of output deletes the partial temporary file.
    const cairo_status_t status = cairo_surface_write_to_png(page.get(), output.temporaryPath().c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = options.presetGallery + ": cannot write the picture (" + cairo_status_to_string(status) + ")";
        return kRunFailure;
    }
    if (!output.commit(error)) {
        return kRunFailure;
    }
    std::fprintf(messages, "picture: %s\n", options.presetGallery.c_str());
    return 0;
}
