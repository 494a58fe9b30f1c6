#pragma once
// No user locale: the decimal separator stays '.'.
using locale_t = void*;
#define LC_NUMERIC_MASK 0
#define RADIXCHAR 0
inline locale_t newlocale(int, const char*, locale_t) { return nullptr; }
inline const char* nl_langinfo_l(int, locale_t) { return "."; }
inline void freelocale(locale_t) {}
