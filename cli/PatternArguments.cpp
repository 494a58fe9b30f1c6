/*
 * Recognises the texture options, parses their values into PatternArguments, checks them against
 * the presence of a texture and copies them out with defaults. The optional numbers stay empty
 * until a good value comes, so the check can tell a typed 0 from an option left out. Refusals are
 * collected as lines, not thrown.
 */
#include "PatternArguments.h"

#include <climits>

#include "OptionValues.h"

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
        // Without a comma both halves are empty: `comma + 1` would wrap to 0 and read the whole
        // text as Y.
        const std::optional<int> x = comma == AnsiString::npos ? std::nullopt : WholeNumberBetween(value.substr(0, comma), 0, INT_MAX);
        const std::optional<int> y = comma == AnsiString::npos ? std::nullopt : WholeNumberBetween(value.substr(comma + 1), 0, INT_MAX);
        // Stored only as a pair, so testing shiftX alone covers both.
        if (x && y) {
            pattern.shiftX = x;
            pattern.shiftY = y;
        } else {
            problems.push_back(BadValue("--texture-shift", "X,Y - два целых числа от 0", value));
        }
    } else if (option == "--magnify") {
        // A bad value also clears an earlier good one, unlike --texture-shift.
        pattern.magnify = WholeNumberBetween(value, kMinMagnify, kMaxMagnify);
        if (!pattern.magnify) problems.push_back(BadValue("--magnify", "целое число от 1 до 16", value));
    } else {
        // Any other option lands here, so pass only those PatternValuesOf knows.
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
