#include "SystemLocale.h"

#include <windows.h>

#include "Utf16.h"

// The number format of the user's regional settings.
AnsiString UserDecimalSeparator() {
    wchar_t separator[8];  // the system allows at most four characters
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    if (length <= 1) return ".";
    return Narrow(separator, length - 1);
}

LocalTime CurrentLocalTime() {
    SYSTEMTIME local;
    GetLocalTime(&local);
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, local.wMilliseconds};
}
