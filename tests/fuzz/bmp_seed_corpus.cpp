// Writes one small valid BMP of every form the reader knows into the folder
// given as the argument, run-length files with every escape among them: the
// fuzzer's starting corpus.
#include <cstdio>
#include <string>
#include <vector>

#include "support/BmpBuilder.h"
#include "support/RunLength.h"

using namespace bmp_builder;

// Builds everything in memory first, then writes it. The nested loops collect named plans for the
// uncompressed and masked forms, BuildBmp turns each into bytes, and the run-length files join the
// same list. One last loop saves that list into a folder that must already exist, since fopen
// creates none. The first failed write ends the run with 1 and leaves the earlier files in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::vector<std::pair<std::string, BmpLayoutPlan>> seeds;
    // Unsigned arithmetic wraps, so the products cannot overflow, and the same pixel gets the same
    // value on every run.
    const auto pattern = [](int x, int y) { return static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u); };
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        for (std::uint32_t header : {12u, 40u, 52u, 56u, 108u, 124u}) {
            // The 12-byte header has no 16- or 32-bit form, and its height is unsigned, so a
            // top-down picture cannot be expressed either.
            if (header == 12 && bits != 1 && bits != 4 && bits != 8 && bits != 24) continue;
            for (int height : {3, -3}) {
                if (header == 12 && height < 0) continue;
                BmpLayoutPlan plan;
                plan.width = 5;
                plan.height = height;
                plan.bitsPerPixel = bits;
                plan.headerSize = header;
                // Keeps the low bits of the pattern, 15 being the mask at 4 bits. At 32 bits the
                // shift would be undefined, hence the separate ~0u.
                plan.pixel = [=](int x, int y) { return pattern(x, y) & (bits < 32 ? (1u << bits) - 1 : ~0u); };
                if (bits <= 8)
                    for (std::uint32_t i = 0; i < (1u << bits); ++i) plan.palette.push_back(i * 0x010203);
                seeds.push_back({std::to_string(bits) + "bit-h" + std::to_string(header) +
                                     (height < 0 ? "-topdown" : ""), plan});
                // The plain plan is already copied into seeds, so changing plan here affects only
                // the second entry.
                if ((bits == 16 || bits == 32) && header != 12) {
                    plan.compression = bits == 16 ? 3 : 6;
                    plan.masks[0] = bits == 16 ? 0xF800 : 0x00FF0000;
                    plan.masks[1] = bits == 16 ? 0x07E0 : 0x0000FF00;
                    plan.masks[2] = bits == 16 ? 0x001F : 0x000000FF;
                    plan.masks[3] = bits == 16 ? 0 : 0xFF000000;
                    seeds.push_back({seeds.back().first + "-bitfields", plan});
                }
            }
        }
    }
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    for (const auto& [name, plan] : seeds) files.push_back({name, BuildBmp(plan)});
    for (int bits : {8, 4}) {
        using namespace run_length;
        const std::vector<std::uint32_t> palette = bits == 8 ? GreyPalette() : SixteenColours();
        const std::string name = "rle" + std::to_string(bits);
        // Six equal pixels, then seven varied ones; values stay below 16 so that they fit 4-bit
        // indices too.
        const Indices mixed = [=](int x, int y) { return static_cast<std::uint8_t>(x < 6 ? y : pattern(x, y) % 16); };
        files.push_back({name + "-encoded", File(13, 4, bits, palette, Encode(13, 4, bits, mixed))});
        Stream s;  // every escape, pixels left unset, one written into a row's padding
        Repeat(s, 3, 0x5A);
        Literal(s, bits, {1, 2, 3});
        EndOfLine(s);
        // From the start of row 1 to column 4 of row 2, where the five literals exactly fill the
        // nine columns.
        Delta(s, 4, 1);
        Literal(s, bits, {7, 8, 9, 10, 11});
        EndOfLine(s);
        // Three pixels past the width of 9, yet inside the padded row: 12 bytes hold 12 pixels at
        // 8 bits and 8 bytes hold 16 at 4 bits.
        Repeat(s, 12, 0x2E);
        EndOfLine(s);
        EndOfPicture(s);
        files.push_back({name + "-escapes", File(9, 5, bits, palette, s)});
    }
    for (const auto& [name, bytes] : files) {
        const std::string path = std::string(argv[1]) + "/seed-" + name + ".bmp";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // The close counts as part of the write, because buffered bytes may reach the disk only
        // then.
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
            std::fclose(file) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
