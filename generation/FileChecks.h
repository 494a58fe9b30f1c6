#pragma once
// The check of the chosen files that the wizard's first page makes, and that
// the command line makes too: what each file gives the state, and the lines
// that name the problems found.
#include <functional>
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

// What a front may add to the depth map's check (the wizard adds nothing).
struct DepthMapReading {
    // A map that module.Files' readers alone find (a stream, not a file): no
    // file is looked for, and no result can be its file.
    bool stream = false;
    // Why a map was refused, as a line of its own after the map's line.
    std::function<AnsiString(const AnsiString& path)> whyRefused;
};

// Checks the names into the state, as the first page's "Вперёд>" does, and
// returns a line for each problem, in the order they are listed: the depth
// map, the result name, a result that is the depth map's file or the
// texture's (which the save would destroy), a texture lower than the map, a
// result too large for the BMP file that module.Files saves it as. A texture
// is lower than the map when module.Pattern's shift and magnification leave
// it too few rows, and never when it is tiled. The three flags start false;
// an accepted depth map sets its name and the picture's size, a non-empty
// result name is accepted as it stands, and a texture that loads stays in
// Texture. A texture that cannot be used is dropped without a
// line: UseTexture stays false. A picture that finds no memory to be read
// into raises std::bad_alloc, which the fronts show as "Out of memory".
std::vector<AnsiString> CheckChosenFiles(TModule& module, const ChosenFiles& files,
                                         const DepthMapReading& reading = {});

// Checks the texture map at path after CheckChosenFiles has checked the other
// files into module: a picture that module.Files's texture reader takes is
// loaded into module.Pattern.textureMap; the lines name a map that does not
// load, a result that is its file, and a size other than the depth map's
// (once the map is accepted).
std::vector<AnsiString> CheckTextureMap(TModule& module, const AnsiString& path);

// The line for an empty result name.
constexpr const char* kResultNameProblem = "-Не указан или указан недопустимый путь к результирующему файлу";

// The line for a BMP result of width × height pixels when its file would
// pass the format's 4 GB, else nothing.
std::optional<AnsiString> BmpSizeProblem(int width, int height);

// The text that lists the problems: the heading, then each line; every line
// ends in a line feed.
AnsiString ProblemList(const std::vector<AnsiString>& problems);
