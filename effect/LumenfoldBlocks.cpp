// CLumenfold's block path: processFrame's output for a whole block, bit for
// bit, the coefficients of a piece's frames worked out four at a time before
// the filter runs over them. The audio thread runs it; nothing here
// allocates, locks or logs.
#include <algorithm>
#include <cstring>

#include "Lumenfold.h"

namespace {

// The second sample of a frame on a bus with no second channel: the bindings
// give processFrame a frame whose second sample stays 0.
const float kSilence[CLumenfold::kPieceFrames] = {};

// Four frames' samples from `at`, zeros past `count`.
Floats4 loadFour(const float* at, unsigned count)
{
    Floats4 v{};
    if (count >= 4) {
        // One load: a copy of a length known only at run time goes through
        // memory in pieces, which a wide load then waits for.
        std::memcpy(&v, at, sizeof v);
    } else {
        for (unsigned j = 0; j < count; ++j) {
            v[j] = at[j];
        }
    }
    return v;
}

} // namespace

bool CLumenfold::processBuffers(float** inputs, float** outputs, unsigned numChannels, unsigned numFrames)
{
    if (numChannels == 0 || !inputs || !outputs || !inputs[0] || !outputs[0]) {
        return true;
    }
    // As the bindings drive processFrame: a stereo bus frame by frame; any
    // other carries channel 0 through the section beside a silent second
    // sample, and the rest unchanged.
    const bool stereo = numChannels == 2 && inputs[1] && outputs[1];
    for (unsigned done = 0; done < numFrames;) {
        const unsigned frames = std::min(kPieceFrames, numFrames - done);
        processPiece(inputs[0] + done, stereo ? inputs[1] + done : kSilence, outputs[0] + done,
                     stereo ? outputs[1] + done : m_Piece.unheard, frames);
        done += frames;
    }
    if (!stereo) {
        for (unsigned c = 1; c < numChannels; ++c) {
            if (inputs[c] && outputs[c]) {
                std::memmove(outputs[c], inputs[c], numFrames * sizeof(float));
            }
        }
    }
    return true;
}

void CLumenfold::processPiece(const float* left, const float* right, float* outLeft, float* outRight,
                              unsigned frames)
{
    if (m_uModSource == kSourceNone) {
        filterPiece<Moving::kNothing>(left, right, outLeft, outRight, frames);
        return;
    }
    if (m_uModSource == kSourceLFO) {
        lfoCorners(frames);
    } else {
        selfCorners(left, right, frames);
    }
    if (m_uFiltOrder == kFirstOrder) {
        filterPiece<Moving::kFirstOrderC>(left, right, outLeft, outRight, frames);
    } else {
        filterPiece<Moving::kSecondOrderB>(left, right, outLeft, outRight, frames);
    }
}

// The LFO's positions for the piece, from where its first frame stands: a
// run the frame path worked out ahead ends, the LFO back at its first frame
// not heard, and the piece leaves the LFO at the frame after its last.
void CLumenfold::lfoCorners(unsigned frames)
{
    m_Ahead.endRun(m_Oscillator);
    m_Oscillator.nextNormalRun(m_Piece.cornerHz, static_cast<int>(frames), m_Piece.phases);
    sweep().corners(m_Piece.cornerHz, static_cast<int>((frames + 3) / 4));
}

// modulateFilter's corners, (L + R) / 10 four frames at a time, then swept.
void CLumenfold::selfCorners(const float* left, const float* right, unsigned frames)
{
    unsigned g = 0;
    for (; 4 * g < frames; ++g) {
        const unsigned count = frames - 4 * g;
        m_Piece.cornerHz[g] = (loadFour(left + 4 * g, count) + loadFour(right + 4 * g, count)) / 10.0f;
    }
    sweep().corners(m_Piece.cornerHz, static_cast<int>(g));
}

// The coefficients of the piece's corners, four at a time, then processFrame
// after its corner, frame by frame, on copies of the section and the guard
// that stay in registers.
template <CLumenfold::Moving kMoving>
void CLumenfold::filterPiece(const float* left, const float* right, float* outLeft, float* outRight,
                             unsigned frames)
{
    AllPassCorner& corners = corner();
    const Floats4* terms = m_Piece.terms;
    const int groups = static_cast<int>((frames + 3) / 4);
    if constexpr (kMoving == Moving::kFirstOrderC) {
        corners.firstOrderRun(m_Piece.cornerHz, m_Piece.terms, groups);
        // The fixed coefficients, as the frame path writes them with each corner.
        AllPassCorner::writeFirstOrder(m_AllPass, terms[0][0]);
    } else if constexpr (kMoving == Moving::kSecondOrderB) {
        corners.secondOrderRun(m_Piece.cornerHz, m_fQ, m_Piece.terms, groups);
        AllPassCorner::writeSecondOrder(m_AllPass, corners.bandwidthC(m_fQ), terms[0][0]);
    }

    CBiQuad section = m_AllPass;
    RunawayGuard guard = m_Guard;
    const double w = m_DryWetShare.of(m_fDryWet);
    for (unsigned i = 0; i < frames; ++i) {
        if constexpr (kMoving == Moving::kFirstOrderC) {
            section.ff0 = terms[i / 4][i % 4];
            section.fb1 = section.ff0;
        } else if constexpr (kMoving == Moving::kSecondOrderB) {
            section.ff1 = terms[i / 4][i % 4];
            section.fb1 = section.ff1;
        }
        const float xL = left[i];
        const float xR = right[i];
        guard.follow(xL, xR);
        float yL = section.filterSample(xL);
        float yR = section.filterSample(xR);
        if (!guard.passes(yL, yR)) {
            // On copies, so that the loop's own never leave its registers.
            RunawayGuard heldGuard = guard;
            CBiQuad heldSection = section;
            const RunawayGuard::Outputs held = heldGuard.rein(heldSection, yL, yR);
            guard = heldGuard;
            section = heldSection;
            yL = held.left;
            yR = held.right;
        }
        outLeft[i] = static_cast<float>((1.0 - w) * xL + w * yL);
        outRight[i] = static_cast<float>((1.0 - w) * xR + w * yR);
    }
    m_AllPass = section;
    m_Guard = guard;
}
