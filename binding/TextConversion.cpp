#include "TextConversion.h"

#include <algorithm>
#include <cstring>

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {
constexpr int kCapacity = 128; // characters of a String128, terminator included
}

void asciiToString128(const char* text, String128 out)
{
    int i = 0;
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

std::string string128ToUtf8(const TChar* text)
{
    std::string out;
    for (int i = 0; text && text[i] && i < kCapacity; ++i) {
        const unsigned c = static_cast<char16_t>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool string128ToAscii(const TChar* text, char* out, std::size_t size)
{
    if (!text || size == 0) {
        return false;
    }
    std::size_t i = 0;
    for (; text[i]; ++i) {
        if (i + 1 >= size || text[i] > 0x7F || i >= static_cast<std::size_t>(kCapacity)) {
            return false;
        }
        out[i] = static_cast<char>(text[i]);
    }
    out[i] = '\0';
    return true;
}

void copyUtf8Field(char* out, std::size_t size, const std::string& text)
{
    std::size_t n = std::min(text.size(), size - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

std::string trimmedRight(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
