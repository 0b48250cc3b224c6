#pragma once

#include "gui/CKickButton.h"

namespace VSTGUI {

// The editor's momentary button: its parameter is 1 for exactly as long as
// the mouse button is held on it. Unlike the base kick button, the press is
// reported at mouse-down and the release, wherever it happens, reports the
// minimum.
class CKickButtonVR : public CKickButton
{
public:
    CKickButtonVR(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                  const CPoint& offset);

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
};

} // namespace VSTGUI
