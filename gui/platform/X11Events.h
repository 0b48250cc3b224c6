#pragma once

#include <cstdint>

#include "../CButtonState.h"
#include "../CPoint.h"

namespace VSTGUI {

// How X11's core input events read in the toolkit's terms. Nothing here
// talks to the server, so the rules can be checked without a display.

// Shift, control and mod1 (alt) from an event's state field.
int32_t modifiersFromX11State(uint16_t state);
// The mouse buttons held according to an event's state field.
int32_t buttonsFromX11State(uint16_t state);
// kLButton, kMButton or kRButton for X buttons 1 to 3, else 0.
int32_t buttonFromX11Detail(uint8_t detail);

struct WheelStep
{
    CMouseWheelAxis axis = kMouseWheelAxisY;
    float distance = 0;
};
// X buttons 4 and 5 turn the wheel up and down, 6 and 7 tilt it left and
// right. False for every other button.
bool wheelStepFromX11Detail(uint8_t detail, WheelStep& step);

// A second press of the same button soon after the first and close to it.
class DoubleClickDetector
{
public:
    static constexpr uint32_t kMaxIntervalMs = 400;
    static constexpr double kMaxDistancePixels = 4;

    // True when this press completes a double click; a third press starts
    // over, so a triple click is a double click and a single one.
    bool press(int32_t button, const CPoint& where, uint32_t timeMs);
    void reset() { lastButton = 0; }

private:
    int32_t lastButton = 0;
    CPoint lastWhere;
    uint32_t lastTime = 0;
};

} // namespace VSTGUI
