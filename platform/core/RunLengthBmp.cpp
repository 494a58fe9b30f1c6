#include "RunLengthBmp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Where the next pixel goes: x from the left, row from the bottom. Moves may
// leave the picture; only a pixel written there is a fault.
struct Cursor {
    std::uint64_t x = 0;
    std::uint64_t row = 0;
};

class StreamDecoder {
public:
    StreamDecoder(const BmpLayout& bmp, BitmapImage& image)
        : stream_(bmp.pixels), end_(bmp.pixels + bmp.pixelBytes), fourBits_(bmp.compression == BmpCompression::kRle4),
          storedRowPixels_(bmp.rowBytes * (fourBits_ ? 2 : 1)), image_(image) {}

    // True when the stream reached its end-of-picture code with every pixel inside.
    bool Decode() {
        Cursor at;
        for (;;) {
            if (end_ - stream_ < 2) return false;
            const unsigned count = stream_[0], value = stream_[1];
            stream_ += 2;
            if (count > 0) {  // a run: count pixels of one byte, or of its two nibbles in turn
                const auto pixel = [&](unsigned i) {
                    return static_cast<std::uint8_t>(fourBits_ ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
                };
                if (!Write(at, count, pixel)) return false;
                continue;
            }
            switch (value) {
                case 0:  // end of line
                    at.x = 0;
                    ++at.row;
                    break;
                case 1:  // end of picture
                    return true;
                case 2:  // delta: right and up
                    if (end_ - stream_ < 2) return false;
                    at.x += stream_[0];
                    at.row += stream_[1];
                    stream_ += 2;
                    break;
                default: {  // a literal run of `value` pixels, padded to 16 bits
                    const std::size_t bytes = fourBits_ ? (value + 1) / 2 : value;
                    const std::size_t stored = (bytes + 1) & ~std::size_t{1};
                    if (static_cast<std::size_t>(end_ - stream_) < stored) return false;
                    const std::uint8_t* literal = stream_;
                    const auto pixel = [&](unsigned i) {
                        return fourBits_ ? static_cast<std::uint8_t>(i % 2 == 0 ? literal[i / 2] >> 4 : literal[i / 2] & 0x0F)
                                         : literal[i];
                    };
                    if (!Write(at, value, pixel)) return false;
                    stream_ += stored;
                }
            }
        }
    }

private:
    // Writes count pixels from the cursor on, the i-th being pixel(i), and
    // moves past them. They may reach into the row's padding, as the file
    // would store the row uncompressed (writers encode whole stored rows),
    // and are dropped there; false when they reach further or lie above the
    // picture.
    template <typename Pixel>
    bool Write(Cursor& at, unsigned count, const Pixel& pixel) const {
        if (at.row >= static_cast<std::uint64_t>(image_.height) || at.x + count > storedRowPixels_) return false;
        // The image keeps its rows from the bottom one up, as the stream has them.
        std::uint8_t* const row = image_.pixels.get() + image_.rowSize * at.row;
        const std::uint64_t end = std::min<std::uint64_t>(at.x + count, static_cast<std::uint64_t>(image_.width));
        for (std::uint64_t x = at.x; x < end; ++x) row[x] = pixel(static_cast<unsigned>(x - at.x));
        at.x += count;
        return true;
    }

    const std::uint8_t* stream_;
    const std::uint8_t* const end_;
    const bool fourBits_;
    const std::uint64_t storedRowPixels_;  // a row as stored uncompressed, padding included
    BitmapImage& image_;
};

}  // namespace

std::unique_ptr<BitmapImage> DecodeRunLength(const BmpLayout& bmp,
                                             const std::array<COLORREF, BitmapImage::kPaletteSize>& colours) {
    if (bmp.pixels == nullptr) return nullptr;
    auto image = std::make_unique<BitmapImage>(bmp.width, bmp.height, colours);
    // Unset pixels and the rows' padding are zeros.
    std::memset(image->pixels.get(), 0, image->rowSize * static_cast<std::size_t>(image->height));
    if (!StreamDecoder(bmp, *image).Decode()) return nullptr;
    return image;
}
