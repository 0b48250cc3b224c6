#pragma once

// The one conversion of the hosts' 16-bit texts to UTF-8, and the one cut of
// UTF-8 into a fixed C field. Plain functions on plain types, so the binding,
// the window layers and the test host all use them without linking each
// other. Any thread: nothing here keeps state.

#include <cstddef>
#include <string>

// Characters in a host's 16-bit text field (String128), terminator included:
// a host may fill every one, so no read goes past it.
constexpr std::size_t kHostTextUnits = 128;

// Encodes UTF-16 as UTF-8, stopping at a terminator or after `maxUnits` code
// units, whichever comes first. A surrogate pair becomes one 4-byte character;
// a lone surrogate (which has no UTF-8 form) becomes U+FFFD, so the result is
// always valid UTF-8 and nothing throws.
std::string utf16ToUtf8(const char16_t* text, std::size_t maxUnits = kHostTextUnits);

// Appends one code point (at most U+10FFFF) as UTF-8.
void appendUtf8(std::string& out, char32_t code);

// Copies UTF-8 into a C field of `size` bytes: at most size - 1 bytes, never
// splitting a character, always terminated. A field of no bytes is left alone.
void copyUtf8Field(char* out, std::size_t size, const std::string& text);
