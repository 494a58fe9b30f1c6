#pragma once
// The program's pseudo-random sequence: one 64-bit state advanced by a linear
// congruential step, 22695478 at program start and never seeded again (but
// for RestartRandomSequence), so every generation continues where the
// previous one left it.
#include <cstdint>

class RandomSequence {
public:
    explicit RandomSequence(std::uint64_t state) : state_(state) {}
    // The next value, 0 … 2147483647.
    int Next() {
        state_ = state_ * kMultiplier + kIncrement;
        return static_cast<int>((state_ >> 32) & 0x7FFFFFFF);
    }
    // 0 when n is 0 (the state stays); otherwise Next() mod n.
    int Below(int n) { return n == 0 ? 0 : Next() % n; }
    // Advances the state by count steps at once, as count calls of Next would.
    void Skip(std::uint64_t count);

private:
    static constexpr std::uint64_t kMultiplier = 0x0000015A00004E35;
    static constexpr std::uint64_t kIncrement = 1;
    std::uint64_t state_;
};

// The program's one sequence.
RandomSequence& ProgramRandom();

inline int RandomNext() { return ProgramRandom().Next(); }
inline int RandomBelow(int n) { return ProgramRandom().Below(n); }

// The state at program start: the seed 1 advanced once by 22695477·x + 1 mod 2^32.
constexpr std::uint64_t kRandomStart = 22695478;

// Puts the program's sequence back to its start state, or gives it another
// one: for the tests, for the command line's frames, each made as a fresh
// start would make it, and for its --seed.
void RestartRandomSequence(std::uint64_t start = kRandomStart);
