#pragma once

#include <cstring>

#include "CBaseObject.h"
#include "CBitmap.h"
#include "CButtonState.h"
#include "CRect.h"
#include "VstKeyCode.h"

namespace VSTGUI {

class CDrawContext;
class CFrame;
class CViewContainer;
class IController;

// A rectangle on screen that draws itself and handles its own events.
// Rectangles are in the parent's coordinates; the frame has the origin.
class CView : public CBaseObject
{
public:
    explicit CView(const CRect& size);
    CView(const CView& other);
    ~CView() override;

    // Drawing
    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    virtual bool checkUpdate(const CRect& updateRect) const { return updateRect.rectOverlap(size); }
    virtual void setDirty(bool state = true) { dirty = state; }
    bool isDirty() const { return dirty; }
    // Asks the frame to redraw this view's rectangle.
    virtual void invalid();
    virtual void invalidRect(const CRect& rect);

    // Mouse and keys. Points are in the parent's coordinates.
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = -1);
    virtual void takeFocus() {}
    virtual void looseFocus() {}
    virtual bool wantsFocus() const { return false; }

    // Size and place
    const CRect& getViewSize() const { return size; }
    virtual void setViewSize(const CRect& rect, bool doInvalid = true);
    const CRect& getMouseableArea() const { return mouseableArea; }
    void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    CCoord getWidth() const { return size.getWidth(); }
    CCoord getHeight() const { return size.getHeight(); }
    // Where the point of this view's parent lies in the frame.
    CPoint localToFrame(const CPoint& point) const;
    CPoint frameToLocal(const CPoint& point) const;

    // State
    virtual void setVisible(bool state);
    bool isVisible() const { return visible; }
    virtual void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }
    virtual void setAlphaValue(float alpha);
    float getAlphaValue() const { return alphaValue; }

    // Bitmaps: the background, and the one drawn instead while mouse-disabled.
    virtual void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background.get(); }
    virtual void setDisabledBackground(CBitmap* bitmap);
    CBitmap* getDisabledBackground() const { return disabledBackground.get(); }
    // The background or, while mouse-disabled and one is set, the disabled one.
    CBitmap* getDrawBackground() const;

    // Idle calls at the frame's view-idle rate (30 a second) while attached.
    void setWantsIdle(bool state);
    bool wantsIdle() const { return wantsIdleCalls; }
    virtual void onIdle() {}

    // Tree
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return isViewAttached; }
    CView* getParentView() const { return parentView; }
    CFrame* getFrame() const { return parentFrame; }

    // A sub-controller in charge of this view; owned and deleted with it.
    void setController(IController* c);
    IController* getController() const { return controller; }

    // Type and copy
    virtual bool isTypeOf(IdStringPtr name) const { return std::strcmp(name, "CView") == 0; }
    virtual CView* newCopy() const { return new CView(*this); }

protected:
    CRect size;
    CRect mouseableArea;
    CView* parentView = nullptr;
    CFrame* parentFrame = nullptr;

private:
    SharedPointer<CBitmap> background;
    SharedPointer<CBitmap> disabledBackground;
    IController* controller = nullptr;
    float alphaValue = 1.0f;
    bool dirty = false;
    bool visible = true;
    bool mouseEnabled = true;
    bool wantsIdleCalls = false;
    bool isViewAttached = false;
};

// Declares a class's name for isTypeOf, falling back to its base's.
#define VSTGUI_CLASS_TYPE(ClassName, BaseName)                                                               \
    bool isTypeOf(IdStringPtr name) const override                                                           \
    {                                                                                                        \
        return std::strcmp(name, #ClassName) == 0 || BaseName::isTypeOf(name);                               \
    }

} // namespace VSTGUI
