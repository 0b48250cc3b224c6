#pragma once

#include <cstddef>

// In place of the platform's bundle calls: a bundle reference is an opaque
// handle that the module keeps, counts and releases. The file-system path is
// the bundle this module was loaded from.
namespace BundleReference {

using Handle = void*;

void retain(Handle bundle);
void release(Handle bundle);
int retainCount(Handle bundle);

// The bundle folder holding this module ("…/Lumenfold.vst3"), at most
// `size` - 1 bytes; empty when the module is not inside a bundle.
void modulePath(char* out, std::size_t size);

} // namespace BundleReference
