/*
 * Turns picture positions into texture pixels: the constructor works out the texture column of
 * each picture column once, and Row pairs that shared table with the pixels of one texture row.
 */
#include "TextureSampling.h"

namespace {

// The coordinate that sample position `at` reads: shifted and wrapped into
// [0, size) when tiled, else left as it is.
long long TextureCoordinate(int at, int magnify, int shift, bool tile, int size) {
    const long long coordinate = at / magnify + static_cast<long long>(shift);
    return tile ? coordinate % size : coordinate;
}

}  // namespace

TextureSampling::TextureSampling(const TBitmap& texture, const TextureLayout& layout, int width)
    : texture_(texture),
      tile_(layout.tile),
      shiftY_(layout.shiftY),
      magnify_(layout.magnify),
      columns_(static_cast<std::size_t>(width)) {
    const int textureWidth = texture.Width();
    for (int c = 0; c < width; ++c) {
        const long long u = textureWidth > 0 ? TextureCoordinate(c, magnify_, layout.shiftX, tile_, textureWidth) : -1;
        // Only the far side is tested here; a negative u is kept, and TextureRow reads it as
        // outside too.
        columns_[static_cast<std::size_t>(c)] = u < textureWidth ? static_cast<int>(u) : -1;
    }
}

TextureRow TextureSampling::Row(int y) const {
    const int height = texture_.Height();
    const long long v = height > 0 ? TextureCoordinate(y, magnify_, shiftY_, tile_, height) : -1;
    const std::uint8_t* pixels = v >= 0 && v < height ? texture_.ScanLine(static_cast<int>(v)) : nullptr;
    return TextureRow(pixels, texture_.Palette(), columns_.data());
}

// One more than the last row read: height 10, magnify 3 and shiftY 2 read up to 9 / 3 + 2 = 5, so
// 6 rows.
long long TextureRowsNeeded(const TextureLayout& layout, int height) {
    return height > 0 ? (height - 1) / layout.magnify + 1 + static_cast<long long>(layout.shiftY) : 0;
}
