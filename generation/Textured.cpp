// Textured stereogram: the roots of the chains sample the texture, which
// repeats with the largest separation met so far in the call as its period.
#include "Textured.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <mutex>
#include <vector>

#include "Data.h"
#include "LinkingModes.h"
#include "ParallelBands.h"
#include "Random.h"
#include "ResultRows.h"
#include "RowLinking.h"
#include "StereogramRows.h"
#include "TextureSampling.h"

namespace {

// The period before the first row: below any separation.
constexpr int kPeriodAtStart = -10000000;
// The last linked column before the first row: a column that no x + 1 equals.
constexpr int kLastLinkedColumnAtStart = -9;
// A row's leftmost link when the row links nothing.
constexpr int kNoLink = -1;
// A row's largest separation and the leftmost column LinkRow would link,
// found without linking. With separations of at least 0 a pair whose left end
// fits links that end (or finds it linked already), links only columns at or
// right of it, and a separation of 0 links nothing; so the answer is the
// leftmost such end.
struct RowSummary {
    int largest;
    int leftmostLink;  // kNoLink when the row links nothing
};

RowSummary Summarize(const SeparationTable& separation, const TDepthGrid::Value* depths, int width) {
    // Usually the depths' range gives the row's separations: the largest is
    // that of the deepest point, and the search for the leftmost end stops
    // where no column could give one further left.
    TDepthGrid::Value low = std::numeric_limits<TDepthGrid::Value>::max();
    TDepthGrid::Value high = std::numeric_limits<TDepthGrid::Value>::min();
    for (int x = 0; x < width; ++x) {
        low = std::min(low, depths[x]);
        high = std::max(high, depths[x]);
    }
    if (width > 0 && separation.Ordered(low, high)) {
        const int largest = separation(high);
        int leftmost = width;
        for (int x = 0; x < width && x - largest / 2 < leftmost; ++x) {
            const int s = separation(depths[x]);
            const int left = x - s / 2;
            if (s > 0 && left >= 0 && left + s < width) leftmost = std::min(leftmost, left);
        }
        return {largest, leftmost < width ? leftmost : kNoLink};
    }

    int largest = std::numeric_limits<int>::min(), leftmost = width;
    for (int x = 0; x < width; ++x) {
        const int s = separation(depths[x]);
        assert(s >= 0);
        largest = std::max(largest, s);
        const int left = x - s / 2;
        if (s > 0 && left >= 0 && left + s < width) leftmost = std::min(leftmost, left);
    }
    return {largest, leftmost < width ? leftmost : kNoLink};
}

// A row depends on the rows above it through two values only: the period,
// the largest separation of all rows so far, and the last linked column, the
// leftmost linked column of the latest row that had a link. Both follow from
// each row's linking alone, so a first pass summarises every row.
class TexturedDots : public StereogramRows {
public:
    explicit TexturedDots(TModule& module)
        : module_(module),
          separation_(module),
          sampling_(*module.Texture, module.Pattern.layout, module.ImageWidth),
          modes_(LinkingModes::Of(module)),
          rowLargest_(module.ImageHeight),
          rowLeftmostLink_(module.ImageHeight) {}

    bool Summarizes() const override { return true; }

    void Summarize(int begin, int end) override {
        const int width = module_.ImageWidth;
        ForEachBand(end - begin, RowsPerBand(width), [&](int first, int last) {
            for (int y = begin + first; y < begin + last; ++y) {
                const RowSummary summary = ::Summarize(separation_, module_.DepthGrid->Row(y), width);
                rowLargest_[y] = summary.largest;
                rowLeftmostLink_[y] = summary.leftmostLink;
            }
        });
        settled_ = false;
    }

    void Make(int begin, int end, const ResultRows& out) override {
        Settle();
        const int width = module_.ImageWidth;
        ForEachBand(end - begin, RowsPerBand(width), [&](int first, int last) {
            std::vector<int> same(width);
            std::vector<COLORREF> colors(width);
            std::optional<ModeLinkedRow> linked;
            if (modes_) linked.emplace(*modes_);
            for (int y = begin + first; y < begin + last; ++y) {
                const TDepthGrid::Value* depths = module_.DepthGrid->Row(y);
                const TextureRow sample = sampling_.Row(y);
                if (linked) {
                    // Every root samples the texture at its own column.
                    linked->Link(depths, y);
                    for (int x = 0; x < width; ++x) colors[x] = sample(linked->Root(x) % period_[y]);
                    WriteRow(colors.data(), width, out.Row(y));
                    continue;
                }
                LinkDepthRow(separation_, depths, width, same.data());
                int lastLinkedColumn = lastLinkedAtStart_[y];
                const int p = period_[y];
                assert(width == 0 || p >= 1);
                int column = (width - 1) % p;  // x % p, kept as x falls
                for (int x = width - 1; x >= 0; --x) {
                    if (same[x] != x) {
                        colors[x] = colors[same[x]];
                        lastLinkedColumn = x;
                    } else if (x + 1 == lastLinkedColumn) {
                        colors[x] = colors[x + 1];
                    } else {
                        colors[x] = sample(column);
                    }
                    if (--column < 0) column = p - 1;
                }
                WriteRow(colors.data(), width, out.Row(y));
            }
        });
    }

private:
    // Each row's period and last linked column from the summaries. The
    // colouring takes x % period[y], so period[y] >= 1 in every row that has
    // columns: a depth map's depths separate by 63 or more, and a grid filled
    // otherwise must separate by 1 or more somewhere in its first row.
    // Done once after the last summary, by the first of the calls to Make,
    // which may run at once.
    void Settle() {
        const std::lock_guard<std::mutex> hold(settling_);
        if (settled_) return;
        const int height = module_.ImageHeight;
        period_.resize(height);
        lastLinkedAtStart_.resize(height);
        int largest = kPeriodAtStart, lastLinked = kLastLinkedColumnAtStart;
        for (int y = 0; y < height; ++y) {
            largest = std::max(largest, rowLargest_[y]);
            period_[y] = largest;
            lastLinkedAtStart_[y] = lastLinked;
            if (rowLeftmostLink_[y] != kNoLink) lastLinked = rowLeftmostLink_[y];
        }
        settled_ = true;
    }

    TModule& module_;
    const SeparationTable separation_;
    const TextureSampling sampling_;
    const std::optional<LinkingModes> modes_;
    std::vector<int> rowLargest_, rowLeftmostLink_;  // the summaries
    std::vector<int> period_, lastLinkedAtStart_;
    std::mutex settling_;
    bool settled_ = false;
};

}  // namespace

std::unique_ptr<StereogramRows> TexturedRows(TModule& module) { return std::make_unique<TexturedDots>(module); }

void TModule::GenerateTextured() { MakeWholeStereogram(*this, *TexturedRows(*this)); }
