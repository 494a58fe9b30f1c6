#pragma once
// The options that lay the texture under the picture (--tile, --texture-shift,
// --magnify) and paint a picture on the relief (--texture-map).
#include <optional>
#include <vector>

#include "AnsiString.h"
#include "PatternOptions.h"

struct PatternArguments {
    bool tile = false;
    std::optional<int> shiftX, shiftY;  // both or neither
    std::optional<int> magnify;
    std::optional<AnsiString> textureMap;

    bool TextureLaid() const { return tile || shiftX || magnify; }
    bool Given() const { return TextureLaid() || textureMap; }
    // The engine's choices, the texture map not yet loaded.
    void ApplyTo(PatternOptions& pattern) const;
};

// How many values the option takes when it is one of these: 0 or 1; -1 for
// any other option.
int PatternValuesOf(const AnsiString& option);
// Takes the option (and its value, empty for --tile), with a line for a bad value.
void TakePatternOption(const AnsiString& option, const AnsiString& value, PatternArguments& pattern,
                       std::vector<AnsiString>& problems);
// The lines for options that make no sense together, given whether a
// texture is named.
void CheckPatternCombination(const PatternArguments& pattern, bool texture, std::vector<AnsiString>& problems);
