/*
 * Inverts a bitmap in place, a paletted picture through its colour table alone, any other through
 * its pixel bytes.
 */
#include "CrossEyed.h"

#include "ParallelBands.h"

void InvertColours(TBitmap& bitmap) {
    BitmapImage* const image = bitmap.Handle();
    if (image == nullptr) return;
    if (!image->palette.empty()) {
        // Flips the three colour bytes; the top byte of the COLORREF stays as it is.
        for (COLORREF& colour : image->palette) colour ^= 0xFFFFFF;
        return;
    }
    const std::size_t pixelBytes = 3 * static_cast<std::size_t>(image->width);
    ForEachBand(image->height, RowsPerConversionBand(image->rowSize), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* const row = image->Row(y);
            for (std::size_t i = 0; i < pixelBytes; ++i) row[i] = static_cast<std::uint8_t>(255 - row[i]);
        }
    });
}
