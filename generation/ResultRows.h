#pragma once
// The generators' output: finished colours into the result's 24-bit rows.
#include <cstdint>

#include "Bitmap.h"

// Stores `width` COLORREFs as blue, green, red bytes at the start of row.
void WriteRow(const COLORREF* colors, int width, std::uint8_t* row);

// Where the rows of a picture go: the whole picture, or a band of its rows
// whose first is row `first` of the picture.
class ResultRows {
public:
    explicit ResultRows(TBitmap& rows, int first = 0) : rows_(rows), first_(first) {}
    std::uint8_t* Row(int y) const { return rows_.ScanLine(y - first_); }

private:
    TBitmap& rows_;
    int first_;
};
