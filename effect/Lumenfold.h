#pragma once

#include <cstdint>

#include "dsp/AllPassCorner.h"
#include "dsp/BiQuad.h"
#include "dsp/Lanes.h"
#include "dsp/RunawayGuard.h"
#include "dsp/SweepRun.h"
#include "dsp/WaveTableLFO.h"
#include "effect/PerCent.h"
#include "effect/SweepAhead.h"
#include "framework/PlugIn.h"

// The phaser: one all-pass section whose corner frequency is fixed by
// "Frequency" or swept by the LFO or by the input itself, mixed with the dry
// signal. Left and right samples run through the one section in turn; a
// guard keeps a section the sweep pumps up from reaching the output.
class CLumenfold : public CPlugIn
{
public:
    enum ControlId {
        kRate = 0,
        kWaveform = 1,
        kFrequency = 2,
        kResonance = 3,
        kDepth = 4,
        kDryWet = 5,
        kOrder = 6,
        kModSource = 41
    };
    enum ModSource : uint32_t { kSourceNone = 0, kSourceLFO = 1, kSourceSelf = 2 };
    enum FilterOrder : uint32_t { kFirstOrder = 0, kSecondOrder = 1 };

    // The block path works through a block in pieces of at most this many
    // frames, its scratch inside the effect.
    static constexpr unsigned kPieceFrames = 256;

    CLumenfold();
    ~CLumenfold() override = default;

    bool prepare() override;

    bool processFrame(const float* inputFrame, float* outputFrame, unsigned numInputChannels,
                      unsigned numOutputChannels) override
    {
        const float xL = inputFrame[0];
        const float xR = inputFrame[1];
        if (m_uModSource == kSourceLFO) {
            if (!m_Ahead.holds(sweepInputs())) {
                sweepAhead();
            }
            m_Ahead.nextInto(m_AllPass);
        } else if (m_uModSource != kSourceNone) {
            modulateFilter((xL + xR) / 10.0f);
        }
        m_Guard.follow(xL, xR);
        float yL = m_AllPass.filterSample(xL);
        float yR = m_AllPass.filterSample(xR);
        if (!m_Guard.passes(yL, yR)) {
            const RunawayGuard::Outputs held = m_Guard.rein(m_AllPass, yL, yR);
            yL = held.left;
            yR = held.right;
        }

        const double w = m_DryWetShare.of(m_fDryWet);
        outputFrame[0] = static_cast<float>((1.0 - w) * inputFrame[0] + w * yL);
        if (numOutputChannels == 2) {
            if (numInputChannels == 1) {
                outputFrame[1] = outputFrame[0];
            } else if (numInputChannels == 2) {
                outputFrame[1] = static_cast<float>((1.0 - w) * inputFrame[1] + w * yR);
            }
        }
        return true;
    }

    bool controlChanged(int controlId) override;
    bool processSampleBuffer(const float* input, float* output, unsigned, unsigned,
                             unsigned sampleCount) override;
    // processFrame's output for every frame of the block, as the bindings
    // drive it (effect/LumenfoldBlocks.cpp).
    bool processBuffers(float** inputs, float** outputs, unsigned numChannels, unsigned numFrames) override;
    bool initControls() override;

private:
    // What moves in the section from frame to frame on the block path.
    enum class Moving { kNothing, kFirstOrderC, kSecondOrderB };

    // One piece of a block: the corners of its frames first, then the filter.
    void processPiece(const float* left, const float* right, float* outLeft, float* outRight,
                      unsigned frames);
    void lfoCorners(unsigned frames);
    void selfCorners(const float* left, const float* right, unsigned frames);
    template <Moving kMoving>
    void filterPiece(const float* left, const float* right, float* outLeft, float* outRight, unsigned frames);

    // Where "Depth" sweeps the corner from the lowest across the sweep's span.
    SweepRun sweep() { return {m_fSweepMaxHz - m_fSweepMinHz, m_DepthShare.of(m_fModDepth), m_fSweepMinHz}; }

    // The rate is compared on every call: whoever set it, the next
    // coefficients follow it.
    AllPassCorner& corner()
    {
        if (m_Corner.sampleRate() != sampleRate) {
            m_Corner.setSampleRate(sampleRate);
        }
        return m_Corner;
    }

    void firstOrderAllPass(CBiQuad& section, float fc) { corner().firstOrder(section, fc); }

    // "Resonance" is the bandwidth in Hz.
    void secondOrderAllPass(CBiQuad& section, float fc) { corner().secondOrder(section, fc, m_fQ); }

    void modulateFilter(float mod)
    {
        const float fc = sweep().one(mod);
        if (m_uFiltOrder == kFirstOrder) {
            firstOrderAllPass(m_AllPass, fc);
        } else {
            secondOrderAllPass(m_AllPass, fc);
        }
    }

    // With no source the section holds the corner of "Frequency" in the
    // current order, so what is heard always follows the controls.
    void holdFixedCorner()
    {
        if (m_uFiltOrder == kFirstOrder) {
            firstOrderAllPass(m_AllPass, m_fCornerFreq);
        } else {
            secondOrderAllPass(m_AllPass, m_fCornerFreq);
        }
    }

    // Self-modulation past these depths drives the corner far outside the
    // audio range, however the settings were reached.
    void limitSelfDepth()
    {
        if (m_uModSource != kSourceSelf) {
            return;
        }
        const float limit = m_uFiltOrder == kFirstOrder ? 4.0f : 0.4f;
        if (m_fModDepth > limit) {
            m_fModDepth = limit;
        }
    }

    SweepAhead::Inputs sweepInputs() const { return {m_fModDepth, m_fQ, m_uFiltOrder, sampleRate}; }

    // Works out the next run of the LFO's sweep, from the LFO's phase at this frame.
    void sweepAhead();

    void updateLFOIncrement();

    CBiQuad m_AllPass;
    RunawayGuard m_Guard;
    float m_fSweepMaxHz = 18000.0f;
    float m_fSweepMinHz = 20.0f;
    CWaveTableLFO m_Oscillator;
    float m_fLFORate = 0.0f;
    uint32_t m_uLFOWaveform = 0;
    float m_fCornerFreq = 0.0f;
    float m_fQ = 0.0f;
    float m_fModDepth = 0.0f;
    float m_fDryWet = 0.0f;
    uint32_t m_uFiltOrder = 0;
    uint32_t m_uModSource = 0;
    AllPassCorner m_Corner;
    PerCent m_DepthShare;
    PerCent m_DryWetShare;
    SweepAhead m_Ahead;

    // The block path's scratch for one piece: each frame's corner and its
    // moving coefficient by fours, the LFO's phase before each step, and the
    // right outputs of a bus with no second channel, which nobody hears.
    struct PieceScratch
    {
        Floats4 cornerHz[kPieceFrames / 4];
        Floats4 terms[kPieceFrames / 4];
        CWaveTableLFO::Phase phases[kPieceFrames];
        float unheard[kPieceFrames];
    };
    PieceScratch m_Piece;
};
