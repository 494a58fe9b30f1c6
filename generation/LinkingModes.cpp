#include "LinkingModes.h"

#include <cstdlib>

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
      visibility_(module) {}

ModeLinkedRow::ModeLinkedRow(const LinkingModes& modes)
    : modes_(modes),
      cells_(modes.width_ * modes.options_.oversample),
      centre_(modes.width_ / 2 * modes.options_.oversample + modes.options_.oversample / 2),
      separations_(static_cast<std::size_t>(cells_)),
      same_(static_cast<std::size_t>(cells_)),
      root_(static_cast<std::size_t>(cells_)),
      parent_(modes.options_.tileable ? static_cast<std::size_t>(cells_) : 0),
      visible_(modes.options_.hiddenSurface ? static_cast<std::size_t>(modes.width_) : 0),
      roots_(static_cast<std::size_t>(modes.width_)) {}

void ModeLinkedRow::Link(const TDepthGrid::Value* depths, int y) {
    const LinkingOptions& options = modes_.options_;
    const int n = options.oversample, width = modes_.width_;
    if (options.hiddenSurface) modes_.visibility_.Mark(depths, width, options.tileable, visible_.data());
    for (int x = 0, j = 0; x < width; ++x) {
        const bool linked = visible_.empty() || visible_[static_cast<std::size_t>(x)] != 0;
        const int s = linked ? modes_.separation_(depths[x]) : NoLink(cells_);
        for (int k = 0; k < n; ++k, ++j) separations_[static_cast<std::size_t>(j)] = s;
    }
    LinkRow(separations_.data(), cells_, same_.data());
    for (int j = cells_ - 1; j >= 0; --j) {
        const int next = same_[static_cast<std::size_t>(j)];
        root_[static_cast<std::size_t>(j)] = next == j ? j : root_[static_cast<std::size_t>(next)];
    }
    if (options.tileable) JoinAcrossTheSides();
    if (options.fromCentre) ChooseCentralRoots();
    const int shown = y % n;
    for (int x = 0; x < width; ++x) roots_[static_cast<std::size_t>(x)] = root_[static_cast<std::size_t>(x * n + shown)] / n;
}

void ModeLinkedRow::JoinAcrossTheSides() {
    for (int j = 0; j < cells_; ++j) parent_[static_cast<std::size_t>(j)] = j;
    // Only cells within a separation of a side have pairs that cross it.
    for (int j = 0; j < cells_; ++j) {
        const int s = separations_[static_cast<std::size_t>(j)];
        if (s >= NoLink(cells_)) continue;
        const int left = j - s / 2, right = left + s;
        if (left >= 0 && right < cells_) continue;
        const int a = Find(root_[static_cast<std::size_t>((left % cells_ + cells_) % cells_)]);
        const int b = Find(root_[static_cast<std::size_t>(right % cells_)]);
        if (a != b) parent_[static_cast<std::size_t>(std::min(a, b))] = std::max(a, b);
    }
    for (int j = 0; j < cells_; ++j) root_[static_cast<std::size_t>(j)] = Find(root_[static_cast<std::size_t>(j)]);
}

void ModeLinkedRow::ChooseCentralRoots() {
    // Each chain's cell nearest the middle, kept at the chain's rightmost
    // cell: nearer wins, and of two as near the right one.
    std::vector<int>& best = same_;  // the links are no longer needed
    for (int j = 0; j < cells_; ++j) best[static_cast<std::size_t>(j)] = -1;
    for (int j = 0; j < cells_; ++j) {
        int& chosen = best[static_cast<std::size_t>(root_[static_cast<std::size_t>(j)])];
        if (chosen < 0 || std::abs(j - centre_) <= std::abs(chosen - centre_)) chosen = j;
    }
    for (int j = 0; j < cells_; ++j) root_[static_cast<std::size_t>(j)] = best[static_cast<std::size_t>(root_[static_cast<std::size_t>(j)])];
}

int ModeLinkedRow::Find(int cell) {
    // Halving the path on the way keeps the next walk short.
    while (parent_[static_cast<std::size_t>(cell)] != cell) {
        const int up = parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(cell)])];
        parent_[static_cast<std::size_t>(cell)] = up;
        cell = up;
    }
    return cell;
}
