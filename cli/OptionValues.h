#pragma once
// How the command line reads its options' numbers, and the line that refuses
// a bad value.
#include <optional>

#include "AnsiString.h"

// A whole number from low to high, both included, as StrToInt reads it;
// nothing otherwise.
std::optional<int> WholeNumberBetween(const AnsiString& text, int low, int high);

// "<option>: нужно <wanted>, а не "<value>"".
AnsiString BadValue(const AnsiString& option, const AnsiString& wanted, const AnsiString& value);
