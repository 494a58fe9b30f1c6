#pragma once
// PNG pictures: the chunks are walked and checked here, the same on every
// system; the image data is inflated by the system's decoder (SystemDecoders.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "Bitmap.h"
#include "PictureLayouts.h"

// True when the bytes begin with the PNG signature.
bool LooksLikePng(const std::uint8_t* data, std::size_t size);

// The layout of a whole, undamaged PNG: a header within the format and within
// 2^31 − 1 pixels a side, every chunk's checksum right, a palette where the
// colour type needs one (before the image data), the image data in one run of
// chunks that inflates to exactly the rows the header needs (in a palette
// picture, no index past the palette), the end chunk last. Nothing otherwise. The image data is inflated into a small buffer and
// given up as soon as it passes that size: no picture is reserved, and data
// made to inflate far beyond its header costs no more than the header's rows.
std::optional<PngLayout> ReadPngLayout(const std::uint8_t* data, std::size_t size);

// The picture: grey as a palette image of greys, the rest as 24-bit rows;
// alpha is ignored and 16-bit samples are rounded to 8 bits (v × 255 / 65535,
// to nearest). Null for a file ReadPngLayout refuses (checked before anything
// is reserved), a palette index past the palette, a file the decoder refuses,
// and when there is no memory for the picture.
std::unique_ptr<BitmapImage> DecodePng(const std::uint8_t* data, std::size_t size);
