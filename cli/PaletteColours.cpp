/*
 * Converts the caller's own picture to 24 bits, then scans it, a set spotting repeats while the
 * vector keeps the first-seen order.
 */
#include "PaletteColours.h"

#include <unordered_set>

std::optional<std::vector<COLORREF>> DistinctColours(TBitmap& picture, std::size_t most) {
    picture.SetPixelFormat(pf24bit);
    std::vector<COLORREF> colours;
    std::unordered_set<COLORREF> seen;
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const COLORREF colour = PixelColor(row, x);
            if (!seen.insert(colour).second) continue;
            // Only a new colour gets here, so exactly `most` still succeed.
            if (colours.size() == most) return std::nullopt;
            colours.push_back(colour);
        }
    }
    return colours;
}
