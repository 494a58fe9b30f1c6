#pragma once
// The separation of a depth in sub-pixels, for linking at a finer step than
// whole pixels.
#include <vector>

#include "Data.h"

// Depth z's separation in 1/subpixels of a pixel: at one sub-pixel a pixel
// exactly the run's whole-pixel separation, at more the same distance
// rounded half up to the finer step. Depths 0 … 1023 are worked out once;
// safe to read from several threads.
class SubpixelSeparations {
public:
    SubpixelSeparations(TModule& module, int subpixels);
    int operator()(int z) const {
        return z >= 0 && z < kTabulated ? separations_[static_cast<std::size_t>(z)] : Untabulated(z);
    }
    int Subpixels() const { return subpixels_; }

private:
    static constexpr int kTabulated = 1024;
    int Untabulated(int z) const;
    TModule& module_;
    int subpixels_;
    std::vector<int> separations_;
};
