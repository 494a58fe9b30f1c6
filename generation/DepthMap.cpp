// Depth of a depth-map pixel and the separation of a depth. The arithmetic is
// that of the 80-bit extended format, which long double is on x86-64 with GCC;
// double precision gives other depths for some greys (153 at Quality 10), so
// each operation here holds the thread at 64-bit precision.
#include <array>
#include <cstdint>
#include <limits>

#include "Data.h"
#include "Exception.h"
#include "FloatPrecision.h"
#include "ParallelBands.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "depth arithmetic needs the 80-bit extended format");

namespace {

constexpr int kBaseDepth = 200;
constexpr int kMaxGridValue = std::numeric_limits<TDepthGrid::Value>::max();

int DepthOfColor(int v, int quality) {
    // The quotient is formed in extended and stored as a double; the depth is
    // then formed in extended again, so a whole product can come out one less.
    const double d = static_cast<double>(static_cast<long double>(v) / 16777215.0L);
    const long double t = static_cast<long double>(quality) * d + kBaseDepth;
    return static_cast<int>(t);
}

}  // namespace

int TModule::PixelDepth(int x, int y) {
    const ExtendedPrecision precision;
    return DepthOfColor(static_cast<int>(PixelColor(DepthMap->ScanLine(y), x, DepthMap->Palette())), Quality);
}

int TModule::Separation(int z) {
    const ExtendedPrecision precision;
    const long double a = static_cast<long double>(PixelsPerCm) * EyeSeparation;
    const long double n = a * z;
    const long double m = z + static_cast<long double>(PixelsPerCm) * ViewDistance;
    const float q = static_cast<float>(n / m);
    // Half up: the float plus one half, the sum exact in extended, truncated.
    return static_cast<int>(static_cast<long double>(q) + 0.5L);
}

void TModule::ProcessDepthMap() {
    const int width = ImageWidth, height = ImageHeight;
    if (DepthMap == nullptr || DepthMap->Width() < width)
        throw Exception("The depth map is narrower than the picture");
    // Depths lie between the base depth and the base plus Quality. A negative
    // Quality would take them below the base depth and, far enough, below 0,
    // where separations turn negative and the linking walk need not end.
    if (Quality < 0) throw Exception("Quality must not be negative");
    if (Quality > kMaxGridValue - kBaseDepth) throw Exception("The depth range does not fit the depth grid");
    DepthGrid = std::make_unique<TDepthGrid>(width, height);
    const ExtendedPrecision precision;
    // A palette map has at most 256 colours: each one's depth once.
    const COLORREF* palette = DepthMap->Palette();
    std::array<TDepthGrid::Value, BitmapImage::kPaletteSize> depthOf{};
    if (palette != nullptr)
        for (std::size_t i = 0; i < depthOf.size(); ++i)
            depthOf[i] = static_cast<TDepthGrid::Value>(DepthOfColor(static_cast<int>(palette[i]), Quality));
    ForEachBand(height, RowsPerBand(width), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* row = DepthMap->ScanLine(y);
            TDepthGrid::Value* depths = DepthGrid->Row(y);
            if (palette != nullptr) {
                for (int x = 0; x < width; ++x) depths[x] = depthOf[row[x]];
                continue;
            }
            // Neighbouring pixels mostly share a colour: keep the last depth.
            int lastColor = -1, lastDepth = 0;
            for (int x = 0; x < width; ++x) {
                const int v = static_cast<int>(PixelColor(row, x));
                if (v != lastColor) {
                    lastColor = v;
                    lastDepth = DepthOfColor(v, Quality);
                }
                depths[x] = static_cast<TDepthGrid::Value>(lastDepth);
            }
        }
    });
}
