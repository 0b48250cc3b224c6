// Feeds arbitrary names and attribute texts to the processor's custom view
// and sub-controller factories, built in this process on a test effect with
// the LCD list, the alpha wheel and the vector joystick, with the plug-in's
// editor opened offscreen as the calling editor. Whatever comes back is let
// go at once, in the order the input picks, and the processor must then
// hold no alpha-wheel knob. A crash, a leak, undefined behaviour or a
// dangling knob is the finding.
//
// Input: one byte of flags, then newline-separated fields: the custom view
// name, the sub-controller name, and one text for each attribute of
// kAttributeNames in order. A missing field, or one starting with '!', is an
// absent attribute. Bitmaps are made in memory, so no text reaches the file
// system.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "MadeUpBitmap.h"
#include "binding/Processor.h"
#include "editor/VST3EditorVR.h"
#include "gui/CBitmap.h"
#include "gui/CView.h"
#include "gui/IController.h"
#include "gui/UIAttributes.h"
#include "gui/UIDescription.h"

using namespace VSTGUI;
using Steinberg::Vst::Quillon::Processor;
using Steinberg::Vst::Quillon::VST3EditorVR;

namespace {

const char* const kAttributeNames[] = {"size",
                                       "origin",
                                       "bitmap",
                                       "off-bitmap",
                                       "handle-bitmap",
                                       "control-tag",
                                       "num-led",
                                       "sub-pixmaps",
                                       "height-of-one-image",
                                       "orientation",
                                       "background-offset",
                                       "handle-offset",
                                       "back-color",
                                       "frame-color",
                                       "font-color",
                                       "frame-width",
                                       "round-rect-radius",
                                       "style-round-rect",
                                       "style-no-frame"};

constexpr uint8_t kReleaseControllerFirst = 1 << 0;
constexpr uint8_t kSubControllerFirst = 1 << 1;
constexpr char kAbsentMark = '!';

// The calling editor's description: a template to open, nothing else.
const char* const kEditorDescription = R"(<vstgui-ui-description version="1">
  <template name="Editor" class="CViewContainer" size="40, 40"/>
</vstgui-ui-description>
)";

// Answers as a description being built from does: images by name (made in
// memory; unreadable for names starting with 'x'), colours from its table
// or as hex, and the editor as every control's listener.
class FuzzDescription : public UIDescription
{
public:
    explicit FuzzDescription(IController* editor) : UIDescription("/nonexistent/fuzz.uidesc"), editor(editor)
    {
        parseText(R"(<vstgui-ui-description version="1"><colors>
            <color name="back" rgba="#102030ff"/></colors></vstgui-ui-description>)");
    }

    CBitmap* loadBitmapFile(const std::string& fileName) const override { return madeUpBitmap(fileName); }

    IControlListener* getControlListener(const char*) const override { return editor; }

private:
    IController* editor;
};

// The processor, its offscreen editor and the description, for the whole run.
class FuzzHost
{
public:
    FuzzHost()
    {
        char directory[] = "/tmp/lumenfold-factory-fuzz-XXXXXX";
        if (!mkdtemp(directory)) {
            return;
        }
        descriptionDirectory = directory;
        descriptionPath = descriptionDirectory + "/Vireo.uidesc";
        if (FILE* file = std::fopen(descriptionPath.c_str(), "w")) {
            std::fputs(kEditorDescription, file);
            std::fclose(file);
        }
        Steinberg::FUnknown* unknown = Steinberg::Vst::Quillon::createProcessor(nullptr);
        // The factory hands out the IAudioProcessor face of a new Processor.
        processor = dynamic_cast<Processor*>(static_cast<Steinberg::Vst::IAudioProcessor*>(unknown));
        if (!processor || processor->initialize(nullptr) != Steinberg::kResultOk) {
            return;
        }
        editor = new VST3EditorVR(processor, "Editor", descriptionPath.c_str());
        if (!editor->openOffscreen()) {
            return;
        }
        description = new FuzzDescription(editor);
        ready = true;
    }

    ~FuzzHost()
    {
        if (description) {
            description->forget();
        }
        if (editor) {
            editor->closeOffscreen();
            editor->release();
        }
        if (processor) {
            processor->terminate();
            processor->release();
        }
        if (!descriptionPath.empty()) {
            unlink(descriptionPath.c_str());
            rmdir(descriptionDirectory.c_str());
        }
    }

    bool ready = false;
    Processor* processor = nullptr;
    VST3EditorVR* editor = nullptr;
    FuzzDescription* description = nullptr;

private:
    std::string descriptionDirectory;
    std::string descriptionPath;
};

FuzzHost& host()
{
    static FuzzHost instance;
    return instance;
}

std::vector<std::string> fieldsOf(const uint8_t* data, std::size_t size)
{
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            fields.emplace_back();
        } else {
            fields.back().push_back(static_cast<char>(data[i]));
        }
    }
    return fields;
}

struct ForgetView
{
    void operator()(CView* view) const { view->forget(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzHost& fuzz = host();
    if (!fuzz.ready || size == 0) {
        return 0;
    }
    const uint8_t flags = data[0];
    const std::vector<std::string> fields = fieldsOf(data + 1, size - 1);
    const std::string viewName = fields[0];
    const std::string controllerName = fields.size() > 1 ? fields[1] : std::string();
    UIAttributes attributes;
    std::size_t field = 2;
    for (const char* name : kAttributeNames) {
        if (field < fields.size() && (fields[field].empty() || fields[field][0] != kAbsentMark)) {
            attributes.setAttribute(name, fields[field]);
        }
        ++field;
    }

    std::unique_ptr<CView, ForgetView> view;
    std::unique_ptr<IController> controller;
    auto buildView = [&] {
        view.reset(
            fuzz.processor->createCustomView(viewName.c_str(), attributes, fuzz.description, fuzz.editor));
    };
    auto buildController = [&] {
        controller.reset(
            fuzz.processor->createSubController(controllerName.c_str(), fuzz.description, fuzz.editor));
    };
    if (flags & kSubControllerFirst) {
        buildController();
        buildView();
    } else {
        buildView();
        buildController();
    }
    if (flags & kReleaseControllerFirst) {
        controller.reset();
        view.reset();
    } else {
        view.reset();
        controller.reset();
    }
    // Every view is gone: a knob pointer left now would dangle.
    if (fuzz.processor->getAlphaWheelKnob()) {
        std::fprintf(stderr, "the processor still points at an alpha-wheel knob that is gone\n");
        std::abort();
    }
    return 0;
}
