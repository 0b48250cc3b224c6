/*
 * Runs the editor fixture on the Factories test effect's module and reads images from that
 * module's own resources.
 */
#include "ModuleSupport.h"

namespace FactoryTests {

std::string factoriesModulePath() { return TestHost::testEffectModulePath("Factories"); }

Image FactoriesModule::art(const std::string& fileName) const { return resourceImage(fileName); }

} // namespace FactoryTests
