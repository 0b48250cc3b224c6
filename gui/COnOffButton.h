#pragma once

#include "CControl.h"

namespace VSTGUI {

// A switch: each click flips the value between minimum and maximum, as one
// edit. The background holds two images, off above on.
class COnOffButton : public CControl
{
public:
    COnOffButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                 CBitmap* background = nullptr);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

    VSTGUI_CLASS_TYPE(COnOffButton, CControl)
    CView* newCopy() const override { return new COnOffButton(*this); }

private:
    void toggle();
};

} // namespace VSTGUI
