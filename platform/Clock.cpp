/*
 * Turns the system clock's local time into a day count with the time of day as its fraction.
 */
#include "Clock.h"

#include <chrono>
#include <ctime>

TDateTime Now() {
    using namespace std::chrono;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local;
    localtime_r(&now.tv_sec, &local);
    const sys_days date = year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday;
    const sys_days epoch = year{1899} / December / 30;
    const long long milliseconds =
        ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1000 + now.tv_nsec / 1000000;
    // Days run from 30 December 1899: noon on 1 January 1900 gives 2.5.
    return static_cast<double>((date - epoch).count()) + milliseconds / 86400000.0;
}
