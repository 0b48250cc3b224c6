// What hosts call when they load and unload the module: bundleEntry and
// bundleExit (bundle hosts) and ModuleEntry and ModuleExit (Linux hosts).
#include <vector>

#include "BundleReference.h"
#include "ModuleHooks.h"
#include "pluginterfaces/base/fplatform.h"

namespace {

constexpr std::size_t kMaxPathBytes = 2048;

// Every handle retained by bundleEntry, one entry per call, so the last bundleExit releases each
// retain exactly once.
std::vector<BundleReference::Handle> keptBundles;
int bundleLoads = 0;
BundleReference::Handle moduleBundle = nullptr;
char moduleBundlePath[kMaxPathBytes] = {};
int moduleLoads = 0;

} // namespace

extern "C" {

SMTG_EXPORT_SYMBOL bool bundleEntry(void* bundle)
{
    if (bundle) {
        BundleReference::retain(bundle);
        keptBundles.push_back(bundle);
        // Only the first load records the bundle and its path; later loads just add a retain.
        if (++bundleLoads == 1) {
            moduleBundle = bundle;
            BundleReference::modulePath(moduleBundlePath, kMaxPathBytes);
        }
    }
    return initModule();
}

SMTG_EXPORT_SYMBOL bool bundleExit()
{
    // The module is deinitialised before the bundles are let go, on every exit call.
    const bool ok = deinitModule();
    // The guard keeps an unmatched exit from driving the count below zero.
    if (bundleLoads > 0 && --bundleLoads == 0) {
        for (BundleReference::Handle bundle : keptBundles) {
            BundleReference::release(bundle);
        }
        keptBundles.clear();
        moduleBundle = nullptr;
    }
    return ok;
}

SMTG_EXPORT_SYMBOL bool ModuleEntry(void*)
{
    // As with bundles, only the first load fills the path.
    if (++moduleLoads == 1) {
        BundleReference::modulePath(moduleBundlePath, kMaxPathBytes);
    }
    return initModule();
}

SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    if (moduleLoads > 0) {
        --moduleLoads;
    }
    return deinitModule();
}

} // extern "C"
