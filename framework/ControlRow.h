#pragma once

#include <cstddef>
#include <cstdint>

#include "ControlDesc.h"
#include "ControlList.h"

// One row of an effect's control table, and the one way a table becomes the
// effect's control list, so every effect publishes its controls alike.
// Runs where the effect builds its controls, before any host sees them.

// The variable a row binds: the pointer's type gives the data kind. A meter's
// level is read by the host but never set, and has no data kind.
struct ControlVariable
{
    ControlVariable(int32_t* variable) : dataKind(CControlDesc::kInt), address(variable) {}
    ControlVariable(float* variable) : dataKind(CControlDesc::kFloat), address(variable) {}
    ControlVariable(double* variable) : dataKind(CControlDesc::kDouble), address(variable) {}
    ControlVariable(uint32_t* variable) : dataKind(CControlDesc::kUInt), address(variable) {}
    static ControlVariable meter(float* level);

    int32_t dataKind;
    void* address;
};

struct ControlRow
{
    static constexpr int32_t kNoMidiController = -1;

    int32_t controlType;
    int32_t controlId;
    const char* label;
    const char* units;
    const char* variableName;
    const char* enumList;
    float minValue;
    float maxValue;
    float defaultValue;
    ControlVariable variable;
    bool logScale = false;
    bool lcd = false; // listed for the LCD panel
    int32_t midiController = kNoMidiController;
};

// Appends one record per row, in table order, and sets each bound variable
// to its row's default. A float's default is also its first preset value.
void appendControlRows(CControlList& list, const ControlRow* rows, std::size_t count);

template <std::size_t N> void appendControlRows(CControlList& list, const ControlRow (&rows)[N])
{
    appendControlRows(list, rows, N);
}
