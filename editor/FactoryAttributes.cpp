// The custom view factory's reading rules. Texts that are not numbers read
// as 0 by the C library's rules: a leading number is used up to the first
// character that cannot belong to it.
#include "FactoryAttributes.h"

#include <cstdlib>

#include "gui/IUIDescription.h"
#include "gui/UIAttributes.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {
constexpr int kDecimal = 10;
constexpr const char* kBitmapSuffix = ".png";
// A control's tag before anything sets one.
constexpr int32_t kNoTag = -1;
} // namespace

VSTGUI::CPoint parseCoordinatePair(const std::string& text)
{
    const std::string::size_type comma = text.find(',');
    if (comma == std::string::npos) {
        return {};
    }
    const long x = std::strtol(text.c_str(), nullptr, kDecimal);
    const long y = std::strtol(text.c_str() + comma + 1, nullptr, kDecimal);
    return {static_cast<double>(x), static_cast<double>(y)};
}

FactoryAttributes::FactoryAttributes(const VSTGUI::UIAttributes& attributes,
                                     const VSTGUI::IUIDescription* description)
    : attributes(attributes), description(description)
{
}

bool FactoryAttributes::has(const char* name) const { return attributes.getAttributeValue(name) != nullptr; }

const std::string* FactoryAttributes::text(const char* name) const
{
    return attributes.getAttributeValue(name);
}

VSTGUI::CPoint FactoryAttributes::point(const char* name) const
{
    const std::string* value = text(name);
    return value ? parseCoordinatePair(*value) : VSTGUI::CPoint();
}

VSTGUI::CRect FactoryAttributes::rect() const { return VSTGUI::CRect(point("origin"), point("size")); }

int32_t FactoryAttributes::tag() const { return has("control-tag") ? wholeNumber("control-tag") : kNoTag; }

VSTGUI::IControlListener* FactoryAttributes::listener() const
{
    const std::string* value = text("control-tag");
    return value && description ? description->getControlListener(value->c_str()) : nullptr;
}

int32_t FactoryAttributes::wholeNumber(const char* name) const
{
    const std::string* value = text(name);
    // Out of 32 bits the value wraps, as an int32 field given a long does.
    return value ? static_cast<int32_t>(std::strtol(value->c_str(), nullptr, kDecimal)) : 0;
}

double FactoryAttributes::atoiNumber(const char* name) const
{
    const std::string* value = text(name);
    return value ? static_cast<double>(std::atoi(value->c_str())) : 0.0;
}

double FactoryAttributes::realNumber(const char* name) const
{
    const std::string* value = text(name);
    return value ? std::strtod(value->c_str(), nullptr) : 0.0;
}

bool FactoryAttributes::flag(const char* name) const
{
    const std::string* value = text(name);
    return value && *value == "true";
}

VSTGUI::CColor FactoryAttributes::color(const char* name) const
{
    VSTGUI::CColor colour = VSTGUI::kWhiteCColor;
    const std::string* value = text(name);
    // A lookup that fails may have changed the colour: white again.
    if (value && description && !description->getColor(value->c_str(), colour)) {
        colour = VSTGUI::kWhiteCColor;
    }
    return colour;
}

VSTGUI::SharedPointer<VSTGUI::CBitmap> FactoryAttributes::bitmap(const char* name) const
{
    VSTGUI::SharedPointer<VSTGUI::CBitmap> bitmap;
    const std::string* value = text(name);
    if (value && description) {
        bitmap.adopt(description->loadBitmapFile(*value + kBitmapSuffix));
    }
    return bitmap;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
