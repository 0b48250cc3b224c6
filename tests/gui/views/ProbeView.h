/*
 * A CView test double that records each mouse and wheel call with its point in events, each key
 * character in keys, and counts focus changes and idle calls. Every answer comes from public
 * fields the test sets before acting. The mouse handlers return downResult, movedResult or
 * upResult through note, while cancel and wheel always report handled. onKeyDown returns 1 when
 * handlesKeys is set and -1 otherwise. draw fills the view's rectangle, grown by overdraw, in one
 * colour and then clears the dirty flag.
 */
#pragma once

// A view for the view tests that records what reaches it and answers with
// whatever result the test chose; it draws its rectangle in one colour.

#include <functional>
#include <string>
#include <vector>

#include "CDrawContext.h"
#include "CView.h"

namespace GuiTest {

using namespace VSTGUI;

class ProbeView : public CView
{
public:
    struct Event
    {
        std::string kind;
        CPoint where;
    };

    explicit ProbeView(const CRect& size, const CColor& colour = kRedCColor) : CView(size), colour(colour) {}

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        return note("down", where, downResult);
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        return note("moved", where, movedResult);
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override
    {
        return note("up", where, upResult);
    }
    // Cancel has no position and records the origin.
    CMouseEventResult onMouseCancel() override { return note("cancel", CPoint(), kMouseEventHandled); }
    bool onWheel(const CPoint& where, const CMouseWheelAxis&, const float&, const CButtonState&) override
    {
        note("wheel", where, kMouseEventHandled);
        return true;
    }
    int32_t onKeyDown(VstKeyCode& key) override
    {
        keys.push_back(key.character);
        return handlesKeys ? 1 : -1;
    }
    bool wantsFocus() const override { return focusable; }
    void takeFocus() override { ++focusTaken; }
    void looseFocus() override { ++focusLost; }
    // The count rises before onIdleDo runs, so a hook that removes views still counts this call.
    void onIdle() override
    {
        ++idleCalls;
        if (onIdleDo) {
            onIdleDo();
        }
    }

    // Draws outside its own rectangle on purpose when overdraw is set, to
    // show the clip.
    void draw(CDrawContext* context) override
    {
        // size is in the parent's coordinates; a negative inset grows it, so overdraw 5 turns
        // 10,10,20,20 into 5,5,25,25.
        CRect area = size;
        area.inset(-overdraw, -overdraw);
        context->setFillColor(colour);
        context->drawRect(area, kDrawFilled);
        setDirty(false);
    }

    // The kinds alone, in the order they arrived.
    std::vector<std::string> kinds() const
    {
        std::vector<std::string> k;
        for (const Event& e : events) {
            k.push_back(e.kind);
        }
        return k;
    }

    CColor colour;
    CCoord overdraw = 0;
    CMouseEventResult downResult = kMouseEventHandled;
    CMouseEventResult movedResult = kMouseEventHandled;
    CMouseEventResult upResult = kMouseEventHandled;
    bool focusable = false;
    bool handlesKeys = true;
    int focusTaken = 0;
    int focusLost = 0;
    int idleCalls = 0;
    std::function<void()> onIdleDo;
    std::vector<Event> events;
    std::vector<int32_t> keys;

private:
    // Stores the call and passes the chosen result through unchanged.
    CMouseEventResult note(const char* kind, const CPoint& where, CMouseEventResult result)
    {
        events.push_back({kind, where});
        return result;
    }
};

} // namespace GuiTest
