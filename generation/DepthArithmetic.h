#pragma once
// A colour's depth and a depth's separation, in the arithmetic of the 80-bit
// extended format, step by step as that format rounds them; the same integers
// on every processor (Extended.h).
#include <cstdint>

// The truncated depth 200 + quality × v / 16777215 of the colour value v
// (red + 256 × green + 65536 × blue, at most 16777215): the quotient rounded
// to 64 bits and then stored as a double, the product and the sum each
// rounded to 64 bits. A whole product can so come out one less: grey 153 is
// depth 205 at quality 10, where double arithmetic gives 206.
int ColorDepth(std::uint32_t v, int quality);

// The separation in pixels of depth z: the float nearest to
// (pixelsPerCm × eyeSeparation) × z / (z + pixelsPerCm × viewDistance), each
// product, the sum and the quotient rounded to 64 bits, plus one half,
// truncated. A result outside int's range (an infinite or undefined quotient
// among them) is INT_MIN.
int DepthSeparation(float pixelsPerCm, float eyeSeparation, float viewDistance, int z);
