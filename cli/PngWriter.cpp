#include "PngWriter.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "AtomicSave.h"
#include "Data.h"
#include "Exception.h"
#include "FileNames.h"

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

void ToSink(void* context, void* data, int size) {
    (*static_cast<const ByteSink*>(context))(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size));
}

}  // namespace

void WritePng(const TBitmap& bitmap, const ByteSink& sink) {
    const int width = bitmap.Width(), height = bitmap.Height();
    // The encoder counts in ints: its filtered rows, a byte longer each, must fit.
    const std::uint64_t rowBytes = 3 * static_cast<std::uint64_t>(width);
    if ((rowBytes + 1) * static_cast<std::uint64_t>(height) > static_cast<std::uint64_t>(INT_MAX) / 2)
        throw Exception("Stream write error");
    // The encoder takes red, green, blue from the top row down.
    std::vector<std::uint8_t> rgb(rowBytes * static_cast<std::uint64_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bitmap.ScanLine(y);
        std::uint8_t* to = rgb.data() + rowBytes * static_cast<std::uint64_t>(y);
        for (int x = 0; x < width; ++x, to += 3) {
            const COLORREF c = PixelColor(row, x, bitmap.Palette());
            to[0] = static_cast<std::uint8_t>(c);
            to[1] = static_cast<std::uint8_t>(c >> 8);
            to[2] = static_cast<std::uint8_t>(c >> 16);
        }
    }
    if (stbi_write_png_to_func(&ToSink, const_cast<ByteSink*>(&sink), width, height, 3, rgb.data(),
                               static_cast<int>(rowBytes)) == 0)
        throw Exception("Stream write error");
}

bool SavesBmp(const AnsiString& path) { return !HasExtension(path, ".png"); }

void SaveResultFile(AtomicSave& file, const TBitmap& bitmap) {
    if (SavesBmp(file.Path())) return SaveBitmapFile(file, bitmap);
    file.Write([&bitmap](const ByteSink& sink) { WritePng(bitmap, sink); });
}
