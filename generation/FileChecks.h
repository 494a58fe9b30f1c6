#pragma once
// The check of the chosen files that the wizard's first page makes, and that
// the command line makes too: what each file gives the state, and the lines
// that name the problems found.
#include <optional>
#include <vector>

#include "AnsiString.h"
#include "Data.h"

// The names the user chose; no texture when none is to be used.
struct ChosenFiles {
    AnsiString depthMap;
    std::optional<AnsiString> texture;
    AnsiString result;
};

// Checks the names into the state, as the first page's "Вперёд>" does, and
// returns a line for each problem, in the order they are listed: the depth
// map, the result name, a texture lower than the map. The three flags start
// false; an accepted depth map sets its name and the picture's size, a
// non-empty result name is accepted as it stands, and a texture that loads
// stays in Texture. A texture that cannot be used is dropped without a line:
// UseTexture stays false.
std::vector<AnsiString> CheckChosenFiles(TModule& module, const ChosenFiles& files);

// The text that lists the problems: the heading, then each line; every line
// ends in a line feed.
AnsiString ProblemList(const std::vector<AnsiString>& problems);
