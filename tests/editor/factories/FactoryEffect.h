#pragma once

// The effect the in-process factory tests build their processor on: twelve
// plain controls 0..1 (parameter ids 0 to 11), five of them listed for the
// LCD panel, and the alpha wheel and vector joystick as a test asks.

namespace FactoryTests {

struct FactoryEffectOptions
{
    bool alphaWheel = true;
    bool vectorJoystick = true;
};

// Read by each new effect; a test sets it before building its processor.
FactoryEffectOptions& factoryEffectOptions();

constexpr int kFactoryEffectControls = 12;
// The LCD list holds the controls at these positions, in this order.
constexpr int kLcdPositions[] = {1, 3, 5, 7, 9};
constexpr int kLcdCount = 5;

} // namespace FactoryTests
