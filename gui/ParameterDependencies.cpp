/*
 * Creates one SDK update handler on first call, kept until unload.
 */
#include "ParameterDependencies.h"

#include "base/source/updatehandler.h"

namespace VSTGUI {

void ensureUpdateHandler()
{
    static Steinberg::UpdateHandler handler;
    (void)handler;
}

} // namespace VSTGUI
