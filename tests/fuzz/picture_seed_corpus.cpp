// Writes small valid files of every form the command line reads beyond BMP
// into FOLDER/png, FOLDER/jpeg, FOLDER/tga and FOLDER/pnm, the corpora the
// readers' fuzzers start from: PNG of every colour type and bit depth,
// interlaced too, palette; JPEG baseline, progressive, grey and CMYK; TGA
// true colour, grey and colour-mapped, plain and run-length; PGM and PPM at
// 8 and 16 bits. FOLDER/pixels gets a few byte patterns for the PNG writer's
// and the reveal's fuzzers.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/PictureFiles.h"
#include "support/posix/LibjpegFiles.h"

namespace {

Samples Make(int width, int height, int channels, int levels) {
    Samples s{width, height, channels, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                s.values.push_back(static_cast<std::uint16_t>((x * 37 + y * 11 + c * 101) % levels));
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = argv[1];
    std::vector<std::pair<fs::path, std::string>> files;
    const auto add = [&](const char* folder, const std::string& name, const std::string& bytes) {
        files.push_back({root / folder / name, bytes});
    };
    for (const bool interlaced : {false, true}) {
        const std::string tag = interlaced ? "-interlaced" : "";
        for (int depth : {1, 2, 4, 8, 16}) add("png", "grey" + std::to_string(depth) + tag + ".png", PngBytes(Make(9, 7, 1, 1 << depth), depth, interlaced));
        for (int channels : {2, 3, 4})
            for (int depth : {8, 16})
                add("png", "c" + std::to_string(channels) + "-" + std::to_string(depth) + tag + ".png",
                    PngBytes(Make(9, 7, channels, 1 << depth), depth, interlaced));
    }
    for (int depth : {1, 2, 4, 8})
        add("png", "palette" + std::to_string(depth) + ".png",
            PalettePngBytes(Make(9, 7, 1, 1 << depth), std::vector<std::uint8_t>(3 << depth, 0x5A), depth));

    add("jpeg", "baseline.jpg", JpegBytes(Make(17, 9, 3, 256)));
    add("jpeg", "grey.jpg", LibjpegBytes(Make(17, 9, 1, 256), JpegForm::kBaseline));
    add("jpeg", "progressive.jpg", LibjpegBytes(Make(17, 9, 3, 256), JpegForm::kProgressive));
    add("jpeg", "progressive-grey.jpg", LibjpegBytes(Make(17, 9, 1, 256), JpegForm::kProgressive));
    add("jpeg", "cmyk.jpg", LibjpegBytes(Make(17, 9, 4, 256), JpegForm::kCmyk));

    for (const bool runLength : {false, true}) {
        const std::string tag = runLength ? "-rle" : "";
        add("tga", "rgb" + tag + ".tga", TgaBytes(Make(9, 7, 3, 4), runLength));
        add("tga", "mapped" + tag + ".tga", MappedTgaBytes(Make(9, 7, 1, 8), std::vector<std::uint8_t>(24, 0x33), 0, runLength));
        std::string grey = TgaBytes(Make(9, 7, 3, 4), runLength);
        grey[2] = runLength ? 11 : 3;  // the same header as grey: 8 bits a pixel
        grey[16] = 8;
        add("tga", "grey" + tag + ".tga", grey.substr(0, 18) + std::string(9 * 7, '\x40'));
    }

    for (int channels : {1, 3})
        for (int maxval : {255, 1000, 65535})
            add("pnm", "c" + std::to_string(channels) + "-" + std::to_string(maxval) + (channels == 1 ? ".pgm" : ".ppm"),
                PnmBytes(Make(9, 7, channels, maxval + 1), maxval));

    add("pixels", "ramp", std::string("\x20\x03") + std::string(300, '\x10'));
    add("pixels", "noise", "\xFF\x0F" + std::string(reinterpret_cast<const char*>(&Make(40, 10, 3, 256).values[0]), 600));

    for (const auto& [path, bytes] : files) {
        fs::create_directories(path.parent_path());
        WriteFile(path, bytes);
    }
    return 0;
}
