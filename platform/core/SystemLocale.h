#pragma once
// What the user's settings say, read from the system without changing the
// process's own C locale.
#include "AnsiString.h"

// The decimal separator of the user's number format.
AnsiString UserDecimalSeparator();

// The local date and time, to the millisecond.
struct LocalTime {
    int year, month, day;  // month and day from 1
    int hour, minute, second, millisecond;
};
LocalTime CurrentLocalTime();
