#pragma once
// Numbers of the 80-bit extended format (a 64-bit significand, rounding to
// nearest with ties to even) in integer arithmetic, so that every processor
// and compiler computes the depths and separations alike: the x87 unit that
// has the format in hardware exists on x86 alone, and even there a thread
// may be set to round at 53 bits.
//
// Each operation is rounded once, as the x87 unit rounds it at 64-bit
// precision. The exponent is not bounded: the values formed from floats and
// ints in a few steps stay far inside the format's range, where neither
// overflow nor gradual underflow can occur.
#include <cstdint>

class Extended {
public:
    // Exact conversions.
    static Extended FromInt(std::int64_t value);
    static Extended FromFloat(float value);
    // significand × 2^exponent, exact: any 64 bits fit.
    static Extended Scaled(std::uint64_t significand, int exponent);

    friend Extended operator*(const Extended& x, const Extended& y);
    friend Extended operator/(const Extended& x, const Extended& y);
    friend Extended operator+(const Extended& x, const Extended& y);

    // Rounded to nearest, ties to even, in the float format's own range:
    // gradual underflow below 2^-126, infinity from 2^128 on.
    float ToFloat() const;
    // Truncated toward zero; a value outside int's range, an infinity or a
    // NaN gives INT_MIN, the integer that the x87 unit stores for them.
    int Truncated() const;

private:
    enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };
    Extended(Kind kind, bool negative) : kind_(kind), negative_(negative) {}
    Extended(bool negative, std::uint64_t significand, int exponent)
        : kind_(Kind::Finite), negative_(negative), significand_(significand), exponent_(exponent) {}

    static Extended Rounded(bool negative, std::uint64_t high, std::uint64_t low, bool sticky, int exponent);
    Extended WithSign(bool negative) const;

    Kind kind_;
    bool negative_;
    std::uint64_t significand_ = 0;  // of a finite value: its top bit set
    int exponent_ = 0;               // value = significand × 2^exponent
};
