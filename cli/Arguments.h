#pragma once
// The command line's arguments, as the user typed them.
#include <optional>
#include <vector>

#include "AnimationOptions.h"
#include "AnsiString.h"
#include "PatternArguments.h"
#include "MakerOptions.h"
#include "LinkingOptions.h"

constexpr int kMinQuality = 10, kMaxQuality = 400;

struct Arguments {
    int quality = kMinQuality;
    bool qualityGiven = false;
    std::optional<AnsiString> texture;
    bool crossEyed = false;
    bool guides = false;
    std::optional<AnsiString> outDir;  // frames: one result per depth map in it
    AnsiString format = "bmp";         // the frames' form (and a single result's, when given), "bmp" or "png"
    bool formatGiven = false;
    std::optional<AnsiString> revealFrom, revealTo;
    PatternArguments pattern;  // --tile, --texture-shift, --magnify, --texture-map
    LinkingOptions linking;  // --hidden-surface, --from-centre, --oversample, --tileable
    std::vector<AnsiString> files;
    bool help = false;
    MakerOptions maker;
    AnimationOptions animation;  // frames also as one animated PNG

    bool Frames() const { return outDir.has_value(); }
    bool Reveal() const { return revealFrom.has_value(); }
};

// One message per bad argument; an empty result means the arguments are good.
std::vector<AnsiString> ParseArguments(int argc, const char* const* argv, Arguments& args);
