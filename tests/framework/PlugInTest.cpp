/*
 * Tests the CPlugIn base class: how setControlNormalized turns a normalised value into the plain
 * value of a control's data kind and stores it in the bound variable, how getControlNormalized
 * reads it back, and the base object's defaults, fixed answers and note table. KindsEffect
 * provides one control of each kind bound to its own members and logs each controlChanged id;
 * fillSentinels and a second, untouched instance show which variables a call wrote. The table
 * cases run as gtest parameterised suites named through caseName. AllocationCounter checks that
 * deleting an effect frees every control node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "framework/PlugIn.h"

namespace {

// Uses each case's name field as the test's suffix, so names must be unique and made only of
// letters, digits and underscores, as all names here are.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// One control of each data kind; ids differ from positions so that a mix-up
// of the two shows.
class KindsEffect : public CPlugIn
{
public:
    // Positions 0 to 4 map to ids 10 to 14; the notification checks compare against this table.
    static constexpr int kIds[5] = {10, 11, 12, 13, 14};

    // initControls appends without checking what is already in the list, so the constructor is its
    // only caller.
    KindsEffect() { initControls(); }

    bool initControls() override
    {
        addControl(kIds[0], CControlDesc::kInt, -10.0f, 10.0f, "Int");
        // append stores a copy, so the variable is bound on the stored record fetched by position,
        // not on the local one.
        controls.get(0)->intVariable = &intValue;
        addControl(kIds[1], CControlDesc::kFloat, 0.01f, 10.0f, "Float");
        controls.get(1)->floatVariable = &floatValue;
        addControl(kIds[2], CControlDesc::kDouble, 0.01f, 10.0f, "Double");
        controls.get(2)->doubleVariable = &doubleValue;
        addControl(kIds[3], CControlDesc::kUInt, 0.0f, 3.0f, "UInt", "a,b,c,d");
        controls.get(3)->uintVariable = &uintValue;
        // Position 4 has kind none and no variable, and it only ever produces notifications.
        addControl(kIds[4], CControlDesc::kNone, 0.0f, 1.0f, "None");
        return true;
    }

    bool controlChanged(int controlId) override
    {
        // Logs ids in call order, so tests can check both how many notifications arrived and which
        // ids they carried.
        changedIds.push_back(controlId);
        return true;
    }

    // Sets only the type, id, kind, range and two texts; every other field keeps the record's
    // defaults.
    void addControl(int id, int32_t kind, float minValue, float maxValue, const char* label,
                    const char* enumList = "")
    {
        CControlDesc record;
        record.controlType = CControlDesc::kOrdinary;
        record.controlId = id;
        record.dataKind = kind;
        record.minValue = minValue;
        record.maxValue = maxValue;
        record.label = label;
        record.enumList = enumList;
        controls.append(record);
    }

    // Changes the stored record in place, so a case can use its own range after construction; the
    // position must exist, because get's result is not checked.
    void setRange(int position, float minValue, float maxValue)
    {
        controls.get(position)->minValue = minValue;
        controls.get(position)->maxValue = maxValue;
    }

    // Values no case stores, so that "nothing written" is visible.
    void fillSentinels()
    {
        // Values that no case stores, so a stray write shows.
        intValue = 12345;
        floatValue = -777.0f;
        doubleValue = -888.0;
        uintValue = 54321u;
    }

    // The variable of a position, widened without loss.
    double stored(int position) const
    {
        // A double holds every int32, float and uint32 exactly, so comparisons after widening lose
        // nothing. The default branch serves position 3.
        switch (position) {
        case 0:
            return intValue;
        case 1:
            return floatValue;
        case 2:
            return doubleValue;
        default:
            return uintValue;
        }
    }

    int32_t intValue = 0;
    float floatValue = 0.0f;
    double doubleValue = 0.0;
    uint32_t uintValue = 0;
    std::vector<int> changedIds;
};

// NaN and infinity test the conversions at and beyond the integer limits.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One store case: the position, the range set on it, the normalised input, and the value the
// variable must then hold, widened to double.
struct StoreCase
{
    const char* name;
    int position;
    float minValue;
    float maxValue;
    float normalized;
    double expected;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

// Computed in float, the mid-range plain value of 0.01..10 lands on the float
// nearest 5.005.
static_assert((10.0f - 0.01f) * 0.5f + 0.01f == 5.005f);

// With the range 0..1 the plain value is the normalised value itself, which
// puts an exact float at the integer limits.
const StoreCase kStoreCases[] = {
    // 20 * 0.44 - 10 is about -1.2: toward zero gives -1 where floor gives -2.
    {"IntTruncatesNegativeTowardZero", 0, -10.0f, 10.0f, 0.44f, -1.0},
    {"IntTruncatesPositiveTowardZero", 0, -10.0f, 10.0f, 0.96f, 9.0},
    {"IntNaNStoresTruncatedMinimum", 0, -7.5f, 10.0f, kNaN, -7.0},
    {"IntAboveRangeSaturates", 0, 0.0f, 1.0f, 1e30f, INT32_MAX},
    {"IntBelowRangeSaturates", 0, 0.0f, 1.0f, -1e30f, INT32_MIN},
    {"IntPlusInfinitySaturates", 0, 0.0f, 1.0f, kInf, INT32_MAX},
    {"IntMinusInfinitySaturates", 0, 0.0f, 1.0f, -kInf, INT32_MIN},
    {"IntTwoToThe31Saturates", 0, 0.0f, 1.0f, 2147483648.0f, INT32_MAX},
    {"IntLargestFloatBelowTwoToThe31", 0, 0.0f, 1.0f, 2147483520.0f, 2147483520.0},
    {"IntMinusTwoToThe31IsInRange", 0, 0.0f, 1.0f, -2147483648.0f, INT32_MIN},
    {"FloatMidRange", 1, 0.01f, 10.0f, 0.5f, (10.0f - 0.01f) * 0.5f + 0.01f},
    {"FloatIsNotClamped", 1, 0.0f, 10.0f, 1.5f, 15.0},
    {"FloatBelowRangeIsNotClamped", 1, 0.0f, 10.0f, -0.25f, -2.5},
    // The plain value is computed in float and only then widened: about
    // 3.00699997, where the same formula in double gives 3.007 to 16 digits.
    {"DoubleStoresTheFloatPlainWidened", 2, 0.01f, 10.0f, 0.3f,
     static_cast<double>((10.0f - 0.01f) * 0.3f + 0.01f)},
    // A list takes the item its host parameter shows for the value: item
    // floor(value x 4) of "a,b,c,d", at most the last. Truncating 3 x value
    // instead would play c at 0.99 and b at 0.6.
    {"UIntItemNearTheTop", 3, 0.0f, 3.0f, 0.99f, 3.0},
    {"UIntItemBetweenPositions", 3, 0.0f, 3.0f, 0.6f, 2.0},
    {"UIntItemJustBelowAQuarter", 3, 0.0f, 3.0f, 0.2499f, 0.0},
    // Exact list positions k / 3, as hosts store them, keep item k.
    {"UIntPositionOneThird", 3, 0.0f, 3.0f, 1.0f / 3.0f, 1.0},
    {"UIntPositionTwoThirds", 3, 0.0f, 3.0f, 2.0f / 3.0f, 2.0},
    {"UIntTop", 3, 0.0f, 3.0f, 1.0f, 3.0},
    {"UIntSmallNegativeIsTheFirstItem", 3, 0.0f, 3.0f, -0.1f, 0.0},
    {"UIntNaNStoresTruncatedMinimum", 3, 2.5f, 9.0f, kNaN, 2.0},
    {"UIntFarAboveIsTheLastItem", 3, 0.0f, 3.0f, 1e30f, 3.0},
    {"UIntInfinityIsTheLastItem", 3, 0.0f, 3.0f, kInf, 3.0},
    {"UIntFarBelowIsTheFirstItem", 3, 0.0f, 3.0f, -1e30f, 0.0},
};

// Has no members of its own; it only binds StoreCase to the parameterised suite.
class SetControlNormalizedTest : public ::testing::TestWithParam<StoreCase>
{
};

TEST_P(SetControlNormalizedTest, StoresThePlainValueAndNotifiesTheControlId)
{
    const StoreCase& c = GetParam();
    KindsEffect effect;
    // The range is set only on the case's position; the sentinels are written first, so any
    // variable the call touches shows.
    effect.fillSentinels();
    effect.setRange(c.position, c.minValue, c.maxValue);

    effect.setControlNormalized(c.position, c.normalized);

    // Worked example, IntTruncatesNegativeTowardZero: 0.44 x (10 - (-10)) + (-10) is about -1.2,
    // which truncates to -1.
    EXPECT_EQ(effect.stored(c.position), c.expected);
    // Exactly one notification, carrying the control's id rather than its position, even when the
    // value is NaN or saturates.
    EXPECT_EQ(effect.changedIds, std::vector<int>{KindsEffect::kIds[c.position]});
    // A second effect filled with sentinels gives the untouched values that every other variable
    // must still match.
    KindsEffect untouched;
    untouched.fillSentinels();
    for (int other = 0; other < 4; ++other) {
        if (other != c.position) {
            EXPECT_EQ(effect.stored(other), untouched.stored(other)) << "position " << other;
        }
    }
}

// Instantiates one test per StoreCase, each named after the case.
INSTANTIATE_TEST_SUITE_P(Cases, SetControlNormalizedTest, ::testing::ValuesIn(kStoreCases),
                         caseName<StoreCase>);

TEST(PlugInControlsTest, ControlWithoutVariableIsStillNotified)
{
    KindsEffect effect;
    effect.fillSentinels();
    // Kind none has no variable, so the store only notifies and the read answers 0.
    effect.setControlNormalized(4, 0.5f);

    EXPECT_EQ(effect.changedIds, std::vector<int>{14});
    EXPECT_EQ(effect.intValue, 12345);
    EXPECT_EQ(effect.floatValue, -777.0f);
    EXPECT_EQ(effect.doubleValue, -888.0);
    EXPECT_EQ(effect.uintValue, 54321u);
    EXPECT_EQ(effect.getControlNormalized(4), 0.0f);
}

TEST(PlugInControlsTest, VariableKindWithNullPointerStoresNothingButNotifies)
{
    KindsEffect effect;
    effect.fillSentinels();
    for (int kind = 0; kind < 4; ++kind) {
        // Adds one record for each kind value 0 to 3, with ids 20 to 23, at positions 5 to 8, each
        // with its pointer left null.
        effect.addControl(20 + kind, kind, 0.0f, 1.0f, "Unbound");
    }

    for (int position = 5; position < 9; ++position) {
        effect.setControlNormalized(position, 0.5f);
        // A control with a null pointer reads as 0.
        EXPECT_EQ(effect.getControlNormalized(position), 0.0f) << "position " << position;
    }

    // Notifications still arrive, one per store, in call order.
    EXPECT_EQ(effect.changedIds, (std::vector<int>{20, 21, 22, 23}));
    EXPECT_EQ(effect.intValue, 12345);
    EXPECT_EQ(effect.floatValue, -777.0f);
    EXPECT_EQ(effect.doubleValue, -888.0);
    EXPECT_EQ(effect.uintValue, 54321u);
}

TEST(PlugInControlsTest, MissingPositionWritesNothingAndNotifiesNobody)
{
    KindsEffect effect;
    effect.fillSentinels();
    // Tests -1, one past the last position, and both int extremes.
    for (int position : {-1, 5, INT32_MIN, INT32_MAX}) {
        effect.setControlNormalized(position, 0.5f);
        EXPECT_EQ(effect.getControlNormalized(position), 0.0f) << "position " << position;
    }

    // A position that does not exist gets no notification and writes nothing.
    EXPECT_TRUE(effect.changedIds.empty());
    EXPECT_EQ(effect.intValue, 12345);
    EXPECT_EQ(effect.floatValue, -777.0f);
    EXPECT_EQ(effect.doubleValue, -888.0);
    EXPECT_EQ(effect.uintValue, 54321u);
}

// One read case: the position, its range, the value written to the case's variable, and the float
// that getControlNormalized must return.
struct ReadCase
{
    const char* name;
    int position;
    float minValue;
    float maxValue;
    double value;
    float expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Values and ranges chosen so that every quotient is exact in float.
const ReadCase kReadCases[] = {
    {"IntInsideRange", 0, -10.0f, 10.0f, 5.0, 0.75f},
    {"IntAtMinimum", 0, -10.0f, 10.0f, -10.0, 0.0f},
    {"FloatQuarter", 1, 0.0f, 10.0f, 2.5, 0.25f},
    {"FloatAboveRangeIsNotClamped", 1, 0.0f, 10.0f, 15.0, 1.5f},
    {"FloatBelowRangeIsNotClamped", 1, 2.0f, 6.0f, 1.0, -0.25f},
    // 1 + 2^-30 rounds to 1.0f before the subtraction; in double the
    // quotient would be 2^-30.
    {"DoubleIsRoundedToFloatFirst", 2, 1.0f, 2.0f, 1.0 + 0x1p-30, 0.0f},
    {"DoubleHalf", 2, 0.0f, 8.0f, 4.0, 0.5f},
    {"UIntOneInZeroToTwo", 3, 0.0f, 2.0f, 1.0, 0.5f},
    {"UIntTopOfRange", 3, 0.0f, 3.0f, 3.0, 1.0f},
};

class GetControlNormalizedTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(GetControlNormalizedTest, ReturnsTheValueRelativeToTheRange)
{
    const ReadCase& c = GetParam();
    KindsEffect effect;
    effect.setRange(c.position, c.minValue, c.maxValue);
    // Only the variable of the case's kind is read; a negative value must not
    // be converted to the unsigned one.
    switch (c.position) {
    case 0:
        // Position 0 cases use whole numbers, so the cast from double loses nothing.
        effect.intValue = static_cast<int32_t>(c.value);
        break;
    case 1:
        effect.floatValue = static_cast<float>(c.value);
        break;
    case 2:
        effect.doubleValue = c.value;
        break;
    case 3:
        effect.uintValue = static_cast<uint32_t>(c.value);
        break;
    default:
        break;
    }

    // Worked example, IntInsideRange: (5 - (-10)) / (10 - (-10)) = 15 / 20 = 0.75.
    EXPECT_EQ(effect.getControlNormalized(c.position), c.expected);
    // Reading never notifies.
    EXPECT_TRUE(effect.changedIds.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, GetControlNormalizedTest, ::testing::ValuesIn(kReadCases),
                         caseName<ReadCase>);

TEST(PlugInControlsTest, FindControlReturnsTheFirstMatchOrNull)
{
    KindsEffect effect;
    // A second record with id 12 goes to position 5; findControl must still return the one at
    // position 2.
    effect.addControl(12, CControlDesc::kNone, 0.0f, 1.0f, "Second twelve");

    EXPECT_EQ(effect.findControl(12), effect.controls.get(2));
    EXPECT_EQ(effect.findControl(14), effect.controls.get(4));
    // 2 is a valid position but no control's id, which shows that the lookup is by id.
    EXPECT_EQ(effect.findControl(2), nullptr);
    EXPECT_EQ(effect.findControl(-1), nullptr);

    // A bare CPlugIn has no controls, so every lookup answers null.
    const CPlugIn empty;
    EXPECT_EQ(empty.findControl(0), nullptr);
}

TEST(PlugInBaseTest, FreshObjectHasTheBaseDefaults)
{
    CPlugIn plugIn;

    EXPECT_STREQ(plugIn.effectName, "Name Not Set.");
    EXPECT_EQ(plugIn.sampleRate, 44100);
    ASSERT_EQ(std::size(plugIn.buttonNames), 3u);
    EXPECT_STREQ(plugIn.buttonNames[0], "B1");
    EXPECT_STREQ(plugIn.buttonNames[1], "B2");
    EXPECT_STREQ(plugIn.buttonNames[2], "B3");
    EXPECT_FALSE(plugIn.hasEditor);
    EXPECT_FALSE(plugIn.instrumentMode);
    EXPECT_FALSE(plugIn.forwardOtherMidi);
    EXPECT_FALSE(plugIn.blockProcessing);
    EXPECT_EQ(plugIn.controls.count(), 0);

    ASSERT_EQ(std::size(plugIn.editorOptions), 64u);
    // Only the first option word starts at -1; the other 63 start at zero.
    EXPECT_EQ(plugIn.editorOptions[0], -1);
    for (int word = 1; word < 64; ++word) {
        EXPECT_EQ(plugIn.editorOptions[word], 0) << "word " << word;
    }

    // The editor polls the fourth word of the layout storage.
    const char* layout = reinterpret_cast<const char*>(&plugIn.editorLayout);
    // Checks the field's offset, not only its value: editorRefreshPending must sit three int32
    // words, 12 bytes, into editorLayout.
    EXPECT_EQ(reinterpret_cast<const char*>(&plugIn.editorRefreshPending) - layout,
              static_cast<std::ptrdiff_t>(3 * sizeof(int32_t)));
    EXPECT_EQ(plugIn.editorRefreshPending, 0);
    // requestEditorRefresh sets the polled word to 1.
    plugIn.requestEditorRefresh();
    EXPECT_EQ(plugIn.editorRefreshPending, 1);

    // miscBlock is allocated at construction and its first 448 bytes are zero.
    ASSERT_NE(plugIn.miscBlock, nullptr);
    for (int byte = 0; byte < 448; ++byte) {
        EXPECT_EQ(plugIn.miscBlock[byte], 0) << "byte " << byte;
    }
    // All 16 slots of the three pointer tables start null.
    for (int slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(plugIn.presetValueBlocks[slot], nullptr) << "slot " << slot;
        EXPECT_EQ(plugIn.presetNames[slot], nullptr) << "slot " << slot;
        EXPECT_EQ(plugIn.spareOwnedBlocks[slot], nullptr) << "slot " << slot;
    }
}

TEST(PlugInBaseTest, JoystickRecordsCarryTheirMidiAssignment)
{
    const CPlugIn plugIn;

    struct Expected
    {
        const CControlDesc* record;
        const char* label;
        int32_t controller;
    };
    // The two joystick records differ only in label and controller, 16 against 17; both have id 0
    // and learning turned off.
    for (const Expected& e : {Expected{&plugIn.joystickMidiX, "MIDI JS X", 16},
                              Expected{&plugIn.joystickMidiY, "MIDI JS Y", 17}}) {
        SCOPED_TRACE(e.label);
        EXPECT_STREQ(e.record->label, e.label);
        EXPECT_EQ(e.record->controlId, 0);
        EXPECT_FALSE(e.record->midiEnabled);
        EXPECT_EQ(e.record->midiStatus, 176);
        EXPECT_EQ(e.record->midiController, e.controller);
        EXPECT_EQ(e.record->midiChannel, 0);
    }
}

TEST(PlugInBaseTest, BaseOperationsAnswerTheirFixedResultsAndWriteNothing)
{
    CPlugIn plugIn;
    const float input[2] = {0.5f, -0.5f};
    // The outputs are filled in advance with values no processing would produce, so any write by a
    // base method shows.
    float output[2] = {3.0f, 4.0f};
    float left[2] = {1.0f, 2.0f};
    float leftOut[2] = {7.0f, 8.0f};
    float* inputs[1] = {left};
    float* outputs[1] = {leftOut};

    EXPECT_TRUE(plugIn.prepare());
    EXPECT_TRUE(plugIn.processFrame(input, output, 2, 2));
    EXPECT_TRUE(plugIn.controlChanged(50));
    EXPECT_TRUE(plugIn.activate());
    EXPECT_TRUE(plugIn.spareNotify());
    EXPECT_TRUE(plugIn.processSampleBuffer(input, output, 1, 1, 2));
    EXPECT_TRUE(plugIn.processBuffers(inputs, outputs, 1, 2));
    EXPECT_TRUE(plugIn.noteOn(0, 60, 100));
    EXPECT_TRUE(plugIn.noteOff(0, 0, 0, true));
    EXPECT_TRUE(plugIn.modWheel(0, 127));
    EXPECT_TRUE(plugIn.pitchBend(0, -8192, -1.0f));
    EXPECT_TRUE(plugIn.midiClock());
    EXPECT_TRUE(plugIn.midiMessage(0, 0xA0, 60, 10));
    EXPECT_TRUE(plugIn.initControls());
    plugIn.spareCallback();
    // The two queries give fixed answers: -1 for the float query and 0 for the int query.
    EXPECT_EQ(plugIn.spareFloatQuery(), -1.0f);
    EXPECT_EQ(plugIn.spareIntQuery(), 0);

    EXPECT_EQ(output[0], 3.0f);
    EXPECT_EQ(output[1], 4.0f);
    EXPECT_EQ(leftOut[0], 7.0f);
    EXPECT_EQ(leftOut[1], 8.0f);
    EXPECT_EQ(plugIn.controls.count(), 0);
}

TEST(PlugInBaseTest, NoteFrequenciesFollowEqualTemperament)
{
    const CPlugIn plugIn;

    // The table has 127 entries, for notes 0 to 126.
    ASSERT_EQ(std::size(plugIn.noteFrequencies), 127u);
    EXPECT_EQ(plugIn.noteFrequencies[69], 440.0f);
    // Note 0 is 440 x 2^(-69/12), about 8.1758, rounded to float.
    EXPECT_EQ(plugIn.noteFrequencies[0], static_cast<float>(8.175798915636872));

    // The running product starts at 440 * 2^(-69/12) and steps by
    // 1.059463094359, which differs from 2^(1/12) by about 3e-13 relative;
    // after at most 126 steps the drift is near 4e-11, far below the float
    // rounding of each entry, so the closed form holds to float precision.
    for (int note = 0; note < 127; ++note) {
        const double expected = 440.0 * std::pow(2.0, (note - 69) / 12.0);
        // The relative tolerance of 1e-6 sits well above float's rounding of about 6e-8, so only a
        // real error in the table fails.
        EXPECT_NEAR(plugIn.noteFrequencies[note], expected, expected * 1e-6) << "note " << note;
    }
}

TEST(PlugInLifetimeTest, DestructorReleasesEveryNodeIncludingSharedIds)
{
    const int64_t liveBefore = AllocationCounter::live();
    {
        // Created and deleted through a CPlugIn pointer, so the derived part is released through
        // the base type.
        CPlugIn* effect = new KindsEffect;
        CControlDesc shared;
        shared.controlId = 12;
        // Three copies with id 12 and one with id 10 reuse ids that KindsEffect already has,
        // giving 5 + 4 = 9 records.
        for (int n = 0; n < 3; ++n) {
            effect->controls.append(shared);
        }
        shared.controlId = 10;
        effect->controls.append(shared);
        ASSERT_EQ(effect->controls.count(), 9);
        EXPECT_GT(AllocationCounter::live(), liveBefore);
        delete effect;
    }
    // Deleting the effect returns the live count to its starting value, so every node was freed,
    // duplicates included.
    EXPECT_EQ(AllocationCounter::live(), liveBefore);
}

} // namespace
