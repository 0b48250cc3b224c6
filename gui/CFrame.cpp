// The frame's life, its window, what it has to redraw and its idle ticks.
// Events from the window are in CFrameEvents.cpp. The frame always sits at
// the origin, so frame coordinates are the coordinates of its children.
#include "CFrame.h"

#include <algorithm>

namespace VSTGUI {

namespace {

CRect atOrigin(const CRect& rect) { return {0, 0, rect.getWidth(), rect.getHeight()}; }

void invalidDirtyChildren(CViewContainer* container)
{
    // By reference: a tick must not allocate, and nothing here adds or
    // removes views.
    for (CView* child : container->getChildren()) {
        if (!child->isVisible()) {
            continue;
        }
        if (child->isDirty()) {
            child->invalid();
            // Cleared here too: a view whose draw never clears it would
            // otherwise be redrawn on every tick.
            child->setDirty(false);
        }
        if (auto* nested = dynamic_cast<CViewContainer*>(child)) {
            invalidDirtyChildren(nested);
        }
    }
}

} // namespace

// Attached to itself, so views added to it are attached at once.
CFrame::CFrame(const CRect& size) : CViewContainer(atOrigin(size))
{
    parentFrame = this;
    attached(nullptr);
}

CFrame::~CFrame()
{
    if (idleTimer) {
        idleTimer->forget();
        idleTimer = nullptr;
    }
    removeAll(true);
    delete platformFrame;
    platformFrame = nullptr;
}

bool CFrame::open(void* parent, IRunLoop* loop)
{
    if (platformFrame) {
        return false;
    }
    runLoop = loop;
    platformFrame = createPlatformFrame(this, size, parent, loop, zoom);
    if (!platformFrame) {
        return false;
    }
    startIdleTimer();
    return true;
}

void CFrame::close()
{
    if (idleTimer) {
        idleTimer->forget();
        idleTimer = nullptr;
    }
    setFocusView(nullptr);
    removeAll(true);
    delete platformFrame;
    platformFrame = nullptr;
    forget();
}

void CFrame::setRunLoop(IRunLoop* loop)
{
    runLoop = loop;
    startIdleTimer();
}

void CFrame::startIdleTimer()
{
    if (idleTimer) {
        idleTimer->forget();
        idleTimer = nullptr;
    }
    if (runLoop) {
        idleTimer = new CVSTGUITimer(this, kViewIdleIntervalMs, runLoop, true);
    }
}

bool CFrame::setSize(CCoord width, CCoord height)
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    setViewSize(CRect(0, 0, width, height));
    return true;
}

void CFrame::setViewSize(const CRect& rect, bool doInvalid)
{
    const CRect placed = atOrigin(rect);
    CViewContainer::setViewSize(placed, doInvalid);
    if (platformFrame) {
        platformFrame->setSize(placed);
    }
}

void CFrame::setZoom(double scale)
{
    if (!(scale > 0) || scale == zoom) {
        return;
    }
    zoom = scale;
    if (platformFrame) {
        platformFrame->setScaleFactor(scale);
    }
    invalid();
}

void CFrame::invalidRect(const CRect& rect)
{
    CRect visible = rect;
    visible.bound(size);
    if (visible.isEmpty()) {
        return;
    }
    pendingInvalid.unite(visible);
    if (platformFrame) {
        platformFrame->invalidRect(visible);
    }
}

CRect CFrame::takeInvalidRect()
{
    const CRect taken = pendingInvalid;
    pendingInvalid = CRect();
    return taken;
}

void CFrame::invalidDirtyViews()
{
    if (isDirty()) {
        invalid();
        setDirty(false);
    }
    invalidDirtyChildren(this);
}

void CFrame::registerIdleView(CView* view)
{
    if (std::find(idleViews.begin(), idleViews.end(), view) == idleViews.end()) {
        idleViews.push_back(view);
    }
}

void CFrame::unregisterIdleView(CView* view)
{
    idleViews.erase(std::remove(idleViews.begin(), idleViews.end(), view), idleViews.end());
}

void CFrame::idle()
{
    SharedPointer<CFrame> keepAlive(this);
    // Copied: a view may leave, or ask to stop, during its own call.
    const std::vector<CView*> views = idleViews;
    for (CView* view : views) {
        if (std::find(idleViews.begin(), idleViews.end(), view) != idleViews.end()) {
            view->onIdle();
        }
    }
    invalidDirtyViews();
}

CMessageResult CFrame::notify(CBaseObject* sender, IdStringPtr message)
{
    if (message == CVSTGUITimer::kMsgTimer && sender == idleTimer && idleTimer) {
        idle();
        return kMessageNotified;
    }
    return CViewContainer::notify(sender, message);
}

void CFrame::onViewRemoved(CView* view)
{
    if (focusView == view) {
        focusView = nullptr;
    }
    if (mouseDownView == view) {
        mouseDownView = nullptr;
    }
    unregisterIdleView(view);
}

} // namespace VSTGUI
