#pragma once
// The depth grid: the depth of every pixel of the picture, stored row by row.
#include <cstddef>
#include <cstdint>

#include "LargeBlock.h"

// Width columns of Height depths, At(x, y) with y = 0 the top row. Stored row
// by row, the order in which the generators read it. A grid may hold a band
// of the picture's rows alone: its rows are then those from its first row on. Depths are whole numbers
// (200 … 600 from any depth map, never below 0), so each is held in 16 bits:
// half the memory the generators stream through.
class TDepthGrid {
public:
    using Value = std::int16_t;

    // The values start undefined: ProcessDepthMap writes every one, on as
    // many cores as it uses, which also spreads the cost of the fresh pages.
    TDepthGrid(int width, int height, int firstRow = 0)
        : width_(width),
          firstRow_(firstRow),
          values_(AllocateLargeBlock(sizeof(Value) * static_cast<std::size_t>(width) * static_cast<std::size_t>(height))) {}
    float At(int x, int y) const { return Row(y)[x]; }
    Value* Row(int y) { return reinterpret_cast<Value*>(values_.get()) + Offset(y); }
    const Value* Row(int y) const { return reinterpret_cast<const Value*>(values_.get()) + Offset(y); }
    // The same memory holds rows from firstRow on, as many as it was made for.
    void MoveTo(int firstRow) { firstRow_ = firstRow; }

private:
    std::size_t Offset(int y) const { return static_cast<std::size_t>(y - firstRow_) * width_; }

    int width_;
    int firstRow_;
    LargeBlock values_;
};
