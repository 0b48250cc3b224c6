#include "VST3EditorVR.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

VST3EditorVR::VST3EditorVR(EditController* controller, VSTGUI::UTF8StringPtr templateName,
                           VSTGUI::UTF8StringPtr xmlFile)
    : VST3Editor(controller, templateName, xmlFile)
{
    setIdleRate(kIdleRateMs);
}

VST3EditorVR::~VST3EditorVR() = default;

VSTGUI::CMessageResult VST3EditorVR::notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message)
{
    // The tick is known by the timer message's address, never by its text.
    if (message == VSTGUI::CVSTGUITimer::kMsgTimer && getController()) {
        getController()->receiveText(kTimerPingText);
    }
    return VST3Editor::notify(sender, message);
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
