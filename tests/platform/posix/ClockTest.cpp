// The local date and time as days since 1899-12-30.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "Clock.h"

namespace {

constexpr double kUnixEpochDay = 25569;  // 1970-01-01 counted from 1899-12-30

class ClockInZone : public ::testing::TestWithParam<std::pair<const char*, int>> {};

// Now() lies between the readings of time() before and after it, shifted by
// the zone's offset; the zones are POSIX rules, so no zone database is needed.
TEST_P(ClockInZone, NowIsLocalDaysSince1899) {
    const auto [zone, eastSeconds] = GetParam();
    std::optional<std::string> old;
    if (const char* tz = std::getenv("TZ")) old = tz;
    setenv("TZ", zone, 1);
    tzset();
    const std::time_t before = std::time(nullptr);
    const TDateTime now = Now();
    const std::time_t after = std::time(nullptr);
    if (old) setenv("TZ", old->c_str(), 1);
    else unsetenv("TZ");
    tzset();

    const auto day = [east = eastSeconds](std::time_t t) { return kUnixEpochDay + static_cast<double>(t + east) / 86400; };
    EXPECT_GE(now, day(before));
    EXPECT_LT(now, day(after + 1));
    // Whole milliseconds, nothing finer.
    const double milliseconds = (now - std::floor(now)) * 86400000;
    EXPECT_NEAR(milliseconds, std::round(milliseconds), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Zones, ClockInZone,
                         ::testing::Values(std::pair{"UTC0", 0}, std::pair{"XXX-3", 3 * 3600},
                                           std::pair{"YYY+9:30", -(9 * 3600 + 1800)}));

}  // namespace
