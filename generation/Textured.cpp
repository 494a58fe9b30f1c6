// Textured stereogram: the roots of the chains sample the texture, which
// repeats with the largest separation met so far in the call as its period.
#include <algorithm>
#include <vector>

#include "Data.h"
#include "ParallelBands.h"
#include "Random.h"
#include "RowLinking.h"

namespace {

constexpr int kNoLink = -9;  // no x + 1 equals it

// The texture's pixel as a COLORREF; 0xFFFFFFFF outside the texture.
COLORREF Sample(const TBitmap& texture, int x, int y) {
    if (x < 0 || x >= texture.Width() || y < 0 || y >= texture.Height()) return 0xFFFFFFFF;
    const std::uint8_t* p = texture.ScanLine(y) + 3 * x;
    return static_cast<COLORREF>(p[2] | (p[1] << 8) | (p[0] << 16));
}

constexpr int kUnknown = -10;

// The leftmost column LinkRow would link, without linking. With separations
// of at least 0 a pair whose left end fits links that end (or finds it linked
// already), links only columns at or right of it, and a separation of 0 links
// nothing; so the answer is the leftmost such end. kUnknown when a
// separation is negative, where only linking tells.
int LeftmostLink(const int* separations, int width) {
    int leftmost = width;
    for (int x = 0; x < width; ++x) {
        const int s = separations[x];
        if (s < 0) return kUnknown;
        const int left = x - s / 2;
        if (s > 0 && left >= 0 && left + s < width) leftmost = std::min(leftmost, left);
    }
    return leftmost < width ? leftmost : kNoLink;
}

}  // namespace

void TModule::GenerateTextured() {
    const int width = ImageWidth, height = ImageHeight;
    const SeparationTable separation(*this);
    const TBitmap& texture = *Texture;
    auto linkRow = [&](int y, std::vector<int>& separations, std::vector<int>& same) {
        const ColumnGrid::Value* depths = DepthGrid->Row(y);
        for (int x = 0; x < width; ++x) separations[x] = separation(depths[x]);
        LinkRow(separations.data(), width, same.data());
    };

    // A row depends on the rows above it through two values only: the period,
    // the largest separation of all rows so far, and the last linked column,
    // the leftmost linked column of the latest row that had a link. Both follow
    // from each row's linking alone, so a first pass finds them for every row.
    std::vector<int> rowLargest(height), rowLeftmostLink(height);
    ForEachBand(height, RowsPerBand(width), [&](int begin, int end) {
        std::vector<int> same(width), separations(width);
        for (int y = begin; y < end; ++y) {
            const ColumnGrid::Value* depths = DepthGrid->Row(y);
            for (int x = 0; x < width; ++x) separations[x] = separation(depths[x]);
            rowLargest[y] = width > 0 ? *std::max_element(separations.begin(), separations.end()) : 0;
            rowLeftmostLink[y] = LeftmostLink(separations.data(), width);
            if (rowLeftmostLink[y] == kUnknown) {
                LinkRow(separations.data(), width, same.data());
                rowLeftmostLink[y] = kNoLink;
                for (int x = 0; x < width; ++x)
                    if (same[x] != x) {
                        rowLeftmostLink[y] = x;
                        break;
                    }
            }
        }
    });
    std::vector<int> period(height), lastLinkedAtStart(height);
    int largest = -10000000, lastLinked = kNoLink;
    for (int y = 0; y < height; ++y) {
        if (width > 0) largest = std::max(largest, rowLargest[y]);
        period[y] = largest;
        lastLinkedAtStart[y] = lastLinked;
        if (rowLeftmostLink[y] != kNoLink) lastLinked = rowLeftmostLink[y];
    }

    ForEachBand(height, RowsPerBand(width), [&](int begin, int end) {
        std::vector<int> same(width), separations(width);
        std::vector<COLORREF> colors(width);
        for (int y = begin; y < end; ++y) {
            linkRow(y, separations, same);
            int lastLinkedColumn = lastLinkedAtStart[y];
            const int p = period[y];
            // x % p, kept as x falls, when the period is positive (as any
            // depth map's is); otherwise the remainder itself.
            int column = p > 0 && width > 0 ? (width - 1) % p : 0;
            for (int x = width - 1; x >= 0; --x) {
                if (same[x] != x) {
                    colors[x] = colors[same[x]];
                    lastLinkedColumn = x;
                } else if (x + 1 == lastLinkedColumn) {
                    colors[x] = colors[x + 1];
                } else {
                    colors[x] = Sample(texture, p > 0 ? column : x % p, y);
                }
                if (--column < 0) column = p - 1;
            }
            WriteRow(colors.data(), width, Stereogram->ScanLine(y));
        }
    });
    // No colours are drawn, but the sequence advances as for a random-dot picture.
    ProgramRandom().Skip(static_cast<std::uint64_t>(width) * height);
}
