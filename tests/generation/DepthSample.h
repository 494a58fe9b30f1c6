#pragma once
// The cases of the depth arithmetic that every build checks: each group calls
// visit with its cases. Where an x87 unit computes in the extended format
// they are checked against it (x86_64/X87SampleTest.cpp); elsewhere their
// results are compared with the x86-64 build's (proof/print_depth_sample.cpp).
#include <bit>
#include <cstdint>
#include <numeric>
#include <random>

namespace depth_sample {

constexpr int kDivisor = 16777215;
constexpr int kLowestQuality = 10, kHighestQuality = 400;
// Beyond the wizard's range: the engine's own limits, and both sides of the
// quality where the product stops being exact in 64 bits.
constexpr int kOtherQualities[] = {0, 1, 2047, 2048, 32567};

// Every grey at every quality.
template <class Visit>
void Greys(Visit visit) {
    auto greys = [&](int quality) {
        for (int g = 0; g <= 255; ++g) visit(65793 * g, quality);
    };
    for (int quality = kLowestQuality; quality <= kHighestQuality; ++quality) greys(quality);
    for (const int quality : kOtherQualities) greys(quality);
}

// The colours whose product with the quality is whole, and their neighbours:
// where the depth's rounding decides between two integers.
template <class Visit>
void WholeProducts(Visit visit) {
    for (int quality = kLowestQuality; quality <= kHighestQuality; ++quality) {
        const int step = kDivisor / std::gcd(quality, kDivisor);
        for (int v = 0; v <= kDivisor; v += step)
            for (const int near : {v - 1, v, v + 1})
                if (near >= 0 && near <= kDivisor) visit(near, quality);
    }
}

// Every colour at the lowest and the highest quality.
template <class Visit>
void EveryColourAtTheLimits(Visit visit) {
    for (const int quality : {kLowestQuality, kHighestQuality})
        for (int v = 0; v <= kDivisor; ++v) visit(v, quality);
}

// Every depth that the grid holds, with the run's viewing constants.
template <class Visit>
void RunSeparations(Visit visit) {
    for (int z = 0; z <= 32767; ++z) visit(38.4f, 8.0f, 20.0f, z);
}

// Random constants with random depths: half of them of any bits (zeros,
// subnormals, infinities and NaNs among them), half between 2^-20 and 2^20,
// each of either sign; depths of the grid's range and of any int.
template <class Visit>
void RandomSeparations(int count, std::uint32_t seed, Visit visit) {
    std::mt19937 random(seed);  // its sequence is the standard's: the same cases everywhere
    auto constant = [&](bool anyBits) {
        std::uint32_t bits = random();
        if (!anyBits) bits = (bits & 0x807FFFFF) | ((107 + random() % 41) << 23);
        return std::bit_cast<float>(bits);
    };
    for (int i = 0; i < count; ++i) {
        const bool anyBits = i % 2 == 0;
        const float a = constant(anyBits), b = constant(anyBits), c = constant(anyBits);
        const std::uint32_t z = random();
        visit(a, b, c, i % 4 < 2 ? static_cast<int>(z % 32768) : static_cast<int>(z));
    }
}

}  // namespace depth_sample
