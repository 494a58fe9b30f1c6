/*
 * Turns the rows of an uncompressed BMP into 24-bit rows stored blue, green, red.
 * DecodeUncompressed settles the colour masks and refuses a picture that is too large or whose
 * masks cannot be split, then converts the rows in bands. Palette indices are looked up in the
 * given colours, 24-bit pixels are copied, and 16- and 32-bit pixels pass through three Field
 * objects, one per colour.
 */
#include "UncompressedBmp.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>

#include "ParallelBands.h"

namespace {

std::uint32_t Le32(const std::uint8_t* p) {
    // The top byte is cast first, since 0x80 or more shifted by 24 would reach the sign bit of an
    // int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// One colour field of a 16- or 32-bit pixel: the mask's bits, brought to the
// top of a byte, then widened to 8 bits by repeating them.
class Field {
public:
    explicit Field(std::uint32_t mask)
        : mask_(mask), bits_(std::popcount(mask)), shift_(mask == 0 ? 0 : 31 - std::countl_zero(mask) - 7) {}
    // Must hold before Of is called: a wider mask would index past the tables and make 8 - bits_
    // negative.
    bool Readable() const { return bits_ >= 1 && bits_ <= 8; }
    std::uint8_t Of(std::uint32_t pixel) const {
        // n set bits, widened by a multiplier of n-bit steps and a shift:
        // 0b11111111, 0b01010101, 0b01001001 … as the bits repeat.
        static const unsigned multiplier[9] = {0, 0xFF, 0x55, 0x49, 0x11, 0x21, 0x41, 0x81, 0x01};
        static const unsigned shift[9] = {0, 0, 0, 1, 0, 2, 4, 6, 0};
        std::uint32_t v = pixel & mask_;
        // Low masks need a left shift: 0x001F has its top bit at 4, so shift_ is -3, while 0x7C00
        // gives 7.
        v = shift_ < 0 ? v << -shift_ : v >> shift_;
        v >>= 8 - bits_;
        // With 5 bits, v = 22 (10110) gives 22 * 0x21 = 726, and 726 >> 2 = 181 (10110101).
        return static_cast<std::uint8_t>((v * multiplier[bits_]) >> shift[bits_]);
    }

private:
    std::uint32_t mask_;
    int bits_;
    int shift_;  // right shift that puts the mask's top bit at bit 7
};

}  // namespace

std::unique_ptr<BitmapImage> DecodeUncompressed(const BmpLayout& bmp,
                                                const std::array<COLORREF, BitmapImage::kPaletteSize>& colours) {
    const int width = bmp.width, height = std::abs(bmp.height);
    // Multiplied in 64 bits, as the product could overflow an int.
    if (3 * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > INT_MAX) return nullptr;
    const unsigned bits = bmp.bitsPerPixel;
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};  // red, green, blue
    if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (bmp.bitfields)
        for (int i = 0; i < 3; ++i) masks[i] = Le32(bmp.masks + 4 * i);
    const Field red(masks[0]), green(masks[1]), blue(masks[2]);
    if (bits >= 16 && (!red.Readable() || !green.Readable() || !blue.Readable() ||
                       (bmp.bitfields && masks[0] == masks[1] && masks[1] == masks[2])))
        return nullptr;

    auto image = std::make_unique<BitmapImage>(width, height);
    ForEachBand(height, RowsPerConversionBand(image->rowSize), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            // A negative height marks rows stored from the top down; otherwise the file's first
            // row is the picture's bottom one.
            const std::size_t fileRow = bmp.height < 0 ? y : height - 1 - y;
            const std::uint8_t* from = bmp.pixels + fileRow * bmp.rowBytes;
            std::uint8_t* const row = image->Row(y);
            std::uint8_t* to = row;
            for (int x = 0; x < width; ++x, to += 3) {
                if (bits <= 8) {
                    const std::size_t bit = static_cast<std::size_t>(x) * bits;
                    // With 4 bits, x = 3 starts at bit 12: byte 1, shifted by 0, the low half.
                    const unsigned index = (from[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                    const COLORREF c = colours[index];
                    // COLORREF keeps red in its low byte, the row wants blue first.
                    to[0] = static_cast<std::uint8_t>(c >> 16);
                    to[1] = static_cast<std::uint8_t>(c >> 8);
                    to[2] = static_cast<std::uint8_t>(c);
                } else if (bits == 24) {
                    std::copy(from + 3 * static_cast<std::size_t>(x), from + 3 * static_cast<std::size_t>(x) + 3, to);
                } else {
                    const std::uint8_t* p = from + static_cast<std::size_t>(x) * (bits / 8);
                    const std::uint32_t pixel = bits == 16 ? static_cast<std::uint32_t>(p[0] | p[1] << 8) : Le32(p);
                    to[0] = blue.Of(pixel);
                    to[1] = green.Of(pixel);
                    to[2] = red.Of(pixel);
                }
            }
            // Clears the padding after the last pixel.
            std::fill(to, row + image->rowSize, 0);
        }
    });
    return image;
}
