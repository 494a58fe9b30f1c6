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

// Milliseconds since 1970 by the clock that Now() reads. Not time(): that is
// the coarse clock, a tick behind, which after Now() has seen a new second
// may still give the last one.
long long RealtimeMilliseconds() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// Now() lies between the clock's readings before and after it, shifted by
// the zone's offset; the zones are POSIX rules, so no zone database is needed.
TEST_P(ClockInZone, NowIsLocalDaysSince1899) {
    const auto [zone, eastSeconds] = GetParam();
    std::optional<std::string> old;
    if (const char* tz = std::getenv("TZ")) old = tz;
    setenv("TZ", zone, 1);
    tzset();
    const long long before = RealtimeMilliseconds();
    const TDateTime now = Now();
    const long long after = RealtimeMilliseconds();
    if (old) setenv("TZ", old->c_str(), 1);
    else unsetenv("TZ");
    tzset();

    // Whole milliseconds, nothing finer.
    const double sinceEpoch = (now - kUnixEpochDay) * 86400000 - eastSeconds * 1000.0;
    EXPECT_NEAR(sinceEpoch, std::round(sinceEpoch), 1e-3);
    EXPECT_GE(std::llround(sinceEpoch), before);
    EXPECT_LE(std::llround(sinceEpoch), after);
}

INSTANTIATE_TEST_SUITE_P(Zones, ClockInZone,
                         ::testing::Values(std::pair{"UTC0", 0}, std::pair{"XXX-3", 3 * 3600},
                                           std::pair{"YYY+9:30", -(9 * 3600 + 1800)}));

}  // namespace
