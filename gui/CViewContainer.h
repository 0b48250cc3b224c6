#pragma once

#include <vector>

#include "CColor.h"
#include "CView.h"

namespace VSTGUI {

// A view holding child views, which it owns, draws in order and hands the
// mouse to. Children's rectangles are in the container's coordinates.
class CViewContainer : public CView
{
public:
    explicit CViewContainer(const CRect& size);
    CViewContainer(const CViewContainer& other);
    ~CViewContainer() override;

    // Takes over the view's reference.
    virtual bool addView(CView* view);
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    int32_t getNbViews() const { return static_cast<int32_t>(children.size()); }
    CView* getView(int32_t index) const;
    const std::vector<CView*>& getChildren() const { return children; }
    // The topmost visible child under the point (container coordinates).
    CView* getViewAt(const CPoint& where) const;

    void setBackgroundColor(const CColor& color);
    const CColor& getBackgroundColor() const { return backgroundColor; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& rect);
    void invalidRect(const CRect& rect) override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    bool attached(CView* parent) override;
    bool removed(CView* parent) override;

    VSTGUI_CLASS_TYPE(CViewContainer, CView)
    CView* newCopy() const override { return new CViewContainer(*this); }

protected:
    std::vector<CView*> children;
    CColor backgroundColor = kTransparentCColor;
    // The child that took the last mouse-down, until the button is released.
    CView* mouseDownView = nullptr;
};

} // namespace VSTGUI
