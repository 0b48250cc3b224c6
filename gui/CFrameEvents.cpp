// The frame's side of the window's events: focus, then the view tree, then
// a redraw of whatever the event left dirty.
#include "CFrame.h"

#include "CDrawContext.h"

namespace VSTGUI {

namespace {

// The innermost view under the point that wants the focus, if any.
CView* focusTargetAt(CViewContainer* container, const CPoint& local, const CButtonState& buttons)
{
    const std::vector<CView*>& children = container->getChildren();
    // Walked from the last child back, so later children are tried before earlier ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local, buttons)) {
            continue;
        }
        if (auto* nested = dynamic_cast<CViewContainer*>(child)) {
            const CRect& r = nested->getViewSize();
            // The point is moved into the nested container's coordinates: with the container at
            // left 10, top 20, the point (15, 25) becomes (5, 5).
            if (CView* inner = focusTargetAt(nested, CPoint(local.x - r.left, local.y - r.top), buttons)) {
                return inner;
            }
        }
        // A hit container with no focusable view under the point is offered the focus itself. The
        // first child that is hit decides either way, so a child that refuses the focus hides any
        // focusable view below it.
        return child->wantsFocus() ? child : nullptr;
    }
    return nullptr;
}

} // namespace

void CFrame::setFocusView(CView* view)
{
    if (view == focusView) {
        return;
    }
    CView* previous = focusView;
    focusView = view;
    if (previous) {
        previous->looseFocus();
    }
    // Checked again because looseFocus may have moved the focus elsewhere, and then view is not
    // told that it took it.
    if (view && focusView == view) {
        view->takeFocus();
    }
}

void CFrame::platformDrawRect(CDrawContext* context, const CRect& rect)
{
    // The clip is confined between save and restore, so it does not outlast this paint.
    context->saveGlobalState();
    context->setClipRect(rect);
    drawRect(context, rect);
    context->restoreGlobalState();
}

CMouseEventResult CFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Holds a reference so that a handler which closes the frame, and so releases it, cannot
    // destroy it before this call returns.
    SharedPointer<CFrame> keepAlive(this);
    if (mouseObserver && mouseObserver->onMouseDown(this, where, buttons) == kMouseEventHandled) {
        return kMouseEventHandled;
    }
    // The focus moves before the press reaches the views, and a press over nothing focusable
    // clears it.
    setFocusView(focusTargetAt(this, where, buttons));
    const CMouseEventResult result = onMouseDown(where, buttons);
    invalidDirtyViews();
    return result;
}

CMouseEventResult CFrame::platformOnMouseUp(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> keepAlive(this);
    const CMouseEventResult result = onMouseUp(where, buttons);
    invalidDirtyViews();
    return result;
}

CMouseEventResult CFrame::platformOnMouseMoved(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> keepAlive(this);
    const CMouseEventResult result = onMouseMoved(where, buttons);
    invalidDirtyViews();
    return result;
}

CMouseEventResult CFrame::platformOnMouseExited(CPoint& where, const CButtonState& buttons)
{
    (void)where;
    (void)buttons;
    // Exits are not passed on to the views.
    return kMouseEventNotHandled;
}

bool CFrame::platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                                  const CButtonState& buttons)
{
    SharedPointer<CFrame> keepAlive(this);
    const bool handled = onWheel(where, axis, distance, buttons);
    invalidDirtyViews();
    return handled;
}

bool CFrame::platformOnKeyDown(VstKeyCode& key)
{
    // Keys go only to the focused view; without one, the key is reported as unhandled.
    if (!focusView) {
        return false;
    }
    SharedPointer<CFrame> keepAlive(this);
    // A view returns -1 for a key it does not use, as CKnob does for every key but up and down.
    const bool handled = focusView->onKeyDown(key) != -1;
    invalidDirtyViews();
    return handled;
}

bool CFrame::platformOnKeyUp(VstKeyCode& key)
{
    if (!focusView) {
        return false;
    }
    SharedPointer<CFrame> keepAlive(this);
    const bool handled = focusView->onKeyUp(key) != -1;
    invalidDirtyViews();
    return handled;
}

void CFrame::platformOnActivate(bool state) { (void)state; }

void CFrame::platformOnResized(int32_t pixelWidth, int32_t pixelHeight)
{
    // Only reported to the observer; the frame's own size is left as it was.
    if (sizeObserver) {
        sizeObserver->onFrameResized(this, pixelWidth, pixelHeight);
    }
}

} // namespace VSTGUI
