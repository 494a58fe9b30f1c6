// Writes pictures made from arbitrary bytes as PNG and reads them back: the
// reader must find a whole file of exactly those pixels.
#include <cstdlib>
#include <memory>
#include <vector>

#include "PngReader.h"
#include "PngWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    // Up to 256 × 64 pixels, their bytes the input's over and over.
    const int width = 1 + data[0], height = 1 + data[1] % 64;
    TBitmap bitmap;
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    std::size_t at = 2;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int i = 0; i < 3 * width; ++i, ++at) row[i] = data[2 + (at - 2) % (size - 2)];
    }
    std::vector<std::uint8_t> png;
    WritePng(bitmap, [&png](const std::uint8_t* bytes, std::size_t count) { png.insert(png.end(), bytes, bytes + count); });
    const std::unique_ptr<BitmapImage> image = DecodePng(png.data(), png.size());
    if (image == nullptr || image->width != width || image->height != height || !image->palette.empty()) std::abort();
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < 3 * width; ++i)
            if (image->Row(y)[i] != bitmap.ScanLine(y)[i]) std::abort();
    return 0;
}
