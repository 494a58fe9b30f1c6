#include "Reveal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Data.h"
#include "ParallelBands.h"

namespace {

// The depths that any depth map gives, black to white at the highest Quality.
constexpr int kNearestDepth = 200;
constexpr int kFarthestDepth = 600;
// Columns on each side of a pixel whose pairs vote on its repeat.
constexpr int kWindowRadius = 6;
// The fewest matching pairs in a window that count as a repeat.
constexpr int kLeastVotes = 2;
// Distances found by no pixel, in a row, that part a group of distances from
// the rest; a group at an end with less than 1 / kFewPixels of the pixels
// found is left out of the relief's range.
constexpr int kPartingDistances = 3;
constexpr std::uint64_t kFewPixels = 100;

// For each repeat distance that our depths give, the mean depth that gives it.
struct DepthOfSeparation {
    int shortest = 0;
    int longest = 0;
    std::vector<double> depth;  // indexed by distance − shortest

    DepthOfSeparation() {
        TModule module(nullptr);
        module.PixelsPerCm = kRunPixelsPerCm;
        module.EyeSeparation = kRunEyeSeparation;
        module.ViewDistance = kRunViewDistance;
        shortest = module.Separation(kNearestDepth);
        longest = module.Separation(kFarthestDepth);
        std::vector<double> sum(static_cast<std::size_t>(longest - shortest + 1)), count(sum.size());
        for (int z = kNearestDepth; z <= kFarthestDepth; ++z) {
            const std::size_t i = static_cast<std::size_t>(module.Separation(z) - shortest);
            sum[i] += z;
            count[i] += 1;
        }
        depth.resize(sum.size());
        for (std::size_t i = 0; i < sum.size(); ++i) depth[i] = sum[i] / count[i];
    }
};

// The working rows of one thread.
struct RowBuffers {
    std::vector<std::uint32_t> colours;
    std::vector<std::uint8_t> matches;  // kWindowRadius zeros, a flag per pixel, kWindowRadius zeros
    std::vector<std::uint8_t> votes;    // per distance, per column
    std::vector<std::uint8_t> most;     // per column, over all distances

    RowBuffers(int width, int distances)
        : colours(static_cast<std::size_t>(width)),
          matches(static_cast<std::size_t>(width) + 2 * kWindowRadius),
          votes(static_cast<std::size_t>(width) * static_cast<std::size_t>(distances)),
          most(static_cast<std::size_t>(width)) {}
};

// The votes of distance s for every pixel of the row: how many pixels of the
// window around it match their partner s columns on. Plain loops over bytes,
// which the compiler turns into vector instructions.
void CountVotes(int width, int s, RowBuffers& buffers, std::uint8_t* votes) {
    const std::uint32_t* const colours = buffers.colours.data();
    std::uint8_t* const matches = buffers.matches.data() + kWindowRadius;
    std::fill(buffers.matches.begin(), buffers.matches.end(), 0);
    std::fill(votes, votes + width, 0);
    const int half = s / 2;
    // Pixels whose pair lies inside the row: half ≤ x < width − (s − half).
    const int first = half, last = width - (s - half);
    const std::uint32_t* const left = colours + first - half;
    for (int i = 0; i < last - first; ++i) matches[first + i] = left[i] == left[i + s];
    // Only pixels whose own pair lies inside the row vote for s: beyond the
    // sides, a distance too long to have a pair there must not lose to a
    // shorter one that merely has neighbours.
    for (int x = first; x < last; ++x) {
        int sum = 0;
        for (int d = -kWindowRadius; d <= kWindowRadius; ++d) sum += matches[x + d];
        votes[x] = static_cast<std::uint8_t>(sum);
    }
}

// One row's repeat distances: 0 where no pair matched.
void FindRepeats(int width, const DepthOfSeparation& table, RowBuffers& buffers, std::uint8_t* distance) {
    const std::size_t columns = static_cast<std::size_t>(width);
    const auto votesOf = [&](int s) { return buffers.votes.data() + static_cast<std::size_t>(s - table.shortest) * columns; };
    std::uint8_t* const most = buffers.most.data();
    std::fill(most, most + width, 0);
    for (int s = table.shortest; s <= table.longest; ++s) {
        std::uint8_t* const votes = votesOf(s);
        CountVotes(width, s, buffers, votes);
        for (std::size_t x = 0; x < columns; ++x) most[x] = std::max(most[x], votes[x]);
    }
    // Twice a repeat repeats too, and by the chains of links it can match
    // where the repeat itself is broken: the shortest distance with half the
    // most votes wins. Random colours match by chance about once in 65025.
    std::fill(distance, distance + width, 0);
    for (int s = table.longest; s >= table.shortest; --s) {
        const std::uint8_t* const votes = votesOf(s);
        for (std::size_t x = 0; x < columns; ++x)
            if (most[x] >= kLeastVotes && 2 * votes[x] >= most[x]) distance[x] = static_cast<std::uint8_t>(s);
    }
    // The edges, and any stretch without a match, take the distance beside them.
    int known = -1;
    for (int x = 0; x < width; ++x) {
        if (distance[x] != 0) {
            if (known < 0) std::fill(distance, distance + x, distance[x]);
            known = x;
        } else if (known >= 0) {
            distance[x] = distance[known];
        }
    }
}

}  // namespace

std::unique_ptr<TBitmap> RevealRelief(const TBitmap& stereogram) {
    static const DepthOfSeparation table;
    const int width = stereogram.Width(), height = stereogram.Height();
    // Every distance fits a byte.
    static_assert(kFarthestDepth < 1000);
    std::vector<std::uint8_t> distances(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    ForEachBand(height, std::max(1, RowsPerBand(width) / 16), [&](int begin, int end) {
        RowBuffers buffers(width, table.longest - table.shortest + 1);
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* row = stereogram.ScanLine(y);
            for (int x = 0; x < width; ++x) buffers.colours[static_cast<std::size_t>(x)] = PixelColor(row, x, stereogram.Palette());
            FindRepeats(width, table, buffers, distances.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
        }
    });

    // The depths found, spread from black (the nearest) to white (the
    // farthest). A few pixels where the repeats broke (at the sharp edges of
    // a relief) find a twice-repeat, far from the relief's own distances:
    // the range leaves out a group of distances at either end that an empty
    // stretch parts from the rest and that holds few pixels, and the pixels
    // beyond take its ends.
    std::uint64_t count[256] = {};
    for (const std::uint8_t s : distances) ++count[s];
    const std::uint64_t found = distances.size() - count[0];
    int shortest = table.shortest, longest = table.longest;
    while (shortest < longest && count[shortest] == 0) ++shortest;
    while (longest > shortest && count[longest] == 0) --longest;
    // The group at one end, stepping by `step` from `end`: the distance past
    // its last before the empty stretch, and its pixels; the group runs to
    // `other` when no stretch parts it.
    const auto endGroup = [&](int end, int other, int step, std::uint64_t& pixels) {
        pixels = 0;
        int empty = 0;
        for (int s = end; s != other + step; s += step) {
            if (count[s] == 0) {
                if (++empty == kPartingDistances) return s - (empty - 1) * step;
                continue;
            }
            empty = 0;
            pixels += count[s];
        }
        return other + step;
    };
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        std::uint64_t pixels = 0;
        const int pastLow = endGroup(shortest, longest, 1, pixels);
        if (pastLow <= longest && pixels * kFewPixels < found) {
            shortest = pastLow;
            while (count[shortest] == 0) ++shortest;
            trimmed = true;
        }
        const int pastHigh = endGroup(longest, shortest, -1, pixels);
        if (pastHigh >= shortest && pixels * kFewPixels < found) {
            longest = pastHigh;
            while (count[longest] == 0) --longest;
            trimmed = true;
        }
    }
    std::uint8_t grey[256] = {};
    if (found > 0 && longest > shortest) {
        const double near = table.depth[static_cast<std::size_t>(shortest - table.shortest)];
        const double far = table.depth[static_cast<std::size_t>(longest - table.shortest)];
        for (int s = table.shortest; s <= table.longest; ++s) {
            const double depth = std::clamp(table.depth[static_cast<std::size_t>(s - table.shortest)], near, far);
            grey[s] = static_cast<std::uint8_t>((depth - near) / (far - near) * 255.0 + 0.5);
        }
    }

    auto relief = std::make_unique<TBitmap>();
    relief->SetWidth(width);
    relief->SetHeight(height);
    relief->SetPixelFormat(pf24bit);
    ForEachBand(height, RowsPerConversionBand(3 * static_cast<std::size_t>(width)), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* from = distances.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            std::uint8_t* to = relief->ScanLine(y);
            for (int x = 0; x < width; ++x, to += 3) to[0] = to[1] = to[2] = grey[from[x]];
        }
    });
    return relief;
}
