/*
 * Turns control table rows into records appended to a list, writing each row's default into its
 * bound variable as it goes.
 */
#include "ControlRow.h"

ControlVariable ControlVariable::meter(float* level)
{
    // The float constructor stores the address; the kind is then set to none, so recordOf files it
    // as a meter and writes no default into it.
    ControlVariable variable(level);
    variable.dataKind = CControlDesc::kNone;
    return variable;
}

namespace {

CControlDesc recordOf(const ControlRow& row)
{
    CControlDesc record;
    record.controlType = row.controlType;
    record.controlId = row.controlId;
    record.label = row.label;
    record.units = row.units;
    record.variableName = row.variableName;
    record.enumList = row.enumList;
    record.minValue = row.minValue;
    record.maxValue = row.maxValue;
    record.logScale = row.logScale;
    record.layoutWords[CControlDesc::kLcdLayoutWord] = row.lcd ? 1 : 0;
    // Without a controller the record keeps its own MIDI defaults, with MIDI disabled.
    if (row.midiController != ControlRow::kNoMidiController) {
        record.midiEnabled = true;
        record.midiController = row.midiController;
    }
    record.dataKind = row.variable.dataKind;
    switch (row.variable.dataKind) {
    case CControlDesc::kInt:
        // The int and uint casts truncate: a default of 2.7 sets the variable to 2, while
        // defaultInt keeps 2.7.
        record.intVariable = static_cast<int32_t*>(row.variable.address);
        *record.intVariable = static_cast<int32_t>(row.defaultValue);
        record.defaultInt = row.defaultValue;
        break;
    case CControlDesc::kFloat:
        record.floatVariable = static_cast<float*>(row.variable.address);
        *record.floatVariable = row.defaultValue;
        record.defaultFloat = row.defaultValue;
        record.presetValues[0] = row.defaultValue;
        break;
    case CControlDesc::kDouble:
        record.doubleVariable = static_cast<double*>(row.variable.address);
        *record.doubleVariable = row.defaultValue;
        record.defaultDouble = row.defaultValue;
        break;
    case CControlDesc::kUInt:
        record.uintVariable = static_cast<uint32_t*>(row.variable.address);
        *record.uintVariable = static_cast<uint32_t>(row.defaultValue);
        record.defaultUInt = row.defaultValue;
        break;
    default:
        // Any other kind, meters included, gets only the address; nothing is written to it.
        record.meterVariable = static_cast<float*>(row.variable.address);
        break;
    }
    return record;
}

} // namespace

void appendControlRows(CControlList& list, const ControlRow* rows, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        // append copies the record, so texts that still point at the row's strings become owned
        // copies.
        list.append(recordOf(rows[i]));
    }
}
