#pragma once
// The linking of a row with the choices of LinkingOptions, beside the plain
// linking of RowLinking.h alone, which runs when none is made.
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
// separation in cells, and the pair of every cell whose point both eyes see
// (every cell without hiddenSurface) joins one chain. Pixel x shows the chain
// of one of its cells, the same in a row: row y's (y mod oversample)th, so
// that the rounding to whole pixels falls on other columns in each row
// instead of lining up down the picture. A chain's colour is that of its
// root: its rightmost cell, or with fromCentre the one nearest the middle
// column. With tileable the row runs round: it is linked from a cell of its
// own away from the sides (Cut), so that its pairs across the sides hold, and
// its roots are the cells nearest the sides.
class ModeLinkedRow {
public:
    explicit ModeLinkedRow(const LinkingModes& modes);
    // Links row y of depths; then Root(x) is the column whose colour pixel x
    // shows, x itself for a root.
    void Link(const TDepthGrid::Value* depths, int y);
    int Root(int x) const { return roots_[static_cast<std::size_t>(x)]; }

private:
    int Cut(const TDepthGrid::Value* depths, int y) const;
    void ChooseRootsNearest(int anchor);

    const LinkingModes& modes_;
    int cells_, centre_;
    std::vector<int> separations_;  // each cell's, or one beyond the row for a hidden point
    std::vector<int> same_;   // the plain linking's table, over the cells
    std::vector<int> root_;   // each cell's root
    std::vector<std::uint8_t> visible_;
    std::vector<double> visibilityScratch_;
    std::vector<int> roots_;  // each pixel's root column
};
