#include "SubpixelSeparations.h"

#include <cmath>

SubpixelSeparations::SubpixelSeparations(TModule& module, int subpixels)
    : module_(module), subpixels_(subpixels), separations_(kTabulated) {
    for (int z = 0; z < kTabulated; ++z) separations_[static_cast<std::size_t>(z)] = Untabulated(z);
}

int SubpixelSeparations::Untabulated(int z) const {
    if (subpixels_ == 1) return module_.Separation(z);
    // The same geometry as Separation, in double: the eyes' separation and
    // their distance in pixels, z pixels behind the picture plane.
    const double eyes = static_cast<double>(module_.PixelsPerCm) * module_.EyeSeparation;
    const double distance = static_cast<double>(module_.PixelsPerCm) * module_.ViewDistance;
    return static_cast<int>(std::floor(subpixels_ * eyes * z / (z + distance) + 0.5));
}
