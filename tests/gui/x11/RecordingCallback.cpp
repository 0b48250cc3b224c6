/*
 * Implements the recording callback. Each paint fills the requested rectangle in the current
 * colour and counts the draw. Each mouse, wheel, key and activation call appends an Event through
 * record and reports it handled. Wheel, key and activation calls record the common fields first,
 * then set their extra field on the entry just added. count, last and sequence only read the list.
 */
#include "RecordingCallback.h"

#include <algorithm>

#include "CDrawContext.h"

namespace GuiTest {

void RecordingCallback::platformDrawRect(CDrawContext* context, const CRect& rect)
{
    ++draws;
    context->setFillColor(colour);
    context->drawRect(rect, kDrawFilled);
}

// The single place where entries are appended, so recorded keeps the order in which the window
// delivered the calls.
void RecordingCallback::record(Kind kind, const CPoint& where, int32_t buttons)
{
    Event event;
    event.kind = kind;
    event.where = where;
    event.buttons = buttons;
    recorded.push_back(event);
}

CMouseEventResult RecordingCallback::platformOnMouseDown(CPoint& where, const CButtonState& buttons)
{
    record(Kind::Down, where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult RecordingCallback::platformOnMouseUp(CPoint& where, const CButtonState& buttons)
{
    record(Kind::Up, where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult RecordingCallback::platformOnMouseMoved(CPoint& where, const CButtonState& buttons)
{
    record(Kind::Moved, where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult RecordingCallback::platformOnMouseExited(CPoint& where, const CButtonState& buttons)
{
    record(Kind::Exited, where, buttons);
    return kMouseEventHandled;
}

bool RecordingCallback::platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis,
                                             const float& distance, const CButtonState& buttons)
{
    record(Kind::Wheel, where, buttons);
    // Sets the wheel fields on the entry record has just appended, so record must run first.
    recorded.back().axis = axis;
    recorded.back().distance = distance;
    return true;
}

bool RecordingCallback::platformOnKeyDown(VstKeyCode& key)
{
    // Key events carry no point and no buttons, so they are stored as the origin and 0.
    record(Kind::KeyDown, CPoint(), 0);
    recorded.back().key = key;
    return true;
}

bool RecordingCallback::platformOnKeyUp(VstKeyCode& key)
{
    record(Kind::KeyUp, CPoint(), 0);
    recorded.back().key = key;
    return true;
}

void RecordingCallback::platformOnActivate(bool state)
{
    record(Kind::Activate, CPoint(), 0);
    recorded.back().active = state;
}

size_t RecordingCallback::count(Kind kind) const
{
    return static_cast<size_t>(
        std::count_if(recorded.begin(), recorded.end(), [&](const Event& e) { return e.kind == kind; }));
}

// Scans from the end, so the most recent match is returned; the pointer is valid only until the
// list grows or is cleared.
const RecordingCallback::Event* RecordingCallback::last(Kind kind) const
{
    for (auto it = recorded.rbegin(); it != recorded.rend(); ++it) {
        if (it->kind == kind) {
            return &*it;
        }
    }
    return nullptr;
}

std::string RecordingCallback::sequence() const
{
    // Indexed by the Kind value, so this order must match the enum's.
    static const char* const names[] = {"down",  "up",      "moved", "exited",
                                        "wheel", "keyDown", "keyUp", "activate"};
    std::string text;
    for (const Event& e : recorded) {
        // Moves and activations are left out: down, moved, up gives "down up".
        if (e.kind == Kind::Moved || e.kind == Kind::Activate) {
            continue;
        }
        // A space goes only between names, never at either end.
        if (!text.empty()) {
            text += ' ';
        }
        text += names[static_cast<int>(e.kind)];
    }
    return text;
}

} // namespace GuiTest
