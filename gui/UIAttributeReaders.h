#pragma once

#include <cstdint>
#include <string>

#include "CColor.h"
#include "CFontDesc.h"
#include "CPoint.h"
#include "UIAttributes.h"

namespace VSTGUI {

class CBitmap;
class IUIDescription;

// Text of a description attribute into values. Each returns false and leaves
// its output alone when the text does not parse, so a bad attribute changes
// nothing. Numbers read the same under every C locale the host may have set.

// A finite decimal number, spaces allowed around it.
bool parseNumber(const std::string& text, double& out);
// A whole number that fits in int32_t, spaces allowed around it.
bool parseInteger(const std::string& text, int32_t& out);
// A number at the start of the text, as strtol reads one ("7", " 12px"); the
// rest of the text is ignored. False without leading digits or out of range.
bool parseLeadingInteger(const std::string& text, int32_t& out);
// Exactly "true" or "false".
bool parseBool(const std::string& text, bool& out);
// Two numbers separated by a comma: "10, 20".
bool parsePoint(const std::string& text, CPoint& out);
// "#RRGGBB" (opaque) or "#RRGGBBAA".
bool parseHexColor(const std::string& text, CColor& out);

// One node's attributes read against the description they come from.
class AttributeReader
{
public:
    AttributeReader(const UIAttributes& attributes, const IUIDescription& description)
        : attributes(attributes), description(description)
    {
    }

    const std::string* text(const std::string& name) const { return attributes.getAttributeValue(name); }
    bool has(const std::string& name) const { return attributes.hasAttribute(name); }
    bool number(const std::string& name, double& out) const;
    bool number(const std::string& name, float& out) const;
    bool integer(const std::string& name, int32_t& out) const;
    bool boolean(const std::string& name, bool& out) const;
    bool point(const std::string& name, CPoint& out) const;
    CPoint pointOr(const std::string& name, const CPoint& fallback) const
    {
        CPoint out = fallback;
        point(name, out);
        return out;
    }
    // By the colour table's name or as hex.
    bool color(const std::string& name, CColor& out) const;
    bool font(const std::string& name, CFontDesc& out) const;
    // By the bitmap table's name; null when absent, unknown or unreadable.
    CBitmap* bitmap(const std::string& name) const;

    const IUIDescription& getDescription() const { return description; }

private:
    const UIAttributes& attributes;
    const IUIDescription& description;
};

} // namespace VSTGUI
