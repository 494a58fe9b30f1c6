#pragma once
// What a front may choose beyond the wizard's settings: the viewing geometry
// of the separations, the colours of the random dots and where their draws
// start. The defaults are the wizard's, which it never changes.
#include <cstdint>
#include <optional>
#include <vector>

#include "Bitmap.h"

// The viewing geometry that every run sets: pixels per centimetre, the eyes'
// separation and their distance from the picture, in centimetres.
constexpr float kRunPixelsPerCm = 38.4f;
constexpr float kRunEyeSeparation = 8.0f;
constexpr float kRunViewDistance = 20.0f;

struct ViewingGeometry {
    float pixelsPerCm = kRunPixelsPerCm;
    float eyeSeparation = kRunEyeSeparation;
    float viewDistance = kRunViewDistance;
};

// How a random dot's colour comes from its one draw of the sequence.
enum class DotColours {
    kColour,      // the draw below 65025, plus 100, as a colour value
    kGrey,        // the draw below 256 as a grey
    kBlackWhite,  // the draw below 2: black or white
    kPalette,     // the draw below the palette's size picks its colour
};

struct RunOptions {
    ViewingGeometry geometry;
    DotColours dots = DotColours::kColour;
    std::vector<COLORREF> palette;  // kPalette's colours, at least one
    // The state the picture's draws start from, the program's sequence left
    // as it is; none: the picture continues the program's sequence and
    // leaves it past its draws, as each of the wizard's runs does.
    std::optional<std::uint64_t> randomStart;
};
