#pragma once

#include <string>

namespace VSTGUI {

// The resource folder of the bundle whose module holds this code, found
// from the module's own file wherever the bundle is installed: the bundle's
// "Contents/Resources" (through symbolic links), or, for a module file that
// stands alone (VST2 hosts load plain .so files), the bundle of the same name
// where installs put it: beside in "../vst3", then in "~/.vst3". An LV2
// bundle's module finds them in the bundle's own "Resources".
std::string moduleResourceDirectory();

// The name itself if it is absolute, else that file in the resources.
std::string resourcePath(const std::string& fileName);

} // namespace VSTGUI
