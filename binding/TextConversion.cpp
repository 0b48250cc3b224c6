/*
 * Converts between 8-bit text and the 16-bit, 128-unit String128 field. Each writer into the field
 * stops at 127 characters and always terminates, and trailing spaces can be trimmed from a copy.
 */
#include "TextConversion.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {
constexpr int kCapacity = 128; // characters of a String128, terminator included
}

void asciiToString128(const char* text, String128 out)
{
    int i = 0;
    // Null text gives an empty string, and each byte widens to the code unit of the same value.
    for (; text && text[i] && i < kCapacity - 1; ++i) {
        out[i] = static_cast<TChar>(static_cast<unsigned char>(text[i]));
    }
    out[i] = 0;
}

void utf8ToString128(const char* text, String128 out)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text ? text : "");
    int n = 0;
    while (*s && n < kCapacity - 1) {
        unsigned code = *s++;
        // Only two- and three-byte sequences are decoded, with continuation bits masked and not
        // checked. A lead byte whose continuation bytes are cut off by the terminator is stored as
        // it is. Example: E2 82 AC gives 0x20AC.
        if (code >= 0xE0 && s[0] && s[1]) {
            code = ((code & 0x0F) << 12) | ((s[0] & 0x3F) << 6) | (s[1] & 0x3F);
            s += 2;
        } else if (code >= 0xC0 && s[0]) {
            code = ((code & 0x1F) << 6) | (s[0] & 0x3F);
            s += 1;
        }
        out[n++] = static_cast<TChar>(code);
    }
    out[n] = 0;
}

bool string128ToAscii(const TChar* text, char* out, std::size_t size)
{
    if (!text || size == 0) {
        return false;
    }
    std::size_t i = 0;
    for (; text[i]; ++i) {
        // Fails on any character above 0x7F, on text that cannot fit with its terminator, or on
        // text past 128 units; out may be partly written when it fails.
        if (i + 1 >= size || text[i] > 0x7F || i >= static_cast<std::size_t>(kCapacity)) {
            return false;
        }
        out[i] = static_cast<char>(text[i]);
    }
    out[i] = '\0';
    return true;
}

std::string trimmedRight(std::string text)
{
    // On empty or all-space text find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
