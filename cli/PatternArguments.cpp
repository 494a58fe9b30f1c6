#include "PatternArguments.h"

#include "Exception.h"
#include "NumberText.h"

namespace {

// A whole number of at least `low`, or nothing.
std::optional<int> WholeNumber(const AnsiString& text, int low) {
    try {
        const int value = StrToInt(text);
        if (value >= low) return value;
    } catch (const Exception&) {
    }
    return std::nullopt;
}

}  // namespace

void PatternArguments::ApplyTo(PatternOptions& pattern) const {
    pattern.layout.tile = tile;
    pattern.layout.shiftX = shiftX.value_or(0);
    pattern.layout.shiftY = shiftY.value_or(0);
    pattern.layout.magnify = magnify.value_or(kMinMagnify);
}

int PatternValuesOf(const AnsiString& option) {
    if (option == "--tile") return 0;
    if (option == "--texture-shift" || option == "--magnify" || option == "--texture-map") return 1;
    return -1;
}

void TakePatternOption(const AnsiString& option, const AnsiString& value, PatternArguments& pattern,
                       std::vector<AnsiString>& problems) {
    if (option == "--tile") {
        pattern.tile = true;
    } else if (option == "--texture-shift") {
        const std::size_t comma = value.find(',');
        const std::optional<int> x = comma == AnsiString::npos ? std::nullopt : WholeNumber(value.substr(0, comma), 0);
        const std::optional<int> y = comma == AnsiString::npos ? std::nullopt : WholeNumber(value.substr(comma + 1), 0);
        if (x && y) {
            pattern.shiftX = x;
            pattern.shiftY = y;
        } else {
            problems.push_back("--texture-shift: нужно X,Y - два целых числа от 0, а не \"" + value + "\"");
        }
    } else if (option == "--magnify") {
        pattern.magnify = WholeNumber(value, kMinMagnify);
        if (!pattern.magnify || *pattern.magnify > kMaxMagnify)
            problems.push_back("--magnify: нужно целое число от 1 до 16, а не \"" + value + "\"");
    } else {
        pattern.textureMap = value;
    }
}

void CheckPatternCombination(const PatternArguments& pattern, bool texture, std::vector<AnsiString>& problems) {
    if (texture) {
        if (pattern.textureMap)
            problems.push_back("--texture-map и --texture вместе не используются: карта цветов сама раскрашивает "
                               "рельеф, текстуре не остаётся места");
        return;
    }
    if (pattern.tile) problems.push_back("--tile нужен только вместе с --texture: повторять нечего");
    if (pattern.shiftX) problems.push_back("--texture-shift нужен только вместе с --texture: сдвигать нечего");
    if (pattern.magnify) problems.push_back("--magnify нужен только вместе с --texture: увеличивать нечего");
}
