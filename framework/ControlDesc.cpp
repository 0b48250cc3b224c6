/*
 * Copies control records so that each copy owns its texts. The default constructor aims the five
 * text pointers at the record's own buffers. Copying, by constructor or assignment, goes through
 * copyFrom, which copies every plain field and array, then copies each text into this record's
 * buffer and re-aims the pointer there.
 */
#include "ControlDesc.h"

#include <cstring>

namespace {

// Copies at most 1023 characters; a null source counts as the empty text.
const char* copyText(char (&buffer)[CControlDesc::kTextCapacity], const char* source)
{
    // Copying a buffer onto itself would overlap, so a text already in place is only
    // re-terminated.
    if (source != buffer) {
        std::strncpy(buffer, source ? source : "", CControlDesc::kTextCapacity - 1);
    }
    // strncpy leaves no terminator when the source has 1023 characters or more; a 2000-character
    // label keeps only its first 1023.
    buffer[CControlDesc::kTextCapacity - 1] = '\0';
    return buffer;
}

} // namespace

CControlDesc::CControlDesc()
    : label(labelText), units(unitsText), variableName(variableNameText), enumList(enumListText),
      spareText(spareTextText)
{
}

CControlDesc::CControlDesc(const CControlDesc& other) { copyFrom(other); }

CControlDesc& CControlDesc::operator=(const CControlDesc& other)
{
    if (this != &other) {
        copyFrom(other);
    }
    return *this;
}

void CControlDesc::copyFrom(const CControlDesc& other)
{
    controlType = other.controlType;
    controlId = other.controlId;
    meterDetectMode = other.meterDetectMode;
    minValue = other.minValue;
    maxValue = other.maxValue;
    dataKind = other.dataKind;
    defaultInt = other.defaultInt;
    defaultFloat = other.defaultFloat;
    defaultDouble = other.defaultDouble;
    defaultUInt = other.defaultUInt;
    intVariable = other.intVariable;
    floatVariable = other.floatVariable;
    doubleVariable = other.doubleVariable;
    uintVariable = other.uintVariable;
    meterVariable = other.meterVariable;
    meterLogDisplay = other.meterLogDisplay;
    logScale = other.logScale;
    logScaleAlt = other.logScaleAlt;
    meterAttackMs = other.meterAttackMs;
    meterReleaseMs = other.meterReleaseMs;
    midiEnabled = other.midiEnabled;
    midiStatus = other.midiStatus;
    midiController = other.midiController;
    midiChannel = other.midiChannel;
    std::memcpy(layoutWords, other.layoutWords, sizeof layoutWords);
    std::memcpy(presetValues, other.presetValues, sizeof presetValues);

    // The pointers may have aimed at constant strings or at the other record's buffers; afterwards
    // each points into this record.
    label = copyText(labelText, other.label);
    units = copyText(unitsText, other.units);
    variableName = copyText(variableNameText, other.variableName);
    enumList = copyText(enumListText, other.enumList);
    spareText = copyText(spareTextText, other.spareText);
}
