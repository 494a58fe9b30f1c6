#pragma once
// The depth grid: the depth of every pixel of the picture, stored row by row.
#include <cstddef>
#include <cstdint>

#include "LargeBlock.h"

// Width columns of Height depths, At(x, y) with y = 0 the top row. Stored row
// by row, the order in which the generators read it. Depths are whole numbers
// (200 … 600 from any depth map, never below 0), so each is held in 16 bits:
// half the memory the generators stream through.
class TDepthGrid {
public:
    using Value = std::int16_t;

    // The values start undefined: ProcessDepthMap writes every one, on as
    // many cores as it uses, which also spreads the cost of the fresh pages.
    TDepthGrid(int width, int height)
        : width_(width),
          values_(AllocateLargeBlock(sizeof(Value) * static_cast<std::size_t>(width) * static_cast<std::size_t>(height))) {}
    float At(int x, int y) const { return Row(y)[x]; }
    Value* Row(int y) { return reinterpret_cast<Value*>(values_.get()) + static_cast<std::size_t>(y) * width_; }
    const Value* Row(int y) const {
        return reinterpret_cast<const Value*>(values_.get()) + static_cast<std::size_t>(y) * width_;
    }

private:
    int width_;
    LargeBlock values_;
};
