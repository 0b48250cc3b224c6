#pragma once

#include <vector>

#include "CVSTGUITimer.h"
#include "CViewContainer.h"
#include "platform/IPlatformFrame.h"

namespace VSTGUI {

class CFrame;

// How knobs follow the mouse; the host chooses.
enum CKnobMode : int32_t { kCircularMode = 0, kRelativCircularMode, kLinearMode };

// Sees every mouse-down before the views do; returning handled stops it.
class IMouseObserver
{
public:
    virtual ~IMouseObserver() = default;
    virtual CMouseEventResult onMouseDown(CFrame* frame, const CPoint& where,
                                          const CButtonState& buttons) = 0;
};

// Hears of a size the host gave the frame's window itself (LV2 hosts may
// resize an embedded window without asking it), in pixels.
class IFrameSizeObserver
{
public:
    virtual ~IFrameSizeObserver() = default;
    virtual void onFrameResized(CFrame* frame, int32_t pixelWidth, int32_t pixelHeight) = 0;
};

// The root of a view tree. Owns the platform window while open; without one
// it still draws, offscreen, and takes events handed to it directly.
class CFrame : public CViewContainer, public IPlatformFrameCallback
{
public:
    static constexpr uint32_t kViewIdleIntervalMs = 33; // 30 a second

    explicit CFrame(const CRect& size);

    // Opens a window inside parent, run by runLoop. False if it cannot.
    bool open(void* parent, IRunLoop* runLoop);
    // Removes every view and releases the frame (its last reference).
    void close();
    bool isOpen() const { return platformFrame != nullptr; }
    IPlatformFrame* getPlatformFrame() const { return platformFrame; }
    IRunLoop* getRunLoop() const { return runLoop; }

    // A run loop for view idle without a window (offscreen, tests).
    void setRunLoop(IRunLoop* loop);

    bool setSize(CCoord width, CCoord height);
    void setViewSize(const CRect& rect, bool doInvalid = true) override;
    void setZoom(double scale);
    double getZoom() const { return zoom; }

    void invalidRect(const CRect& rect) override;
    // What was invalidated since the last call, in frame coordinates.
    CRect takeInvalidRect();
    // Invalidates every dirty view, as each view-idle tick and event does.
    void invalidDirtyViews();

    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }

    void registerIdleView(CView* view);
    void unregisterIdleView(CView* view);
    // One view-idle tick: onIdle of every view that asked, then redraws.
    void idle();

    void setKnobMode(int32_t mode) { knobMode = mode; }
    int32_t getKnobMode() const { return knobMode; }

    void setMouseObserver(IMouseObserver* observer) { mouseObserver = observer; }
    void setSizeObserver(IFrameSizeObserver* observer) { sizeObserver = observer; }
    // A view going away lets go of the focus and the mouse.
    void onViewRemoved(CView* view);

    // Events, as the platform window delivers them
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
    void platformOnResized(int32_t pixelWidth, int32_t pixelHeight) override;

    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override;

    VSTGUI_CLASS_TYPE(CFrame, CViewContainer)

protected:
    ~CFrame() override;

private:
    void startIdleTimer();

    IPlatformFrame* platformFrame = nullptr;
    IRunLoop* runLoop = nullptr;
    CVSTGUITimer* idleTimer = nullptr;
    std::vector<CView*> idleViews;
    CView* focusView = nullptr;
    IMouseObserver* mouseObserver = nullptr;
    IFrameSizeObserver* sizeObserver = nullptr;
    CRect pendingInvalid;
    double zoom = 1.0;
    int32_t knobMode = kCircularMode;
};

} // namespace VSTGUI
