#pragma once
// A path as the W functions take it.
#include <string>

#include "AnsiString.h"

// UTF-16, with backslashes. A path too long for the system's 260 characters
// is made absolute and given the \\?\ prefix, which lifts that limit.
std::wstring SystemPath(const AnsiString& path);
