/*
 * Records each mouse, wheel and key event the view receives in its public vectors, in arrival
 * order, and paints its whole rect in one colour. Mouse and wheel points are first made local by
 * subtracting the view's top left, and find scans the mouse vector from its start.
 */
#include "RecordingView.h"

#include "CDrawContext.h"

namespace GuiTest {

void RecordingView::draw(CDrawContext* context)
{
    context->setFillColor(colour);
    context->drawRect(getViewSize(), kDrawFilled);
    setDirty(false);
}

CMouseEventResult RecordingView::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // For the target at (20, 10) inside its panel, a down at panel point (30, 20) is stored as
    // (10, 10).
    mouse.push_back({"down", local(where), buttons});
    return kMouseEventHandled;
}

CMouseEventResult RecordingView::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    mouse.push_back({"moved", local(where), buttons});
    return kMouseEventHandled;
}

CMouseEventResult RecordingView::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    mouse.push_back({"up", local(where), buttons});
    return kMouseEventHandled;
}

bool RecordingView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                            const CButtonState& buttons)
{
    (void)buttons;
    wheels.push_back({local(where), axis, distance});
    return true;
}

const RecordingView::Mouse* RecordingView::find(const std::string& kind) const
{
    for (const Mouse& m : mouse) {
        if (m.kind == kind) {
            return &m;
        }
    }
    return nullptr;
}

int32_t RecordingView::onKeyDown(VstKeyCode& key)
{
    keys.push_back(key);
    // Returning 1 reports the key as handled.
    return 1;
}

} // namespace GuiTest
