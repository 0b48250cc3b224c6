// Attribute text into numbers, points, colours and table entries; nothing
// here touches a view.
#include "UIAttributeReaders.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "IUIDescription.h"

namespace VSTGUI {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text without the spaces around it, as [begin, end).
void trim(const char*& begin, const char*& end)
{
    // Moves begin past leading spaces first; on all-space text it reaches end, so the second loop
    // stops at once and the range is empty.
    while (begin < end && isSpace(*begin)) {
        ++begin;
    }
    while (end > begin && isSpace(end[-1])) {
        --end;
    }
}

// Shared by parseNumber and parsePoint on a slice of text. from_chars ignores the C locale, so
// "2.5" reads as 2.5 even where the host set a comma decimal point.
bool parseNumberRange(const char* begin, const char* end, double& out)
{
    trim(begin, end);
    // from_chars takes no plus sign; a description may well write one.
    if (begin < end && *begin == '+') {
        ++begin;
    }
    double value = 0;
    const auto result = std::from_chars(begin, end, value);
    // Every character must be consumed: " +2.5 " gives 2.5, but "2.5px" fails because ptr stops at
    // 'p'; "inf" and "nan" parse but are refused as not finite.
    if (begin == end || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// -1 marks a non-hex character, which parseHexColor treats as a failure.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

bool parseNumber(const std::string& text, double& out)
{
    return parseNumberRange(text.data(), text.data() + text.size(), out);
}

bool parseInteger(const std::string& text, int32_t& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    trim(begin, end);
    if (begin < end && *begin == '+') {
        ++begin;
    }
    int32_t value = 0;
    // from_chars reports result_out_of_range past int32_t, so "2147483648" fails rather than
    // wrapping.
    const auto result = std::from_chars(begin, end, value);
    if (begin == end || result.ec != std::errc() || result.ptr != end) {
        return false;
    }
    out = value;
    return true;
}

bool parseLeadingInteger(const std::string& text, int32_t& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && isSpace(*begin)) {
        ++begin;
    }
    bool negative = false;
    if (begin < end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    // Digits accumulate in int64_t and stop at the first non-digit, so " 12px" gives 12; trailing
    // text is never looked at.
    int64_t value = 0;
    const char* digit = begin;
    // 2^31 is allowed so that "-2147483648" still fits after negation; any larger magnitude
    // returns at once, before int64_t could overflow.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; digit < end && *digit >= '0' && *digit <= '9'; ++digit) {
        value = value * 10 + (*digit - '0');
        if (value > kLimit) {
            return false;
        }
    }
    // No digit after the optional sign, as in "px" or "-", is a failure.
    if (digit == begin) {
        return false;
    }
    value = negative ? -value : value;
    // Only the positive side can exceed int32_t here: "2147483648" reaches 2^31 and is refused,
    // while its negative is kept.
    if (value > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

bool parseBool(const std::string& text, bool& out)
{
    if (text == "true") {
        out = true;
        return true;
    }
    if (text == "false") {
        out = false;
        return true;
    }
    return false;
}

bool parsePoint(const std::string& text, CPoint& out)
{
    // The first comma splits the text; a second comma lands in the y part and makes it fail, so
    // "1,2,3" is refused.
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    const char* begin = text.data();
    double x = 0;
    double y = 0;
    if (!parseNumberRange(begin, begin + comma, x) ||
        !parseNumberRange(begin + comma + 1, begin + text.size(), y)) {
        return false;
    }
    out = CPoint(x, y);
    return true;
}

bool parseHexColor(const std::string& text, CColor& out)
{
    constexpr std::size_t kRgbLength = 7;
    constexpr std::size_t kRgbaLength = 9;
    // The length test comes first, so text[0] is never read on empty text.
    if ((text.size() != kRgbLength && text.size() != kRgbaLength) || text[0] != '#') {
        return false;
    }
    // Alpha starts opaque and is only overwritten by a nine-character text.
    uint8_t channels[4] = {0, 0, 0, 255};
    // i takes 1, 3, 5 (and 7), each pair filling channel (i - 1) / 2; the odd length keeps text[i
    // + 1] in range. "#FF8000" gives 255, 128, 0, 255.
    for (std::size_t i = 1; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        channels[(i - 1) / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    out = CColor(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

bool AttributeReader::number(const std::string& name, double& out) const
{
    const std::string* value = text(name);
    return value && parseNumber(*value, out);
}

bool AttributeReader::number(const std::string& name, float& out) const
{
    double value = 0;
    // Magnitudes past float's range, such as 1e39, are refused instead of becoming infinity;
    // smaller values may still lose precision in the cast.
    if (!number(name, value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool AttributeReader::integer(const std::string& name, int32_t& out) const
{
    const std::string* value = text(name);
    return value && parseInteger(*value, out);
}

bool AttributeReader::boolean(const std::string& name, bool& out) const
{
    const std::string* value = text(name);
    return value && parseBool(*value, out);
}

bool AttributeReader::point(const std::string& name, CPoint& out) const
{
    const std::string* value = text(name);
    return value && parsePoint(*value, out);
}

bool AttributeReader::color(const std::string& name, CColor& out) const
{
    const std::string* value = text(name);
    // What counts as a colour is whatever the description's getColor accepts.
    return value && description.getColor(value->c_str(), out);
}

bool AttributeReader::font(const std::string& name, CFontDesc& out) const
{
    const std::string* value = text(name);
    return value && description.getFont(value->c_str(), out);
}

CBitmap* AttributeReader::bitmap(const std::string& name) const
{
    const std::string* value = text(name);
    return value ? description.getBitmap(value->c_str()) : nullptr;
}

} // namespace VSTGUI
