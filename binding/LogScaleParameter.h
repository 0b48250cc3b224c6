#pragma once

#include "LogScaleMapping.h"
#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// A control published on a power curve; the mapping is owned by the processor.
class LogScaleParameter : public Parameter
{
public:
    LogScaleParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue defaultNormalized,
                      const LogScaleMapping* mapping);

    void toString(ParamValue valueNormalized, String128 string) const SMTG_OVERRIDE;
    bool fromString(const TChar* string, ParamValue& valueNormalized) const SMTG_OVERRIDE;
    ParamValue toPlain(ParamValue valueNormalized) const SMTG_OVERRIDE;
    ParamValue toNormalized(ParamValue plainValue) const SMTG_OVERRIDE;

    // Run-time type name as the framework has always reported it.
    static FClassID getFClassID() { return "LogScaleParameter<T>"; }
    FClassID isA() const SMTG_OVERRIDE { return getFClassID(); }
    bool isA(FClassID s) const SMTG_OVERRIDE { return isTypeOf(s, false); }
    bool isTypeOf(FClassID s, bool askBaseClass = true) const SMTG_OVERRIDE
    {
        return classIDsEqual(s, getFClassID()) || (askBaseClass && Parameter::isTypeOf(s, true));
    }

private:
    const LogScaleMapping* mapping;
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
