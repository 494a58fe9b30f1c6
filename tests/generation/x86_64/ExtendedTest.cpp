// Extended's rounding against the x87 unit's at 64-bit precision, at the
// cases where it decides: sums and products whose exact value lies half an
// ulp from two neighbours (ties go to the even one), just above and just
// below that, and results that carry into a new power of two. Quotients are
// never exactly halfway at 64 bits and are left to the sample. Each result is
// made visible exactly: the rounded sum less its larger term, the rounded
// product less the exact parts, both small integers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "Extended.h"
#include "X87Reference.h"

namespace {

const Extended kMinusOne = Extended::FromInt(-1);

// ((big ± small) − big) × 4, small = significand × 2^exponent: a half ulp of
// big is 2.
int SumLessBig(std::uint64_t big, bool minus, std::uint64_t significand, int exponent) {
    const Extended x = Extended::Scaled(big, 0), y = Extended::Scaled(significand, exponent);
    return (((x + (minus ? kMinusOne * y : y)) + kMinusOne * x) * Extended::FromInt(4)).Truncated();
}
int X87SumLessBig(std::uint64_t big, bool minus, std::uint64_t significand, int exponent) {
    const long double x = static_cast<long double>(big), y = std::ldexp(static_cast<long double>(significand), exponent);
    return static_cast<int>(((minus ? x - y : x + y) - x) * 4);
}

// factor × m − (factor − 1) × m − m: 0 when the product is exact, otherwise
// how far rounding moved it.
int ProductLessExact(std::int64_t factor, std::uint64_t m) {
    const Extended f = Extended::FromInt(factor), x = Extended::Scaled(m, 0);
    return ((f * x + kMinusOne * (Extended::FromInt(factor - 1) * x)) + kMinusOne * x).Truncated();
}
int X87ProductLessExact(std::int64_t factor, std::uint64_t m) {
    const long double f = static_cast<long double>(factor), x = static_cast<long double>(m);
    return static_cast<int>((f * x - static_cast<long double>(factor - 1) * x) - x);
}

TEST(Extended, RoundsSumsAndProductsAsTheX87Unit) {
    const x87::At64Bits precision;
    constexpr std::uint64_t kEven = 0xC000000000000000, kOdd = 0xC000000000000001, kAllOnes = ~std::uint64_t{0};
    constexpr std::uint64_t kHalfAndLast = 0x8000000000000001;  // at 2^-64: a half and a last bit
    struct Sum {
        const char* what;
        std::uint64_t big;
        bool minus;
        std::uint64_t significand;
        int exponent;
    } sums[] = {
        {"a half onto an even one: stays", kEven, false, 1, -1},
        {"a half onto an odd one: up to the even", kOdd, false, 1, -1},
        {"a half taken from an odd one: down to the even", kOdd, true, 1, -1},
        {"a half taken from an even one: stays", kEven, true, 1, -1},
        {"just over a half: up", kEven, false, kHalfAndLast, -64},
        {"just under a half, the last bit below 64: stays", kOdd, false, kAllOnes, -65},
        {"just under a half taken away, its last bit below 64: stays", kOdd, true, kAllOnes, -65},
        {"one and a half onto an even one: up by two", kEven, false, 3, -1},
        {"a half onto all ones: carries into a new power of two", kAllOnes, false, 1, -1},
        {"a half taken from a power of two: exact below it", 0x8000000000000000, true, 1, -1},
        {"just over a quarter taken from a power of two: a half below it", 0x8000000000000000, true, kHalfAndLast, -65},
    };
    for (const Sum& c : sums) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SumLessBig(c.big, c.minus, c.significand, c.exponent),
                  X87SumLessBig(c.big, c.minus, c.significand, c.exponent));
    }
    struct Product {
        const char* what;
        std::int64_t factor;
        std::uint64_t m;
    } products[] = {
        // 3m needs 66 bits: its last two go, 3m mod 4 of them.
        {"two of four go, a tie, rounded to the even", 3, 0x8000000000000002},
        {"a tie the other way", 3, 0x8000000000000006},
        {"one of four: down", 3, 0x8000000000000003},
        {"three of four: up", 3, 0x8000000000000001},
        {"exact", 4, 0x8000000000000007},
        {"a negative factor: the same ties", -3, 0x8000000000000002},
    };
    for (const Product& c : products) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProductLessExact(c.factor, c.m), X87ProductLessExact(c.factor, c.m));
    }
}

}  // namespace
