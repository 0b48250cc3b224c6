#include "PlugIn.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Truncation toward zero; values the integer cannot hold saturate, because
// C++ leaves those conversions undefined and a host may send any float.
template <typename Int> Int truncateSaturating(float value)
{
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::lowest());
    constexpr double highest = static_cast<double>(std::numeric_limits<Int>::max());
    const double v = value;
    if (std::isnan(v)) {
        return 0;
    }
    if (v <= lowest - 1.0) {
        return std::numeric_limits<Int>::lowest();
    }
    if (v >= highest + 1.0) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(value);
}

void fillJoystickRecord(CControlDesc& record, const char* label, int32_t controller)
{
    record = CControlDesc();
    record.label = label;
    record.controlId = 0;
    record.midiEnabled = false;
    record.midiStatus = 176;
    record.midiController = controller;
    record.midiChannel = 0;
}

} // namespace

CPlugIn::CPlugIn() : miscBlock(new uint8_t[kPresetBlockBytes]())
{
    double frequency = 8.175798915636872;
    for (float& entry : noteFrequencies) {
        entry = static_cast<float>(frequency);
        frequency *= 1.059463094359;
    }
    resetButtonsAndJoystick();
}

CPlugIn::~CPlugIn()
{
    // Remove by id from the back, as effects expect; with duplicate ids this
    // releases the first match each time, which still empties the list.
    for (int last = controls.count() - 1; last >= 0; last = controls.count() - 1) {
        const CControlDesc lastRecord = *controls.get(last);
        controls.remove(lastRecord);
    }
}

void CPlugIn::resetButtonsAndJoystick()
{
    buttonNames[0] = "B1";
    buttonNames[1] = "B2";
    buttonNames[2] = "B3";
    fillJoystickRecord(joystickMidiX, "MIDI JS X", 16);
    fillJoystickRecord(joystickMidiY, "MIDI JS Y", 17);
}

bool CPlugIn::prepare() { return true; }

bool CPlugIn::processFrame(const float*, float*, unsigned, unsigned) { return true; }

bool CPlugIn::controlChanged(int) { return true; }

bool CPlugIn::activate() { return true; }

bool CPlugIn::spareNotify() { return true; }

bool CPlugIn::processSampleBuffer(const float*, float*, unsigned, unsigned, unsigned) { return true; }

bool CPlugIn::processBuffers(float**, float**, unsigned, unsigned) { return true; }

bool CPlugIn::noteOn(unsigned, unsigned, unsigned) { return true; }

bool CPlugIn::noteOff(unsigned, unsigned, unsigned, bool) { return true; }

bool CPlugIn::modWheel(unsigned, unsigned) { return true; }

bool CPlugIn::pitchBend(unsigned, int, float) { return true; }

bool CPlugIn::midiClock() { return true; }

bool CPlugIn::midiMessage(unsigned char, unsigned char, unsigned char, unsigned char) { return true; }

bool CPlugIn::initControls() { return true; }

void CPlugIn::spareCallback() {}

float CPlugIn::spareFloatQuery() { return -1.0f; }

int CPlugIn::spareIntQuery() { return 0; }

CControlDesc* CPlugIn::findControl(int controlId) const
{
    for (int position = 0;; ++position) {
        CControlDesc* control = controls.get(position);
        if (!control || control->controlId == controlId) {
            return control;
        }
    }
}

void CPlugIn::setControlNormalized(int index, float normalized)
{
    CControlDesc* control = controls.get(index);
    if (!control) {
        return;
    }
    float plain = (control->maxValue - control->minValue) * normalized + control->minValue;
    if (std::isnan(plain) &&
        (control->dataKind == CControlDesc::kInt || control->dataKind == CControlDesc::kUInt)) {
        plain = control->minValue;
    }
    // A record without its variable stores nothing rather than crash the host.
    switch (control->dataKind) {
    case CControlDesc::kInt:
        if (control->intVariable) {
            *control->intVariable = truncateSaturating<int32_t>(plain);
        }
        break;
    case CControlDesc::kFloat:
        if (control->floatVariable) {
            *control->floatVariable = plain;
        }
        break;
    case CControlDesc::kDouble:
        if (control->doubleVariable) {
            *control->doubleVariable = plain;
        }
        break;
    case CControlDesc::kUInt:
        if (control->uintVariable) {
            *control->uintVariable = truncateSaturating<uint32_t>(plain);
        }
        break;
    default:
        break;
    }
    controlChanged(control->controlId);
}

float CPlugIn::getControlNormalized(int index) const
{
    const CControlDesc* control = controls.get(index);
    if (!control) {
        return 0.0f;
    }
    float value;
    if (control->dataKind == CControlDesc::kInt && control->intVariable) {
        value = static_cast<float>(*control->intVariable);
    } else if (control->dataKind == CControlDesc::kFloat && control->floatVariable) {
        value = *control->floatVariable;
    } else if (control->dataKind == CControlDesc::kDouble && control->doubleVariable) {
        value = static_cast<float>(*control->doubleVariable);
    } else if (control->dataKind == CControlDesc::kUInt && control->uintVariable) {
        value = static_cast<float>(*control->uintVariable);
    } else {
        return 0.0f;
    }
    return (value - control->minValue) / (control->maxValue - control->minValue);
}

void CPlugIn::requestEditorRefresh() { editorRefreshPending = 1; }
