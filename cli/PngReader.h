#pragma once
// PNG pictures: the chunks are walked and checked here, the same on every
// system; the image data is inflated by the system's decoder (SystemDecoders.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Bitmap.h"

// What the header and the chunks around the image data say.
struct PngLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;    // 1, 2, 4, 8 or 16, as the colour type allows
    int colourType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
    std::vector<std::uint8_t> palette;  // red, green, blue of each PLTE entry
    int Channels() const;
    // The bytes of one unfiltered row of the whole picture.
    std::uint64_t RowBytes() const;
};

// True when the bytes begin with the PNG signature.
bool LooksLikePng(const std::uint8_t* data, std::size_t size);

// The layout of a whole, undamaged PNG: a header within the format and within
// 2^31 − 1 pixels a side, every chunk's checksum right, a palette where the
// colour type needs one (before the image data), the image data in one run of
// chunks that inflates to exactly the rows the header needs, the end chunk
// last. Nothing otherwise. The image data is inflated into a small buffer and
// given up as soon as it passes that size: no picture is reserved, and data
// made to inflate far beyond its header costs no more than the header's rows.
std::optional<PngLayout> ReadPngLayout(const std::uint8_t* data, std::size_t size);

// The picture: grey as a palette image of greys, the rest as 24-bit rows;
// alpha is ignored and 16-bit samples are rounded to 8 bits (v × 255 / 65535,
// to nearest). Null for a file ReadPngLayout refuses (checked before anything
// is reserved), a palette index past the palette, a file the decoder refuses,
// and when there is no memory for the picture.
std::unique_ptr<BitmapImage> DecodePng(const std::uint8_t* data, std::size_t size);
