/*
 * Computes the guide strip one row at a time, so no picture of it is held; height and rows derive
 * from the same radius and need the same separation and marks.
 */
#include "Guides.h"

#include <algorithm>
#include <cstring>

namespace {

// The discs' radius: large enough to find at a glance, small beside the
// distance between them.
int MarkRadius(int separation, const GuideMarks& marks) {
    // A separation of 100 gives 8, hence a strip of 33 rows; a radius that was given is not
    // clamped.
    return marks.radius.value_or(std::clamp(separation / 12, 3, 12));
}

}  // namespace

int GuideStripHeight(int separation, const GuideMarks& marks) { return 4 * MarkRadius(separation, marks) + 1; }

void DrawGuideRow(std::uint8_t* row, int width, int y, int separation, const GuideMarks& marks) {
    const int radius = MarkRadius(separation, marks);
    // Each half is truncated by itself: width 801 and separation 101 give 400 - 50 = 350, and 451
    // for the other disc.
    const int left = width / 2 - separation / 2;
    const int centres[2] = {left, left + separation};
    const int dy = y - GuideStripHeight(separation, marks) / 2;
    std::memset(row, 0xFF, 3 * static_cast<std::size_t>(width));
    for (const int centre : centres) {
        // The bounds keep the writes inside the row when a disc crosses a side.
        for (int x = std::max(0, centre - radius); x <= std::min(width - 1, centre + radius); ++x) {
            const int dx = x - centre;
            if (dx * dx + dy * dy <= radius * radius) std::memset(row + 3 * static_cast<std::size_t>(x), 0, 3);
        }
    }
}
