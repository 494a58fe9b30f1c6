#include "Random.h"

namespace {

constexpr std::uint64_t kStart = 22695478;  // the seed 1 advanced once by 22695477·x + 1 mod 2^32
constexpr std::uint64_t kMultiplier = 0x0000015A00004E35;
constexpr std::uint64_t kIncrement = 1;

std::uint64_t state = kStart;

}  // namespace

int RandomNext() {
    state = state * kMultiplier + kIncrement;
    return static_cast<int>((state >> 32) & 0x7FFFFFFF);
}

int RandomBelow(int n) {
    if (n == 0) return 0;
    return RandomNext() % n;
}

void RandomSkip(std::uint64_t count) {
    // Composes the affine step x -> a·x + c with itself by squaring:
    // after the loop, state = A·state + C with A = a^count.
    std::uint64_t a = kMultiplier, c = kIncrement;
    std::uint64_t totalA = 1, totalC = 0;
    while (count != 0) {
        if (count & 1) {
            totalA *= a;
            totalC = totalC * a + c;
        }
        c = c * (a + 1);
        a *= a;
        count >>= 1;
    }
    state = state * totalA + totalC;
}

void RestartRandomSequenceForTesting() { state = kStart; }
