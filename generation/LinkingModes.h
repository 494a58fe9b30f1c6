#pragma once
// The linking of a row with the choices of LinkingOptions, beside the plain
// linking of RowLinking.h, which runs when none is made.
#include <cstdint>
#include <optional>
#include <vector>

#include "Data.h"
#include "SubpixelSeparations.h"
#include "Visibility.h"

// What every row of a call shares; safe to read from several threads.
class LinkingModes {
public:
    // None when the module's choices are the plain linking's.
    static std::optional<LinkingModes> Of(TModule& module);
    explicit LinkingModes(TModule& module);

private:
    friend class ModeLinkedRow;
    LinkingOptions options_;
    int width_;
    SubpixelSeparations separation_;
    Visibility visibility_;
};

// One thread's linking, row after row. The row is worked at `oversample`
// cells a pixel: cell j has the depth of pixel j / oversample and its
// separation in cells, the pair of every cell is joined into one chain, and
// pixel x shows the chain of one of its cells, the same in a row: row y's
// (y mod oversample)th, so that the rounding to whole pixels falls on other
// columns in each row instead of lining up down the picture. Each chain is coloured by its
// root, the rightmost of its cells, or with fromCentre the one nearest the
// middle column. A chain may run both ways here, and with tileable across
// the sides, so the plain linking's links to the right do not hold; the
// chains are kept as sets whose representative is the root.
class ModeLinkedRow {
public:
    explicit ModeLinkedRow(const LinkingModes& modes);
    // Links row y of depths; then Root(x) is the column whose colour pixel x
    // shows, x itself for a root.
    void Link(const TDepthGrid::Value* depths, int y);
    int Root(int x) const { return roots_[static_cast<std::size_t>(x)]; }

private:
    int Find(int cell);
    void Join(int a, int b);
    bool BetterRoot(int a, int b) const;

    const LinkingModes& modes_;
    int cells_, centre_;
    std::vector<int> parent_;
    std::vector<std::uint8_t> visible_;
    std::vector<int> roots_;
};
