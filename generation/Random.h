#pragma once
// The program's pseudo-random sequence: one 64-bit state advanced by a linear
// congruential step, 22695478 at program start and never seeded again, so
// every generation continues where the previous one left it.
#include <cstdint>

// The next value, 0 … 2147483647.
int RandomNext();
// 0 when n is 0 (the state stays); otherwise RandomNext() mod n.
int RandomBelow(int n);
// Advances the state by count steps at once, as count calls of RandomNext would.
void RandomSkip(std::uint64_t count);

// Tests only: puts the sequence back to its start state.
void RestartRandomSequenceForTesting();
