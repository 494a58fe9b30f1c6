/*
 * Counts whole days by calendar subtraction and adds the milliseconds since midnight over
 * 86400000, so 18:00 on 1899-12-31 gives 1.75.
 */
#include "Clock.h"

#include <chrono>

#include "SystemLocale.h"

TDateTime Now() {
    using namespace std::chrono;
    const LocalTime local = CurrentLocalTime();
    const sys_days date = year{local.year} / local.month / local.day;
    const sys_days epoch = year{1899} / December / 30;
    const long long milliseconds =
        ((local.hour * 60LL + local.minute) * 60 + local.second) * 1000 + local.millisecond;
    return static_cast<double>((date - epoch).count()) + milliseconds / 86400000.0;
}
