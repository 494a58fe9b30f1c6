#include "ProgramIcon.h"

#include <algorithm>
#include <array>

namespace {

// The dots' colours: deep blue to pale sky, and one warm colour for contrast.
constexpr std::array<IconPixel, 5> kDotColours = {{
    {24, 40, 110, 255}, {40, 110, 190, 255}, {90, 170, 220, 255}, {200, 230, 245, 255}, {240, 160, 40, 255},
}};
constexpr IconPixel kBand = {245, 245, 240, 255};
constexpr IconPixel kGuideDot = {20, 20, 20, 255};
constexpr IconPixel kEdge = {20, 30, 70, 255};

// A fixed linear congruential sequence: the same dots at every build.
class Dots {
public:
    explicit Dots(std::uint32_t seed) : state_(seed) {}
    int Next(int below) {
        state_ = state_ * 1664525u + 1013904223u;
        return int((state_ >> 16) % unsigned(below));
    }

private:
    std::uint32_t state_;
};

// How much of the pixel (x, y) lies inside the rounded square, 0 to 16, from
// a 4 × 4 grid of samples: the corners come out smooth at every size.
int TileCoverage(int size, int x, int y) {
    const double margin = size / 16.0, radius = size / 6.0;
    const double low = margin + radius, high = size - margin - radius;
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
            const double dx = std::max({low - px, 0.0, px - high}), dy = std::max({low - py, 0.0, py - high});
            if (px >= margin && px <= size - margin && py >= margin && py <= size - margin &&
                dx * dx + dy * dy <= radius * radius)
                ++inside;
        }
    return inside;
}

}  // namespace

IconPicture DrawIcon(int size) {
    IconPicture picture(size);
    const int cell = std::max(1, size / 48);     // one dot, in pixels
    const int cells = size / cell;
    const int period = cells / 4;                // the repeat, in dots
    const int bandEnd = size * 3 / 10;           // the guide dots' band, in pixels
    const double middle = cells / 2.0, discRadius = cells * 0.17;
    const double discMiddleY = (bandEnd / double(cell) + cells) / 2.0;

    // Each row of dots repeats the one a period to its left; inside the disc
    // it takes the dot one further, which brings the disc nearer.
    Dots dots(20240611u + unsigned(size));
    std::vector<int> colour(std::size_t(cells) * cells);
    for (int cy = 0; cy < cells; ++cy)
        for (int cx = 0; cx < cells; ++cx) {
            const double dx = cx + 0.5 - middle, dy = cy + 0.5 - discMiddleY;
            const int shift = dx * dx + dy * dy <= discRadius * discRadius ? 1 : 0;
            const int from = cx - period + shift;
            colour[std::size_t(cy) * cells + cx] =
                from < 0 ? dots.Next(int(kDotColours.size())) : colour[std::size_t(cy) * cells + from];
        }

    const double guideRadius = std::max(1.2, size / 28.0);
    const double guideY = bandEnd * 0.55;
    const double guideLeft = size / 2.0 - period * cell / 2.0, guideRight = size / 2.0 + period * cell / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int coverage = TileCoverage(size, x, y);
            if (coverage == 0) continue;
            IconPixel pixel;
            const bool onEdge = TileCoverage(size, x - cell, y) < 16 || TileCoverage(size, x + cell, y) < 16 ||
                                TileCoverage(size, x, y - cell) < 16 || TileCoverage(size, x, y + cell) < 16;
            if (onEdge) {
                pixel = kEdge;
            } else if (y < bandEnd) {
                const double gy = y + 0.5 - guideY;
                const double gl = x + 0.5 - guideLeft, gr = x + 0.5 - guideRight;
                const double r2 = guideRadius * guideRadius;
                pixel = gl * gl + gy * gy <= r2 || gr * gr + gy * gy <= r2 ? kGuideDot : kBand;
            } else {
                const int cx = std::min(x / cell, cells - 1), cy = std::min(y / cell, cells - 1);
                pixel = kDotColours[std::size_t(colour[std::size_t(cy) * cells + cx])];
            }
            pixel.a = std::uint8_t(255 * coverage / 16);
            picture.At(x, y) = pixel;
        }
    return picture;
}

