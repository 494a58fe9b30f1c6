// Reveals the relief of pictures made from arbitrary bytes: whatever the
// picture, a grey picture of its size, every pixel set from the palette.
#include <cstdlib>
#include <memory>

#include "Reveal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    // Up to 256 × 16 pixels: wider than the longest repeat, so every
    // separation is tried, and small enough that the coverage hooks on each
    // comparison (a hundred times the plain build's time on a repeating
    // picture) keep a run well inside the 1 s bound.
    const int width = 1 + data[0], height = 1 + (data[1] >> 4);
    TBitmap bitmap;
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int i = 0; i < 3 * width; ++i, ++at) row[i] = data[2 + at % (size - 2)];
    }
    const std::unique_ptr<TBitmap> relief = RevealRelief(bitmap);
    if (relief == nullptr || relief->Width() != width || relief->Height() != height) std::abort();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (relief->Canvas()->Pixels(x, y) > 0xFFFFFF) std::abort();
    return 0;
}
