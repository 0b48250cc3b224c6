// The text label: the display's back with its own text on it.
#include "CTextLabel.h"

namespace VSTGUI {

CTextLabel::CTextLabel(const CRect& size, const std::string& text, CBitmap* background, int32_t style)
    : CParamDisplay(size, background, style), text(text)
{
}

void CTextLabel::draw(CDrawContext* context)
{
    if (!(style & kNoDrawStyle)) {
        drawBack(context);
        if (!(style & kNoTextStyle)) {
            drawPlatformText(context, text);
        }
    }
    setDirty(false);
}

} // namespace VSTGUI
