// The text edit: typing into a copy of the text, with a caret, and handing
// the result to the listener on commit.
#include "CTextEdit.h"

#include <cmath>

#include "CDrawContext.h"
#include "CFrame.h"
#include "text/Utf8.h"

namespace VSTGUI {

namespace {

// Codes below this are control characters and are never typed.
constexpr int32_t kFirstPrintable = 0x20;
constexpr int32_t kDeleteCharacter = 0x7f;
// The largest Unicode code point; any character above it is not typed.
constexpr int32_t kLastCodePoint = 0x10ffff;
// The caret and the selection stop short of the view's top and bottom by this much.
constexpr CCoord kCaretInset = 2;
// The selection is the text's own colour at this opacity, so the text stays legible on it.
constexpr uint8_t kSelectionAlpha = 90;

// UTF-8 continuation bytes have the form 10xxxxxx, so a character boundary is at any other byte.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

size_t previousCharacter(const std::string& text, size_t index)
{
    // Steps back over continuation bytes to the lead byte, so the caret never lands inside a
    // multi-byte character. At 0 it stays at 0.
    while (index > 0) {
        --index;
        if (!isContinuationByte(text[index])) {
            break;
        }
    }
    return index;
}

size_t nextCharacter(const std::string& text, size_t index)
{
    // At the end the index stays at the end, so Right or Delete there does nothing.
    if (index >= text.size()) {
        return text.size();
    }
    ++index;
    while (index < text.size() && isContinuationByte(text[index])) {
        ++index;
    }
    return index;
}

bool isTypable(int32_t c) { return c >= kFirstPrintable && c != kDeleteCharacter && c <= kLastCodePoint; }

// The character a key types, or 0 for a key that types none.
int32_t typedCharacter(const VstKeyCode& keyCode)
{
    int32_t character = keyCode.character;
    // A Space reported with no character still types a space.
    if (character == 0 && keyCode.virt == VKEY_SPACE) {
        character = ' ';
    }
    // Other named keys, such as Tab, are for the frame.
    if (keyCode.virt != 0 && keyCode.virt != VKEY_SPACE) {
        return 0;
    }
    // Control chords are shortcuts for someone else, not text.
    if ((keyCode.modifier & MODIFIER_CONTROL) || !isTypable(character)) {
        return 0;
    }
    return character;
}

} // namespace

CTextEdit::CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, const std::string& text,
                     CBitmap* background, int32_t style)
    : CTextLabel(size, text, background, style)
{
    // Set directly: a new view has no tag to tell the listener it changed from.
    this->listener = listener;
    this->tag = tag;
}

std::string CTextEdit::shownText()
{
    std::string shown;
    // A text function that returns true decides what is shown and what editing starts from;
    // otherwise the stored text is used.
    if (valueToStringFunction && valueToStringFunction(value, shown, this)) {
        return shown;
    }
    return text;
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    (void)where;
    if (!buttons.isLeftButton()) {
        return kMouseEventNotHandled;
    }
    // A click while typing leaves the edit as it is. Otherwise focus is asked for through the
    // frame when there is one, or taken directly without one.
    if (!typing) {
        if (CFrame* frame = getFrame()) {
            frame->setFocusView(this);
        } else {
            takeFocus();
        }
    }
    return kMouseEventHandled;
}

void CTextEdit::takeFocus()
{
    // Asking for focus again does not restart an edit that is under way.
    if (typing) {
        return;
    }
    typing = true;
    editText = shownText();
    caret = editText.size();
    // Starts with the whole text selected, so the first typed character replaces it; an empty text
    // has nothing to select.
    allSelected = !editText.empty();
    invalid();
}

// Losing focus commits the edit; only Escape cancels it.
void CTextEdit::looseFocus() { commit(); }

void CTextEdit::releaseFocus()
{
    CFrame* frame = getFrame();
    // Clears the focus only if this view still holds it, so another view's focus is left alone.
    if (frame && frame->getFocusView() == this) {
        frame->setFocusView(nullptr);
    }
}

void CTextEdit::commit()
{
    // Cleared first: giving the focus back calls looseFocus, which lands here again.
    if (!typing) {
        return;
    }
    typing = false;
    // The typed text is stored even if the conversion then refuses it.
    setText(editText);
    // With no conversion function the value stays as it was, but the listener is still told.
    float newValue = value;
    // A refused text changes nothing, so nobody is told of a change.
    if (!stringToValueFunction || stringToValueFunction(text, newValue, this)) {
        setValue(newValue);
        valueChanged();
    }
    setDirty();
    invalid();
    // Done last because it can call looseFocus again, which returns at once since typing is
    // already false.
    releaseFocus();
}

void CTextEdit::cancel()
{
    if (!typing) {
        return;
    }
    typing = false;
    // Drops the typed copy, so the text and the value keep what they had before.
    editText.clear();
    setDirty();
    invalid();
    releaseFocus();
}

int32_t CTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    if (!typing) {
        return -1;
    }
    // With everything selected, Backspace or Delete clears the text, Left or Home moves the caret
    // to the start, and Right or End to the end, where takeFocus left it. A typed character
    // empties the text before the insert below.
    if (allSelected) {
        switch (keyCode.virt) {
        case VKEY_BACK:
        case VKEY_DELETE:
            editText.clear();
            caret = 0;
            allSelected = false;
            invalid();
            return 1;
        case VKEY_LEFT:
        case VKEY_HOME:
            caret = 0;
            allSelected = false;
            invalid();
            return 1;
        case VKEY_RIGHT:
        case VKEY_END:
            allSelected = false;
            invalid();
            return 1;
        default:
            // Other keys keep the selection and fall through, so Return commits the full text
            // unchanged.
            if (typedCharacter(keyCode) != 0) {
                editText.clear();
                caret = 0;
                allSelected = false;
            }
        }
    }
    switch (keyCode.virt) {
    case VKEY_RETURN:
    case VKEY_ENTER:
        commit();
        return 1;
    case VKEY_ESCAPE:
        cancel();
        return 1;
    case VKEY_BACK:
        if (caret > 0) {
            const size_t start = previousCharacter(editText, caret);
            editText.erase(start, caret - start);
            caret = start;
        }
        break;
    case VKEY_DELETE:
        // At the end this erases nothing.
        editText.erase(caret, nextCharacter(editText, caret) - caret);
        break;
    case VKEY_LEFT:
        caret = previousCharacter(editText, caret);
        break;
    case VKEY_RIGHT:
        caret = nextCharacter(editText, caret);
        break;
    case VKEY_HOME:
        caret = 0;
        break;
    case VKEY_END:
        caret = editText.size();
        break;
    default: {
        const int32_t character = typedCharacter(keyCode);
        if (character == 0) {
            // Keys that type nothing are returned unhandled.
            return -1;
        }
        std::string typed;
        // Encodes the code point as UTF-8 and moves the caret past all of its bytes, so é adds two
        // bytes.
        appendUtf8(typed, static_cast<char32_t>(character));
        editText.insert(caret, typed);
        caret += typed.size();
        break;
    }
    }
    invalid();
    return 1;
}

void CTextEdit::draw(CDrawContext* context)
{
    // Draws nothing but still clears the dirty flag, as a normal draw does.
    if (style & kNoDrawStyle) {
        setDirty(false);
        return;
    }
    drawBack(context);
    // While typing, the edit copy is drawn whatever kNoTextStyle says, with either the selection
    // behind it or the caret after it.
    if (typing) {
        if (allSelected) {
            drawSelection(context);
        }
        drawPlatformText(context, editText);
        if (!allSelected) {
            drawCaret(context);
        }
    } else if (!(style & kNoTextStyle)) {
        drawPlatformText(context, shownText());
    }
    setDirty(false);
}

CCoord CTextEdit::textLeft(CDrawContext* context) const
{
    context->setFont(fontID);
    const CCoord textWidth = context->getStringWidth(editText);
    CCoord start = size.left;
    if (horiTxtAlign == kCenterText) {
        // Centred text starts half the spare width in, so a 100-wide view with 40-wide text starts
        // 30 in.
        start = size.left + (size.getWidth() - textWidth) / 2;
    } else if (horiTxtAlign == kRightText) {
        start = size.right - textWidth;
    }
    // Rounded so that the caret and the selection fall on whole pixels.
    return std::round(start);
}

void CTextEdit::drawSelection(CDrawContext* context)
{
    const CCoord left = textLeft(context);
    const CRect selection(left, size.top + kCaretInset, left + context->getStringWidth(editText),
                          size.bottom - kCaretInset);
    context->setDrawMode(kAliasing);
    context->setFillColor(CColor(fontColor.red, fontColor.green, fontColor.blue, kSelectionAlpha));
    context->drawRect(selection, kDrawFilled);
}

void CTextEdit::drawCaret(CDrawContext* context)
{
    // The caret's x is the width of the bytes before it. caret always sits on a character
    // boundary, so the substring never splits a character.
    const CCoord x = textLeft(context) + context->getStringWidth(editText.substr(0, caret));
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    context->setFrameColor(fontColor);
    context->drawLine(CPoint(x, size.top + kCaretInset), CPoint(x, size.bottom - kCaretInset));
}

} // namespace VSTGUI
