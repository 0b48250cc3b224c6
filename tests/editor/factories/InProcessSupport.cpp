/*
 * Builds the plug-in's processor in this process and gives tests what they need to drive the
 * factory and editor on it. ProcessorHolder sets the shared effect options only while the
 * plug-in's factory creates and initialises the processor, then reverses those steps on
 * destruction. The image writers, RecordingDescription and OffscreenEditor all work in one test
 * directory: PNG files are written there, and the description is placed at Vireo.uidesc there so
 * its images resolve beside it. descriptionText supplies the text both of them read.
 */
#include "InProcessSupport.h"

#include <cairo.h>

namespace FactoryTests {

ProcessorHolder::ProcessorHolder(const FactoryEffectOptions& options)
{
    // Set before createProcessor so the effect constructed inside it reads these options, then
    // reset below so nothing built later sees them.
    factoryEffectOptions() = options;
    Steinberg::FUnknown* unknown = Steinberg::Vst::Quillon::createProcessor(nullptr);
    // The factory hands out the IAudioProcessor face of a new Processor.
    processor = dynamic_cast<Processor*>(static_cast<Steinberg::Vst::IAudioProcessor*>(unknown));
    // A processor that fails to initialise is released and nulled here, so the destructor never
    // terminates it.
    if (processor && processor->initialize(nullptr) != Steinberg::kResultOk) {
        processor->release();
        processor = nullptr;
    }
    if (processor) {
        processor->setComponentHandler(&handler);
    }
    factoryEffectOptions() = {};
}

ProcessorHolder::~ProcessorHolder()
{
    // Undoes the constructor in reverse: handler detached first, then terminate, then the final
    // release.
    if (processor) {
        processor->setComponentHandler(nullptr);
        processor->terminate();
        processor->release();
    }
}

UIAttributes attributesOf(std::initializer_list<std::pair<const char*, const char*>> values)
{
    UIAttributes attributes;
    for (const auto& [name, value] : values) {
        attributes.setAttribute(name, value);
    }
    return attributes;
}

void writeStrip(const GuiTest::TempDirectory& directory, const std::string& name, int width, int frameHeight,
                const std::vector<CColor>& colours)
{
    // The image is width wide and one frame height per colour tall: 8 colours at 12 pixels give 96
    // rows.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width,
                                                          frameHeight * static_cast<int>(colours.size()));
    cairo_t* cr = cairo_create(surface);
    for (std::size_t frame = 0; frame < colours.size(); ++frame) {
        const CColor& c = colours[frame];
        // CColor channels run 0 to 255, and cairo wants 0 to 1.
        cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
        // Frame i fills rows i·frameHeight up to the next frame, from the top.
        cairo_rectangle(cr, 0, static_cast<double>(frame) * frameHeight, width, frameHeight);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // A failed write fails the test, and the message names the image.
    ASSERT_TRUE(directory.writePng(name + ".png", surface)) << name;
    cairo_surface_destroy(surface);
}

void writeImage(const GuiTest::TempDirectory& directory, const std::string& name, int width, int height,
                const CColor& colour)
{
    // A single-frame strip is simply a solid image of the given height.
    writeStrip(directory, name, width, height, {colour});
}

RecordingDescription::RecordingDescription(const GuiTest::TempDirectory& directory, const std::string& text)
    : UIDescription(directory.path() + "/Vireo.uidesc")
{
    EXPECT_TRUE(parseText(text)) << getError();
}

IControlListener* RecordingDescription::getControlListener(const char* name) const
{
    // A null name is recorded as empty, and every request gets the one shared recorder.
    listenerNames.push_back(name ? name : "");
    return &recorder;
}

CBitmap* RecordingDescription::loadBitmapFile(const std::string& fileName) const
{
    // Records the request first, then loads exactly as the base class does.
    bitmapFiles.push_back(fileName);
    return UIDescription::loadBitmapFile(fileName);
}

OffscreenEditor::OffscreenEditor(Processor* processor, const GuiTest::TempDirectory& directory,
                                 const std::string& text)
{
    // Uses the same file name as RecordingDescription, and the editor is built from the written
    // file even if the write failed.
    const std::string path = directory.path() + "/Vireo.uidesc";
    EXPECT_TRUE(directory.writeText("Vireo.uidesc", text));
    editorView = new VST3EditorVR(processor, "Editor", path.c_str());
}

OffscreenEditor::~OffscreenEditor()
{
    if (editorView) {
        // Closed before release, so the frame is taken down before the editor goes away.
        editorView->closeOffscreen();
        editorView->release();
    }
}

// False when there is no editor or opening offscreen fails.
bool OffscreenEditor::open() { return editorView && editorView->openOffscreen(); }

void OffscreenEditor::close()
{
    if (editorView) {
        editorView->closeOffscreen();
    }
}

std::string descriptionText(const std::string& views, const std::string& size)
{
    // The size and views are pasted in unescaped, and the pad colours are defined here for the
    // views to use.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <colors>
    <color name="panel" rgba="#202020ff"/>
    <color name="pad-back" rgba="#3050a0ff"/>
    <color name="pad-frame" rgba="#e0e0e0ff"/>
    <color name="pad-dot" rgba="#ff8000ff"/>
  </colors>
  <template name="Editor" class="CViewContainer" size=")" +
           size + R"(" background-color="panel">
)" + views +
           R"(
  </template>
</vstgui-ui-description>
)";
}

} // namespace FactoryTests
