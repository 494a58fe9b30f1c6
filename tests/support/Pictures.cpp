#include "Pictures.h"

#include <algorithm>
#include <memory>

#include "Bitmap.h"
#include "Data.h"

PixelBytes Pattern(int x, int y, int) {
    const int first = 9 * x + 7 * y;
    return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first + 3),
            static_cast<std::uint8_t>(first + 6)};
}

PixelBytes Grey(int level) {
    const auto grey = static_cast<std::uint8_t>(level);
    return {grey, grey, grey};
}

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

std::uintmax_t SavedSize(int width, int height) {
    return 54 + BitmapImage::RowSizeFor(width) * static_cast<std::uintmax_t>(height);
}

std::pair<int, int> SizeOfFile(const AnsiString& path) {
    std::unique_ptr<TBitmap> bitmap;
    if (!LoadBitmapFile(path, bitmap)) return {-1, -1};
    return {bitmap->Width(), bitmap->Height()};
}
