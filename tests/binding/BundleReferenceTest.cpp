// The module's bundle bookkeeping: how often it holds a bundle reference, and
// how loading and unloading the bundle hand those references back. No host
// interface shows this, so the binding is linked in directly.
#include <gtest/gtest.h>

#include <string>

#include "binding/BundleReference.h"

extern "C" bool bundleEntry(void*);
extern "C" bool bundleExit();

namespace {

// Bundles are opaque to the module; any distinct addresses stand in for them.
struct Bundles
{
    int first = 0;
    int second = 0;
    void* a() { return &first; }
    void* b() { return &second; }
};

TEST(BundleReference, CountsRetainsUntilReleased)
{
    Bundles bundles;
    EXPECT_EQ(BundleReference::retainCount(bundles.a()), 0);

    BundleReference::retain(bundles.a());
    BundleReference::retain(bundles.a());
    BundleReference::retain(bundles.b());
    EXPECT_EQ(BundleReference::retainCount(bundles.a()), 2);
    EXPECT_EQ(BundleReference::retainCount(bundles.b()), 1);

    BundleReference::release(bundles.a());
    EXPECT_EQ(BundleReference::retainCount(bundles.a()), 1);
    BundleReference::release(bundles.a());
    EXPECT_EQ(BundleReference::retainCount(bundles.a()), 0);
    EXPECT_EQ(BundleReference::retainCount(bundles.b()), 1);
    BundleReference::release(bundles.b());
    EXPECT_EQ(BundleReference::retainCount(bundles.b()), 0);
}

TEST(BundleReference, ReleaseBeyondTheRetainsDoesNotGoNegative)
{
    Bundles bundles;
    BundleReference::release(bundles.a());
    EXPECT_EQ(BundleReference::retainCount(bundles.a()), 0);

    // A stray release must not eat a later retain.
    BundleReference::retain(bundles.a());
    EXPECT_EQ(BundleReference::retainCount(bundles.a()), 1);
    BundleReference::release(bundles.a());
}

TEST(BundleReference, NoBundleIsNeverCounted)
{
    BundleReference::retain(nullptr);
    EXPECT_EQ(BundleReference::retainCount(nullptr), 0);
    BundleReference::release(nullptr);
    EXPECT_EQ(BundleReference::retainCount(nullptr), 0);
}

TEST(BundleReference, ModulePathIsEmptyOutsideABundle)
{
    // This test program is not inside a ".vst3" folder.
    char path[64];
    path[0] = 'x';
    BundleReference::modulePath(path, sizeof path);
    EXPECT_EQ(std::string(path), "");
}

TEST(BundleEntry, SecondLoadKeepsTheReferenceUntilTheSecondUnload)
{
    Bundles bundles;
    ASSERT_TRUE(bundleEntry(bundles.a()));
    ASSERT_TRUE(bundleEntry(bundles.a()));
    EXPECT_EQ(BundleReference::retainCount(bundles.a()), 2);

    EXPECT_TRUE(bundleExit());
    EXPECT_EQ(BundleReference::retainCount(bundles.a()), 2);

    EXPECT_TRUE(bundleExit());
    EXPECT_EQ(BundleReference::retainCount(bundles.a()), 0);
}

TEST(BundleEntry, LastUnloadReleasesEveryKeptBundle)
{
    Bundles bundles;
    ASSERT_TRUE(bundleEntry(bundles.a()));
    ASSERT_TRUE(bundleEntry(bundles.b()));
    EXPECT_TRUE(bundleExit());
    EXPECT_EQ(BundleReference::retainCount(bundles.a()), 1);
    EXPECT_EQ(BundleReference::retainCount(bundles.b()), 1);

    EXPECT_TRUE(bundleExit());
    EXPECT_EQ(BundleReference::retainCount(bundles.a()), 0);
    EXPECT_EQ(BundleReference::retainCount(bundles.b()), 0);
}

TEST(BundleEntry, LoadWithoutABundleCountsNoLoad)
{
    Bundles bundles;
    EXPECT_TRUE(bundleEntry(nullptr));
    ASSERT_TRUE(bundleEntry(bundles.a()));

    // Only the real load counts, so one unload is the last.
    EXPECT_TRUE(bundleExit());
    EXPECT_EQ(BundleReference::retainCount(bundles.a()), 0);
}

TEST(BundleEntry, UnloadWithNothingLoadedSucceeds)
{
    EXPECT_TRUE(bundleExit());

    // The stray unload must not leave the count below zero: the next load and
    // unload pair still releases.
    Bundles bundles;
    ASSERT_TRUE(bundleEntry(bundles.a()));
    EXPECT_TRUE(bundleExit());
    EXPECT_EQ(BundleReference::retainCount(bundles.a()), 0);
}

} // namespace
