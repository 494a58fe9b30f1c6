#pragma once
// What both generators do to a row: link every pixel to the pixel that must
// show its colour.
#include <cassert>
#include <vector>

#include "Data.h"

// The separation of every whole depth: depths 0 … 1023, which hold every
// depth a run meets, worked out once per call, any other when it is asked
// for; safe to read from several threads. Depths are never below 0 (the grid
// holds none: ProcessDepthMap refuses a negative Quality), and with the run's
// viewing constants neither are their separations.
class SeparationTable {
public:
    explicit SeparationTable(TModule& module);
    int operator()(int z) const {
        return z >= 0 && z < kTabulated ? separations_[static_cast<std::size_t>(z)] : Untabulated(z);
    }
    // True when no depth from low to high separates by less than a smaller
    // one: then those depths separate by at least operator()(low) and at most
    // operator()(high).
    bool Ordered(int low, int high) const { return ordered_ && low >= 0 && high < kTabulated; }

private:
    static constexpr int kTabulated = 1024;  // depths 0 … 1023
    int Untabulated(int z) const;
    TModule& module_;
    std::vector<int> separations_;
    bool ordered_;  // the tabulated separations never fall
};

// Links the pixels of one row of `width` columns, column x having the
// separation separationOf(x), which is 0 or more: a negative one would link a
// column to one left of it, and the walk along a chain need not end. On
// return same[x] = x marks column x as a root (the right end of its chain);
// any other value is the column, always greater than x, whose colour column x
// must show. Following links from any column passes through increasing
// columns to a root.
template <typename SeparationOf>
void LinkColumns(int width, int* same, const SeparationOf& separationOf) {
    for (int x = 0; x < width; ++x) same[x] = x;
    for (int x = 0; x < width; ++x) {
        const int s = separationOf(x);
        assert(s >= 0);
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

// LinkColumns with the separations given column by column.
inline void LinkRow(const int* separations, int width, int* same) {
    LinkColumns(width, same, [separations](int x) { return separations[x]; });
}

// LinkColumns for a row of depths.
inline void LinkDepthRow(const SeparationTable& separation, const TDepthGrid::Value* depths, int width, int* same) {
    LinkColumns(width, same, [&](int x) { return separation(depths[x]); });
}
