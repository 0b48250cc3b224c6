/*
 * Packs held mouse buttons and modifier keys as single bits of one int32, with masks separating
 * the two groups. Also defines the result codes for mouse events, the wheel axes and
 * notifications. CButtonState converts to and from the plain integer, so flags can be ORed and
 * compared directly.
 */
#pragma once

#include <cstdint>

namespace VSTGUI {

// Mouse buttons and modifier keys held during an event.
enum CButton : int32_t {
    // Bit 0 is unused. Each flag has its own bit, so any combination can be ORed together.
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
};

constexpr int32_t kMouseButtonMask = kLButton | kMButton | kRButton | kButton4 | kButton5;
constexpr int32_t kModifierMask = kShift | kControl | kAlt | kApple;

struct CButtonState
{
    int32_t state = 0;

    constexpr CButtonState() = default;
    constexpr CButtonState(int32_t state) : state(state) {}

    int32_t getButtonState() const { return state & kMouseButtonMask; }
    int32_t getModifierState() const { return state & kModifierMask; }
    bool isLeftButton() const { return (state & kLButton) != 0; }
    bool isRightButton() const { return (state & kRButton) != 0; }
    bool isDoubleClick() const { return (state & kDoubleClick) != 0; }
    // True when the left button is the only mouse button held; modifiers do not count.
    bool isOnlyLeftButton() const { return getButtonState() == kLButton; }
    // True if any bit of the mask is held. For example, a mask of kShift | kAlt is true with Shift
    // alone.
    bool operator&(int32_t mask) const { return (state & mask) != 0; }
    bool operator==(const CButtonState& b) const { return state == b.state; }
    operator int32_t() const { return state; }
};

enum CMouseEventResult {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents,
};

enum CMouseWheelAxis { kMouseWheelAxisX = 0, kMouseWheelAxisY };

enum CMessageResult { kMessageUnknown = 0, kMessageNotified };

} // namespace VSTGUI
