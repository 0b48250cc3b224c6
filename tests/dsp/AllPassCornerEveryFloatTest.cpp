// Every float corner from 1 Hz to 20 kHz (every "Frequency", and every corner
// the LFO sweep reaches, 20 Hz to 18 kHz) at the usual rates: the
// coefficients equal those of the C library's tan and cos rounded as the
// formulas say, bit for bit, corner by corner, four at a time and as the
// runs take them (eight at a time where the processor has AVX-512), and the
// library has to serve only rarely.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "dsp/AllPassCorner.h"

namespace {

uint32_t bitsOf(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

float floatOf(uint32_t bits)
{
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// The formulas with the C library, nothing else.
float libraryFirstOrderC(float fc, double fs)
{
    const double k = std::tan(3.141592653589793 * fc / fs);
    return static_cast<float>(k - 1.0) / static_cast<float>(k + 1.0);
}

float libraryCos(float fc, double fs)
{
    const float w = static_cast<float>(6.283185307179586 * fc / fs);
    return static_cast<float>(std::cos(static_cast<double>(w)));
}

struct Tally
{
    uint64_t checked = 0;
    uint64_t firstOrderMismatches = 0;
    uint64_t secondOrderMismatches = 0;
    uint64_t firstOrderFallbacks = 0;
    uint64_t secondOrderFallbacks = 0;
    float firstMismatch = 0.0f;
    // The same corners again, four at a time (a range's last few excepted).
    uint64_t runMismatches = 0;
    uint64_t firstOrderRunFallbacks = 0;
    uint64_t secondOrderRunFallbacks = 0;
    float firstRunMismatch = 0.0f;
    // And again through the runs, two fours at a time.
    uint64_t eightMismatches = 0;
    float firstEightMismatch = 0.0f;
};

// Four neighbouring corners at once, as the LFO's sweep asks for them.
void checkFour(AllPassCorner& corner, const float* fc, double fs, float quarterRate, Tally& tally)
{
    const Floats4 four = {fc[0], fc[1], fc[2], fc[3]};
    Floats4 c;
    Floats4 b;
    tally.firstOrderRunFallbacks += corner.firstOrderFour(four, c);
    tally.secondOrderRunFallbacks += corner.secondOrderFour(four, quarterRate, b);
    for (int j = 0; j < 4; ++j) {
        if (bitsOf(c[j]) != bitsOf(libraryFirstOrderC(fc[j], fs)) ||
            bitsOf(b[j]) != bitsOf(-libraryCos(fc[j], fs))) {
            if (tally.runMismatches++ == 0) {
                tally.firstRunMismatch = fc[j];
            }
        }
    }
}

// Eight neighbouring corners through the runs, which take them eight at a
// time where the processor has AVX-512.
void checkEight(AllPassCorner& corner, const float* fc, double fs, float quarterRate, Tally& tally)
{
    Floats4 groups[2];
    std::memcpy(groups, fc, sizeof groups);
    Floats4 c[2];
    Floats4 b[2];
    corner.firstOrderRun(groups, c, 2);
    corner.secondOrderRun(groups, quarterRate, b, 2);
    for (int j = 0; j < 8; ++j) {
        if (bitsOf(c[j / 4][j % 4]) != bitsOf(libraryFirstOrderC(fc[j], fs)) ||
            bitsOf(b[j / 4][j % 4]) != bitsOf(-libraryCos(fc[j], fs))) {
            if (tally.eightMismatches++ == 0) {
                tally.firstEightMismatch = fc[j];
            }
        }
    }
}

// Corners [from, to) by their bits; floats of one sign are ordered as their bits.
Tally checkRange(int32_t rate, uint32_t from, uint32_t to)
{
    Tally tally;
    AllPassCorner corner;
    corner.setSampleRate(rate);
    const double fs = static_cast<float>(rate);
    // At a bandwidth of fs / 4, K = tan(pi / 4) rounds c to a hair from 0,
    // so 1 - c is 1 and the section's b is exactly -d.
    const float quarterRate = static_cast<float>(fs / 4.0);
    CBiQuad section;
    float four[4];
    int inFour = 0;
    float eight[8];
    int inEight = 0;
    for (uint32_t bits = from; bits < to; ++bits) {
        const float fc = floatOf(bits);
        ++tally.checked;
        four[inFour++] = fc;
        if (inFour == 4) {
            checkFour(corner, four, fs, quarterRate, tally);
            inFour = 0;
        }
        eight[inEight++] = fc;
        if (inEight == 8) {
            checkEight(corner, eight, fs, quarterRate, tally);
            inEight = 0;
        }
        tally.firstOrderFallbacks += corner.firstOrder(section, fc) ? 0 : 1;
        if (bitsOf(section.ff0) != bitsOf(libraryFirstOrderC(fc, fs))) {
            if (tally.firstOrderMismatches++ == 0) {
                tally.firstMismatch = fc;
            }
        }
        tally.secondOrderFallbacks += corner.secondOrder(section, fc, quarterRate) ? 0 : 1;
        if (bitsOf(section.ff1) != bitsOf(-libraryCos(fc, fs))) {
            if (tally.secondOrderMismatches++ == 0 && tally.firstOrderMismatches == 0) {
                tally.firstMismatch = fc;
            }
        }
    }
    return tally;
}

TEST(AllPassCornerEveryFloat, MatchesTheCLibraryFromOneHertzToTwentyKilohertz)
{
    const uint32_t lowest = bitsOf(1.0f);
    const uint32_t end = bitsOf(20000.0f) + 1;
    const unsigned workers = std::max(2u, std::thread::hardware_concurrency());
    for (int32_t rate : {44100, 48000, 88200, 96000}) {
        std::vector<Tally> tallies(workers);
        std::vector<std::thread> threads;
        const uint32_t share = (end - lowest + workers - 1) / workers;
        for (unsigned i = 0; i < workers; ++i) {
            const uint32_t from = lowest + i * share;
            const uint32_t to = std::min(end, from + share);
            threads.emplace_back([&tallies, i, rate, from, to] { tallies[i] = checkRange(rate, from, to); });
        }
        Tally all;
        for (unsigned i = 0; i < workers; ++i) {
            threads[i].join();
            const Tally& t = tallies[i];
            all.checked += t.checked;
            all.firstOrderMismatches += t.firstOrderMismatches;
            all.secondOrderMismatches += t.secondOrderMismatches;
            all.firstOrderFallbacks += t.firstOrderFallbacks;
            all.secondOrderFallbacks += t.secondOrderFallbacks;
            all.runMismatches += t.runMismatches;
            all.firstOrderRunFallbacks += t.firstOrderRunFallbacks;
            all.secondOrderRunFallbacks += t.secondOrderRunFallbacks;
            if (all.firstMismatch == 0.0f) {
                all.firstMismatch = t.firstMismatch;
            }
            if (all.firstRunMismatch == 0.0f) {
                all.firstRunMismatch = t.firstRunMismatch;
            }
            all.eightMismatches += t.eightMismatches;
            if (all.firstEightMismatch == 0.0f) {
                all.firstEightMismatch = t.firstEightMismatch;
            }
        }
        EXPECT_EQ(all.checked, end - lowest);
        EXPECT_EQ(all.firstOrderMismatches, 0u) << rate << " Hz, first at " << all.firstMismatch << " Hz";
        EXPECT_EQ(all.secondOrderMismatches, 0u) << rate << " Hz, first at " << all.firstMismatch << " Hz";
        // Rare: the fast paths vouch for all but a few in a million.
        EXPECT_LT(all.firstOrderFallbacks, all.checked / 100000) << rate << " Hz";
        EXPECT_LT(all.secondOrderFallbacks, all.checked / 100000) << rate << " Hz";
        EXPECT_EQ(all.runMismatches, 0u)
            << rate << " Hz, four at a time, first at " << all.firstRunMismatch << " Hz";
        EXPECT_EQ(all.eightMismatches, 0u)
            << rate << " Hz, through the runs, first at " << all.firstEightMismatch << " Hz";
        EXPECT_LT(all.firstOrderRunFallbacks, all.checked / 100000) << rate << " Hz";
        EXPECT_LT(all.secondOrderRunFallbacks, all.checked / 100000) << rate << " Hz";
        std::printf("%d Hz: %llu corners; the C library served %llu first-order and %llu second-order "
                    "(%.2e and %.2e of them)\n",
                    rate, static_cast<unsigned long long>(all.checked),
                    static_cast<unsigned long long>(all.firstOrderFallbacks),
                    static_cast<unsigned long long>(all.secondOrderFallbacks),
                    static_cast<double>(all.firstOrderFallbacks) / all.checked,
                    static_cast<double>(all.secondOrderFallbacks) / all.checked);
        std::printf("%d Hz, four at a time: the C library served %llu first-order and %llu second-order\n",
                    rate, static_cast<unsigned long long>(all.firstOrderRunFallbacks),
                    static_cast<unsigned long long>(all.secondOrderRunFallbacks));
    }
}

} // namespace
