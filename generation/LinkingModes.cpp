#include "LinkingModes.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

#include "RowLinking.h"

namespace {

// A separation that takes a cell's pair beyond the row, so that it adds no link.
int NoLink(int cells) { return 2 * cells + 2; }

}  // namespace

std::optional<LinkingModes> LinkingModes::Of(TModule& module) {
    if (module.Linking.Plain()) return std::nullopt;
    return std::optional<LinkingModes>(std::in_place, module);
}

LinkingModes::LinkingModes(TModule& module)
    : options_(module.Linking),
      width_(module.ImageWidth),
      separation_(module, module.Linking.oversample),
      visibility_(module) {
    // A row's cells, and the separation that takes a pair beyond them, are
    // ints: a row too long for that is far beyond any memory.
    if (width_ > (std::numeric_limits<int>::max() - 2) / (2 * options_.oversample)) throw std::bad_alloc();
}

ModeLinkedRow::ModeLinkedRow(const LinkingModes& modes)
    : modes_(modes),
      cells_(modes.width_ * modes.options_.oversample),
      centre_(modes.width_ / 2 * modes.options_.oversample + modes.options_.oversample / 2),
      separations_(static_cast<std::size_t>(cells_)),
      same_(static_cast<std::size_t>(cells_)),
      root_(static_cast<std::size_t>(cells_)),
      visible_(modes.options_.hiddenSurface ? static_cast<std::size_t>(modes.width_) : 0),
      visibilityScratch_(visible_.size()),
      roots_(static_cast<std::size_t>(modes.width_)) {}

void ModeLinkedRow::Link(const TDepthGrid::Value* depths, int y) {
    const LinkingOptions& options = modes_.options_;
    const int n = options.oversample, width = modes_.width_;
    if (options.hiddenSurface) modes_.visibility_.Mark(depths, width, options.tileable, visible_.data(), visibilityScratch_.data());
    const bool allSeen = visible_.empty();
    int* const separations = separations_.data();
    if (n == 1) {
        for (int x = 0; x < width; ++x)
            separations[x] = allSeen || visible_[static_cast<std::size_t>(x)] != 0 ? modes_.separation_(depths[x]) : NoLink(cells_);
    } else {
        for (int x = 0, j = 0; x < width; ++x) {
            const int s = allSeen || visible_[static_cast<std::size_t>(x)] != 0 ? modes_.separation_(depths[x]) : NoLink(cells_);
            for (int k = 0; k < n; ++k, ++j) separations[j] = s;
        }
    }
    const int cut = options.tileable ? Cut(depths, y) : 0;
    if (cut > 0) std::rotate(separations_.begin(), separations_.begin() + cut, separations_.end());
    LinkRow(separations_.data(), cells_, same_.data());
    for (int j = cells_ - 1; j >= 0; --j) {
        const int next = same_[static_cast<std::size_t>(j)];
        root_[static_cast<std::size_t>(j)] = next == j ? j : root_[static_cast<std::size_t>(next)];
    }
    // A tile's texture lies in place at its sides, where it meets the next
    // tile, whatever cell each row starts from.
    if (options.tileable) ChooseRootsNearest(cells_ - cut);
    if (options.fromCentre) ChooseRootsNearest(centre_);
    if (cut > 0) {
        // Back from the row that starts at the cut to the picture's.
        std::vector<int>& started = same_;
        started.swap(root_);
        for (int j = 0; j < cells_; ++j) {
            const int from = j < cut ? j + cells_ - cut : j - cut;
            const int root = started[static_cast<std::size_t>(from)];
            root_[static_cast<std::size_t>(j)] = root < cells_ - cut ? root + cut : root - (cells_ - cut);
        }
    }
    const int shown = y % n;
    for (int x = 0; x < width; ++x) roots_[static_cast<std::size_t>(x)] = root_[static_cast<std::size_t>(x * n + shown)] / n;
}

int ModeLinkedRow::Cut(const TDepthGrid::Value* depths, int y) const {
    // Linked all the way round, a row's chains would close into loops that,
    // unless its repeats add up to the width a whole number of times, merge
    // into a few: a few colours in stripes. So the row is linked as a plain
    // one that starts at a cell away from both sides, a separation or more
    // from each, where its chains end instead: every pair across the sides
    // holds, and the pairs across that cell are left free, as a plain row
    // leaves those across its sides. Each row has a cell of its own, so that
    // those free pairs scatter.
    int longest = 0;
    for (int x = 0; x < modes_.width_; ++x) longest = std::max(longest, modes_.separation_(depths[x]));
    const int room = cells_ - 2 * longest;
    if (room <= 0) return cells_ / 2;
    // The row number's bits mixed as SplitMix64 mixes its state.
    std::uint64_t scattered = static_cast<std::uint64_t>(y) * 0x9E3779B97F4A7C15u;
    scattered = (scattered ^ (scattered >> 30)) * 0xBF58476D1CE4E5B9u;
    scattered = (scattered ^ (scattered >> 27)) * 0x94D049BB133111EBu;
    scattered ^= scattered >> 31;
    return longest + static_cast<int>(scattered % static_cast<std::uint64_t>(room));
}

void ModeLinkedRow::ChooseRootsNearest(int anchor) {
    // A chain runs through increasing cells, so its root is its last cell at
    // or left of the anchor or its first right of it, whichever is nearer;
    // of two as near, the right one.
    std::vector<int>& atOrLeft = same_;   // the links are no longer needed
    std::vector<int>& right = separations_;  // nor the separations
    std::fill(atOrLeft.begin(), atOrLeft.end(), -1);
    std::fill(right.begin(), right.end(), -1);
    const int last = std::min(anchor, cells_ - 1);
    for (int j = 0; j <= last; ++j) atOrLeft[static_cast<std::size_t>(root_[static_cast<std::size_t>(j)])] = j;
    for (int j = cells_ - 1; j > anchor; --j) right[static_cast<std::size_t>(root_[static_cast<std::size_t>(j)])] = j;
    for (int j = 0; j < cells_; ++j) {
        const int r = root_[static_cast<std::size_t>(j)];
        const int left = atOrLeft[static_cast<std::size_t>(r)], next = right[static_cast<std::size_t>(r)];
        root_[static_cast<std::size_t>(j)] = left < 0 || (next >= 0 && next - anchor <= anchor - left) ? next : left;
    }
}
