/*
 * A display whose draw shows its own stored text in place of a value; setText marks the view dirty
 * only when the text really changes.
 */
#pragma once

#include <string>

#include "CParamDisplay.h"

namespace VSTGUI {

// A display that shows a fixed text instead of its value.
class CTextLabel : public CParamDisplay
{
public:
    CTextLabel(const CRect& size, const std::string& text = "", CBitmap* background = nullptr,
               int32_t style = 0);

    void draw(CDrawContext* context) override;

    virtual void setText(const std::string& newText)
    {
        // Equal text skips setDirty, so setting the same string again leaves the dirty flag as it
        // is.
        if (text != newText) {
            text = newText;
            setDirty();
        }
    }
    const std::string& getText() const { return text; }

    VSTGUI_CLASS_TYPE(CTextLabel, CParamDisplay)
    CView* newCopy() const override { return new CTextLabel(*this); }

protected:
    std::string text;
};

} // namespace VSTGUI
