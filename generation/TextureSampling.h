#pragma once
// Where the textured generator's roots read the texture: the sample at
// column c of row y (c below the period) is the texture's pixel
// (c / magnify + shiftX, y / magnify + shiftY), wrapped round the texture's
// sides when it is tiled, white past its right side otherwise.
#include <cstdint>
#include <vector>

#include "Bitmap.h"
#include "PatternOptions.h"

// A texture sample outside the texture, as the canvas reads it.
constexpr COLORREF kOutsideTheTexture = 0xFFFFFFFF;

// One row of samples, read as COLORREFs; valid while its sampling lives.
class TextureRow {
public:
    TextureRow(const std::uint8_t* pixels, const COLORREF* palette, const int* columns)
        : pixels_(pixels), palette_(palette), columns_(columns) {}
    COLORREF operator()(int c) const {
        const int u = columns_[c];
        if (pixels_ == nullptr || u < 0) return kOutsideTheTexture;
        return PixelColor(pixels_, u, palette_);
    }

private:
    const std::uint8_t* pixels_;  // null for a row outside the texture
    const COLORREF* palette_;
    const int* columns_;
};

class TextureSampling {
public:
    // For a picture `width` columns wide: the samples' columns are below it.
    TextureSampling(const TBitmap& texture, const TextureLayout& layout, int width);
    TextureRow Row(int y) const;

private:
    const TBitmap& texture_;
    bool tile_;
    int shiftY_, magnify_;
    std::vector<int> columns_;  // the texture's column of each sample's, -1 past its side
};

// How many rows of an untiled texture a map `height` rows high reads.
long long TextureRowsNeeded(const TextureLayout& layout, int height);
