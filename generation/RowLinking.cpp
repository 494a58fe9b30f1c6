#include "RowLinking.h"

#include "Data.h"

int SeparationTable::operator()(float depth) {
    const int z = static_cast<int>(depth);
    if (z < 0 || z > 65535) return module_.Separation(z);
    if (static_cast<std::size_t>(z) >= known_.size()) known_.resize(z + 1, -1);
    int& s = known_[z];
    if (s < 0) s = module_.Separation(z);
    return s;
}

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
