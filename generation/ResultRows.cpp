#include "ResultRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Data.h"

namespace {

// Stores a little-endian word of a row that the caches need not keep.
void StreamWord(std::uint8_t* at, std::uint32_t word) {
#if defined(__SSE2__)
    _mm_stream_si32(reinterpret_cast<int*>(at), static_cast<int>(word));
#else
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(word >> (8 * i));
#endif
}

}  // namespace

void WriteRow(const COLORREF* colors, int width, std::uint8_t* row) {
    // A COLORREF with red and blue exchanged holds the pixel's blue, green and
    // red bytes in file order; four pixels pack into three words. The words go
    // straight to memory, past the caches: the picture is far larger than
    // they are, and is next read only when it is saved.
    const auto bgr = [](COLORREF c) { return static_cast<std::uint32_t>(SwapRedBlue(static_cast<int>(c))) & 0xFFFFFF; };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const std::uint32_t p0 = bgr(colors[x]), p1 = bgr(colors[x + 1]), p2 = bgr(colors[x + 2]),
                            p3 = bgr(colors[x + 3]);
        std::uint8_t* const to = row + 3 * x;
        StreamWord(to, p0 | p1 << 24);
        StreamWord(to + 4, p1 >> 8 | p2 << 16);
        StreamWord(to + 8, p2 >> 16 | p3 << 8);
    }
#if defined(__SSE2__)
    _mm_sfence();  // the streamed words are in memory before anyone reads the row
#endif
    for (; x < width; ++x) {
        const std::uint32_t p = bgr(colors[x]);
        row[3 * x] = static_cast<std::uint8_t>(p);
        row[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
        row[3 * x + 2] = static_cast<std::uint8_t>(p >> 16);
    }
}
