#pragma once

#include <cstdint>

// One user control of an effect: its kind, range, bound variable, texts,
// meter settings and MIDI assignment. Records are built in temporaries whose
// texts may point at constant strings; a copy always owns its texts.
class CControlDesc
{
public:
    static constexpr int kTextCapacity = 1024; // 1023 characters and a terminator
    static constexpr int kLayoutWordCount = 32;
    static constexpr int kLcdLayoutWord = 31; // 1: listed for the LCD panel
    static constexpr int kPresetCount = 16;

    enum DataKind : int32_t { kInt = 0, kFloat = 1, kDouble = 2, kUInt = 3, kNone = 4 };
    enum ControlType : int32_t {
        kOrdinary = 100,
        kOrdinaryAlt = 102,
        kMeter = 103,
        kOrdinaryThird = 104,
        kOrdinaryFourth = 106,
    };

    CControlDesc();
    CControlDesc(const CControlDesc& other);
    CControlDesc& operator=(const CControlDesc& other);
    ~CControlDesc() = default;

    // The bound variable is read, written, clamped and converted here and
    // nowhere else, so the effect, the state and the parameters agree.
    static constexpr int kMaxStoredBytes = 8;

    bool hasVariable() const;
    // The variable's plain value; 0 when there is none.
    double value() const;
    // Converts to the variable's kind: integers truncate toward zero and
    // saturate, NaN stores the range minimum. Without a variable, nothing.
    void store(double plain) const;
    double clampedToRange(double plain) const;
    // The default field that belongs to the data kind; 0 for none.
    float defaultValue() const;

    // List controls (kind 3) take the item their host parameter shows.
    int listItemCount() const;
    double plainFromNormalized(float normalized) const;
    float normalizedFromPlain(double plain) const;

    // The value in a saved state: little-endian, 4 or 8 bytes by kind,
    // nothing for controls without a variable kind.
    int storedSize() const;
    bool encodeStored(unsigned char* bytes) const;
    // The bytes the variable would be saved as after store(plain).
    bool encodeStored(double plain, unsigned char* bytes) const;
    double decodeStored(const unsigned char* bytes) const;

    // The creator always sets type, id, range and defaults; zero keeps a
    // forgotten one from being read as garbage.
    int32_t controlType = 0;
    int32_t controlId = 0;
    int32_t meterDetectMode = 2;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    int32_t dataKind = kNone;
    float defaultInt = 0.0f;
    float defaultFloat = 0.0f;
    float defaultDouble = 0.0f;
    float defaultUInt = 0.0f;
    int32_t* intVariable = nullptr;
    float* floatVariable = nullptr;
    double* doubleVariable = nullptr;
    uint32_t* uintVariable = nullptr;
    float* meterVariable = nullptr;
    const char* label;
    const char* units;
    const char* variableName;
    const char* enumList;
    const char* spareText;
    bool meterLogDisplay = false;
    bool logScale = false;
    bool logScaleAlt = false;
    float meterAttackMs = 10.0f;
    float meterReleaseMs = 500.0f;
    bool midiEnabled = false;
    int32_t midiStatus = 176;
    int32_t midiController = 3;
    int32_t midiChannel = 0;
    int32_t layoutWords[kLayoutWordCount] = {};
    double presetValues[kPresetCount] = {};

private:
    void copyFrom(const CControlDesc& other);

    char labelText[kTextCapacity] = {};
    char unitsText[kTextCapacity] = {};
    char variableNameText[kTextCapacity] = {};
    char enumListText[kTextCapacity] = {};
    char spareTextText[kTextCapacity] = {};
};
