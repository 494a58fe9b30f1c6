// make-samples <folder>: draws the sample pictures that ship beside the
// program, <folder>/deepmaps/*.bmp (8-bit grey depth maps) and
// <folder>/textures/02.bmp (a 24-bit texture). Everything is computed from
// fixed numbers, so every build writes the same bytes.
//
// Which brightness comes nearer: the program turns brightness into depth, a
// brighter pixel giving a larger separation between the two matching pixels.
// For eyes converging behind the picture a larger separation is a point
// farther away, so in these maps dark is near and white is far: each scene
// stands black-to-grey in front of a white background plane. The background
// is also the largest separation of the picture, which is the textured
// stereogram's period from its first row on.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "GreyBitmapFile.h"

namespace {

// Relief is kept this far from the left and right edges: a stereogram's first
// period at either side has no partner columns and shows only the background.
constexpr int kReferenceStrip = 70;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

double SmoothStep(double edge0, double edge1, double v) {
    const double t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// Nearness 0 (the background) … 1 (the nearest point) to a grey level.
std::uint8_t GreyForNearness(double nearness) {
    return std::uint8_t(std::lround(255.0 * (1.0 - Clamp01(nearness))));
}

// Guards the rule above: a map whose relief reaches into a strip is a fault
// of its drawing, reported instead of shipped.
void CheckReferenceStrips(const GreyPicture& picture, const std::string& name) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < kReferenceStrip; ++x)
            if (picture.at(x, y) != 255 || picture.at(picture.width - 1 - x, y) != 255)
                throw std::runtime_error(name + ": relief inside the edge strips");
}

// ---------------------------------------------------------------------------
// The cup: a mug with a handle standing on a saucer, seen from slightly above
// by a camera without perspective, in front of a backdrop that faces the
// camera. World axes: X right, Y up, Z towards the viewer; the mug's axis is
// the Y axis, the saucer stands on Y = 0.
namespace cup {

constexpr double kTilt = 20.0 * std::numbers::pi / 180.0;  // camera looks down by this
const double kSinTilt = std::sin(kTilt);
const double kCosTilt = std::cos(kTilt);

constexpr double kSaucerRadius = 135.0;
constexpr double kSaucerWell = 4.0;    // height of the flat middle the mug stands on
constexpr double kSaucerRise = 14.0;   // how much higher the rim is than the well
constexpr double kSaucerLip = 6.0;     // radius of the rounded outer edge

constexpr double kMugBottom = kSaucerWell;
constexpr double kMugHeight = 190.0;
constexpr double kMugBaseRadius = 84.0;
constexpr double kMugTopRadius = 100.0;
constexpr double kMugFillet = 12.0;    // rounded edge at the foot
constexpr double kWall = 7.0;
constexpr double kCoffeeBelowRim = 16.0;

constexpr double kHandleRing = 52.0;   // radius of the handle's centre line
constexpr double kHandleTube = 12.0;
constexpr double kHandleCentreHeight = kMugBottom + 100.0;

// Nearness is the distance towards the camera along its line of sight.
constexpr double kBackdropNearness = -135.0;  // behind everything in the scene
constexpr double kFrontNearness = 165.0;      // in front of everything
constexpr double kMarchStep = 1.0;

double MugOuterRadius(double h) {  // h: height above the mug's bottom
    double r = kMugBaseRadius + (kMugTopRadius - kMugBaseRadius) * (h / kMugHeight);
    if (h < kMugFillet) {
        const double d = kMugFillet - h;
        r -= kMugFillet - std::sqrt(kMugFillet * kMugFillet - d * d);
    }
    return r;
}

const double kHandleCentreX =
    MugOuterRadius(kHandleCentreHeight - kMugBottom) + kHandleRing - 34.0;

bool InsideSaucer(double rho, double y) {
    if (rho > kSaucerRadius || y < 0.0) return false;
    double top = kSaucerWell + kSaucerRise * SmoothStep(70.0, kSaucerRadius - kSaucerLip, rho);
    const double lipStart = kSaucerRadius - kSaucerLip;
    if (rho > lipStart) {
        const double d = rho - lipStart;
        top -= kSaucerLip - std::sqrt(kSaucerLip * kSaucerLip - d * d);
    }
    return y <= top;
}

bool InsideMug(double rho, double y) {
    const double h = y - kMugBottom;
    if (h < 0.0 || h > kMugHeight) return false;
    const double outer = MugOuterRadius(h);
    if (rho > outer) return false;
    const double inner = outer - kWall;
    if (rho < inner) return h <= kMugHeight - kCoffeeBelowRim;  // the coffee's surface
    // The wall, its top rounded across its thickness.
    const double half = kWall / 2.0;
    const double d = rho - (outer - half);
    return h <= kMugHeight - half + std::sqrt(std::max(0.0, half * half - d * d));
}

bool InsideHandle(double x, double y, double z) {
    const double ring = std::hypot(x - kHandleCentreX, y - kHandleCentreHeight) - kHandleRing;
    return ring * ring + z * z <= kHandleTube * kHandleTube;
}

bool Inside(double x, double y, double z) {
    const double rho = std::hypot(x, z);
    return InsideMug(rho, y) || InsideSaucer(rho, y) || InsideHandle(x, y, z);
}

constexpr double kSceneTop = kMugBottom + kMugHeight;

// The nearness of the first surface along the line of sight through the
// picture-plane point (x, v), v measured upwards; the backdrop if none.
double SurfaceNearness(double x, double v) {
    auto insideAt = [&](double n) {
        return Inside(x, v * kCosTilt + n * kSinTilt, n * kCosTilt - v * kSinTilt);
    };
    // March only where the ray can meet the scene: between the heights of the
    // saucer's foot and the mug's rim, and within the saucer's or the handle's
    // reach along Z.
    const double reach = std::max(std::sqrt(std::max(0.0, kSaucerRadius * kSaucerRadius - x * x)),
                                  kHandleTube);
    const double nearest = std::min({kFrontNearness, (kSceneTop - v * kCosTilt) / kSinTilt,
                                     (reach + v * kSinTilt) / kCosTilt});
    const double farthest = std::max({kBackdropNearness, -v * kCosTilt / kSinTilt,
                                      (-reach + v * kSinTilt) / kCosTilt});
    for (double n = nearest; n > farthest; n -= kMarchStep) {
        if (!insideAt(n)) continue;
        double outside = n + kMarchStep, inside = n;
        for (int i = 0; i < 12; ++i) {
            const double mid = (outside + inside) / 2.0;
            (insideAt(mid) ? inside : outside) = mid;
        }
        return inside;
    }
    return kBackdropNearness;
}

GreyPicture Draw() {
    constexpr int kSize = 600;
    constexpr double kUnitsPerPixel = 0.8;
    // The scene's box in the picture plane, to centre it and skip empty rays.
    const double left = -kSaucerRadius;
    const double right = kHandleCentreX + kHandleRing + kHandleTube;
    const double bottom = -kSaucerRadius * kSinTilt;
    const double top = kSceneTop * kCosTilt + kMugTopRadius * kSinTilt;
    const double centreX = (left + right) / 2.0;
    const double centreV = (bottom + top) / 2.0;

    GreyPicture picture(kSize, kSize);
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            const double x = centreX + (px + 0.5 - kSize / 2.0) * kUnitsPerPixel;
            const double v = centreV + (kSize / 2.0 - py - 0.5) * kUnitsPerPixel;
            const bool inBox = x >= left - 1 && x <= right + 1 && v >= bottom - 1 && v <= top + 1;
            const double n = inBox ? SurfaceNearness(x, v) : kBackdropNearness;
            picture.at(px, py) = GreyForNearness((n - kBackdropNearness) /
                                                 (kFrontNearness - kBackdropNearness));
        }
    }
    return picture;
}

}  // namespace cup

// ---------------------------------------------------------------------------
// Three small scenes of 640 × 480, drawn straight from their height fields.
constexpr int kSmallWidth = 640;
constexpr int kSmallHeight = 480;

template <typename NearnessAt>
GreyPicture DrawHeightField(NearnessAt nearnessAt) {
    GreyPicture picture(kSmallWidth, kSmallHeight);
    for (int y = 0; y < kSmallHeight; ++y)
        for (int x = 0; x < kSmallWidth; ++x)
            picture.at(x, y) = GreyForNearness(nearnessAt(x + 0.5 - kSmallWidth / 2.0,
                                                          y + 0.5 - kSmallHeight / 2.0));
    return picture;
}

// A ball half sunk into the background, so its edge meets the plane smoothly.
GreyPicture DrawSphere() {
    constexpr double kRadius = 190.0;
    return DrawHeightField([](double x, double y) {
        const double r2 = x * x + y * y;
        return r2 < kRadius * kRadius ? std::sqrt(kRadius * kRadius - r2) / kRadius : 0.0;
    });
}

// A square pyramid of five terraces, each edge eased over a few pixels.
GreyPicture DrawSteps() {
    constexpr int kTerraces = 5;
    constexpr double kOuterHalf = 220.0;  // half the width of the lowest terrace
    constexpr double kTread = kOuterHalf / kTerraces;
    constexpr double kEase = 3.0;
    return DrawHeightField([](double x, double y) {
        const double fromEdge = kOuterHalf - std::max(std::abs(x), std::abs(y));
        double level = 0.0;
        for (int k = 0; k < kTerraces; ++k) level += SmoothStep(-kEase, kEase, fromEdge - k * kTread);
        return level / kTerraces;
    });
}

// A ring lying in front of the background, its axis pointing at the viewer.
GreyPicture DrawRing() {
    constexpr double kRingRadius = 140.0;
    constexpr double kTube = 55.0;
    constexpr double kLift = 0.25;  // the tube's centre line stands off the background
    return DrawHeightField([](double x, double y) {
        const double d = std::hypot(x, y) - kRingRadius;
        if (std::abs(d) >= kTube) return 0.0;
        return kLift + (1.0 - kLift) * std::sqrt(kTube * kTube - d * d) / kTube;
    });
}

// ---------------------------------------------------------------------------
// The texture: a bed of small leaves, each a cell of a jittered grid with its
// own colour, a central vein and darker edges, over a fine grain. Cells are
// much smaller than a stereogram's period, so the period's columns hold many
// different ones, and the seam where the period repeats is lost in the detail.
namespace leaves {

constexpr int kWidth = 160;  // wider than the largest separation, 135
constexpr int kHeight = 600;
constexpr double kCell = 13.0;

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t salt) {
    std::uint32_t h = std::uint32_t(x) * 0x8DA6B343u ^ std::uint32_t(y) * 0xD8163841u ^ salt * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double Unit(std::int32_t x, std::int32_t y, std::uint32_t salt) {  // 0 … 1
    return Hash(x, y, salt) / 4294967295.0;
}

struct Rgb {
    double r, g, b;
};

// Autumn colours, from deep red through orange and gold to two greens.
constexpr std::array<Rgb, 6> kPalette{{{0.62, 0.12, 0.10},
                                       {0.86, 0.36, 0.08},
                                       {0.95, 0.68, 0.16},
                                       {0.70, 0.66, 0.18},
                                       {0.30, 0.52, 0.16},
                                       {0.14, 0.36, 0.22}}};

Rgb LeafColour(std::int32_t cx, std::int32_t cy) {
    const Rgb base = kPalette[Hash(cx, cy, 1) % kPalette.size()];
    const double light = 0.75 + 0.4 * Unit(cx, cy, 2);
    return {base.r * light, base.g * light, base.b * light};
}

Rgb Sample(int px, int py) {
    const double x = px / kCell, y = py / kCell;
    const auto gx = std::int32_t(std::floor(x)), gy = std::int32_t(std::floor(y));
    // The nearest two cell points: the pixel belongs to the first, and the
    // difference of the distances tells how close it is to the cell's edge.
    double best = 1e9, second = 1e9;
    std::int32_t bestX = 0, bestY = 0;
    double bestDx = 0, bestDy = 0;
    for (std::int32_t j = gy - 1; j <= gy + 1; ++j) {
        for (std::int32_t i = gx - 1; i <= gx + 1; ++i) {
            const double dx = x - (i + 0.15 + 0.7 * Unit(i, j, 3));
            const double dy = y - (j + 0.15 + 0.7 * Unit(i, j, 4));
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < best) {
                second = best;
                best = d, bestX = i, bestY = j, bestDx = dx, bestDy = dy;
            } else if (d < second) {
                second = d;
            }
        }
    }
    Rgb c = LeafColour(bestX, bestY);
    const double edge = SmoothStep(0.0, 0.15, second - best);          // 0 on the edge
    const double dome = 1.0 - 0.35 * std::min(1.0, best / 0.8);        // lighter towards the middle
    const double angle = std::numbers::pi * Unit(bestX, bestY, 5);
    const double acrossVein = std::abs(bestDx * std::sin(angle) - bestDy * std::cos(angle)) * kCell;
    const double vein = 1.0 - 0.35 * (1.0 - SmoothStep(0.3, 1.1, acrossVein));
    const double grain = 0.88 + 0.24 * Unit(px, py, 6);
    const double shade = (0.5 + 0.5 * edge) * dome * vein * grain;
    return {c.r * shade, c.g * shade, c.b * shade};
}

std::uint8_t Byte(double v) { return std::uint8_t(std::lround(255.0 * Clamp01(v))); }

void Draw(TBitmap& bitmap) {
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetWidth(kWidth);
    bitmap.SetHeight(kHeight);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const Rgb c = Sample(x, y);
            row[3 * x] = Byte(c.b);
            row[3 * x + 1] = Byte(c.g);
            row[3 * x + 2] = Byte(c.r);
        }
    }
}

}  // namespace leaves

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-samples <folder>\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        const std::filesystem::path deepmaps = folder / "deepmaps";
        const std::filesystem::path textures = folder / "textures";
        std::filesystem::create_directories(deepmaps);
        std::filesystem::create_directories(textures);

        const auto saveDepthMap = [&](const GreyPicture& picture, const std::string& name) {
            CheckReferenceStrips(picture, name);
            SaveGreyBmp(picture, (deepmaps / name).string());
        };
        saveDepthMap(cup::Draw(), "cup.bmp");
        saveDepthMap(DrawSphere(), "sphere.bmp");
        saveDepthMap(DrawSteps(), "steps.bmp");
        saveDepthMap(DrawRing(), "ring.bmp");

        TBitmap texture;
        leaves::Draw(texture);
        texture.SaveToFile((textures / "02.bmp").string());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-samples: %s\n", error.what());
        return 1;
    }
    return 0;
}
