#include "TextureMapped.h"

#include <cassert>
#include <vector>

#include "ParallelBands.h"
#include "Random.h"
#include "ResultRows.h"
#include "RowLinking.h"

namespace {

// Three parts of the colour to one of the dot's grey, in each channel.
COLORREF Shaded(COLORREF color, COLORREF draw) {
    const unsigned grey = draw & 0xFF;
    COLORREF shaded = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        shaded |= ((3 * ((color >> shift) & 0xFF) + grey) / 4) << shift;
    return shaded;
}

}  // namespace

void GenerateTextureMapped(TModule& module) {
    const int width = module.ImageWidth, height = module.ImageHeight;
    const TBitmap& map = *module.Pattern.textureMap;
    assert(map.Width() == width && map.Height() == height);
    const SeparationTable separation(module);
    // The draws are those of a random-dot picture: row y takes y·W + 1 … (y + 1)·W.
    const RandomSequence start = ProgramRandom();
    ForEachBand(height, RowsPerBand(width), [&](int begin, int end) {
        RandomSequence random = start;
        random.Skip(static_cast<std::uint64_t>(begin) * width);
        std::vector<int> same(width), root(width), seen(width);
        std::vector<COLORREF> drawn(width), colors(width);
        for (int y = begin; y < end; ++y) {
            for (int x = 0; x < width; ++x) drawn[x] = static_cast<COLORREF>(random.Below(65025) + 100);
            LinkDepthRow(separation, module.DepthGrid->Row(y), width, same.data());
            // Each chain shows the nearest of the surface points that its
            // links meet at (the rightmost of equally near ones), which
            // hides the others. Depths grow away from the viewer.
            const TDepthGrid::Value* depths = module.DepthGrid->Row(y);
            for (int x = width - 1; x >= 0; --x) {
                if (same[x] == x) {
                    root[x] = x;
                    seen[x] = x;
                    continue;
                }
                const int r = root[x] = root[same[x]];
                const int point = (x + same[x]) / 2;
                if (seen[r] == r || depths[point] < depths[seen[r]]) seen[r] = point;
            }
            const std::uint8_t* mapRow = map.ScanLine(y);
            const COLORREF* palette = map.Palette();
            for (int x = width - 1; x >= 0; --x)
                colors[x] = same[x] == x ? Shaded(PixelColor(mapRow, seen[x], palette), drawn[x]) : colors[same[x]];
            WriteRow(colors.data(), width, module.Stereogram->ScanLine(y));
        }
    });
    ProgramRandom().Skip(static_cast<std::uint64_t>(width) * height);
}
