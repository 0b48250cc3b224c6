// CControlDesc: its bound variable, read, written, clamped and converted to
// normalised values and to the bytes of a saved state.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "ControlDesc.h"

namespace {

// Truncation toward zero; values the integer cannot hold saturate, because
// C++ leaves those conversions undefined and a host may send any number.
template <typename Int> Int truncateSaturating(double value)
{
    // Both limits are exact in a double for the 32-bit integers used here: -2147483648 and
    // 2147483647 for int32_t, 0 and 4294967295 for uint32_t.
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::lowest());
    constexpr double highest = static_cast<double>(std::numeric_limits<Int>::max());
    if (std::isnan(value)) {
        return 0;
    }
    // Values above lowest - 1 still truncate into range, so only values at or below it saturate.
    // For uint32_t, -0.5 truncates to 0, while -1.0 returns the lowest value.
    if (value <= lowest - 1.0) {
        return std::numeric_limits<Int>::lowest();
    }
    // Likewise 4294967295.7 truncates to 4294967295 for uint32_t, and only 4294967296 or more
    // saturates.
    if (value >= highest + 1.0) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(value);
}

// Walks from the last byte to the first, shifting each earlier byte in below, so bytes[0] ends
// lowest. For example, {0x01, 0x02} with size 2 gives 0x0201. Size must be at most 8.
uint64_t readLittleEndian(const unsigned char* bytes, int size)
{
    uint64_t bits = 0;
    for (int i = size - 1; i >= 0; --i) {
        bits = bits << 8 | bytes[i];
    }
    return bits;
}

// Byte i receives bits 8i to 8i+7, which mirrors readLittleEndian.
void writeLittleEndian(uint64_t bits, unsigned char* bytes, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

// Copies the object representation unchanged, so a float's bit pattern reaches an integer without
// numeric conversion. The static_assert rejects types of different sizes.
template <typename To, typename From> To bitCast(From from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

} // namespace

// Only the pointer that matches dataKind is checked. An unknown kind counts as having no variable.
bool CControlDesc::hasVariable() const
{
    switch (dataKind) {
    case kInt:
        return intVariable != nullptr;
    case kFloat:
        return floatVariable != nullptr;
    case kDouble:
        return doubleVariable != nullptr;
    case kUInt:
        return uintVariable != nullptr;
    default:
        return false;
    }
}

// Unknown kinds return 0.0 here, so the default branch below is reached only for kUInt.
double CControlDesc::value() const
{
    if (!hasVariable()) {
        return 0.0;
    }
    switch (dataKind) {
    case kInt:
        return *intVariable;
    case kFloat:
        return *floatVariable;
    case kDouble:
        return *doubleVariable;
    default:
        return *uintVariable;
    }
}

// Converts to the variable's own type. Float and double keep a NaN, but the integer kinds cannot
// hold one and store minValue instead.
void CControlDesc::store(double plain) const
{
    if (!hasVariable()) {
        return;
    }
    switch (dataKind) {
    case kInt:
        *intVariable = truncateSaturating<int32_t>(std::isnan(plain) ? minValue : plain);
        break;
    case kFloat:
        *floatVariable = static_cast<float>(plain);
        break;
    case kDouble:
        *doubleVariable = plain;
        break;
    default:
        *uintVariable = truncateSaturating<uint32_t>(std::isnan(plain) ? minValue : plain);
        break;
    }
}

// Inverted bounds, or a NaN bound, make the comparison false and leave the value as given. A NaN
// plain fails both tests below and also comes back unchanged.
double CControlDesc::clampedToRange(double plain) const
{
    const double low = minValue;
    const double high = maxValue;
    if (!(low <= high)) {
        return plain;
    }
    return plain < low ? low : plain > high ? high : plain;
}

// Every kind answers as a float, so a double default loses precision here.
float CControlDesc::defaultValue() const
{
    switch (dataKind) {
    case kInt:
        return defaultInt;
    case kFloat:
        return defaultFloat;
    case kDouble:
        return defaultDouble;
    case kUInt:
        return defaultUInt;
    default:
        return 0.0f;
    }
}

// Counts commas plus one. "a,b,c" gives 3, and a null or empty list gives 1.
int CControlDesc::listItemCount() const
{
    int items = 1;
    for (const char* c = enumList; c && *c; ++c) {
        items += *c == ',';
    }
    return items;
}

// Other kinds map 0..1 linearly onto minValue..maxValue, rounded to float. With a range of 0..10,
// 0.5 gives 5.
double CControlDesc::plainFromNormalized(float normalized) const
{
    if (dataKind != kUInt) {
        const float plain = (maxValue - minValue) * normalized + minValue;
        return plain;
    }
    if (std::isnan(normalized)) {
        return minValue;
    }
    // As the host's list parameter reads it: item floor(value x items), the
    // last item at most. Exact list positions k / (items - 1) stay item k.
    const int items = listItemCount();
    // With 3 items: 0.5 gives floor(1.5) = 1; 1.0 gives floor(3) = 3, clamped to 2. A negative
    // input gives 0.
    const double item = std::floor(static_cast<double>(normalized) * items);
    return item < 0.0 ? 0.0 : item > items - 1 ? items - 1 : item;
}

// Linear for every kind, kUInt lists included, so it inverts plainFromNormalized's formula rather
// than its item rounding.
float CControlDesc::normalizedFromPlain(double plain) const
{
    return (static_cast<float>(plain) - minValue) / (maxValue - minValue);
}

// The byte count encodeStored writes and decodeStored reads. Unknown kinds give 0.
int CControlDesc::storedSize() const
{
    switch (dataKind) {
    case kInt:
    case kFloat:
    case kUInt:
        return 4;
    case kDouble:
        return 8;
    default:
        return 0;
    }
}

bool CControlDesc::encodeStored(unsigned char* bytes) const { return encodeStored(value(), bytes); }

bool CControlDesc::encodeStored(double plain, unsigned char* bytes) const
{
    // An unknown kind has nothing to save: no bytes are written and the call succeeds.
    if (storedSize() == 0) {
        return true;
    }
    // A known kind with no variable fails and leaves the bytes untouched.
    if (!hasVariable()) {
        return false;
    }
    // Converted as store() would, so the bytes are those of the variable it fills.
    switch (dataKind) {
    case kInt:
        writeLittleEndian(
            bitCast<uint32_t>(truncateSaturating<int32_t>(std::isnan(plain) ? minValue : plain)), bytes, 4);
        break;
    case kFloat:
        writeLittleEndian(bitCast<uint32_t>(static_cast<float>(plain)), bytes, 4);
        break;
    case kDouble:
        writeLittleEndian(bitCast<uint64_t>(plain), bytes, 8);
        break;
    default:
        writeLittleEndian(truncateSaturating<uint32_t>(std::isnan(plain) ? minValue : plain), bytes, 4);
        break;
    }
    return true;
}

// The inverse of encodeStored, reading storedSize() bytes. FF FF FF FF decodes to -1 for kInt and
// to 4294967295 for kUInt.
double CControlDesc::decodeStored(const unsigned char* bytes) const
{
    switch (dataKind) {
    case kInt:
        return bitCast<int32_t>(static_cast<uint32_t>(readLittleEndian(bytes, 4)));
    case kFloat:
        return bitCast<float>(static_cast<uint32_t>(readLittleEndian(bytes, 4)));
    case kDouble:
        return bitCast<double>(readLittleEndian(bytes, 8));
    case kUInt:
        return static_cast<uint32_t>(readLittleEndian(bytes, 4));
    default:
        return 0.0;
    }
}
