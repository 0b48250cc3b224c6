#pragma once

#include <cstdint>

#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Steinberg {
namespace Vst {

// What a VST2 host reads with effGetParameterProperties: the full name that
// effGetParamName's eight bytes cannot hold, and how a stepped parameter
// steps. The headers Debian ships know neither the opcode nor this record,
// so both are written out here, in the layout hosts read.
struct Vst2ParameterProperties
{
    static constexpr int kOpcode = 56;
    static constexpr int kLabelSize = 64;
    static constexpr int kShortLabelSize = 8;

    // flags
    static constexpr int32_t kIsSwitch = 1 << 0;
    static constexpr int32_t kUsesIntegerMinMax = 1 << 1;
    static constexpr int32_t kUsesIntStep = 1 << 3;

    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[kLabelSize];
    int32_t flags;
    int32_t minInteger;
    int32_t maxInteger;
    int32_t stepInteger;
    int32_t largeStepInteger;
    char shortLabel[kShortLabelSize];
    int16_t displayIndex;
    int16_t category;
    int16_t parametersInCategory;
    int16_t reserved;
    char categoryLabel[24];
    char future[16];
};
static_assert(sizeof(Vst2ParameterProperties) == 152, "the size hosts allocate");

// Fills every field from the parameter's description; the rest are zero.
void describeParameter(const ParameterInfo& info, Vst2ParameterProperties& properties);

} // namespace Vst
} // namespace Steinberg
