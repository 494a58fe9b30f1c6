#include "NumberText.h"

#include <cmath>
#include <cstdio>

#include "Exception.h"
#include "SystemLocale.h"

AnsiString IntToStr(long long value) { return std::to_string(value); }

AnsiString FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";  // also for -0
    // The C library formats in the "C" locale here, since the program never
    // calls setlocale: the point is replaced by the user's separator below.
    // %.15g chooses the exponent form exactly when the library's general
    // format does (more than 15 integer digits, or below 0.0001).
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.15g", value);
    AnsiString text;
    for (const char* c = digits; *c != '\0'; ++c) {
        if (*c == '.') {
            text += UserDecimalSeparator();
        } else if (*c == 'e') {
            // "1e+20" becomes "1E20", "1.5e-07" becomes "1.5E-7".
            text += 'E';
            ++c;
            if (*c == '-') text += '-';
            ++c;
            while (*c == '0' && c[1] != '\0') ++c;
            text += c;
            break;
        } else {
            text += *c;
        }
    }
    return text;
}

int StrToInt(const AnsiString& text) {
    const Exception invalid("'" + text + "' is not a valid integer value");
    std::size_t i = 0;
    // Leading blanks are skipped, as the library does; anything after the digits is an error.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) throw invalid;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') throw invalid;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > 2147483648LL) throw invalid;
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > 2147483647LL) throw invalid;
    return static_cast<int>(value);
}
