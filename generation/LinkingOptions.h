#pragma once
// How the generators link a row beyond the plain linking that every run
// makes: the command line's choices, all off unless asked for.

constexpr int kMinOversample = 2, kMaxOversample = 8;

struct LinkingOptions {
    bool hiddenSurface = false;  // no link for a point that one eye cannot see
    bool fromCentre = false;     // each chain's root nearest the middle column, links running outward
    int oversample = 1;          // sub-pixels a pixel at which the separations are worked out
    bool tileable = false;       // links wrap around the row's sides

    bool Plain() const { return !hiddenSurface && !fromCentre && oversample == 1 && !tileable; }
};
