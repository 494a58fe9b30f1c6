#pragma once
// Run-length BMP files for the reader's cases: our encoder's pictures and
// streams of every escape, and the picture of a file as the decoder and as
// LoadImageA read it, and as red, green, blue bytes.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "ImageLoader.h"
#include "support/BmpBuilder.h"
#include "support/RunLength.h"

namespace run_length_files {

using namespace run_length;
namespace fs = std::filesystem;

// From a heap block of exactly the file's size, so that the address
// sanitizer sees any read past its end.
inline std::unique_ptr<BitmapImage> Decode(const std::vector<std::uint8_t>& file) {
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[file.size()]);
    std::copy(file.begin(), file.end(), copy.get());
    return std::unique_ptr<BitmapImage>(DecodeBmp(copy.get(), file.size()));
}

// The same file read by LoadImageA, from a file of its own.
inline std::unique_ptr<BitmapImage> Load(const std::vector<std::uint8_t>& file) {
    const fs::path path = fs::temp_directory_path() / ("run-length-" + std::to_string(getpid()) + ".bmp");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                 static_cast<std::streamsize>(file.size()));
    std::unique_ptr<BitmapImage> image(LoadImageA(nullptr, path.string().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    fs::remove(path);
    return image;
}

// Red, green, blue bytes, the top row first: what `convert FILE -depth 8 rgb:-` writes.
inline std::string Rgb(const BitmapImage& image) {
    const std::unique_ptr<BitmapImage> rgb = image.To24Bits();
    std::string bytes;
    for (int y = 0; y < rgb->height; ++y)
        for (int x = 0; x < rgb->width; ++x)
            for (int channel : {2, 1, 0}) bytes += static_cast<char>(rgb->Row(y)[3 * x + channel]);
    return bytes;
}

inline std::vector<std::uint32_t> PaletteFor(int bits) { return bits == 8 ? bmp_builder::GreyPalette() : SixteenColours(); }

struct Picture {
    const char* name;
    int width, height, bits;
    Indices index;
};

// Odd sizes, so that rows end inside a 4-bit byte and have padding; rows that
// are all runs, all literals, both, and runs longer than 255.
inline std::vector<Picture> Pictures() {
    const auto noise = [](int x, int y) { return static_cast<std::uint8_t>((x * 2654435761u ^ y * 40503u) >> 7); };
    return {
        {"8-bit noise: literal runs", 37, 9, 8, noise},
        {"8-bit flat rows wider than a run", 601, 3, 8, [](int, int y) { return static_cast<std::uint8_t>(40 * y); }},
        {"8-bit bands of seven and single pixels",
         29, 6, 8, [](int x, int y) { return static_cast<std::uint8_t>(x % 9 < 7 ? y : x); }},
        {"8-bit one pixel wide", 1, 5, 8, [](int, int y) { return static_cast<std::uint8_t>(y * 50); }},
        {"8-bit two pixels wide", 2, 3, 8, [](int x, int y) { return static_cast<std::uint8_t>(x + 3 * y); }},
        {"4-bit noise", 33, 7, 4, [=](int x, int y) { return static_cast<std::uint8_t>(noise(x, y) & 0x0F); }},
        {"4-bit pairs repeated past a run", 517, 2, 4,
         [](int x, int y) { return static_cast<std::uint8_t>(x % 2 == 0 ? y + 3 : 12); }},
        {"4-bit odd width of mixed runs", 13, 4, 4,
         [](int x, int y) { return static_cast<std::uint8_t>(x < 6 ? y : (x * 7 + y) % 16); }},
    };
}

using NamedFile = std::pair<std::string, std::vector<std::uint8_t>>;

// Our encoder's pictures; then a 9 x 4 picture of every escape at each depth,
// with pixels left unset and the end of the picture before its last row is
// full, alone and with two bytes after the stream.
inline std::vector<NamedFile> OurEncodedFiles() {
    std::vector<NamedFile> files;
    for (const Picture& p : Pictures())
        files.push_back({p.name, File(p.width, p.height, p.bits, PaletteFor(p.bits),
                                      Encode(p.width, p.height, p.bits, p.index))});
    for (int bits : {8, 4}) {
        Stream s;
        Repeat(s, 3, bits == 8 ? 200 : 0x5A);
        Literal(s, bits, {1, 2, 3});
        EndOfLine(s);
        Delta(s, 4, 1);
        Literal(s, bits, {7, 8, 9, 10, 11});
        EndOfLine(s);
        Repeat(s, 2, bits == 8 ? 77 : 0xE1);
        EndOfPicture(s);
        const std::string name = std::to_string(bits) + "-bit escapes";
        files.push_back({name, File(9, 4, bits, PaletteFor(bits), s)});
        s.insert(s.end(), {0, 0});
        files.push_back({name + ", two bytes after the end", File(9, 4, bits, PaletteFor(bits), s)});
    }
    return files;
}

}  // namespace run_length_files
