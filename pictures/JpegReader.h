#pragma once
// JPEG pictures: the markers are walked and checked here, the same on every
// system; the scans are decoded by the system's decoder (SystemDecoders.h),
// whose rounding may differ by a level here and there between systems.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "Bitmap.h"
#include "PictureLayouts.h"

// True when the bytes begin with a JPEG's start marker.
bool LooksLikeJpeg(const std::uint8_t* data, std::size_t size);

// The layout of a JPEG whose markers are whole up to its end marker: one
// frame, baseline, extended or progressive with Huffman coding, 8-bit
// samples, 1, 3 or 4 components, its size in the frame header, and at least
// as many bytes of coded data as its blocks need (every 8 × 8 block of every
// component carries a DC code of one bit or more, so a few bytes cannot claim
// a large picture), and at most 500 scans. Nothing otherwise; arithmetic, lossless and hierarchical
// files are not read. The markers are walked, not decoded.
std::optional<JpegLayout> ReadJpegLayout(const std::uint8_t* data, std::size_t size);

// The same layout, once the coded data has also been found whole: each
// sequential scan followed through every block (JpegScans.h), and the whole
// checked by the system's decoder (CheckJpegData). A file that DecodeJpeg
// would refuse for damage is refused here, without a picture reserved.
std::optional<JpegLayout> ReadCheckedJpegLayout(const std::uint8_t* data, std::size_t size);

// The picture: one component as a palette image of greys, the rest as 24-bit
// rows; CMYK as red = C × K / 255 (and so on) to nearest, from the inverted
// values that such files store. Null for a damaged file (its markers, or a
// sequential scan that ends before its last block), one the decoder finds
// damaged (cut short, rows missing), and when there is no memory.
std::unique_ptr<BitmapImage> DecodeJpeg(const std::uint8_t* data, std::size_t size);
