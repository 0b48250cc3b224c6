#pragma once

#include "gui/VST3Editor.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// The plug-in's editor: the toolkit's editor with a faster idle tick, on
// which the edit controller is pinged so values the effect changed by itself
// reach the parameters while the window is open.
class VST3EditorVR : public VSTGUI::VST3Editor
{
public:
    static constexpr int32_t kIdleRateMs = 50;
    static constexpr const char* kTimerPingText = "VSTGUITimerPing";

    VST3EditorVR(EditController* controller, VSTGUI::UTF8StringPtr templateName,
                 VSTGUI::UTF8StringPtr xmlFile);
    ~VST3EditorVR() override;

    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
