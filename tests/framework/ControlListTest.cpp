/*
 * Tests CControlDesc, a control record whose five text fields point into storage inside the record
 * itself, and CControlList, an ordered list that stores its own copies of such records. makeRecord
 * builds records whose texts point at string literals, so pointsInto can tell whether a text has
 * been moved into a record's own buffer or still points outside it. The record tests cover the
 * defaults, copy construction, assignment and self-assignment. The list tests cover access by
 * position with null outside the range, cutting long texts, removal by id, and release of every
 * node, which AllocationCounter's count of live allocations measures.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "AllocationCounter.h"
#include "framework/ControlDesc.h"
#include "framework/ControlList.h"

namespace {

using TextField = const char* CControlDesc::*;

// Pairs a printable name with a pointer to one text member, so a single loop checks all five texts
// and SCOPED_TRACE names the one that fails.
struct NamedText
{
    const char* name;
    TextField field;
};

// The text members the loops below check; a text member missing from this table is not covered by
// those loops.
const NamedText kTextFields[] = {
    {"label", &CControlDesc::label},
    {"units", &CControlDesc::units},
    {"variableName", &CControlDesc::variableName},
    {"enumList", &CControlDesc::enumList},
    {"spareText", &CControlDesc::spareText},
};

// True when the text lives inside the record's own storage.
bool pointsInto(const char* text, const CControlDesc& record)
{
    // Compares raw byte addresses across the record's whole size, so a text counts as owned
    // wherever its buffer sits inside the object. A string literal or another record's buffer lies
    // outside this span.
    const char* begin = reinterpret_cast<const char*>(&record);
    return text >= begin && text < begin + sizeof(CControlDesc);
}

// A record the way an effect builds one: texts pointing at constant strings.
CControlDesc makeRecord(int32_t controlId, const char* label)
{
    // Starts from the default record, so every field not set below keeps the defaults that the
    // first test checks.
    CControlDesc record;
    record.controlType = CControlDesc::kOrdinary;
    record.controlId = controlId;
    // The range ends and the default are exact in float, so copies can be compared with plain
    // equality.
    record.minValue = -2.5f;
    record.maxValue = 7.25f;
    record.dataKind = CControlDesc::kFloat;
    record.defaultFloat = 1.5f;
    record.label = label;
    // Each text points at a literal, which lies outside the record until a copy or the list gives
    // it a buffer of its own.
    record.units = "Hz";
    record.variableName = "m_fValue";
    record.enumList = "SEL1,SEL2,SEL3";
    record.spareText = "spare";
    return record;
}

} // namespace

TEST(ControlDescTest, DefaultInitialisedRecordHasTheDocumentedDefaults)
{
    // Being const, the record shows only what construction leaves behind.
    const CControlDesc record;

    EXPECT_EQ(record.dataKind, 4);
    EXPECT_EQ(record.meterDetectMode, 2);
    EXPECT_EQ(record.meterAttackMs, 10.0f);
    EXPECT_EQ(record.meterReleaseMs, 500.0f);
    EXPECT_EQ(record.midiStatus, 176);
    EXPECT_EQ(record.midiController, 3);
    EXPECT_EQ(record.midiChannel, 0);
    EXPECT_FALSE(record.midiEnabled);
    EXPECT_FALSE(record.logScale);
    EXPECT_FALSE(record.logScaleAlt);
    EXPECT_FALSE(record.meterLogDisplay);
    EXPECT_EQ(record.intVariable, nullptr);
    EXPECT_EQ(record.floatVariable, nullptr);
    EXPECT_EQ(record.doubleVariable, nullptr);
    EXPECT_EQ(record.uintVariable, nullptr);
    EXPECT_EQ(record.meterVariable, nullptr);
    for (const NamedText& text : kTextFields) {
        SCOPED_TRACE(text.name);
        // Even the default texts are non-null empty strings, so code reading them needs no null
        // check.
        ASSERT_NE(record.*text.field, nullptr);
        EXPECT_STREQ(record.*text.field, "");
        EXPECT_TRUE(pointsInto(record.*text.field, record));
    }
    // Every word of layoutWords and every slot of presetValues starts at zero.
    for (int32_t word : record.layoutWords) {
        EXPECT_EQ(word, 0);
    }
    for (double value : record.presetValues) {
        EXPECT_EQ(value, 0.0);
    }
}

TEST(ControlDescTest, CopyAndAssignmentBringEveryTextIntoTheirOwnBuffers)
{
    CControlDesc source = makeRecord(9, "Rate");
    // A bound pointer and values set in both arrays, so each copy path has to carry them over to
    // pass.
    int32_t boundVariable = 0;
    source.intVariable = &boundVariable;
    source.layoutWords[31] = 1;
    source.presetValues[15] = 0.125;

    // Both copy construction and assignment go through the same checks below.
    const CControlDesc constructed(source);
    CControlDesc assigned;
    assigned = source;
    // A copy of a copy must not end up pointing into the first copy's buffers.
    const CControlDesc copyOfCopy(constructed);

    const CControlDesc* const copies[] = {&constructed, &assigned, &copyOfCopy};
    for (const CControlDesc* copy : copies) {
        for (const NamedText& text : kTextFields) {
            SCOPED_TRACE(text.name);
            // Each copy's texts must lie inside that copy, not in source's literals and not in
            // another copy's buffers.
            EXPECT_TRUE(pointsInto(copy->*text.field, *copy));
            EXPECT_STREQ(copy->*text.field, source.*text.field);
        }
        EXPECT_EQ(copy->controlId, 9);
        EXPECT_EQ(copy->minValue, -2.5f);
        EXPECT_EQ(copy->maxValue, 7.25f);
        EXPECT_EQ(copy->dataKind, CControlDesc::kFloat);
        EXPECT_EQ(copy->defaultFloat, 1.5f);
        // The bound variable pointer is carried over unchanged: copies share the effect's
        // variable, and only the texts are duplicated.
        EXPECT_EQ(copy->intVariable, &boundVariable);
        EXPECT_EQ(copy->layoutWords[31], 1);
        EXPECT_EQ(copy->presetValues[15], 0.125);
    }

    // Changes to source after copying must not reach the copies; labels live in separate buffers
    // and ids are plain values.
    source.label = "Changed";
    source.controlId = 10;
    EXPECT_STREQ(constructed.label, "Rate");
    EXPECT_STREQ(assigned.label, "Rate");
    EXPECT_EQ(assigned.controlId, 9);
}

TEST(ControlDescTest, SelfAssignmentChangesNothing)
{
    // A record still pointing at a constant string shows whether the copy ran.
    CControlDesc record = makeRecord(3, "Depth");
    record = CControlDesc(record);
    // Now only units points at a literal; label already points into record's own buffer after the
    // line above.
    record.units = "dB";
    const char* const unitsBefore = record.units;
    const char* const labelBefore = record.label;

    // Assigning through a reference makes the source and the target the same object.
    CControlDesc& alias = record;
    record = alias;

    // units keeping its literal address shows that assigning a record to itself copied nothing.
    EXPECT_EQ(record.units, unitsBefore);
    EXPECT_EQ(record.label, labelBefore);
    EXPECT_STREQ(record.label, "Depth");
    EXPECT_STREQ(record.units, "dB");
    EXPECT_EQ(record.controlId, 3);
}

TEST(ControlListTest, EmptyListHasNoRecords)
{
    CControlList list;

    // An empty list answers null for any position, negative ones included.
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.get(0), nullptr);
    EXPECT_EQ(list.get(-1), nullptr);
}

TEST(ControlListTest, RecordsKeepTheirOrderAndPositionsOutsideTheListAreNull)
{
    CControlList list;
    // The ids are out of order and unrelated to positions, which shows that get indexes by append
    // order, not by id.
    list.append(makeRecord(41, "Mod Source"));
    list.append(makeRecord(0, "Rate"));
    list.append(makeRecord(6, "ORDER"));

    ASSERT_EQ(list.count(), 3);
    EXPECT_STREQ(list.get(0)->label, "Mod Source");
    EXPECT_STREQ(list.get(1)->label, "Rate");
    EXPECT_STREQ(list.get(2)->label, "ORDER");
    EXPECT_EQ(list.get(-1), nullptr);
    EXPECT_EQ(list.get(list.count()), nullptr);
    // The most negative position must also answer null and not wrap into the list.
    EXPECT_EQ(list.get(INT32_MIN), nullptr);
}

TEST(ControlListTest, AppendStoresACopyThatOwnsItsTexts)
{
    CControlList list;
    CControlDesc source = makeRecord(2, "Frequency");
    list.append(source);

    const CControlDesc* stored = list.get(0);
    ASSERT_NE(stored, nullptr);
    for (const NamedText& text : kTextFields) {
        SCOPED_TRACE(text.name);
        // The addresses differ from source's literals: the stored copy has texts of its own with
        // the same content.
        EXPECT_NE(stored->*text.field, source.*text.field);
        EXPECT_TRUE(pointsInto(stored->*text.field, *stored));
        EXPECT_STREQ(stored->*text.field, source.*text.field);
    }

    // Changing source after append leaves the stored record as it was.
    source.label = "Something else";
    source.controlId = 77;
    source.maxValue = 1.0f;
    EXPECT_STREQ(stored->label, "Frequency");
    EXPECT_EQ(stored->controlId, 2);
    EXPECT_EQ(stored->maxValue, 7.25f);
}

TEST(ControlListTest, TextsLongerThan1023CharactersAreCut)
{
    const std::string longText(1500, 'x');
    // The label holds 1000 'a' followed by 500 'b', so the check also shows which end is kept: the
    // first 1023 characters, which are 1000 'a' and 23 'b'.
    const std::string longLabel = std::string(1000, 'a') + std::string(500, 'b');
    CControlDesc source = makeRecord(1, longLabel.c_str());
    source.units = longText.c_str();
    source.variableName = longText.c_str();
    source.enumList = longText.c_str();
    source.spareText = longText.c_str();

    CControlList list;
    list.append(source);

    const CControlDesc* stored = list.get(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::string(stored->label), longLabel.substr(0, 1023));
    for (const NamedText& text : kTextFields) {
        SCOPED_TRACE(text.name);
        // Every text field is cut to the same 1023 characters.
        EXPECT_EQ(std::strlen(stored->*text.field), 1023u);
    }
}

TEST(ControlListTest, RemoveTakesOnlyTheFirstRecordWithTheKeysId)
{
    CControlList list;
    list.append(makeRecord(1, "one"));
    list.append(makeRecord(7, "first seven"));
    list.append(makeRecord(2, "two"));
    list.append(makeRecord(7, "second seven"));

    // remove matches by controlId only: the key's label equals neither seven, yet the first seven,
    // at position 1, goes and the second stays.
    list.remove(makeRecord(7, "key"));

    ASSERT_EQ(list.count(), 3);
    EXPECT_STREQ(list.get(0)->label, "one");
    EXPECT_STREQ(list.get(1)->label, "two");
    EXPECT_STREQ(list.get(2)->label, "second seven");

    // An id that no record has leaves the list unchanged.
    list.remove(makeRecord(99, "unknown"));
    EXPECT_EQ(list.count(), 3);

    // The key may be the very node that goes away.
    list.remove(*list.get(0));
    // This passes only if remove has finished with the key by the time it frees the matching node.
    ASSERT_EQ(list.count(), 2);
    EXPECT_STREQ(list.get(0)->label, "two");
}

TEST(ControlListTest, RemoveOnAnEmptyListDoesNothing)
{
    CControlList list;
    // Removing from an empty list has no effect and does not fail.
    list.remove(makeRecord(0, "key"));
    EXPECT_EQ(list.count(), 0);
}

TEST(ControlListTest, ClearEmptiesTheListAndReleasesItsNodes)
{
    CControlList list;
    // The count is taken relative to the start, so allocations that already exist do not affect
    // the comparison.
    const int64_t liveBefore = AllocationCounter::live();
    // Two records share id 1, so clear has to free every node, not one per id.
    list.append(makeRecord(1, "a"));
    list.append(makeRecord(1, "b"));
    list.append(makeRecord(2, "c"));
    EXPECT_GT(AllocationCounter::live(), liveBefore);

    list.clear();

    // Returning to exactly the starting count shows that every node and everything it allocated
    // was freed.
    EXPECT_EQ(AllocationCounter::live(), liveBefore);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.get(0), nullptr);

    // The list can be used again after clear.
    list.append(makeRecord(5, "again"));
    ASSERT_EQ(list.count(), 1);
    EXPECT_STREQ(list.get(0)->label, "again");
}

TEST(ControlListTest, DestructorReleasesEveryNodeIncludingSharedIds)
{
    const int64_t liveBefore = AllocationCounter::live();
    {
        CControlList list;
        // Four records share id 7, so release must go node by node, not id by id.
        for (int n = 0; n < 4; ++n) {
            list.append(makeRecord(7, "shared"));
        }
        list.append(makeRecord(8, "other"));
        EXPECT_GT(AllocationCounter::live(), liveBefore);
    }
    // The destructor alone brings the live count back to where it started.
    EXPECT_EQ(AllocationCounter::live(), liveBefore);
}
