// A view's own state, its place in the tree and its default answers to
// events. Every rectangle a view is given or gives is in its parent's
// coordinates, invalidRect's included: a view hands its parent a rectangle
// moved into the parent's own parent's coordinates.
#include "CView.h"

#include "CDrawContext.h"
#include "CFrame.h"
#include "IController.h"

namespace VSTGUI {

CView::CView(const CRect& size) : size(size), mouseableArea(size) {}

// Only the look and state flags are copied; tree links, controller and attachment keep their
// defaults, so the copy starts detached, with no parent, frame or controller.
CView::CView(const CView& other)
    : CBaseObject(other), size(other.size), mouseableArea(other.mouseableArea), background(other.background),
      disabledBackground(other.disabledBackground), alphaValue(other.alphaValue), dirty(other.dirty),
      visible(other.visible), mouseEnabled(other.mouseEnabled), wantsIdleCalls(other.wantsIdleCalls)
{
}

// The view owns its controller, so destroying the view deletes it.
CView::~CView() { delete controller; }

void CView::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getDrawBackground()) {
        // The bitmap is drawn into size, which is in parent coordinates, so this expects a context
        // already translated to the parent's origin, as CViewContainer::drawRect does.
        context->drawBitmap(bitmap, size);
    }
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& updateRect)
{
    (void)updateRect;
    // The default ignores the update rectangle and draws the whole view.
    draw(context);
}

void CView::invalid() { invalidRect(size); }

void CView::invalidRect(const CRect& rect)
{
    // Nothing goes up while detached, without a parent, or for an empty rectangle; a view with no
    // parent ends the chain here unless it overrides this.
    if (!isViewAttached || !parentView || rect.isEmpty()) {
        return;
    }
    // Example: a rect (5,5,10,10) in a parent whose size starts at (100,50) goes up as
    // (105,55,110,60), which is in the coordinates the parent's own size uses.
    CRect inGrandParent = rect;
    const CRect& parentSize = parentView->getViewSize();
    inGrandParent.offset(parentSize.left, parentSize.top);
    parentView->invalidRect(inGrandParent);
}

CMouseEventResult CView::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    (void)where;
    (void)buttons;
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    (void)where;
    (void)buttons;
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    (void)where;
    (void)buttons;
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseCancel() { return kMouseEventNotImplemented; }

CMouseEventResult CView::onMouseEntered(CPoint& where, const CButtonState& buttons)
{
    (void)where;
    (void)buttons;
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseExited(CPoint& where, const CButtonState& buttons)
{
    (void)where;
    (void)buttons;
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                    const CButtonState& buttons)
{
    (void)where;
    (void)axis;
    (void)distance;
    (void)buttons;
    return false;
}

int32_t CView::onKeyDown(VstKeyCode& keyCode)
{
    (void)keyCode;
    return -1;
}

int32_t CView::onKeyUp(VstKeyCode& keyCode)
{
    (void)keyCode;
    return -1;
}

bool CView::hitTest(const CPoint& where, const CButtonState& buttons)
{
    (void)buttons;
    // Only the mouseable area counts, not size; setViewSize resets it to the new size, while
    // setMouseableArea can make the two differ.
    return mouseableArea.pointInside(where);
}

void CView::setViewSize(const CRect& rect, bool doInvalid)
{
    // Invalidating before and after the change marks both the old and the new rectangle, so the
    // old place is redrawn too.
    if (doInvalid) {
        invalid();
    }
    size = rect;
    mouseableArea = rect;
    if (doInvalid) {
        invalid();
    }
}

// The frame's own rectangle is not part of the path: frame coordinates are
// those of the frame's children.
CPoint CView::localToFrame(const CPoint& point) const
{
    CPoint p = point;
    // Each ancestor's origin is added, stopping before the view with no parent. Example: parent at
    // (10,20) inside a container at (100,0) that is the frame's child turns (5,5) into (115,25).
    for (const CView* view = parentView; view && view->parentView; view = view->parentView) {
        p.offset(view->size.left, view->size.top);
    }
    return p;
}

CPoint CView::frameToLocal(const CPoint& point) const
{
    CPoint p = point;
    for (const CView* view = parentView; view && view->parentView; view = view->parentView) {
        // The inverse of localToFrame: the same origins are subtracted.
        p.offset(-view->size.left, -view->size.top);
    }
    return p;
}

void CView::setVisible(bool state)
{
    if (visible == state) {
        return;
    }
    visible = state;
    invalid();
}

void CView::setAlphaValue(float alpha)
{
    // Clamped to 0..1 before the comparison, so 1.5 on a view already at 1 changes nothing and
    // does not invalidate.
    alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    if (alphaValue == alpha) {
        return;
    }
    alphaValue = alpha;
    invalid();
}

void CView::setBackground(CBitmap* bitmap)
{
    // Only the dirty flag is set here; the view is not invalidated.
    background.reset(bitmap);
    setDirty(true);
}

void CView::setDisabledBackground(CBitmap* bitmap)
{
    disabledBackground.reset(bitmap);
    setDirty(true);
}

CBitmap* CView::getDrawBackground() const
{
    // The disabled bitmap is used only while mouse input is off and one is set; otherwise the
    // normal background, which may be null.
    if (!mouseEnabled && disabledBackground) {
        return disabledBackground.get();
    }
    return background.get();
}

void CView::setWantsIdle(bool state)
{
    if (wantsIdleCalls == state) {
        return;
    }
    wantsIdleCalls = state;
    // A detached view only records the wish; attached registers it with the frame later.
    if (!isViewAttached || !parentFrame) {
        return;
    }
    if (state) {
        parentFrame->registerIdleView(this);
    } else {
        parentFrame->unregisterIdleView(this);
    }
}

// Only the frame is attached without a parent; it set itself as its frame.
bool CView::attached(CView* parent)
{
    // A second attach is refused, so a view cannot get two parents or be registered for idle
    // twice.
    if (isViewAttached) {
        return false;
    }
    parentView = parent;
    if (parent) {
        // The frame comes from the parent; without a parent, parentFrame keeps whatever it already
        // holds.
        parentFrame = parent->getFrame();
    }
    isViewAttached = true;
    if (wantsIdleCalls && parentFrame) {
        parentFrame->registerIdleView(this);
    }
    return true;
}

bool CView::removed(CView* parent)
{
    (void)parent;
    if (!isViewAttached) {
        return false;
    }
    // The frame is told before the links are cleared, while parentFrame is still known.
    if (parentFrame) {
        if (wantsIdleCalls) {
            parentFrame->unregisterIdleView(this);
        }
        parentFrame->onViewRemoved(this);
    }
    parentView = nullptr;
    parentFrame = nullptr;
    isViewAttached = false;
    return true;
}

void CView::setController(IController* c)
{
    // Setting the same controller again must not delete it; otherwise the old one is deleted and
    // the new one is owned.
    if (controller == c) {
        return;
    }
    delete controller;
    controller = c;
}

} // namespace VSTGUI
