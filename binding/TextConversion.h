#pragma once

#include <cstddef>
#include <string>

#include "pluginterfaces/vst/vsttypes.h"
#include "text/Utf8.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// Widens 8-bit ASCII into a 16-bit string, cut to the 128-character field.
void asciiToString128(const char* text, String128 out);

// Decodes UTF-8 (the basic plane) into a 16-bit string, cut likewise.
void utf8ToString128(const char* text, String128 out);

// Encodes a 16-bit string (at most its first 128 characters) as UTF-8.
inline std::string string128ToUtf8(const TChar* text) { return utf16ToUtf8(text, kHostTextUnits); }

// Narrows a 16-bit string to ASCII; false if it holds anything else or does
// not fit in `size` bytes with its terminator.
bool string128ToAscii(const TChar* text, char* out, std::size_t size);

// UTF-8 into a C field of `size` bytes, cut at a character boundary.
using ::copyUtf8Field;

// Without trailing spaces: the effect pads its units texts with them.
std::string trimmedRight(std::string text);

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
