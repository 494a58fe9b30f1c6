#pragma once
// The depth grid's rows from the depth map, for the whole picture at once or
// band by band.
#include <array>

#include "Data.h"

// Raises what ProcessDepthMap raises for a map or a Quality it cannot use.
void CheckDepthMap(const TModule& module);

// The depths of the module's map row by row, a palette's colours' depths
// found once.
class DepthRowSource {
public:
    explicit DepthRowSource(const TModule& module);
    // The depths of the picture's rows begin … end − 1 into the grid, which
    // holds them, on this thread.
    void Fill(TDepthGrid& grid, int begin, int end) const;
    // The same on the machine's cores.
    void FillOnCores(TDepthGrid& grid, int begin, int end) const;

private:
    const TModule& module_;
    std::array<TDepthGrid::Value, BitmapImage::kPaletteSize> depthOf_{};
};
