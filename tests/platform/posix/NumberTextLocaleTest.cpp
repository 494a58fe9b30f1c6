// The float format with the user's decimal separator, from locales named
// through the environment of a child.
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

#include "NumberText.h"
#include "support/ScratchFolder.h"

namespace {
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
    const ScratchFolder scratch;
    const std::optional<CommaLocale> comma = FindCommaLocale(scratch.Root());
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma, and localedef cannot build one";
    EXPECT_EQ(FloatTextsInChild(*comma, {1.5, 1.23, 2, 1.5e-7}), "1,5\n1,23\n2\n1,5E-7\nC");
    // An unknown locale gives the point.
    EXPECT_EQ(FloatTextsInChild({"no_SUCH.locale", comma->locpath}, {1.5}), "1.5\nC");
}

}  // namespace
