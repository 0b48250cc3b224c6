#pragma once

// What the controllers' tests share: an edit controller of the test's own
// whose setParamNormalized is logged beside the host's records, and its
// editor opened offscreen on a description.
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "EditorHost.h"
#include "GuiTestSupport.h"
#include "gui/CViewContainer.h"
#include "gui/VST3Editor.h"
#include "gui/VST3EditorDelegate.h"

namespace ControllerTest {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

// "set 4 0.5" lands in the handler's log, so a test sees the order of the
// controller's own writes among the host's edits.
class LoggingEditController : public EditController, public VST3EditorDelegate
{
public:
    void record(TestHost::RecordingComponentHandler& handler)
    {
        log = &handler.calls;
        setComponentHandler(&handler);
    }
    tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override
    {
        if (log) {
            char text[64];
            std::snprintf(text, sizeof text, "set %u %g", id, value);
            log->push_back(text);
        }
        return EditController::setParamNormalized(id, value);
    }

private:
    std::vector<std::string>* log = nullptr;
};

// The template "Editor" of a description, opened without a window.
class OffscreenEditor
{
public:
    bool open(EditController* controller, const std::string& description)
    {
        const std::string path = directory.path() + "/Panel.uidesc";
        std::ofstream(path) << description;
        editor = owned(new VST3Editor(controller, "Editor", path.c_str()));
        return editor->openOffscreen();
    }
    void close()
    {
        if (editor) {
            editor->closeOffscreen();
        }
    }
    CFrame* frame() const { return editor->getFrame(); }
    // Down the containers from the template's top by child index.
    CView* view(std::initializer_list<int> path) const
    {
        CView* view = frame()->getView(0);
        for (int index : path) {
            view = static_cast<CViewContainer*>(view)->getView(index);
        }
        return view;
    }

private:
    GuiTest::TempDirectory directory;
    IPtr<VST3Editor> editor;
};

} // namespace ControllerTest
