#include "LinkingModes.h"

#include <cstdlib>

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
      parent_(static_cast<std::size_t>(cells_)),
      visible_(modes.options_.hiddenSurface ? static_cast<std::size_t>(modes.width_) : 0),
      roots_(static_cast<std::size_t>(modes.width_)) {}

void ModeLinkedRow::Link(const TDepthGrid::Value* depths, int y) {
    const LinkingOptions& options = modes_.options_;
    const int n = options.oversample, width = modes_.width_;
    for (int j = 0; j < cells_; ++j) parent_[static_cast<std::size_t>(j)] = j;
    if (options.hiddenSurface) modes_.visibility_.Mark(depths, width, options.tileable, visible_.data());
    for (int j = 0; j < cells_; ++j) {
        const int x = j / n;
        if (options.hiddenSurface && visible_[static_cast<std::size_t>(x)] == 0) continue;
        const int s = modes_.separation_(depths[x]);
        int left = j - s / 2, right = left + s;
        if (options.tileable) {
            left = (left % cells_ + cells_) % cells_;
            right = (right % cells_ + cells_) % cells_;
        } else if (left < 0 || right >= cells_) {
            continue;
        }
        Join(left, right);
    }
    const int shown = y % n;
    for (int x = 0; x < width; ++x) roots_[static_cast<std::size_t>(x)] = Find(x * n + shown) / n;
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

void ModeLinkedRow::Join(int a, int b) {
    const int rootA = Find(a), rootB = Find(b);
    if (rootA == rootB) return;
    if (BetterRoot(rootA, rootB))
        parent_[static_cast<std::size_t>(rootB)] = rootA;
    else
        parent_[static_cast<std::size_t>(rootA)] = rootB;
}

bool ModeLinkedRow::BetterRoot(int a, int b) const {
    if (modes_.options_.fromCentre) {
        const int fromA = std::abs(a - centre_), fromB = std::abs(b - centre_);
        if (fromA != fromB) return fromA < fromB;
    }
    return a > b;
}
