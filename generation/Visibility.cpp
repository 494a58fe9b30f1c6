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

void Visibility::Mark(const TDepthGrid::Value* depths, int width, bool wrap, std::uint8_t* visible) const {
    if (width <= 0) return;
    const int nearest = *std::min_element(depths, depths + width);
    for (int x = 0; x < width; ++x) {
        const int z = depths[x];
        const float approach = Approach(z);
        bool seen = true;
        // The line of sight to either eye, t columns from x, lies at depth
        // z − t·approach; once it is nearer than the row's nearest point
        // nothing can cross it.
        for (int t = 1; t < width && seen; ++t) {
            const float line = z - t * approach;
            if (line <= nearest) break;
            int left = x - t, right = x + t;
            if (wrap) {
                left = (left % width + width) % width;
                right %= width;
            } else if (left < 0 && right >= width) {
                break;
            }
            seen = !((left >= 0 && depths[left] < line) || (right < width && depths[right] < line));
        }
        visible[x] = seen ? 1 : 0;
    }
}
