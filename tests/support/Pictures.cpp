/*
 * Makes bitmap files for tests, either pixel by pixel from a rule or as a large file that is
 * mostly a hole, and answers questions about the size of saved ones. A rule gets column, row and
 * picture width and returns the three bytes of one pixel.
 */
#include "Pictures.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "Bitmap.h"
#include "Data.h"

// The values wrap at 256: column 30 of row 0 gives 270, 273 and 276, stored as 14, 17 and 20.
PixelBytes Pattern(int x, int y, int) {
    const int first = 9 * x + 7 * y;
    return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first + 3),
            static_cast<std::uint8_t>(first + 6)};
}

PixelBytes Grey(int level) {
    const auto grey = static_cast<std::uint8_t>(level);
    return {grey, grey, grey};
}

// Rises from 0 but stops short of 255, as x stays below width: a width of 4 gives 0, 63, 127, 191.
PixelBytes GreyRamp(int x, int, int width) { return Grey(x * 255 / width); }

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void WritePicture(const std::filesystem::path& path, int width, int height, const PixelRule& rule) {
    TBitmap picture;
    picture.SetWidth(width);
    picture.SetHeight(height);
    picture.SetPixelFormat(pf24bit);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < width; ++x) std::ranges::copy(rule(x, y, width), row + 3 * x);
    }
    picture.SaveToFile(Utf8(path));
}

void WriteSparseGreyPicture(const std::filesystem::path& path, int width, int height) {
    std::vector<std::uint8_t> head(54 + 4 * BitmapImage::kPaletteSize, 0);
    const auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) head[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    // Computed in 64 bits; the header's size field below takes only the low 32.
    const std::uint64_t size = head.size() + BitmapImage::RowSizeFor(width, 1) * static_cast<std::uint64_t>(height);
    head[0] = 'B';
    head[1] = 'M';
    put(2, static_cast<std::uint32_t>(size));
    put(10, static_cast<std::uint32_t>(head.size()));  // the pixels after the palette
    put(14, 40);
    put(18, static_cast<std::uint32_t>(width));
    put(22, static_cast<std::uint32_t>(height));
    head[26] = 1;  // planes
    head[28] = 8;  // bits per pixel
    // Entry i holds i in its three colour bytes and 0 in the fourth, so 200 becomes 0xC8C8C8.
    for (std::uint32_t i = 0; i < BitmapImage::kPaletteSize; ++i) put(54 + 4 * i, i * 0x010101);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // Extending the file after the stream has closed makes the pixels read as zero, which is
    // palette entry 0, black, without writing them.
    std::filesystem::resize_file(path, size);
}

std::uintmax_t SavedSize(int width, int height) {
    // 54 is the two BMP headers, 14 and 40 bytes, with no palette.
    return 54 + BitmapImage::RowSizeFor(width) * static_cast<std::uintmax_t>(height);
}

std::pair<int, int> SizeOfFile(const AnsiString& path) {
    std::unique_ptr<TBitmap> bitmap;
    if (!LoadBitmapFile(path, bitmap)) return {-1, -1};
    return {bitmap->Width(), bitmap->Height()};
}
