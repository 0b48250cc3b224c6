#pragma once

// The TestEffectFactories module with one initialised instance, its own
// images, and pictures compared with them block by block.
#include <string>

#include "EditorFixture.h"
#include "GuiTestSupport.h"

namespace FactoryTests {

using namespace Steinberg;
using namespace Steinberg::Vst;
using EditorTests::Image;

// Parameter ids of the test effect (list positions) and its extras.
constexpr Steinberg::Vst::ParamID kSteps = 0;  // int 0..10, default 3; first of the LCD list
constexpr Steinberg::Vst::ParamID kGain = 1;   // 0..2, default 1; second of the LCD list
constexpr Steinberg::Vst::ParamID kMode = 3;   // list of 4 items; third of the LCD list
constexpr Steinberg::Vst::ParamID kLevel = 5;  // meter
constexpr Steinberg::Vst::ParamID kLearnA = 8; // 0..1
constexpr Steinberg::Vst::ParamID kLearnB = 9; // 0..1
constexpr Steinberg::Vst::ParamID kHold = 32770;
constexpr Steinberg::Vst::ParamID kAlphaWheel = 32771; // plain 0..2 over the LCD list's 3 entries
constexpr Steinberg::Vst::ParamID kJoystickX = 32773;
constexpr Steinberg::Vst::ParamID kJoystickY = 32774;

std::string factoriesModulePath();

class FactoriesModule : public EditorTests::EditorFixture
{
protected:
    FactoriesModule() : EditorTests::EditorFixture(factoriesModulePath()) {}

    // An image of the module's own bundle, read with cairo alone.
    Image art(const std::string& fileName) const;
};

using EditorTests::showsImageRows;

} // namespace FactoryTests
