#pragma once

#include <functional>
#include <string>

#include "CTextLabel.h"

namespace VSTGUI {

// A label the user types into once it has the frame's focus. Editing starts
// with the whole text selected, so typing replaces it. Return, Enter or
// losing the focus commits the typed text; Escape drops it.
class CTextEdit : public CTextLabel
{
public:
    // The value for a committed text; false leaves the value as it is.
    using StringToValueFunction = std::function<bool(const std::string& text, float& value, CTextEdit* edit)>;

    CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, const std::string& text = "",
              CBitmap* background = nullptr, int32_t style = 0);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool wantsFocus() const override { return true; }
    void takeFocus() override;
    void looseFocus() override;

    virtual void setStringToValueFunction(const StringToValueFunction& function)
    {
        stringToValueFunction = function;
    }
    bool isEditingText() const { return typing; }

    VSTGUI_CLASS_TYPE(CTextEdit, CTextLabel)
    CView* newCopy() const override { return new CTextEdit(*this); }

protected:
    // The text shown while not typing: the value's own text when a value
    // function gives one, else the stored text.
    virtual std::string shownText();
    virtual void commit();
    virtual void cancel();
    // Gives the frame's focus back, if this view holds it.
    void releaseFocus();
    // Where the typed text starts, as drawPlatformText places it.
    CCoord textLeft(CDrawContext* context) const;
    void drawCaret(CDrawContext* context);
    void drawSelection(CDrawContext* context);

    StringToValueFunction stringToValueFunction;
    bool typing = false;
    std::string editText;
    // A byte index into editText, always at the start of a character.
    size_t caret = 0;
    // The whole of editText is selected; the next key acts on all of it.
    bool allSelected = false;
};

} // namespace VSTGUI
