// make-icon <folder> <name> <ico> <size>...: draws the program's icon as PNG
// files, <folder>/<size>x<size>/apps/<name>.png, one for each size, and as
// the Windows icon file <ico> of every size.
//
// The motif is a small random-dot stereogram of its own: a tile of coloured
// dots whose rows repeat with a fixed period, a disc in the middle shifted by
// one dot so that it stands out when the eyes fuse neighbouring periods, and
// the two guide dots, one period apart, that such pictures carry above them.
// Fixed numbers throughout, so every build writes the same bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// The dots' colours: deep blue to pale sky, and one warm colour for contrast.
constexpr std::array<Rgba, 5> kDotColours = {{
    {24, 40, 110, 255}, {40, 110, 190, 255}, {90, 170, 220, 255}, {200, 230, 245, 255}, {240, 160, 40, 255},
}};
constexpr Rgba kBand = {245, 245, 240, 255};
constexpr Rgba kGuideDot = {20, 20, 20, 255};
constexpr Rgba kEdge = {20, 30, 70, 255};

class Picture {
public:
    explicit Picture(int size) : size_(size), pixels_(std::size_t(size) * size, Rgba{0, 0, 0, 0}) {}
    int Size() const { return size_; }
    Rgba& At(int x, int y) { return pixels_[std::size_t(y) * size_ + x]; }
    const std::uint8_t* Bytes() const { return &pixels_[0].r; }

private:
    int size_;
    std::vector<Rgba> pixels_;
};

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

Picture DrawIcon(int size) {
    Picture picture(size);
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
            Rgba pixel;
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

// The picture as a PNG file's bytes.
std::vector<std::uint8_t> Png(const Picture& picture, int size) {
    std::vector<std::uint8_t> bytes;
    const auto append = [](void* context, void* data, int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + length);
    };
    if (!stbi_write_png_to_func(append, &bytes, size, size, 4, picture.Bytes(), size * 4))
        throw std::runtime_error("cannot encode the icon of size " + std::to_string(size));
    return bytes;
}

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A Windows icon file holding each size as a PNG image, the form the system
// reads since Vista.
void WriteIco(const std::string& path, const std::vector<std::pair<int, std::vector<std::uint8_t>>>& images) {
    std::vector<std::uint8_t> file;
    Put16(file, 0);  // reserved
    Put16(file, 1);  // an icon, not a cursor
    Put16(file, unsigned(images.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (const auto& [size, png] : images) {
        file.push_back(std::uint8_t(size >= 256 ? 0 : size));  // width, 0 meaning 256
        file.push_back(std::uint8_t(size >= 256 ? 0 : size));  // height
        file.push_back(0);                                     // no palette
        file.push_back(0);                                     // reserved
        Put16(file, 1);                                        // colour planes
        Put16(file, 32);                                       // bits per pixel
        Put32(file, std::uint32_t(png.size()));
        Put32(file, offset);
        offset += std::uint32_t(png.size());
    }
    for (const auto& image : images) file.insert(file.end(), image.second.begin(), image.second.end());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    const bool written = out != nullptr && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (out == nullptr || std::fclose(out) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: make-icon <folder> <name> <ico> <size>...\n");
        return 2;
    }
    try {
        std::vector<std::pair<int, std::vector<std::uint8_t>>> images;
        for (int i = 4; i < argc; ++i) {
            const int size = std::stoi(argv[i]);
            if (size < 16 || size > 256) throw std::runtime_error(std::string("no icon of size ") + argv[i]);
            const std::filesystem::path folder =
                std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
            std::filesystem::create_directories(folder);
            const Picture picture = DrawIcon(size);
            const std::string path = (folder / (std::string(argv[2]) + ".png")).string();
            if (!stbi_write_png(path.c_str(), size, size, 4, picture.Bytes(), size * 4))
                throw std::runtime_error("cannot write " + path);
            images.emplace_back(size, Png(picture, size));
        }
        WriteIco(argv[3], images);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-icon: %s\n", error.what());
        return 1;
    }
    return 0;
}
