// Numbers as text: plain integers, the general float format with the user's
// decimal separator, and strict integer parsing.
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>

#include "Exception.h"
#include "NumberText.h"

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(IntToStr, PlainDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(1234567890123LL), "1234567890123");
    EXPECT_EQ(IntToStr(LLONG_MIN), "-9223372036854775808");
}

TEST(FloatToStr, GeneralFormatWithAPointInTheCLocale) {
    ScopedEnv locale("LC_ALL", "C");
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
    ScopedEnv locale("LC_ALL", "C");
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

// A locale whose decimal separator is a comma: an installed one, or one that
// localedef builds for the test into scratch (then named through LOCPATH).
struct CommaLocale {
    std::string name;
    std::string locpath;
};
std::optional<CommaLocale> FindCommaLocale(const std::filesystem::path& scratch) {
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (locale_t l = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr))) {
            freelocale(l);
            return CommaLocale{name, ""};
        }
    }
    std::filesystem::create_directories(scratch);
    const std::string command = "localedef -i ru_RU -f UTF-8 '" + (scratch / "ru_RU.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return CommaLocale{"ru_RU.UTF-8", scratch.string()};
}

// FloatToStr of each value, one a line, then the process's own LC_NUMERIC
// locale, computed in a child with the given environment: glibc's newlocale
// leaks a little on every call while LOCPATH is set, and the child keeps that
// out of the leak check.
std::string FloatTextsInChild(const CommaLocale& locale, std::initializer_list<double> values) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (!locale.locpath.empty()) setenv("LOCPATH", locale.locpath.c_str(), 1);
        unsetenv("LC_ALL");
        setenv("LC_NUMERIC", locale.name.c_str(), 1);
        std::string out;
        for (double value : values) out += FloatToStr(value) + "\n";
        out += setlocale(LC_NUMERIC, nullptr);
        const bool written = write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return out;
}

TEST(FloatToStr, UsesTheUserDecimalSeparatorWithoutChangingTheProcessLocale) {
    const std::filesystem::path scratch =
        std::filesystem::path(::testing::TempDir()) / ("locales-" + std::to_string(getpid()));
    const std::optional<CommaLocale> comma = FindCommaLocale(scratch);
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma, and localedef cannot build one";
    EXPECT_EQ(FloatTextsInChild(*comma, {1.5, 1.23, 2, 1.5e-7}), "1,5\n1,23\n2\n1,5E-7\nC");
    // An unknown locale gives the point.
    EXPECT_EQ(FloatTextsInChild({"no_SUCH.locale", comma->locpath}, {1.5}), "1.5\nC");
    std::filesystem::remove_all(scratch);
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
