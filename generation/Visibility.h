#pragma once
// Which points of a row both eyes see.
#include <cstdint>
#include <vector>

#include "Data.h"

// A point z pixels behind the picture plane at column x is seen by the eyes
// EyeSeparation apart and ViewDistance in front, each half the separation to
// one side of it; it is hidden from one of them when a nearer surface
// crosses that eye's line of sight. Safe to use from several threads.
class Visibility {
public:
    explicit Visibility(const TModule& module);
    // visible[x] = 1 when both eyes see the point of column x, else 0. With
    // wrap the row continues across its sides, as a tile's does. scratch
    // holds width values of the caller's, for the call to write.
    void Mark(const TDepthGrid::Value* depths, int width, bool wrap, std::uint8_t* visible, double* scratch) const;

private:
    // How much nearer, in depth, a line of sight from depth z comes for each
    // column it moves towards its eye.
    float Approach(int z) const;
    bool SeenByBoth(const TDepthGrid::Value* depths, int width, bool wrap, int nearest, int x) const;
    float eyes_, distance_;  // in pixels
    std::vector<float> approach_;  // depths 0 … 1023
};
