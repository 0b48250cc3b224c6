#pragma once

#include "../CButtonState.h"
#include "../CRect.h"
#include "../VstKeyCode.h"

namespace VSTGUI {

class CDrawContext;
class IRunLoop;

// What a platform window reports to the frame, in unscaled view coordinates.
class IPlatformFrameCallback
{
public:
    virtual ~IPlatformFrameCallback() = default;
    virtual void platformDrawRect(CDrawContext* context, const CRect& rect) = 0;
    virtual CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseExited(CPoint& where, const CButtonState& buttons) = 0;
    virtual bool platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                                      const CButtonState& buttons) = 0;
    virtual bool platformOnKeyDown(VstKeyCode& key) = 0;
    virtual bool platformOnKeyUp(VstKeyCode& key) = 0;
    virtual void platformOnActivate(bool state) = 0;
    // Someone else (a host that resizes the window itself) gave the window
    // this size, in pixels.
    virtual void platformOnResized(int32_t pixelWidth, int32_t pixelHeight) = 0;
};

// A window inside the host's window.
class IPlatformFrame
{
public:
    virtual ~IPlatformFrame() = default;
    virtual bool setSize(const CRect& size) = 0;
    virtual bool invalidRect(const CRect& rect) = 0;
    virtual void setScaleFactor(double scale) = 0;
    // Handles every event that is waiting, then draws what is invalid.
    virtual void processEvents() = 0;
    virtual uint32_t getWindowId() const = 0;
};

// A child window of parent (an X11 window id), or null when the display or
// the window cannot be had. Events come in through the run loop.
IPlatformFrame* createPlatformFrame(IPlatformFrameCallback* frame, const CRect& size, void* parent,
                                    IRunLoop* runLoop, double scaleFactor);

} // namespace VSTGUI
