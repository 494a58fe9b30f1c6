#include "Visibility.h"

#include <algorithm>

namespace {

constexpr int kTabulated = 1024;

}  // namespace

Visibility::Visibility(const TModule& module)
    : eyes_(module.PixelsPerCm * module.EyeSeparation),
      distance_(module.PixelsPerCm * module.ViewDistance),
      approach_(kTabulated) {
    for (int z = 0; z < kTabulated; ++z) approach_[static_cast<std::size_t>(z)] = 2 * (z + distance_) / eyes_;
}

float Visibility::Approach(int z) const {
    return z >= 0 && z < kTabulated ? approach_[static_cast<std::size_t>(z)] : 2 * (z + distance_) / eyes_;
}

bool Visibility::SeenByBoth(const TDepthGrid::Value* depths, int width, bool wrap, int nearest, int x) const {
    const int z = depths[x];
    const float approach = Approach(z);
    // The line of sight to either eye, t columns from x, lies at depth
    // z − t·approach; once it is nearer than the row's nearest point nothing
    // can cross it.
    for (int t = 1; t < width; ++t) {
        const float line = z - t * approach;
        if (line <= nearest) break;
        int left = x - t, right = x + t;
        if (wrap) {
            left = (left % width + width) % width;
            right %= width;
        } else if (left < 0 && right >= width) {
            break;
        }
        if ((left >= 0 && depths[left] < line) || (right < width && depths[right] < line)) return false;
    }
    return true;
}

void Visibility::Mark(const TDepthGrid::Value* depths, int width, bool wrap, std::uint8_t* visible, double* scratch) const {
    if (width <= 0) return;
    const int nearest = *std::min_element(depths, depths + width);
    // Every line of sight from the row comes nearer by at least the nearest
    // depth's approach a column, so a point that no column's depth plus that
    // approach for each column between undercuts is seen by both eyes. That
    // bound, from the left and from the right, passes most points at once;
    // a margin keeps its rounding from passing one that the exact test hides.
    constexpr double kMargin = 0.5;
    constexpr double kFar = 1e30;
    const double least = Approach(nearest);
    double* const fromLeft = scratch;
    double reach = kFar;
    for (int round = wrap ? 2 : 1; round > 0; --round)
        for (int x = 0; x < width; ++x) {
            fromLeft[x] = reach;
            reach = std::min(reach, static_cast<double>(depths[x])) + least;
        }
    reach = kFar;
    if (wrap)
        for (int x = width - 1; x >= 0; --x) reach = std::min(reach, static_cast<double>(depths[x])) + least;
    for (int x = width - 1; x >= 0; --x) {
        const double bound = std::min(reach, fromLeft[x]);
        visible[x] = bound >= depths[x] + kMargin || SeenByBoth(depths, width, wrap, nearest, x) ? 1 : 0;
        reach = std::min(reach, static_cast<double>(depths[x])) + least;
    }
}
