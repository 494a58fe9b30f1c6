#pragma once
// The headers of a BMP file read from its first bytes: the picture's layout
// in the file, or a refusal. Bytes in, no files.
#include <cstddef>
#include <cstdint>
#include <optional>

// The largest width or height read, as the general decoder's own limit.
constexpr std::int32_t kMaxBmpDimension = 1 << 24;

// The compression field's values that are read.
namespace BmpCompression {
constexpr std::uint32_t kRgb = 0;             // BI_RGB: no compression
constexpr std::uint32_t kRle8 = 1;            // BI_RLE8: runs of 8-bit indices
constexpr std::uint32_t kRle4 = 2;            // BI_RLE4: runs of 4-bit indices
constexpr std::uint32_t kBitfields = 3;       // BI_BITFIELDS: red, green, blue masks
constexpr std::uint32_t kAlphaBitfields = 6;  // BI_ALPHABITFIELDS: the same and an alpha mask
}  // namespace BmpCompression

// What the headers say, checked against the file's length.
struct BmpLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: the rows are stored from the top down
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = BmpCompression::kRgb;  // kRgb, kRle8 or kRle4; kRgb with bitfields
    bool bitfields = false;
    std::uint8_t masks[12] = {};  // red, green, blue, as stored, when bitfields
    const std::uint8_t* palette = nullptr;
    std::uint32_t paletteEntries = 0;
    std::uint32_t paletteEntrySize = 4;  // 3 in the old 12-byte header
    std::uint64_t pixelOffset = 0;
    std::uint64_t rowBytes = 0;  // an uncompressed row, padded to 4 bytes
    // The rows' bytes; for run-length files the stream's, the rest of the file.
    std::uint64_t pixelBytes = 0;
    const std::uint8_t* pixels = nullptr;  // null when the rows are not in memory
};

// A run-length stream of n bytes sets at most 256 × n pixels (its longest
// run, two bytes, sets 255): a file claiming more is refused by its headers,
// before any memory is reserved for the picture.
constexpr std::uint64_t kMaxRunLengthPixelsPerByte = 256;

// Every header and mask lies in a file's first kBmpHeadBytes bytes.
constexpr std::size_t kBmpHeadBytes = 1 << 16;

// data holds the first `size` bytes of a file of fileSize bytes: either all of
// it or at least kBmpHeadBytes, so that the verdict is the same as with the
// whole file. The layout's palette and pixels point into data: the palette is
// there when pixelOffset <= size, the pixels when the whole of them is.
// Nothing when the headers are no BMP's, a form not read (compressions other
// than run-length at 8 and 4 bits, bottom-up, and bitfields at 16 and 32
// bits), or inconsistent with the file's length.
std::optional<BmpLayout> ParseBmp(const std::uint8_t* data, std::size_t size, std::uint64_t fileSize);
