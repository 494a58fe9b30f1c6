#pragma once
// A colour's depth and a depth's separation, in the arithmetic of the 80-bit
// extended format, step by step as that format rounds them; the same integers
// on every processor (Extended.h).
#include <cstdint>

constexpr int kColorBaseDepth = 200;
constexpr std::uint32_t kColorDivisor = 16777215;  // 2^24 − 1, the largest colour value

// The truncated depth 200 + quality × v / 16777215 of the colour value v
// (red + 256 × green + 65536 × blue, at most 16777215), each step rounded as the extended
// format rounds it: the quotient to 64 bits and then stored as a double, the
// product and the sum to 64 bits. A whole product can so come out one less:
// grey 153 is depth 205 at quality 10, where double arithmetic gives 206.
int ColorDepthStepByStep(std::uint32_t v, int quality);

// The same, at once where the steps cannot matter, which is almost always.
inline int ColorDepth(std::uint32_t v, int quality) {
    // Up to quality 2^15 the steps' roundings move the sum by less than 2^-37
    // all told, and a product that is not whole lies at least 1/16777215 from
    // the nearest whole number: its depth is 200 + its whole part.
    if (quality >= 0 && quality < (1 << 15)) {
        const std::uint64_t product = static_cast<std::uint64_t>(quality) * v;
        const std::uint64_t whole = product / kColorDivisor;
        if (product != whole * kColorDivisor) return kColorBaseDepth + static_cast<int>(whole);
    }
    return ColorDepthStepByStep(v, quality);
}

// The separation in pixels of depth z: the float nearest to
// (pixelsPerCm × eyeSeparation) × z / (z + pixelsPerCm × viewDistance), each
// product, the sum and the quotient rounded to 64 bits, plus one half,
// truncated. A result outside int's range (an infinite or undefined quotient
// among them) is INT_MIN.
int DepthSeparation(float pixelsPerCm, float eyeSeparation, float viewDistance, int z);
