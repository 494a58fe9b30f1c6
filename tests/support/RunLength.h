#pragma once
// Run-length encoded 8- and 4-bit BMP files made in code: an encoder of whole
// pictures (runs and literal runs, an end of line after every row, then the
// end of the picture), the escapes one at a time for streams written by hand,
// and the file around a stream. For the reader's tests, the command line's
// and the fuzzer's seeds.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "support/BmpBuilder.h"

namespace run_length {

using Stream = std::vector<std::uint8_t>;

// The escapes: a zero byte, then one of these (or a literal run's length, 3 to 255).
inline void EndOfLine(Stream& s) { s.insert(s.end(), {0, 0}); }
inline void EndOfPicture(Stream& s) { s.insert(s.end(), {0, 1}); }
inline void Delta(Stream& s, std::uint8_t right, std::uint8_t up) { s.insert(s.end(), {0, 2, right, up}); }
// count pixels of one byte at 8 bits; of its two nibbles in turn, high first, at 4.
inline void Repeat(Stream& s, std::uint8_t count, std::uint8_t value) { s.insert(s.end(), {count, value}); }
// 3 to 255 pixels, stored as they are: a byte each at 8 bits, two to a byte
// at 4; padded to an even number of bytes.
inline void Literal(Stream& s, int bits, const std::vector<std::uint8_t>& pixels) {
    s.insert(s.end(), {0, static_cast<std::uint8_t>(pixels.size())});
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (bits == 8) {
            s.push_back(pixels[i]);
            ++bytes;
        } else if (i % 2 == 0) {
            s.push_back(static_cast<std::uint8_t>(pixels[i] << 4));
            ++bytes;
        } else {
            s.back() |= pixels[i] & 0x0F;
        }
    }
    if (bytes % 2 != 0) s.push_back(0);
}

// The palette index of pixel (x, y), y = 0 the top row.
using Indices = std::function<std::uint8_t(int x, int y)>;

// The whole picture, bottom row first. Repeats (at 4 bits: repeated pairs of
// pixels) become runs of at most 255, the rest literal runs of at most 255;
// a remainder of one or two pixels, too short for a literal, becomes runs.
inline Stream Encode(int width, int height, int bits, const Indices& index) {
    Stream s;
    for (int y = height - 1; y >= 0; --y) {
        const auto at = [&](int x) { return index(x, y); };
        // Two pixels repeat a 4-bit run when the pixel two on is the same.
        const int period = bits == 8 ? 1 : 2;
        int x = 0;
        std::vector<std::uint8_t> pending;
        const auto flush = [&] {
            std::size_t i = 0;
            for (; pending.size() - i >= 3; i += std::min<std::size_t>(255, pending.size() - i))
                Literal(s, bits, {pending.begin() + static_cast<std::ptrdiff_t>(i),
                                  pending.begin() + static_cast<std::ptrdiff_t>(i + std::min<std::size_t>(255, pending.size() - i))});
            for (; i < pending.size(); ++i) Repeat(s, 1, static_cast<std::uint8_t>(bits == 8 ? pending[i] : pending[i] << 4));
            pending.clear();
        };
        while (x < width) {
            int length = 1;
            // At 4 bits any second pixel is the run's other nibble.
            while (x + length < width && length < 255 &&
                   (length < period || at(x + length) == at(x + length - period)))
                ++length;
            if (length >= 4) {
                flush();
                const std::uint8_t value = bits == 8 ? at(x) : static_cast<std::uint8_t>(at(x) << 4 | at(x + 1));
                Repeat(s, static_cast<std::uint8_t>(length), value);
                x += length;
            } else {
                pending.push_back(at(x));
                ++x;
            }
        }
        flush();
        EndOfLine(s);
    }
    EndOfPicture(s);
    return s;
}

// A run-length file of width × height pixels (bottom-up, as the format has
// them) with the palette given (0x00RRGGBB) and the stream as its pixel data.
inline std::vector<std::uint8_t> File(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                                      const Stream& stream) {
    bmp_builder::BmpLayoutPlan plan;
    plan.width = width;
    plan.height = height;
    plan.bitsPerPixel = bits;
    plan.compression = bits == 8 ? 1 : 2;
    plan.palette = palette;
    std::vector<std::uint8_t> file = bmp_builder::BuildBmp(plan);
    file.resize(14 + 40 + 4 * palette.size());  // the rows BuildBmp wrote
    file.insert(file.end(), stream.begin(), stream.end());
    bmp_builder::PutLE(file, 34, static_cast<std::uint32_t>(stream.size()), 4);  // size of the pixel data
    bmp_builder::PutLE(file, 2, static_cast<std::uint32_t>(file.size()), 4);
    return file;
}

// Sixteen colours, all different, as a 4-bit palette.
inline std::vector<std::uint32_t> SixteenColours() {
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < 16; ++i) palette.push_back(0x0F0000 * i + 0x000B00 * (15 - i) + 0x11 * (i % 4));
    return palette;
}

}  // namespace run_length
