#include "DepthArithmetic.h"

#include <bit>

#include "Extended.h"

namespace {

constexpr int kBaseDepth = 200;

// v / 16777215 rounded to 64 bits and then to a double: significand × 2^-scale,
// the significand at most 2^53.
struct Quotient {
    std::uint64_t significand;
    int scale;
};

Quotient QuotientOfColor(std::uint32_t v) {
    constexpr std::uint32_t kDivisor = 0xFFFFFF;
    if (v == 0) return {0, 0};
    if (v >= kDivisor) return {1, 0};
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

int ColorDepth(std::uint32_t v, int quality) {
    const Quotient d = QuotientOfColor(v);
    if (quality < 0 || quality >= 2048)
        return (Extended::FromInt(quality) * Extended::Scaled(d.significand, -d.scale) + Extended::FromInt(kBaseDepth))
            .Truncated();
    // Below 2^11 the product is exact in 64 bits, and so is what follows in
    // plain integers: 200 + product / 2^scale, its fraction rounded where the
    // sum's 64-bit significand ends. Only a fraction that rounds up to one
    // changes the truncated depth.
    const std::uint64_t product = static_cast<std::uint64_t>(quality) * d.significand;
    if (d.scale > 64) return kBaseDepth;  // the product is below one half
    const std::uint64_t whole = d.scale == 64 ? 0 : product >> d.scale;
    const std::uint64_t fraction = d.scale == 64 ? product : product & ((std::uint64_t{1} << d.scale) - 1);
    const int depth = kBaseDepth + static_cast<int>(whole);
    // The sum keeps 63 − e fraction bits, 2^e ≤ depth < 2^(e + 1). The
    // fraction rounds up to one when its kept bits and the first one that
    // goes are all ones, the top 64 − e of its scale bits (on a tie too: the
    // kept bits are odd); below them lie `rest` bits.
    const int e = std::bit_width(static_cast<unsigned>(depth)) - 1;
    const int rest = d.scale + e - 64;
    if (rest < 0) return depth;  // every fraction bit is kept
    const std::uint64_t top = (std::uint64_t{1} << (64 - e)) - 1;
    return fraction >> rest == top ? depth + 1 : depth;
}

int DepthSeparation(float pixelsPerCm, float eyeSeparation, float viewDistance, int z) {
    const Extended ppc = Extended::FromFloat(pixelsPerCm), depth = Extended::FromInt(z);
    const Extended n = ppc * Extended::FromFloat(eyeSeparation) * depth;
    const Extended m = depth + ppc * Extended::FromFloat(viewDistance);
    const float q = (n / m).ToFloat();
    return (Extended::FromFloat(q) + Extended::FromFloat(0.5f)).Truncated();
}
