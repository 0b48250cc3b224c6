#pragma once

// Component state streams written out by hand, byte by byte, for the tests
// that load them into the built modules and read them back.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "ModuleHost.h"
#include "public.sdk/source/common/memorystream.h"

namespace TestHost {

using ByteList = std::vector<uint8_t>;

// Little-endian bytes, written out from the values' bit patterns.
struct Bytes
{
    Bytes& u64(uint64_t v) { return put(v, 8); }
    Bytes& u32(uint32_t v) { return put(v, 4); }
    Bytes& i32(int32_t v) { return put(static_cast<uint32_t>(v), 4); }
    Bytes& u16(uint16_t v) { return put(v, 2); }
    Bytes& f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return put(bits, 4);
    }
    Bytes& f64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return put(bits, 8);
    }
    Bytes& put(uint64_t v, int width)
    {
        for (int i = 0; i < width; ++i) {
            data.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
        return *this;
    }

    ByteList data;
};

// Lumenfold's eight values in control order: Rate, Waveform, Frequency,
// Resonance, Depth, Dry/Wet, ORDER, Mod Source.
struct LumenfoldValues
{
    float rate;
    uint32_t waveform;
    float frequency;
    float resonance;
    float depth;
    float dryWet;
    uint32_t order;
    uint32_t modSource;
};

constexpr LumenfoldValues kDefaults = {0.01f, 0, 1.0f, 0.1f, 0.0f, 50.0f, 0, 0};
constexpr LumenfoldValues kStored = {5.0f, 2, 1000.0f, 10.0f, 25.0f, 75.0f, 1, 1};

inline ByteList lumenfoldState(const LumenfoldValues& v, uint16_t bypass, uint64_t header = 0)
{
    return Bytes()
        .u64(header)
        .f32(v.rate)
        .u32(v.waveform)
        .f32(v.frequency)
        .f32(v.resonance)
        .f32(v.depth)
        .f32(v.dryWet)
        .u32(v.order)
        .u32(v.modSource)
        .u16(bypass)
        .data;
}

inline ByteList saved(IComponent* component)
{
    MemoryStream stream;
    EXPECT_EQ(component->getState(&stream), kResultOk);
    const char* data = stream.getData();
    return data ? ByteList(data, data + stream.getSize()) : ByteList();
}

inline tresult load(IComponent* component, ByteList bytes)
{
    MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
    return component->setState(&stream);
}

// `read` equals `expected` byte for byte apart from the float values of the
// controls at these positions (four bytes each after the 8-byte header),
// which a test host automates while it reads.
inline bool equalApartFrom(ByteList read, const ByteList& expected, std::initializer_list<int> automated)
{
    if (read.size() != expected.size()) {
        return false;
    }
    for (int position : automated) {
        const auto at = static_cast<std::ptrdiff_t>(8 + 4 * position);
        std::copy(expected.begin() + at, expected.begin() + at + 4, read.begin() + at);
    }
    return read == expected;
}

} // namespace TestHost
