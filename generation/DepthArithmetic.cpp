#include "DepthArithmetic.h"

#include <bit>

#include "Extended.h"

namespace {

// v / 16777215 rounded to 64 bits and then to a double: significand × 2^-scale,
// the significand at most 2^53.
struct Quotient {
    std::uint64_t significand;
    int scale;
};

Quotient QuotientOfColor(std::uint32_t v) {
    if (v == 0) return {0, 0};
    if (v >= kColorDivisor) return {1, 0};
    // Since 16777215 is 2^24 − 1, v / 16777215 is 0.vvv… in binary, v's 24
    // bits repeated without end: the first 64 bits from v's leading one are
    // its L significant bits and then copies of all 24, and no copy is all
    // ones or all zeros, so the rest is never exactly half and never nothing.
    const int length = std::bit_width(v);
    const std::uint64_t w = v;
    const int free = 64 - length;
    std::uint64_t bits = w << free | w << (free - 24);
    bits |= free >= 48 ? w << (free - 48) : w >> (48 - free);
    bits |= w >> (72 - free);
    const std::uint64_t next = (w >> (23 - free % 24)) & 1;  // the 65th bit
    bits += next;  // cannot carry out: the 64 bits hold a zero
    // To 53 bits, ties to even: these roundings can meet a tie.
    std::uint64_t significand = bits >> 11;
    const std::uint64_t dropped = bits & 0x7FF;
    if (dropped > 0x400 || (dropped == 0x400 && (significand & 1) != 0)) ++significand;
    // bits · 2^(length − 88) is the quotient; significand · 2^(length − 77).
    return {significand, 77 - length};
}

}  // namespace

int ColorDepthStepByStep(std::uint32_t v, int quality) {
    const Quotient d = QuotientOfColor(v);
    return (Extended::FromInt(quality) * Extended::Scaled(d.significand, -d.scale) + Extended::FromInt(kColorBaseDepth))
        .Truncated();
}

int DepthSeparation(float pixelsPerCm, float eyeSeparation, float viewDistance, int z) {
    const Extended ppc = Extended::FromFloat(pixelsPerCm), depth = Extended::FromInt(z);
    const Extended n = ppc * Extended::FromFloat(eyeSeparation) * depth;
    const Extended m = depth + ppc * Extended::FromFloat(viewDistance);
    const float q = (n / m).ToFloat();
    return (Extended::FromFloat(q) + Extended::FromFloat(0.5f)).Truncated();
}
