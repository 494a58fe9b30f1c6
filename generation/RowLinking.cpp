#include "RowLinking.h"

#include <algorithm>
#include <cstring>

#include "Data.h"

SeparationTable::SeparationTable(TModule& module) : module_(module), separations_(kTabulated) {
    for (int z = 0; z < kTabulated; ++z) separations_[z] = module.Separation(z);
    ordered_ = std::is_sorted(separations_.begin(), separations_.end());
}

int SeparationTable::Untabulated(int z) const { return module_.Separation(z); }

int RowsPerBand(int width) { return std::max(1, (1 << 16) / std::max(1, width)); }

void LinkRow(const int* separations, int width, int* same) {
    for (int x = 0; x < width; ++x) same[x] = x;
    for (int x = 0; x < width; ++x) {
        const int s = separations[x];
        int left = x - s / 2;
        int right = left + s;
        if (left < 0 || right >= width) continue;
        // Walk the chain that already starts at left, keeping left < right,
        // until left is free or already linked to right.
        int k = same[left];
        while (k != left && k != right) {
            if (k < right) {
                left = k;
            } else {
                left = right;
                right = k;
            }
            k = same[left];
        }
        same[left] = right;
    }
}

void LinkDepthRow(const SeparationTable& separation, const ColumnGrid::Value* depths, int width, int* separations,
                  int* same) {
    for (int x = 0; x < width; ++x) separations[x] = separation(depths[x]);
    LinkRow(separations, width, same);
}

void WriteRow(const COLORREF* colors, int width, std::uint8_t* row) {
    // Four bytes at a time, the fourth overwritten by the next pixel; the
    // last pixel's three bytes one by one, so nothing past the row is touched.
    int x = 0;
    for (; x + 1 < width; ++x) {
        const auto v = static_cast<std::uint32_t>(SwapRedBlue(static_cast<int>(colors[x])));
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                       static_cast<std::uint8_t>(v >> 16), 0};
        std::memcpy(row + 3 * x, bytes, 4);
    }
    for (; x < width; ++x) {
        const COLORREF v = static_cast<COLORREF>(SwapRedBlue(static_cast<int>(colors[x])));
        row[3 * x] = static_cast<std::uint8_t>(v);
        row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
    }
}
