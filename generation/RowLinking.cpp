#include "RowLinking.h"

#include <algorithm>

#include "Data.h"

SeparationTable::SeparationTable(TModule& module) : module_(module), separations_(kTabulated) {
    for (int z = 0; z < kTabulated; ++z) separations_[z] = module.Separation(z);
}

int SeparationTable::operator()(float depth) const {
    const int z = static_cast<int>(depth);
    return z >= 0 && z < kTabulated ? separations_[z] : module_.Separation(z);
}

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

void WriteRow(const COLORREF* colors, int width, std::uint8_t* row) {
    for (int x = 0; x < width; ++x) {
        const COLORREF v = static_cast<COLORREF>(SwapRedBlue(static_cast<int>(colors[x])));
        row[3 * x] = static_cast<std::uint8_t>(v);
        row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
    }
}
