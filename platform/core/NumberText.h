#pragma once
// Numbers as text.
#include "AnsiString.h"

AnsiString IntToStr(long long value);
// Up to 15 significant digits, no trailing zeros, the decimal separator of the
// user's locale (LC_NUMERIC), never changing the process's own C locale.
AnsiString FloatToStr(double value);
// A decimal integer, optionally signed; raises "'%s' is not a valid integer value".
int StrToInt(const AnsiString& text);
