#include "SystemLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <ctime>

// The locale that the environment names for LC_NUMERIC.
AnsiString UserDecimalSeparator() {
    AnsiString separator = ".";
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user != static_cast<locale_t>(nullptr)) {
        const char* radix = nl_langinfo_l(RADIXCHAR, user);
        if (radix != nullptr && *radix != '\0') separator = radix;
        freelocale(user);
    }
    return separator;
}

// The time zone that TZ names, or the system's.
LocalTime CurrentLocalTime() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local;
    localtime_r(&now.tv_sec, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     static_cast<int>(now.tv_nsec / 1000000)};
}
