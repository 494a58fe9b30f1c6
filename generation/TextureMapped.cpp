#include "TextureMapped.h"

#include <cassert>
#include <vector>

#include "ParallelBands.h"
#include "PictureDraws.h"
#include "Random.h"
#include "ResultRows.h"
#include "RowLinking.h"
#include "StereogramRows.h"

namespace {

// Three parts of the colour to one of the dot's grey, in each channel.
COLORREF Shaded(COLORREF color, COLORREF draw) {
    const unsigned grey = draw & 0xFF;
    COLORREF shaded = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        shaded |= ((3 * ((color >> shift) & 0xFF) + grey) / 4) << shift;
    return shaded;
}

class TextureMappedDots : public StereogramRows {
public:
    explicit TextureMappedDots(TModule& module)
        : module_(module), separation_(module), start_(PictureRandomStart(module)) {
        assert(module.Pattern.textureMap->Width() == module.ImageWidth &&
               module.Pattern.textureMap->Height() == module.ImageHeight);
    }

    void Make(int begin, int end, const ResultRows& out) override {
        const int width = module_.ImageWidth;
        const TBitmap& map = *module_.Pattern.textureMap;
        // The draws are those of a random-dot picture: row y takes y·W + 1 … (y + 1)·W.
        ForEachBand(end - begin, RowsPerBand(width), [&](int first, int last) {
            RandomSequence random = start_;
            random.Skip(static_cast<std::uint64_t>(begin + first) * width);
            std::vector<int> same(width), root(width), seen(width);
            std::vector<COLORREF> drawn(width), colors(width);
            for (int y = begin + first; y < begin + last; ++y) {
                for (int x = 0; x < width; ++x) drawn[x] = static_cast<COLORREF>(random.Below(65025) + 100);
                const TDepthGrid::Value* depths = module_.DepthGrid->Row(y);
                LinkDepthRow(separation_, depths, width, same.data());
                // Each chain shows the nearest of the surface points that its
                // links meet at (the rightmost of equally near ones), which
                // hides the others. Depths grow away from the viewer.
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
                WriteRow(colors.data(), width, out.Row(y));
            }
        });
    }

private:
    TModule& module_;
    const SeparationTable separation_;
    const RandomSequence start_;  // before the picture's first draw
};

}  // namespace

std::unique_ptr<StereogramRows> TextureMappedRows(TModule& module) {
    return std::make_unique<TextureMappedDots>(module);
}

void GenerateTextureMapped(TModule& module) { MakeWholeStereogram(module, *TextureMappedRows(module)); }
