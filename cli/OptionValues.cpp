/*
 * Turns StrToInt's exception and a number out of range into the same empty result, and words the
 * Russian line that refuses a value.
 */
#include "OptionValues.h"

#include "Exception.h"
#include "NumberText.h"

std::optional<int> WholeNumberBetween(const AnsiString& text, int low, int high) {
    try {
        const int value = StrToInt(text);
        if (value >= low && value <= high) return value;
    } catch (const Exception&) {
    }
    return std::nullopt;
}

AnsiString BadValue(const AnsiString& option, const AnsiString& wanted, const AnsiString& value) {
    return option + ": нужно " + wanted + ", а не \"" + value + "\"";
}
