#pragma once
// The program's texts are UTF-8; the system's W functions take UTF-16. Every
// text crosses here on its way to or from a system call.
#include <string>

#include "AnsiString.h"

std::wstring Widen(const AnsiString& text);
AnsiString Narrow(const wchar_t* text, int length = -1);  // -1: up to the terminating zero
