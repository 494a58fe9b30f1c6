#pragma once
// The decoders of compressed pictures that each system keeps for untrusted
// files: libpng and libjpeg-turbo on Linux, the Windows Imaging Component on
// Windows. They decode only; what the pixels mean is worked out by the
// readers (PngReader, JpegReader) alike on every system.
#include <cstddef>
#include <cstdint>
#include <functional>

struct PngLayout;
struct JpegLayout;

// Each row of the picture, top first, once, and each row complete before it
// is handed over; false from the receiver stops the decoding.
using RowReceiver = std::function<bool(int y, const std::uint8_t* samples)>;

// The rows of a PNG whose layout is known, as the format stores them once
// unfiltered and, for an interlaced file, put together: samples of
// layout.bitDepth bits packed from the high bit, 16-bit samples big-endian,
// channels as the colour type has them (palette indices for type 3). False
// when the decoder refuses the file or stopped.
bool DecodePngRows(const std::uint8_t* data, std::size_t size, const PngLayout& layout, const RowReceiver& receive);

// The rows of a baseline or progressive JPEG, 8-bit samples: one a pixel for
// one component, red, green, blue for three, and the stored C, M, Y, K (as
// Adobe's files store them, inverted) for four. False when the decoder
// refuses the file, reports it damaged (data that ends before the last row
// included), or stopped.
bool DecodeJpegRows(const std::uint8_t* data, std::size_t size, const JpegLayout& layout, const RowReceiver& receive);

// Whether a JPEG's coded data is whole, by decoding it at an eighth of its
// size and dropping the rows: false where DecodeJpegRows would refuse it for
// damage. Reserves no full-size picture (a progressive file's coefficients
// excepted, which its coded data bounds).
bool CheckJpegData(const std::uint8_t* data, std::size_t size, const JpegLayout& layout);
