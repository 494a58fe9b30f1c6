#include "Random.h"

namespace {

RandomSequence programRandom(kRandomStart);

}  // namespace

void RandomSequence::Skip(std::uint64_t count) {
    // Composes the affine step x -> a·x + c with itself by squaring:
    // afterwards the state is totalA·state + totalC with totalA = a^count.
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
    state_ = state_ * totalA + totalC;
}

RandomSequence& ProgramRandom() { return programRandom; }

void RestartRandomSequence(std::uint64_t start) { programRandom = RandomSequence(start); }
