/*
 * Encodes UTF-16 text and single code points as UTF-8, and copies UTF-8 into fixed C fields
 * without splitting a character. utf16ToUtf8 joins surrogate pairs, turns lone surrogates into
 * U+FFFD and hands each code point to appendUtf8.
 */
#include "Utf8.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD; // what a lone surrogate shows as

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string utf16ToUtf8(const char16_t* text, std::size_t maxUnits)
{
    std::string out;
    for (std::size_t i = 0; text && i < maxUnits && text[i]; ++i) {
        char32_t code = text[i];
        // The i + 1 < maxUnits check keeps the read inside the bound, so a high surrogate in the
        // last unit becomes U+FFFD.
        if (isHighSurrogate(code) && i + 1 < maxUnits && isLowSurrogate(text[i + 1])) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (isHighSurrogate(code) || isLowSurrogate(code)) {
            code = kReplacement;
        }
        appendUtf8(out, code);
    }
    return out;
}

void copyUtf8Field(char* out, std::size_t size, const std::string& text)
{
    if (size == 0) {
        return;
    }
    // size - 1 leaves room for the terminator. Example: "ab€" (61 62 E2 82 AC) into 5 bytes starts
    // at n = 4, backs off past AC and 82 to n = 2, and copies "ab".
    std::size_t n = std::min(text.size(), size - 1);
    // Back off a cut that falls inside a character: its continuation bytes
    // are the ones of the form 10xxxxxx.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}
