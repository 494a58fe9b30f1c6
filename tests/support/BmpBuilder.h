#pragma once
// BMP files made in code for the reader's tests and the fuzzer's seeds: every
// header form, bit depth and row order, with the fields a test may then damage.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace bmp_builder {

struct BmpLayoutPlan {
    int width = 1;
    int height = 1;  // negative: rows stored from the top down
    int bitsPerPixel = 24;
    std::uint32_t headerSize = 40;  // 12, 40, 52, 56, 108 or 124
    std::uint32_t compression = 0;  // 3 or 6: the masks below are written
    std::uint32_t masks[4] = {};    // red, green, blue, alpha
    // 0x00RRGGBB; written as blue, green, red (and 0 except in the 12-byte header).
    std::vector<std::uint32_t> palette;
    bool writeColoursUsed = true;  // the palette's size in the colours-used field
    std::uint32_t gapBeforePixels = 0;
    // The stored value of pixel (x, y), y = 0 the top row: a palette index, a
    // 16- or 32-bit word, or 0x00RRGGBB at 24 bits.
    std::function<std::uint32_t(int x, int y)> pixel = [](int, int) { return 0u; };
};

inline void PutLE(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
    if (out.size() < at + bytes) out.resize(at + bytes, 0);
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::size_t RowBytes(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// Byte positions of the fields that tests change.
constexpr std::size_t kPixelOffsetField = 10;
constexpr std::size_t kHeaderSizeField = 14;
constexpr std::size_t kWidthField = 18;
constexpr std::size_t kHeightField = 22;
constexpr std::size_t kPlanesField = 26;
constexpr std::size_t kBitsField = 28;
constexpr std::size_t kCompressionField = 30;
constexpr std::size_t kColoursUsedField = 46;

inline std::vector<std::uint8_t> BuildBmp(const BmpLayoutPlan& plan) {
    const bool core = plan.headerSize == 12;
    const bool bitfields = plan.compression == 3 || plan.compression == 6;
    std::vector<std::uint8_t> out(14 + plan.headerSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutLE(out, kHeaderSizeField, plan.headerSize, 4);
    if (core) {
        PutLE(out, 18, static_cast<std::uint32_t>(plan.width), 2);
        PutLE(out, 20, static_cast<std::uint32_t>(plan.height), 2);
        PutLE(out, 22, 1, 2);
        PutLE(out, 24, static_cast<std::uint32_t>(plan.bitsPerPixel), 2);
    } else {
        PutLE(out, kWidthField, static_cast<std::uint32_t>(plan.width), 4);
        PutLE(out, kHeightField, static_cast<std::uint32_t>(plan.height), 4);
        PutLE(out, kPlanesField, 1, 2);
        PutLE(out, kBitsField, static_cast<std::uint32_t>(plan.bitsPerPixel), 2);
        PutLE(out, kCompressionField, plan.compression, 4);
        if (plan.writeColoursUsed) PutLE(out, kColoursUsedField, static_cast<std::uint32_t>(plan.palette.size()), 4);
        // From the 52-byte header on the masks are part of it; the 40-byte one is followed by them.
        const int maskCount = plan.compression == 6 ? 4 : 3;
        if (plan.headerSize >= 52) {
            for (int i = 0; i < (plan.headerSize >= 56 ? 4 : 3); ++i) PutLE(out, 54 + 4 * i, plan.masks[i], 4);
        } else if (bitfields) {
            for (int i = 0; i < maskCount; ++i) PutLE(out, out.size(), plan.masks[i], 4);
        }
    }
    for (std::uint32_t colour : plan.palette) {
        out.push_back(static_cast<std::uint8_t>(colour));
        out.push_back(static_cast<std::uint8_t>(colour >> 8));
        out.push_back(static_cast<std::uint8_t>(colour >> 16));
        if (!core) out.push_back(0);
    }
    out.resize(out.size() + plan.gapBeforePixels, 0xEE);
    PutLE(out, kPixelOffsetField, static_cast<std::uint32_t>(out.size()), 4);

    const int rows = plan.height < 0 ? -plan.height : plan.height;
    const std::size_t rowBytes = RowBytes(plan.width, plan.bitsPerPixel);
    for (int stored = 0; stored < rows; ++stored) {
        const int y = plan.height < 0 ? stored : rows - 1 - stored;
        std::vector<std::uint8_t> row(rowBytes, 0);
        for (int x = 0; x < plan.width; ++x) {
            const std::uint32_t v = plan.pixel(x, y);
            const std::size_t bit = static_cast<std::size_t>(x) * plan.bitsPerPixel;
            switch (plan.bitsPerPixel) {
                case 1: case 4: case 8:  // the leftmost pixel in the highest bits
                    row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - plan.bitsPerPixel - bit % 8));
                    break;
                case 24:
                    row[bit / 8] = static_cast<std::uint8_t>(v);
                    row[bit / 8 + 1] = static_cast<std::uint8_t>(v >> 8);
                    row[bit / 8 + 2] = static_cast<std::uint8_t>(v >> 16);
                    break;
                default:  // 16 and 32 bits: a little-endian word
                    for (int i = 0; i < plan.bitsPerPixel / 8; ++i)
                        row[bit / 8 + i] = static_cast<std::uint8_t>(v >> (8 * i));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    PutLE(out, 2, static_cast<std::uint32_t>(out.size()), 4);  // file size
    return out;
}

inline std::vector<std::uint32_t> GreyPalette() {
    std::vector<std::uint32_t> palette;
    for (std::uint32_t g = 0; g < 256; ++g) palette.push_back(g * 0x010101);
    return palette;
}

}  // namespace bmp_builder
