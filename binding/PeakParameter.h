#pragma once

#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// Read-only meter readout in decibels; it cannot be typed.
class PeakParameter : public Parameter
{
public:
    PeakParameter(int32 flags, ParamID id, const TChar* title);

    void toString(ParamValue valueNormalized, String128 string) const SMTG_OVERRIDE;
    bool fromString(const TChar*, ParamValue&) const SMTG_OVERRIDE { return false; }

    // Answers run-time type queries as a plain Parameter, which it is to hosts.
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
