#pragma once
// The program's 8-bit strings. On this platform the 8-bit code page is UTF-8,
// so the Russian texts are stored as UTF-8 bytes.
#include <string>

using AnsiString = std::string;
