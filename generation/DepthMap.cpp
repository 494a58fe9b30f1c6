// Depth of a depth-map pixel and the separation of a depth, in the extended
// format's arithmetic (DepthArithmetic.h).
#include <array>
#include <cstdint>
#include <limits>

#include "Data.h"
#include "DepthArithmetic.h"
#include "Exception.h"
#include "ParallelBands.h"

namespace {

constexpr int kMaxGridValue = std::numeric_limits<TDepthGrid::Value>::max();

}  // namespace

int TModule::PixelDepth(int x, int y) {
    return ColorDepth(PixelColor(DepthMap->ScanLine(y), x, DepthMap->Palette()), Quality);
}

int TModule::Separation(int z) { return DepthSeparation(PixelsPerCm, EyeSeparation, ViewDistance, z); }

void TModule::ProcessDepthMap() {
    const int width = ImageWidth, height = ImageHeight;
    if (DepthMap == nullptr || DepthMap->Width() < width)
        throw Exception("The depth map is narrower than the picture");
    // Depths lie between the base depth and the base plus Quality. A negative
    // Quality would take them below the base depth and, far enough, below 0,
    // where separations turn negative and the linking walk need not end.
    if (Quality < 0) throw Exception("Quality must not be negative");
    if (Quality > kMaxGridValue - kColorBaseDepth) throw Exception("The depth range does not fit the depth grid");
    DepthGrid = std::make_unique<TDepthGrid>(width, height);
    // A palette map has at most 256 colours: each one's depth once.
    const COLORREF* palette = DepthMap->Palette();
    std::array<TDepthGrid::Value, BitmapImage::kPaletteSize> depthOf{};
    if (palette != nullptr)
        for (std::size_t i = 0; i < depthOf.size(); ++i)
            depthOf[i] = static_cast<TDepthGrid::Value>(ColorDepth(palette[i], Quality));
    ForEachBand(height, RowsPerBand(width), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* row = DepthMap->ScanLine(y);
            TDepthGrid::Value* depths = DepthGrid->Row(y);
            if (palette != nullptr) {
                for (int x = 0; x < width; ++x) depths[x] = depthOf[row[x]];
                continue;
            }
            // Neighbouring pixels mostly share a colour: keep the last depth.
            COLORREF lastColor = 0;
            int lastDepth = ColorDepth(lastColor, Quality);
            for (int x = 0; x < width; ++x) {
                const COLORREF v = PixelColor(row, x);
                if (v != lastColor) {
                    lastColor = v;
                    lastDepth = ColorDepth(v, Quality);
                }
                depths[x] = static_cast<TDepthGrid::Value>(lastDepth);
            }
        }
    });
}
