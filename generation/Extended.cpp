#include "Extended.h"

#include <bit>
#include <climits>

namespace {

// 128 bits in two limbs: the exact product of two significands, a sum
// aligned below a significand, or a quotient's numerator.
struct Wide {
    std::uint64_t high, low;
};

Wide Multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
}

// (high · 2^64 + low) / divisor for high < divisor, the divisor's top bit set:
// the quotient, and the remainder in remainder. Long division in 32-bit
// digits, each digit estimated from the divisor's top digit and corrected at
// most twice (Knuth's algorithm D).
std::uint64_t Divide(Wide numerator, std::uint64_t divisor, std::uint64_t& remainder) {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const std::uint64_t d1 = divisor >> 32, d0 = divisor & 0xFFFFFFFF;
    const std::uint64_t n1 = numerator.low >> 32, n0 = numerator.low & 0xFFFFFFFF;
    auto digit = [&](std::uint64_t top, std::uint64_t next) {
        std::uint64_t q = top / d1, r = top - q * d1;
        while (q >= kBase || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r >= kBase) break;
        }
        return q;
    };
    const std::uint64_t q1 = digit(numerator.high, n1);
    const std::uint64_t partial = ((numerator.high << 32) | n1) - q1 * divisor;  // below the divisor
    const std::uint64_t q0 = digit(partial, n0);
    remainder = ((partial << 32) | n0) - q0 * divisor;
    return (q1 << 32) | q0;
}

// Shifts right by count, keeping in sticky whether a set bit went out.
Wide ShiftRight(Wide x, int count, bool& sticky) {
    if (count == 0) return x;
    if (count >= 128) {
        sticky = sticky || x.high != 0 || x.low != 0;
        return {0, 0};
    }
    if (count >= 64) {
        sticky = sticky || x.low != 0 || (count > 64 && (x.high << (128 - count)) != 0);
        return {0, count == 64 ? x.high : x.high >> (count - 64)};
    }
    sticky = sticky || (x.low << (64 - count)) != 0;
    return {x.high >> count, (x.low >> count) | (x.high << (64 - count))};
}

Wide ShiftLeft(Wide x, int count) {
    if (count == 0) return x;
    if (count >= 64) return {x.low << (count - 64), 0};
    return {(x.high << count) | (x.low >> (64 - count)), x.low << count};
}

int LeadingZeros(Wide x) { return x.high != 0 ? std::countl_zero(x.high) : 64 + std::countl_zero(x.low); }

}  // namespace

Extended Extended::Rounded(bool negative, std::uint64_t high, std::uint64_t low, bool sticky, int exponent) {
    // Half an ulp: low's top bit; more than half: a bit below it, or one gone.
    const bool half = (low >> 63) != 0, beyond = (low << 1) != 0 || sticky;
    if (half && (beyond || (high & 1) != 0) && ++high == 0) {
        high = std::uint64_t{1} << 63;
        ++exponent;
    }
    return {negative, high, exponent};
}

Extended Extended::FromInt(std::int64_t value) {
    if (value == 0) return {Kind::Zero, false};
    const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return Scaled(magnitude, 0).WithSign(value < 0);
}

Extended Extended::FromFloat(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const int field = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (field == 0xFF) return {fraction == 0 ? Kind::Infinite : Kind::NaN, negative};
    if (field == 0) return fraction == 0 ? Extended(Kind::Zero, negative) : Scaled(fraction, -149).WithSign(negative);
    return Scaled(fraction | 0x800000, field - 150).WithSign(negative);
}

Extended Extended::Scaled(std::uint64_t significand, int exponent) {
    if (significand == 0) return {Kind::Zero, false};
    const int shift = std::countl_zero(significand);
    return {false, significand << shift, exponent - shift};
}

Extended Extended::WithSign(bool negative) const {
    Extended x = *this;
    x.negative_ = negative;
    return x;
}

Extended operator*(const Extended& x, const Extended& y) {
    using Kind = Extended::Kind;
    const bool negative = x.negative_ != y.negative_;
    if (x.kind_ == Kind::NaN || y.kind_ == Kind::NaN) return {Kind::NaN, false};
    if (x.kind_ == Kind::Infinite || y.kind_ == Kind::Infinite)
        return {x.kind_ == Kind::Zero || y.kind_ == Kind::Zero ? Kind::NaN : Kind::Infinite, negative};
    if (x.kind_ == Kind::Zero || y.kind_ == Kind::Zero) return {Kind::Zero, negative};
    Wide product = Multiply(x.significand_, y.significand_);
    const int shift = LeadingZeros(product);  // 0 or 1: both factors have their top bit set
    product = ShiftLeft(product, shift);
    return Extended::Rounded(negative, product.high, product.low, false, x.exponent_ + y.exponent_ + 64 - shift);
}

Extended operator/(const Extended& x, const Extended& y) {
    using Kind = Extended::Kind;
    const bool negative = x.negative_ != y.negative_;
    if (x.kind_ == Kind::NaN || y.kind_ == Kind::NaN) return {Kind::NaN, false};
    if (x.kind_ == Kind::Infinite)
        return {y.kind_ == Kind::Infinite ? Kind::NaN : Kind::Infinite, negative};
    if (y.kind_ == Kind::Infinite) return {Kind::Zero, negative};
    if (y.kind_ == Kind::Zero) return {x.kind_ == Kind::Zero ? Kind::NaN : Kind::Infinite, negative};
    if (x.kind_ == Kind::Zero) return {Kind::Zero, negative};
    // The numerator x · 2^64, or x · 2^63 when x's significand is the larger,
    // so that the quotient has exactly 64 bits.
    const bool larger = x.significand_ >= y.significand_;
    const Wide numerator = larger ? Wide{x.significand_ >> 1, x.significand_ << 63} : Wide{x.significand_, 0};
    std::uint64_t remainder = 0;
    const std::uint64_t quotient = Divide(numerator, y.significand_, remainder);
    // Twice the remainder against the divisor tells the rest of the quotient.
    const std::uint64_t other = y.significand_ - remainder;
    const std::uint64_t low = remainder < other ? (remainder == 0 ? 0 : 1) : remainder == other ? std::uint64_t{1} << 63 : ~std::uint64_t{0};
    return Extended::Rounded(negative, quotient, low, false, x.exponent_ - y.exponent_ - (larger ? 63 : 64));
}

Extended operator+(const Extended& x, const Extended& y) {
    using Kind = Extended::Kind;
    if (x.kind_ == Kind::NaN || y.kind_ == Kind::NaN) return {Kind::NaN, false};
    if (x.kind_ == Kind::Infinite || y.kind_ == Kind::Infinite) {
        if (x.kind_ == Kind::Infinite && y.kind_ == Kind::Infinite && x.negative_ != y.negative_) return {Kind::NaN, false};
        return x.kind_ == Kind::Infinite ? x : y;
    }
    if (x.kind_ == Kind::Zero) return y.kind_ == Kind::Zero ? Extended(Kind::Zero, x.negative_ && y.negative_) : y;
    if (y.kind_ == Kind::Zero) return x;
    // big has the larger magnitude; small is aligned below it in 128 bits.
    const bool xLarger = x.exponent_ > y.exponent_ || (x.exponent_ == y.exponent_ && x.significand_ >= y.significand_);
    const Extended& big = xLarger ? x : y;
    const Extended& small = xLarger ? y : x;
    bool sticky = false;
    const Wide aligned = ShiftRight(Wide{small.significand_, 0}, big.exponent_ - small.exponent_, sticky);
    int exponent = big.exponent_;
    Wide sum;
    if (big.negative_ == small.negative_) {
        sum.low = aligned.low;
        sum.high = big.significand_ + aligned.high;
        if (sum.high < big.significand_) {  // carried out: one bit more
            sum = ShiftRight(sum, 1, sticky);
            sum.high |= std::uint64_t{1} << 63;
            ++exponent;
        }
    } else {
        // What went out lies below the last bit: take one more away and keep
        // sticky, and the value lies strictly between sum and sum + 1.
        const std::uint64_t takeLow = aligned.low + (sticky ? 1 : 0);
        const std::uint64_t takeHigh = aligned.high + (takeLow < aligned.low ? 1 : 0);
        sum.low = std::uint64_t{0} - takeLow;
        sum.high = big.significand_ - takeHigh - (takeLow != 0 ? 1 : 0);
        if (sum.high == 0 && sum.low == 0 && !sticky) return {Kind::Zero, false};
        const int shift = LeadingZeros(sum);
        sum = ShiftLeft(sum, shift);
        exponent -= shift;
    }
    return Extended::Rounded(big.negative_, sum.high, sum.low, sticky, exponent);
}

float Extended::ToFloat() const {
    const std::uint32_t sign = negative_ ? 0x80000000u : 0;
    if (kind_ == Kind::NaN) return std::bit_cast<float>(0x7FC00000u | sign);
    if (kind_ == Kind::Infinite) return std::bit_cast<float>(0x7F800000u | sign);
    if (kind_ == Kind::Zero) return std::bit_cast<float>(sign);
    // The float's last bit weighs 2^quantum: 24 bits, or fewer below 2^-126.
    const int top = exponent_ + 63;
    const int quantum = top - 23 > -149 ? top - 23 : -149;
    const int shift = quantum - exponent_;  // 40 or more
    std::uint64_t kept = 0;
    bool half = false, beyond = false;
    if (shift < 64) {
        kept = significand_ >> shift;
        half = ((significand_ >> (shift - 1)) & 1) != 0;
        beyond = (significand_ << (65 - shift)) != 0;
    } else if (shift == 64) {
        half = true;
        beyond = (significand_ << 1) != 0;
    }
    if (half && (beyond || (kept & 1) != 0)) ++kept;
    // A carry into a new power of two moves into the exponent field by itself.
    const std::uint64_t bits = (static_cast<std::uint64_t>(quantum + 149) << 23) + kept;
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits < 0x7F800000 ? bits : 0x7F800000) | sign);
}

int Extended::Truncated() const {
    if (kind_ == Kind::Zero) return 0;
    if (kind_ != Kind::Finite || exponent_ >= 0) return INT_MIN;
    const std::uint64_t whole = exponent_ <= -64 ? 0 : significand_ >> -exponent_;
    if (whole > (negative_ ? std::uint64_t{1} << 31 : std::uint64_t{INT_MAX})) return INT_MIN;
    return negative_ ? static_cast<int>(std::uint64_t{0} - whole) : static_cast<int>(whole);
}
