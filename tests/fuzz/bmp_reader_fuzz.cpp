// Feeds arbitrary bytes to the BMP reader: it must refuse or decode, never
// read outside the data, and a decoded image must be whole.
#include <cstdint>
#include <cstdlib>

#include "ImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HBITMAP image = DecodeBmp(data, size);
    if (image != nullptr) {
        if (image->width <= 0 || image->height <= 0 || image->rowSize != BitmapImage::RowSizeFor(image->width))
            std::abort();
        // Touch the last byte of the last row, so that a short buffer shows.
        volatile std::uint8_t last = image->pixels[image->rowSize * static_cast<std::size_t>(image->height) - 1];
        (void)last;
    }
    delete image;
    return 0;
}
