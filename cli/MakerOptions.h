#pragma once
// The command line's options for the dots, the viewing geometry, the guides'
// place and size, and how much it prints, as the user typed them; each is
// off unless given.
#include <cstdint>
#include <optional>
#include <vector>

#include "AnsiString.h"
#include "RunOptions.h"

constexpr int kMaxSeed = 2147483647;
constexpr int kMinGuideSize = 1, kMaxGuideSize = 64;
constexpr std::size_t kMaxPaletteColours = 65536;

struct MakerOptions {
    std::optional<std::uint32_t> seed;  // the random sequence's start state
    std::optional<DotColours> dots;     // --dots: colour, grey or black and white
    std::optional<AnsiString> palette;  // a picture whose colours the dots take
    // The viewing constants as the run takes them, each the float nearest to
    // the decimal typed (pixels per centimetre from --dpi's pixels per inch).
    std::optional<float> pixelsPerCm, eyeSeparation, viewDistance;
    bool guidesBottom = false;
    std::optional<int> guideSize;  // the marks' radius in pixels
    bool quiet = false;            // nothing printed but problems

    bool GeometryGiven() const { return pixelsPerCm || eyeSeparation || viewDistance; }
    bool DotsGiven() const { return seed || dots || palette; }
    bool GuidesGiven() const { return guidesBottom || guideSize; }
    // The run's geometry and dots without the palette's colours, which are
    // read with the other files.
    RunOptions Run() const;
};

// How many values the option takes when it is one of these, else nothing.
std::optional<int> MakerOptionValues(const AnsiString& option);

// Takes the option, with its value when it has one; a line for a bad value.
void TakeMakerOption(const AnsiString& option, const AnsiString& value, MakerOptions& options,
                     std::vector<AnsiString>& problems);

// The lines for options that make no sense together, here or with the
// texture (random dots only are drawn from the sequence and coloured).
void CheckMakerCombination(const MakerOptions& options, bool texture, std::vector<AnsiString>& problems);

// The float nearest to numerator / denominator, ties to even, computed
// exactly: the same on every processor. For quotients from 2^-8 to 2^24 of
// numerators below 2^40.
float NearestFloat(std::uint64_t numerator, std::uint64_t denominator);
