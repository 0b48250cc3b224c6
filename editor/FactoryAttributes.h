#pragma once

// How the custom view factory reads a description node's attribute texts:
// numbers by the C library's conversions, points as "x,y", bitmaps by their
// resource stem, colours preset to white. The one home of these rules for
// every branch of the factory.
#include <cstdint>
#include <string>

#include "gui/CBaseObject.h"
#include "gui/CBitmap.h"
#include "gui/CColor.h"
#include "gui/CPoint.h"
#include "gui/CRect.h"

namespace VSTGUI {
class IControlListener;
class IUIDescription;
class UIAttributes;
} // namespace VSTGUI

namespace Steinberg {
namespace Vst {
namespace Quillon {

// "x,y": strtol (base 10) of the text, and of what follows its first comma.
// A text without a comma is (0, 0).
VSTGUI::CPoint parseCoordinatePair(const std::string& text);

// One node's attributes as the factory reads them. An absent attribute
// reads as the neutral value each reader names; has() tells it apart.
class FactoryAttributes
{
public:
    // The description may be null: no colours, listeners or bitmaps then.
    FactoryAttributes(const VSTGUI::UIAttributes& attributes, const VSTGUI::IUIDescription* description);

    bool has(const char* name) const;
    // Null when absent.
    const std::string* text(const char* name) const;

    // parseCoordinatePair of the text; (0, 0) when absent.
    VSTGUI::CPoint point(const char* name) const;
    // From "origin" to "origin" plus "size".
    VSTGUI::CRect rect() const;
    // strtol of "control-tag"; -1 (a control's "no tag") when absent.
    int32_t tag() const;
    // The description's listener for the "control-tag" text; null when absent.
    VSTGUI::IControlListener* listener() const;
    // strtol (base 10); 0 when absent.
    int32_t wholeNumber(const char* name) const;
    // atoi, held as double; 0 when absent.
    double atoiNumber(const char* name) const;
    // strtod; 0 when absent.
    double realNumber(const char* name) const;
    // True only for the exact text "true".
    bool flag(const char* name) const;
    // The description's colour of that name; white where it has none.
    VSTGUI::CColor color(const char* name) const;
    // A new bitmap from the resource "<text>.png"; null when absent or
    // unreadable, which the factory treats alike.
    VSTGUI::SharedPointer<VSTGUI::CBitmap> bitmap(const char* name) const;

private:
    const VSTGUI::UIAttributes& attributes;
    const VSTGUI::IUIDescription* description;
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
