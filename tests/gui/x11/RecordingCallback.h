#pragma once

#include <string>
#include <vector>

#include "CColor.h"
#include "platform/IPlatformFrame.h"

namespace GuiTest {

using namespace VSTGUI;

// Stands in for the frame behind a platform window: paints one colour and
// keeps every event in the order the window delivered it.
class RecordingCallback : public IPlatformFrameCallback
{
public:
    enum class Kind { Down, Up, Moved, Exited, Wheel, KeyDown, KeyUp, Activate };
    struct Event
    {
        Kind kind;
        CPoint where;
        int32_t buttons = 0;
        CMouseWheelAxis axis = kMouseWheelAxisY;
        float distance = 0;
        VstKeyCode key;
        bool active = false;
    };

    explicit RecordingCallback(const CColor& colour) : colour(colour) {}

    void platformDrawRect(CDrawContext* context, const CRect& rect) override;
    CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                              const CButtonState& buttons) override;
    bool platformOnKeyDown(VstKeyCode& key) override;
    bool platformOnKeyUp(VstKeyCode& key) override;
    void platformOnActivate(bool state) override;
    void platformOnResized(int32_t, int32_t) override {}

    // Takes effect at the next paint; nothing is invalidated.
    void setColour(const CColor& c) { colour = c; }

    const std::vector<Event>& events() const { return recorded; }
    size_t count(Kind kind) const;
    // The last event of that kind; null if there is none.
    const Event* last(Kind kind) const;
    // Kinds in order, moves and activation left out, as "down up exited".
    std::string sequence() const;
    void clear() { recorded.clear(); }
    int drawCount() const { return draws; }

private:
    void record(Kind kind, const CPoint& where, int32_t buttons);

    CColor colour;
    std::vector<Event> recorded;
    int draws = 0;
};

} // namespace GuiTest
