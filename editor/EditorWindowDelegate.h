#pragma once

#include <cstdint>

#include "gui/VST3EditorDelegate.h"

namespace Steinberg {
namespace Vst {
class EditController;
class ParameterContainer;
} // namespace Vst
} // namespace Steinberg

namespace VSTGUI {
class CKnobVR;
} // namespace VSTGUI

namespace Steinberg {
namespace Vst {
namespace Quillon {

// The parameters the window's own controllers bind to, by id.
struct WindowParameterIds
{
    uint32_t alphaWheel;
    uint32_t lcdValue;
    uint32_t joystickX;
    uint32_t joystickY;
};

// One open window's side of the plug-in: builds the description's custom
// views (CustomViewFactory.cpp) and sub-controllers (SubControllerFactory.cpp)
// from what the window needs, and keeps that window's alpha-wheel knob, with
// which LCD panels built later register. The edit controller and the list
// outlive it. Runs on the user-interface thread only.
class EditorWindowDelegate : public VSTGUI::VST3EditorDelegate
{
public:
    EditorWindowDelegate(EditController* controller, ParameterContainer* lcdParameters,
                         const WindowParameterIds& ids);
    // The knob may outlive this delegate: it is told to forget it.
    ~EditorWindowDelegate() override;
    EditorWindowDelegate(const EditorWindowDelegate&) = delete;
    EditorWindowDelegate& operator=(const EditorWindowDelegate&) = delete;

    VSTGUI::CView* createCustomView(const char* name, const VSTGUI::UIAttributes& attributes,
                                    const VSTGUI::IUIDescription* description,
                                    VSTGUI::VST3Editor* editor) override;
    VSTGUI::IController* createSubController(const char* name, const VSTGUI::IUIDescription* description,
                                             VSTGUI::VST3Editor* editor) override;
    // The window's views go next: its knob is forgotten now.
    void willClose(VSTGUI::VST3Editor* editor) override;

    // The knob LCD controllers built now would be registered with; null if none.
    VSTGUI::CKnobVR* getAlphaWheelKnob() const { return alphaWheelKnob; }

private:
    // Keeps the pointer to the newest alpha-wheel knob valid for as long as
    // that knob lives.
    void rememberAlphaWheelKnob(VSTGUI::CKnobVR* knob);
    void forgetAlphaWheelKnob();

    EditController* controller;
    ParameterContainer* lcdParameters;
    WindowParameterIds ids;
    // Not owned; cleared where the knob dies.
    VSTGUI::CKnobVR* alphaWheelKnob = nullptr;
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
