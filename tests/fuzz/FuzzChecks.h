#pragma once
// What every reader's fuzzer checks of a decoded picture.
#include <cstdlib>

#include "Bitmap.h"

// Its size as its reader's probe found it, its rows as the image's own
// layout says, and every byte of them reachable: a short buffer shows.
inline void CheckWhole(const BitmapImage& image, int width, int height) {
    if (image.width != width || image.height != height || width <= 0 || height <= 0 ||
        image.rowSize != BitmapImage::RowSizeFor(image.width, image.BytesPerPixel()) ||
        (!image.palette.empty() && image.palette.size() != BitmapImage::kPaletteSize))
        std::abort();
    volatile std::uint8_t last = image.pixels[image.rowSize * static_cast<std::size_t>(image.height) - 1];
    (void)last;
}
