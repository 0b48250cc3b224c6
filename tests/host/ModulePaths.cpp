/*
 * Returns module and preset locations from macros the build defines; effect paths repeat the
 * variant, e.g. TestEffectInstrument.
 */
#include "ModuleHost.h"

namespace TestHost {

std::string lumenfoldModulePath() { return LUMENFOLD_MODULE_PATH; }

std::string testEffectModulePath(const std::string& variant)
{
    return std::string(LUMENFOLD_TEST_MODULE_DIR) + "/TestEffect" + variant +
           ".vst3/Contents/x86_64-linux/TestEffect" + variant + ".so";
}

std::string factoryPresetDir() { return LUMENFOLD_PRESET_DIR; }

} // namespace TestHost
