// The in-process tests' effect: controls only, no processing of interest.
#include "FactoryEffect.h"

#include <algorithm>
#include <string>

#include "framework/PlugIn.h"

namespace FactoryTests {

// A function-local static, so one options object is shared by every effect built; each constructor
// reads it, so it must be set before construction.
FactoryEffectOptions& factoryEffectOptions()
{
    static FactoryEffectOptions options;
    return options;
}

namespace {

// Must hold exactly kFactoryEffectControls titles, one per position.
const char* const kTitles[kFactoryEffectControls] = {"P0", "P1", "P2", "P3", "P4",  "P5",
                                                     "P6", "P7", "P8", "P9", "P10", "P11"};

class FactoryEffect : public CPlugIn
{
public:
    FactoryEffect()
    {
        initControls();
        hasEditor = true;
        // The options are copied at construction, so changing them later leaves an existing effect
        // as it was.
        editorOptions[kAlphaWheelEnabledOption] = factoryEffectOptions().alphaWheel ? 1 : 0;
        editorOptions[kVectorJoystickEnabledOption] = factoryEffectOptions().vectorJoystick ? 1 : 0;
    }

    // Passes each of the numOut channels of the frame straight from input to output.
    bool processFrame(const float* in, float* out, unsigned, unsigned numOut) override
    {
        for (unsigned c = 0; c < numOut; ++c) {
            out[c] = in[c];
        }
        return true;
    }

    bool initControls() override
    {
        // A repeated call returns early rather than appending another twelve controls.
        if (controls.count() != 0) {
            return true;
        }
        for (int position = 0; position < kFactoryEffectControls; ++position) {
            CControlDesc record;
            record.controlType = CControlDesc::kOrdinary;
            // Control ids run from 10 to 21; position 3 gets id 13.
            record.controlId = 10 + position;
            record.label = kTitles[position];
            record.units = "";
            record.dataKind = CControlDesc::kFloat;
            record.minValue = 0.0f;
            record.maxValue = 1.0f;
            // Each control reads and writes its own slot of values.
            record.floatVariable = &values[position];
            record.defaultFloat = 0.0f;
            // The LCD flag is set only for positions in kLcdPositions: position 3 gets 1, position
            // 4 gets 0.
            const bool listed = std::find(std::begin(kLcdPositions), std::end(kLcdPositions), position) !=
                                std::end(kLcdPositions);
            record.layoutWords[CControlDesc::kLcdLayoutWord] = listed ? 1 : 0;
            controls.append(record);
        }
        return true;
    }

private:
    float values[kFactoryEffectControls] = {};
};

} // namespace

} // namespace FactoryTests

// Each call makes a new effect, which goes to the caller.
CPlugIn* createEffect() { return new FactoryTests::FactoryEffect; }
