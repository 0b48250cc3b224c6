#include "RunawayGuard.h"

void RunawayGuard::setSampleRate(int32_t sampleRate)
{
    const double rate = sampleRate;
    release = static_cast<float>(std::exp2(-1.0 / (kHalfLifeSeconds * rate)));
    fadeKeep = static_cast<float>(std::exp(-1.0 / (kFadeSeconds * rate)));
    fadeFrames = static_cast<int>(std::ceil(kFadeTimeConstants * kFadeSeconds * rate));
    leakKeep = static_cast<float>(std::exp(-1.0 / (kLeakSeconds * rate)));
    settleFrames = static_cast<int>(std::ceil(kSettleSeconds * rate));
}

RunawayGuard::Outputs RunawayGuard::rein(CBiQuad& section, float left, float right)
{
    const float ceiling = kHeadroom * peak;
    if (!(std::fabs(left) <= ceiling && std::fabs(right) <= ceiling)) {
        left = std::clamp(left, -ceiling, ceiling);
        right = std::clamp(right, -ceiling, ceiling);
        passing = kLeaking;
        fadeLeft = fadeFrames;
        settleLeft = 0;
    } else if (settleLeft > 0 && --settleLeft == 0) {
        passing = kHeadroom;
        return {left, right};
    }
    float keep = leakKeep;
    if (fadeLeft > 0) {
        --fadeLeft;
        keep = fadeKeep;
    }
    // Scaling the past outputs alone would move the poles, not damp them:
    // near 0 Hz the section would then boost. Their difference from the past
    // inputs is the ringing; it decays as a whole.
    section.yDelay1 = section.xDelay1 + keep * (section.yDelay1 - section.xDelay1);
    section.yDelay2 = section.xDelay2 + keep * (section.yDelay2 - section.xDelay2);
    return {left, right};
}
