// EditorWindowDelegate: the sub-controller factory. Gives the description's containers
// named for the LCD panel, the vector joystick or a pad with two parameter
// ids their controller; the editor owns what comes back. Any controller
// whose parameters do not exist is refused, and the container is then
// served by its parent. Runs on the user-interface thread only, while an
// editor builds its frame.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "EditorWindowDelegate.h"
#include "NameTests.h"
#include "controls/CKnobVR.h"
#include "editor/CPadControllerVR.h"
#include "editor/LCDController.h"
#include "gui/PadController.h"
#include "gui/VST3Editor.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

using namespace VSTGUI;

namespace {

constexpr const char* kLcdNames[] = {"LCDController", "LCDControllerControlName", "LCDControllerIndexCount"};
constexpr const char* kVectorJoystickName = "VectorJoystick";
constexpr const char* kJoystickPrefix = "Joystick_";
constexpr const char* kTrackPadPrefix = "TrackPad_";
constexpr const char* kXMark = "_X";
constexpr const char* kYMark = "_Y";
constexpr int32_t kMarkLength = 2;
constexpr int32_t kNotFound = -1;

bool isLcdName(const std::string& name)
{
    for (const char* lcdName : kLcdNames) {
        if (name == lcdName) {
            return true;
        }
    }
    return false;
}

int32_t positionOf(const std::string& text, const char* piece)
{
    const std::string::size_type position = text.find(piece);
    return position == std::string::npos ? kNotFound : static_cast<int32_t>(position);
}

// The two ids of a name like Joystick_X3_Y4 or MyTrackPad_X10_Y11: "_X",
// then later "_Y", anywhere in the name, which contains "Joystick_" or
// "TrackPad_". Each prefix asks the same order of the marks, so a name that
// fails it for one fails it for the other.
bool padIdsOf(const std::string& name, int32_t& xId, int32_t& yId)
{
    if (!contains(name, kJoystickPrefix) && !contains(name, kTrackPadPrefix)) {
        return false;
    }
    const int32_t pX = positionOf(name, kXMark);
    const int32_t pY = positionOf(name, kYMark);
    const int32_t n = static_cast<int32_t>(name.size());
    if (pX == kNotFound || pY == kNotFound || !(pX < pY && pY < n)) {
        return false;
    }
    xId = std::atoi(name.substr(pX + kMarkLength, pY - pX - kMarkLength).c_str());
    yId = std::atoi(name.substr(pY + kMarkLength).c_str());
    return true;
}

} // namespace

IController* EditorWindowDelegate::createSubController(const char* name, const IUIDescription*,
                                                      VST3Editor* editor)
{
    if (!name) {
        return nullptr;
    }
    const std::string controllerName(name);
    IController* parent = editor;

    if (isLcdName(controllerName)) {
        Parameter* wheel = controller->getParameterObject(ids.alphaWheel);
        if (!wheel || !controller->getParameterObject(ids.lcdValue)) {
            return nullptr;
        }
        auto* lcd = new LCDController(parent, lcdParameters, wheel, controller);
        if (alphaWheelKnob) {
            alphaWheelKnob->registerLCDController(lcd);
        }
        return lcd;
    }

    // Pad controllers register with both parameters: both must exist.
    if (controllerName == kVectorJoystickName) {
        Parameter* x = controller->getParameterObject(ids.joystickX);
        Parameter* y = controller->getParameterObject(ids.joystickY);
        return x && y ? new PadController(parent, controller, x, y) : nullptr;
    }
    int32_t xId = 0;
    int32_t yId = 0;
    if (padIdsOf(controllerName, xId, yId)) {
        Parameter* x = controller->getParameterObject(static_cast<ParamID>(xId));
        Parameter* y = controller->getParameterObject(static_cast<ParamID>(yId));
        return x && y ? new CPadControllerVR(parent, controller, x, y) : nullptr;
    }
    return nullptr;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
