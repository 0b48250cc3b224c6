#pragma once

#include "CKnob.h"
#include "IMultiBitmapControl.h"

namespace VSTGUI {

// A knob drawn as one image of a film strip, picked by the value; turned
// with the mouse as any knob.
class CAnimKnob : public CKnob, public IMultiBitmapControl
{
public:
    CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
              CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    // A strip set while no image height is known shares its height out.
    void setBackground(CBitmap* bitmap) override;

    // The strip runs from the maximum down to the minimum.
    virtual void setInverseBitmap(bool state)
    {
        bInverseBitmap = state;
        setDirty();
    }
    bool getInverseBitmap() const { return bInverseBitmap; }

    VSTGUI_CLASS_TYPE(CAnimKnob, CKnob)
    CView* newCopy() const override { return new CAnimKnob(*this); }

protected:
    // The image shown for the current value.
    virtual int32_t currentImage() const;

    bool bInverseBitmap = false;
};

} // namespace VSTGUI
