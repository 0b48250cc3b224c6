#pragma once

#include <string>

namespace Steinberg {
namespace Vst {
namespace Quillon {

// The factories test names by whole text or, where a name carries numbers
// or a prefix, by a case-sensitive search anywhere in it.
inline bool contains(const std::string& text, const char* piece)
{
    return text.find(piece) != std::string::npos;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
