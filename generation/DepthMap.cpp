// Depth of a depth-map pixel and the separation of a depth, in the extended
// format's arithmetic (DepthArithmetic.h).
#include <array>
#include <cstdint>
#include <limits>

#include "Data.h"
#include "DepthArithmetic.h"
#include "DepthRows.h"
#include "Exception.h"
#include "ParallelBands.h"

namespace {

constexpr int kMaxGridValue = std::numeric_limits<TDepthGrid::Value>::max();

}  // namespace

int TModule::PixelDepth(int x, int y) {
    return ColorDepth(PixelColor(DepthMap->ScanLine(y), x, DepthMap->Palette()), Quality);
}

int TModule::Separation(int z) { return DepthSeparation(PixelsPerCm, EyeSeparation, ViewDistance, z); }

void CheckDepthMap(const TModule& module) {
    if (module.DepthMap == nullptr || module.DepthMap->Width() < module.ImageWidth)
        throw Exception("The depth map is narrower than the picture");
    // Depths lie between the base depth and the base plus Quality. A negative
    // Quality would take them below the base depth and, far enough, below 0,
    // where separations turn negative and the linking walk need not end.
    if (module.Quality < 0) throw Exception("Quality must not be negative");
    if (module.Quality > kMaxGridValue - kColorBaseDepth) throw Exception("The depth range does not fit the depth grid");
}

DepthRowSource::DepthRowSource(const TModule& module) : module_(module) {
    // A palette map has at most 256 colours: each one's depth once.
    if (const COLORREF* palette = module.DepthMap->Palette())
        for (std::size_t i = 0; i < depthOf_.size(); ++i)
            depthOf_[i] = static_cast<TDepthGrid::Value>(ColorDepth(palette[i], module.Quality));
}

void DepthRowSource::Fill(TDepthGrid& grid, int begin, int end) const {
    const int width = module_.ImageWidth, quality = module_.Quality;
    const TBitmap& map = *module_.DepthMap;
    const bool palette = map.Palette() != nullptr;
    for (int y = begin; y < end; ++y) {
        const std::uint8_t* row = map.ScanLine(y);
        TDepthGrid::Value* depths = grid.Row(y);
        if (palette) {
            for (int x = 0; x < width; ++x) depths[x] = depthOf_[row[x]];
            continue;
        }
        // Neighbouring pixels mostly share a colour: keep the last depth.
        COLORREF lastColor = 0;
        int lastDepth = ColorDepth(lastColor, quality);
        for (int x = 0; x < width; ++x) {
            const COLORREF v = PixelColor(row, x);
            if (v != lastColor) {
                lastColor = v;
                lastDepth = ColorDepth(v, quality);
            }
            depths[x] = static_cast<TDepthGrid::Value>(lastDepth);
        }
    }
}

void DepthRowSource::FillOnCores(TDepthGrid& grid, int begin, int end) const {
    ForEachBand(end - begin, RowsPerBand(module_.ImageWidth),
                [&](int first, int last) { Fill(grid, begin + first, begin + last); });
}

void TModule::ProcessDepthMap() {
    CheckDepthMap(*this);
    DepthGrid = std::make_unique<TDepthGrid>(ImageWidth, ImageHeight);
    DepthRowSource(*this).FillOnCores(*DepthGrid, 0, ImageHeight);
}
