// Numbers as text: plain integers, the general float format with the user's
// decimal separator, and strict integer parsing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "Exception.h"
#include "NumberText.h"
#include "platform/ScopedEnvironment.h"

namespace {

TEST(IntToStr, PlainDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(1234567890123LL), "1234567890123");
    EXPECT_EQ(IntToStr(LLONG_MIN), "-9223372036854775808");
}

TEST(FloatToStr, GeneralFormatWithAPointInTheCLocale) {
    ScopedEnvironment locale("LC_ALL", "C");
    const struct { double value; const char* text; } cases[] = {
        {1.5, "1.5"}, {2, "2"}, {1.23, "1.23"}, {0, "0"}, {-0.0, "0"},
        {1230 * 0.001, "1.23"},                  // elapsed milliseconds as seconds
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},                      // 15 significant digits hide the binary error
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},  // 15 integer digits: still no exponent
        {1e15, "1E15"},                          // 16 integer digits: exponent form
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1.5e-7, "1.5E-7"},
        {-1e100, "-1E100"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {std::nan(""), "NAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.value), c.text);
    }
}

// Whole milliseconds times 0.001 read as the exact decimal quotient.
TEST(FloatToStr, WholeMillisecondsAsSecondsAreExactDecimals) {
    ScopedEnvironment locale("LC_ALL", "C");
    for (long long ms = 0; ms <= 100'000; ++ms) {
        std::string expected = std::to_string(ms / 1000);
        if (ms % 1000 != 0) {
            std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
            fraction.erase(fraction.find_last_not_of('0') + 1);
            expected += "." + fraction;
        }
        ASSERT_EQ(FloatToStr(static_cast<double>(ms) * 0.001), expected) << ms << " ms";
    }
}

TEST(StrToInt, DecimalIntegers) {
    const struct { const char* text; int value; } cases[] = {
        {"0", 0}, {"42", 42}, {"-17", -17}, {"+5", 5}, {"007", 7},
        {"  12", 12}, {"\t-3", -3},  // leading blanks are skipped
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
}

TEST(StrToInt, AnythingElseIsNotAValidInteger) {
    const char* const bad[] = {
        "", " ", "-", "+", "--1", "+-1",
        "12 ",                                         // trailing blanks are not skipped
        "1 2", "1.5", "1e3", "abc", "12a", "0x10", "$10",  // decimal only
        "2147483648", "-2147483649", "99999999999999999999",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

}  // namespace
