#pragma once

#include "CControl.h"

namespace VSTGUI {

// A push button that reports one kick when released over itself: the
// listener hears the maximum, then the minimum. The background holds two
// images, released above pressed.
class CKickButton : public CControl
{
public:
    CKickButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;

    virtual void setHeightOfOneImage(const CCoord& height) { heightOfOneImage = height; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    const CPoint& getOffset() const { return offset; }

    VSTGUI_CLASS_TYPE(CKickButton, CControl)
    CView* newCopy() const override { return new CKickButton(*this); }

protected:
    // Over the button, its right and bottom edges counted in, unlike
    // CRect::pointInside: a release on the edge still kicks.
    bool isOver(const CPoint& where) const;

    CPoint offset;
    CCoord heightOfOneImage;
};

} // namespace VSTGUI
