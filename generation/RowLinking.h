#pragma once
// What both generators do to a row: link every pixel to the pixel that must
// show its colour, and write finished colours into a 24-bit bitmap row.
#include <cstdint>
#include <vector>

#include "Bitmap.h"

class TModule;

// The separation of every whole depth, computed once per depth and call.
class SeparationTable {
public:
    explicit SeparationTable(TModule& module) : module_(module) {}
    int operator()(float depth);

private:
    TModule& module_;
    std::vector<int> known_;  // indexed by depth; -1 until computed
};

// Links the pixels of one row of `width` columns. On return same[x] = x marks
// column x as a root (the right end of its chain); any other value is the
// column, always greater than x, whose colour column x must show. Following
// links from any column passes through increasing columns to a root.
void LinkRow(const int* separations, int width, int* same);

// Stores `width` COLORREFs as blue, green, red bytes at the start of row.
void WriteRow(const COLORREF* colors, int width, std::uint8_t* row);
