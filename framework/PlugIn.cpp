/*
 * Default behaviour of the effect base. The constructor builds the note-frequency table and the
 * joystick MIDI records. The destructor empties the control list, and every virtual hook does
 * nothing and reports success. The control helpers locate a control by list position, not by id,
 * and convert between the host's normalised values and the bound variable.
 */
#include "PlugIn.h"

namespace {

void fillJoystickRecord(CControlDesc& record, const char* label, int32_t controller)
{
    // Starts from a default-constructed record, so no field keeps a value from earlier use.
    record = CControlDesc();
    record.label = label;
    record.controlId = 0;
    record.midiEnabled = false;
    record.midiStatus = 176;
    record.midiController = controller;
    record.midiChannel = 0;
}

} // namespace

// The trailing () zero-fills the block.
CPlugIn::CPlugIn() : miscBlock(new uint8_t[kPresetBlockBytes]())
{
    // Each entry is the previous one times 1.059463094359, whose twelfth power is about 2, so
    // every 12 entries double. Entry 69 gives 8.1758 x 2^(69/12), which is about 440. The running
    // product stays in double and only each stored entry is rounded to float.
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

// Scans until get() returns null past the end. Returns the first control with the id, or null.
CControlDesc* CPlugIn::findControl(int controlId) const
{
    for (int position = 0;; ++position) {
        CControlDesc* control = controls.get(position);
        if (!control || control->controlId == controlId) {
            return control;
        }
    }
}

// The index is a list position. With a 3-item kUInt list, 0.5 stores item 1, and the effect then
// hears the control's id.
void CPlugIn::setControlNormalized(int index, float normalized)
{
    CControlDesc* control = controls.get(index);
    if (!control) {
        return;
    }
    control->store(control->plainFromNormalized(normalized));
    controlChanged(control->controlId);
}

float CPlugIn::getControlNormalized(int index) const
{
    const CControlDesc* control = controls.get(index);
    // A missing control or variable reads as 0.
    if (!control || !control->hasVariable()) {
        return 0.0f;
    }
    return control->normalizedFromPlain(control->value());
}

void CPlugIn::requestEditorRefresh() { editorRefreshPending.store(1, std::memory_order_relaxed); }
