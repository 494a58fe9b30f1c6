#include "BmpHeaders.h"

#include <cstring>

namespace {

std::uint32_t Le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::optional<BmpLayout> ParseBmp(const std::uint8_t* data, std::size_t size, std::uint64_t fileSize) {
    constexpr std::size_t kFileHeader = 14;
    if (size < kFileHeader + 4 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
    const std::uint64_t pixelOffset = Le32(data + 10);
    const std::uint32_t headerSize = Le32(data + 14);
    // Core (12), info (40), V2 (52), V3 (56), V4 (108) and V5 (124) headers.
    switch (headerSize) {
        case 12: case 40: case 52: case 56: case 108: case 124: break;
        default: return std::nullopt;
    }
    if (size < kFileHeader + headerSize) return std::nullopt;
    const std::uint8_t* info = data + kFileHeader;

    BmpLayout bmp;
    std::uint32_t planes, compression = BmpCompression::kRgb, coloursUsed = 0;
    if (headerSize == 12) {
        bmp.width = static_cast<std::int32_t>(Le16(info + 4));   // unsigned 16 bits
        bmp.height = static_cast<std::int32_t>(Le16(info + 6));  // always bottom-up
        planes = Le16(info + 8);
        bmp.bitsPerPixel = Le16(info + 10);
        bmp.paletteEntrySize = 3;
    } else {
        bmp.width = static_cast<std::int32_t>(Le32(info + 4));
        bmp.height = static_cast<std::int32_t>(Le32(info + 8));
        planes = Le16(info + 12);
        bmp.bitsPerPixel = Le16(info + 14);
        compression = Le32(info + 16);
        coloursUsed = Le32(info + 32);
    }
    if (bmp.width <= 0 || bmp.width > kMaxBmpDimension) return std::nullopt;
    if (bmp.height == 0 || bmp.height < -kMaxBmpDimension || bmp.height > kMaxBmpDimension)
        return std::nullopt;
    if (planes != 1) return std::nullopt;
    switch (bmp.bitsPerPixel) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return std::nullopt;
    }

    std::uint64_t headerEnd = kFileHeader + headerSize;
    // Run-length streams only of their own bit depth and from the bottom up,
    // as the format defines them; JPEG and PNG compressions are not read;
    // bitfields only at 16 and 32 bits. The alpha mask of BI_ALPHABITFIELDS is
    // ignored, like all alpha.
    if (compression == BmpCompression::kRle8 || compression == BmpCompression::kRle4) {
        if (bmp.bitsPerPixel != (compression == BmpCompression::kRle8 ? 8u : 4u) || bmp.height < 0)
            return std::nullopt;
        bmp.compression = compression;
    } else if (compression == BmpCompression::kBitfields || compression == BmpCompression::kAlphaBitfields) {
        if (bmp.bitsPerPixel != 16 && bmp.bitsPerPixel != 32) return std::nullopt;
        bmp.bitfields = true;
        if (headerSize >= 52) {
            std::memcpy(bmp.masks, info + 40, 12);  // the masks are part of the header
        } else {
            // After a 40-byte header the masks follow it.
            const std::uint32_t maskBytes = compression == BmpCompression::kAlphaBitfields ? 16 : 12;
            if (size < headerEnd + maskBytes) return std::nullopt;
            std::memcpy(bmp.masks, data + headerEnd, 12);
            headerEnd += maskBytes;
        }
    } else if (compression != BmpCompression::kRgb) {
        return std::nullopt;
    }

    if (bmp.bitsPerPixel <= 8) {
        const std::uint32_t maxEntries = 1u << bmp.bitsPerPixel;
        bmp.paletteEntries = coloursUsed == 0 ? maxEntries : coloursUsed;
        if (bmp.paletteEntries > maxEntries) return std::nullopt;
        // The palette lies between the header and the pixels.
        if (headerEnd + std::uint64_t{bmp.paletteEntries} * bmp.paletteEntrySize > pixelOffset)
            return std::nullopt;
        bmp.palette = data + headerEnd;
    }
    if (pixelOffset < headerEnd) return std::nullopt;

    // Width and height are below 2^25, so none of this can overflow.
    bmp.rowBytes = (std::uint64_t{bmp.bitsPerPixel} * bmp.width + 31) / 32 * 4;
    const std::uint64_t rows = bmp.height < 0 ? -std::int64_t{bmp.height} : bmp.height;
    bmp.pixelOffset = pixelOffset;
    if (pixelOffset > fileSize) return std::nullopt;
    if (bmp.compression == BmpCompression::kRgb) {
        bmp.pixelBytes = bmp.rowBytes * rows;
        if (bmp.pixelBytes > fileSize - pixelOffset) return std::nullopt;
    } else {
        bmp.pixelBytes = fileSize - pixelOffset;
        if (std::uint64_t{static_cast<std::uint32_t>(bmp.width)} * rows > kMaxRunLengthPixelsPerByte * bmp.pixelBytes)
            return std::nullopt;
    }
    if (pixelOffset + bmp.pixelBytes <= size) bmp.pixels = data + pixelOffset;
    return bmp;
}
