// Children: ownership, drawing in order, and routing the mouse to them.
// The container takes points in its parent's coordinates, as every view
// does, and hands each child the point moved into its own coordinates.
#include "CViewContainer.h"

#include <algorithm>

#include <cairo.h>

#include "CDrawContext.h"

namespace VSTGUI {

namespace {

// Moves a point from the parent's coordinates into this container's, where children's rectangles
// live: (110,60) with size starting at (100,50) gives (10,10).
CPoint toLocal(const CPoint& where, const CRect& size) { return {where.x - size.left, where.y - size.top}; }

bool takesMouse(CView* view, const CPoint& local, const CButtonState& buttons)
{
    // Hidden or mouse-disabled children never get the mouse, whatever their hit test says.
    return view->isVisible() && view->getMouseEnabled() && view->hitTest(local, buttons);
}

} // namespace

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

CViewContainer::CViewContainer(const CViewContainer& other)
    : CView(other), backgroundColor(other.backgroundColor)
{
    // Each child is copied through its own newCopy and added, so the new container owns separate
    // children.
    for (CView* child : other.children) {
        addView(child->newCopy());
    }
}

// Destruction removes every child with forget, dropping the reference addView took.
CViewContainer::~CViewContainer() { removeAll(true); }

bool CViewContainer::addView(CView* view)
{
    if (!view) {
        return false;
    }
    // Appended last, so it is drawn above earlier children and is tried first for the mouse.
    children.push_back(view);
    // Children of a detached container are attached later, when attached reaches this container.
    if (isAttached()) {
        view->attached(this);
        view->invalid();
    }
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end()) {
        return false;
    }
    // Cleared so later mouse-up or move events do not go to a removed view.
    if (mouseDownView == view) {
        mouseDownView = nullptr;
    }
    if (view->isAttached()) {
        // Invalidated before removed, while still attached, because invalidRect does nothing once
        // detached.
        view->invalid();
        view->removed(this);
    }
    // Removal may have changed the list, so look again.
    it = std::find(children.begin(), children.end(), view);
    if (it != children.end()) {
        children.erase(it);
    }
    // With withForget the reference addView took is released; without it the caller keeps the
    // view.
    if (withForget) {
        view->forget();
    }
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    while (!children.empty()) {
        // Each call erases the last entry, so the loop ends once the list is empty.
        removeView(children.back(), withForget);
    }
    mouseDownView = nullptr;
    return true;
}

CView* CViewContainer::getView(int32_t index) const
{
    // Out-of-range indices, negative ones included, give null.
    if (index < 0 || index >= getNbViews()) {
        return nullptr;
    }
    return children[static_cast<size_t>(index)];
}

CView* CViewContainer::getViewAt(const CPoint& where) const
{
    // Searched from the last, topmost child; unlike mouse routing, only visibility and the
    // rectangle count, not mouse-enabled state or hitTest.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->isVisible() && (*it)->getViewSize().pointInside(where)) {
            return *it;
        }
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    if (backgroundColor == color) {
        return;
    }
    backgroundColor = color;
    invalid();
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, size); }

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    // Filled only when the colour has alpha, so the default transparent colour draws nothing; the
    // previous fill colour is put back for later drawing.
    if (backgroundColor.alpha > 0) {
        const CColor previous = context->getFillColor();
        context->setFillColor(backgroundColor);
        context->drawRect(rect, kDrawFilled);
        context->setFillColor(previous);
    }
    if (CBitmap* bitmap = getDrawBackground()) {
        context->drawBitmap(bitmap, size);
    }
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect update = updateRect;
    // The update is cut to this container's rectangle; nothing outside it is drawn.
    update.bound(size);
    if (update.isEmpty()) {
        return;
    }
    context->saveGlobalState();
    context->setClipRect(update);
    drawBackgroundRect(context, update);

    // After the translation children draw in container coordinates, so the update moves the same
    // way: (110,60,120,70) with size at (100,50) becomes (10,10,20,20).
    cairo_translate(context->getCairo(), size.left, size.top);
    CRect local = update;
    local.offset(-size.left, -size.top);
    for (CView* child : children) {
        if (!child->isVisible() || !child->checkUpdate(local)) {
            continue;
        }
        CRect childUpdate = local;
        childUpdate.bound(child->getViewSize());
        context->saveGlobalState();
        context->setClipRect(childUpdate);
        const float alpha = child->getAlphaValue();
        // A translucent child draws into a group that is then painted with its alpha, so its
        // overlapping strokes fade as one layer.
        if (alpha < 1.0f) {
            cairo_push_group(context->getCairo());
            child->drawRect(context, childUpdate);
            cairo_pop_group_to_source(context->getCairo());
            cairo_paint_with_alpha(context->getCairo(), alpha);
        } else {
            child->drawRect(context, childUpdate);
        }
        // The clip is restored per child so one child's clip does not limit the next.
        context->restoreGlobalState();
    }
    // Undoes both the outer clip and the translation.
    context->restoreGlobalState();
    setDirty(false);
}

void CViewContainer::invalidRect(const CRect& rect)
{
    CRect visible = rect;
    // Bound to this container, so a child's invalid area past the container's edge is not passed
    // up.
    visible.bound(size);
    CView::invalidRect(visible);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CPoint local = toLocal(where, size);
    // Copied: a child may add or remove views while it handles the click.
    const std::vector<CView*> candidates(children.rbegin(), children.rend());
    // Children are tried topmost first; one removed by an earlier handler is skipped.
    for (CView* child : candidates) {
        if (std::find(children.begin(), children.end(), child) == children.end() ||
            !takesMouse(child, local, buttons)) {
            continue;
        }
        // Held across the call, since the child may remove itself while handling the click.
        SharedPointer<CView> keepAlive(child);
        CPoint point = local;
        const CMouseEventResult result = child->onMouseDown(point, buttons);
        // A child that does not handle the click lets it fall through to the child below.
        if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented) {
            continue;
        }
        const bool stillChild = std::find(children.begin(), children.end(), child) != children.end();
        // Only a plain Handled result from a child still in the list captures later moves and the
        // mouse-up; other handled results are returned without capturing.
        if (result == kMouseEventHandled && stillChild) {
            mouseDownView = child;
        }
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView) {
        return kMouseEventNotHandled;
    }
    SharedPointer<CView> view(mouseDownView);
    // Cleared before the call, so the capture ends even if the handler starts a new one.
    mouseDownView = nullptr;
    CPoint point = toLocal(where, size);
    return view->onMouseUp(point, buttons);
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    CPoint point = toLocal(where, size);
    if (mouseDownView) {
        SharedPointer<CView> view(mouseDownView);
        const CMouseEventResult result = view->onMouseMoved(point, buttons);
        // The child ends its capture by returning don't-need-more-events; the check leaves
        // mouseDownView alone if the handler already changed it.
        if (result == kMouseMoveEventHandledButDontNeedMoreEvents && mouseDownView == view.get()) {
            mouseDownView = nullptr;
        }
        return result;
    }
    // Hover: with no button held, the view under the mouse hears of it. A
    // button held here was pressed where no view wanted moves.
    if (buttons.getButtonState() != 0) {
        return kMouseEventNotHandled;
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (takesMouse(*it, point, buttons)) {
            SharedPointer<CView> view(*it);
            // Only the topmost child that takes the mouse hears the hover; its result is ignored
            // and NotHandled returned.
            view->onMouseMoved(point, buttons);
            break;
        }
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    if (!mouseDownView) {
        return kMouseEventNotHandled;
    }
    SharedPointer<CView> view(mouseDownView);
    mouseDownView = nullptr;
    view->onMouseCancel();
    return kMouseEventHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons)
{
    const CPoint local = toLocal(where, size);
    const std::vector<CView*> candidates(children.rbegin(), children.rend());
    for (CView* child : candidates) {
        if (std::find(children.begin(), children.end(), child) == children.end() ||
            !takesMouse(child, local, buttons)) {
            continue;
        }
        SharedPointer<CView> keepAlive(child);
        // Each child gets the same local point; the first one that takes the wheel ends the
        // search.
        if (child->onWheel(local, axis, distance, buttons)) {
            return true;
        }
    }
    return false;
}

bool CViewContainer::attached(CView* parent)
{
    if (!CView::attached(parent)) {
        return false;
    }
    // Iterates over a copy, since an attached child may change the children list.
    const std::vector<CView*> current = children;
    for (CView* child : current) {
        child->attached(this);
    }
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    if (!isAttached()) {
        return false;
    }
    // The capture is dropped and children are detached before this container's own links are
    // cleared.
    mouseDownView = nullptr;
    const std::vector<CView*> current = children;
    for (CView* child : current) {
        child->removed(this);
    }
    return CView::removed(parent);
}

} // namespace VSTGUI
