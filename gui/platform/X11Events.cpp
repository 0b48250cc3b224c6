// X11 input events in the toolkit's terms; pure arithmetic on event fields.
#include "X11Events.h"

#include <xcb/xproto.h>

#include <cmath>

namespace VSTGUI {

// Mod1 is read as alt; lock and mod2 to mod5 are dropped.
int32_t modifiersFromX11State(uint16_t state)
{
    int32_t result = 0;
    if (state & XCB_MOD_MASK_SHIFT) {
        result |= kShift;
    }
    if (state & XCB_MOD_MASK_CONTROL) {
        result |= kControl;
    }
    if (state & XCB_MOD_MASK_1) {
        result |= kAlt;
    }
    return result;
}

// Only buttons 1 to 3 are reported; the masks for buttons 4 and 5 are ignored.
int32_t buttonsFromX11State(uint16_t state)
{
    int32_t result = 0;
    if (state & XCB_BUTTON_MASK_1) {
        result |= kLButton;
    }
    if (state & XCB_BUTTON_MASK_2) {
        result |= kMButton;
    }
    if (state & XCB_BUTTON_MASK_3) {
        result |= kRButton;
    }
    return result;
}

// Wheel buttons 4 to 7 give 0 here; wheelStepFromX11Detail reads those.
int32_t buttonFromX11Detail(uint8_t detail)
{
    switch (detail) {
    case XCB_BUTTON_INDEX_1:
        return kLButton;
    case XCB_BUTTON_INDEX_2:
        return kMButton;
    case XCB_BUTTON_INDEX_3:
        return kRButton;
    default:
        return 0;
    }
}

bool wheelStepFromX11Detail(uint8_t detail, WheelStep& step)
{
    // The protocol names no buttons past 5; 6 and 7 are the horizontal
    // wheel by the convention every X server follows.
    constexpr uint8_t kWheelUp = 4;
    constexpr uint8_t kWheelDown = 5;
    constexpr uint8_t kWheelLeft = 6;
    constexpr uint8_t kWheelRight = 7;
    switch (detail) {
    case kWheelUp:
        // Up and left give a distance of +1, down and right -1.
        step = {kMouseWheelAxisY, 1};
        return true;
    case kWheelDown:
        step = {kMouseWheelAxisY, -1};
        return true;
    case kWheelLeft:
        step = {kMouseWheelAxisX, 1};
        return true;
    case kWheelRight:
        step = {kMouseWheelAxisX, -1};
        return true;
    default:
        return false;
    }
}

bool DoubleClickDetector::press(int32_t button, const CPoint& where, uint32_t timeMs)
{
    // Server timestamps wrap after 49 days; unsigned subtraction spans the wrap.
    const bool isDouble = button != 0 && button == lastButton && timeMs - lastTime <= kMaxIntervalMs &&
                          std::fabs(where.x - lastWhere.x) <= kMaxDistancePixels &&
                          std::fabs(where.y - lastWhere.y) <= kMaxDistancePixels;
    if (isDouble) {
        // Clearing the button makes the next press a first press again.
        lastButton = 0;
        return true;
    }
    // A press that is not a double becomes the reference: presses at 1000 and 1500 ms are not a
    // double, and 1500 is then compared with the next press.
    lastButton = button;
    lastWhere = where;
    lastTime = timeMs;
    return false;
}

} // namespace VSTGUI
