#pragma once
// How ForEachBand hands out rows, for the tests of the worker pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "ParallelBands.h"

// Runs ForEachBand and returns how often each row was handed out; also checks
// that bands are non-empty, ordered runs inside 0 … count.
inline std::vector<int> Coverage(int count, int minRowsPerBand) {
    std::vector<std::atomic<int>> seen(static_cast<std::size_t>(std::max(count, 0)));
    std::atomic<bool> badBand{false};
    ForEachBand(count, minRowsPerBand, [&](int begin, int end) {
        if (begin < 0 || begin >= end || end > count) badBand = true;
        for (int y = begin; y < end && !badBand; ++y) ++seen[static_cast<std::size_t>(y)];
    });
    EXPECT_FALSE(badBand) << count << " rows, " << minRowsPerBand << " per band";
    std::vector<int> counts;
    for (const std::atomic<int>& s : seen) counts.push_back(s);
    return counts;
}
