// Run-length encoded 8- and 4-bit files on the command line, as depth maps and
// as textures: passed by the checks, read again by the run, and made into
// exactly the stereogram of the same picture stored uncompressed.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "support/FileSafety.h"
#include "support/Pictures.h"
#include "support/RunLength.h"

namespace {

namespace fs = std::filesystem;
using namespace run_length;
using file_safety::ReadBytes;
using file_safety::WriteBytes;

constexpr int kWidth = 90, kHeight = 30;

// Every escape of the format in one picture, row by row from the bottom up:
// the top rows left to an early end of the picture, the right part of every
// third row to an early end of line, a gap in the next row to a delta; the
// rest literal runs of odd lengths (each padded) and runs.
std::uint8_t EscapesIndex(int x, int y, int bits) {
    if (y < 5 || (y % 3 == 0 && x >= 60) || (y % 3 == 1 && x >= 10 && x < 30)) return 0;
    if (x % 20 < 8) return static_cast<std::uint8_t>(bits == 8 ? 150 + y : 1 + y % 15);  // a run of 8
    return static_cast<std::uint8_t>(bits == 8 ? 20 + (x * 7 + y) % 200 : 1 + (x + y) % 15);
}

// The pixels from..to − 1 of row y: a run of each block of 8 alike, literal
// runs of 5 and 7 otherwise.
void Pixels(Stream& s, int bits, int y, int from, int to) {
    for (int x = from; x < to;) {
        const std::uint8_t first = EscapesIndex(x, y, bits);
        if (x % 20 < 8 && x % 20 == 0 && x + 8 <= to) {
            Repeat(s, 8, static_cast<std::uint8_t>(bits == 8 ? first : first << 4 | first));
            x += 8;
            continue;
        }
        const int length = std::min(to - x, x % 2 == 0 ? 5 : 7);
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < length; ++i) pixels.push_back(EscapesIndex(x + i, y, bits));
        if (length >= 3) {
            Literal(s, bits, pixels);
        } else {
            for (std::uint8_t p : pixels) Repeat(s, 1, static_cast<std::uint8_t>(bits == 8 ? p : p << 4));
        }
        x += length;
    }
}

Stream EscapesStream(int bits) {
    Stream s;
    for (int y = kHeight - 1; y >= 5; --y) {
        if (y % 3 == 0) {
            Pixels(s, bits, y, 0, 60);
        } else if (y % 3 == 1) {
            Pixels(s, bits, y, 0, 10);
            Delta(s, 20, 0);
            Pixels(s, bits, y, 30, kWidth);
        } else {
            Pixels(s, bits, y, 0, kWidth);
        }
        if (y > 5) EndOfLine(s);
    }
    EndOfPicture(s);
    return s;
}

class RunLengthFilesTest : public file_safety::ScratchFolderTest {
protected:
    // Each call draws the same random dots, as the first of a fresh start.
    std::pair<int, std::string> Call(std::vector<std::string> args) {
        args.insert(args.begin(), "stereogram");
        std::vector<const char*> argv;
        for (const std::string& arg : args) argv.push_back(arg.c_str());
        std::ostringstream out, err;
        const int status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
        return {status, err.str()};
    }
    std::string Path(const char* name) const { return (folder / name).string(); }
};

TEST_F(RunLengthFilesTest, EncodedMapsAndTexturesMakeTheStereogramsOfTheirPlainPictures) {
    const Indices ramp = [](int x, int y) { return static_cast<std::uint8_t>(x / 6 * 16 + y % 3); };
    const Indices ramp4 = [](int x, int y) { return static_cast<std::uint8_t>((x / 6 + y / 10) % 16); };
    const struct {
        const char* what;
        int bits;
        Indices index;
        Stream stream;
    } files[] = {
        {"8-bit, our encoder's runs and literal runs", 8, ramp, Encode(kWidth, kHeight, 8, ramp)},
        {"4-bit, our encoder's runs and literal runs", 4, ramp4, Encode(kWidth, kHeight, 4, ramp4)},
        {"8-bit, every escape", 8, [](int x, int y) { return EscapesIndex(x, y, 8); }, EscapesStream(8)},
        {"4-bit, every escape", 4, [](int x, int y) { return EscapesIndex(x, y, 4); }, EscapesStream(4)},
    };
    WritePicture(folder / "map.bmp", kWidth, kHeight);
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        const std::vector<std::uint32_t> palette = f.bits == 8 ? bmp_builder::GreyPalette() : SixteenColours();
        const std::vector<std::uint8_t> encoded = File(kWidth, kHeight, f.bits, palette, f.stream);
        WriteBytes(folder / "encoded.bmp", {encoded.begin(), encoded.end()});
        // The same picture uncompressed, 8 bits a pixel with the same palette.
        bmp_builder::BmpLayoutPlan plain;
        plain.width = kWidth;
        plain.height = kHeight;
        plain.bitsPerPixel = 8;
        plain.palette = palette;
        plain.pixel = [&](int x, int y) { return static_cast<std::uint32_t>(f.index(x, y)); };
        const std::vector<std::uint8_t> plainBytes = bmp_builder::BuildBmp(plain);
        WriteBytes(folder / "plain.bmp", {plainBytes.begin(), plainBytes.end()});

        for (const char* quality : {"10", "400"}) {
            SCOPED_TRACE(std::string("quality ") + quality);
            ASSERT_EQ(Call({"--quality", quality, Path("plain.bmp"), Path("plain-map.bmp")}).first, 0);
            EXPECT_EQ(Call({"--quality", quality, Path("encoded.bmp"), Path("encoded-map.bmp")}),
                      std::make_pair(0, std::string()));
            EXPECT_EQ(ReadBytes(folder / "encoded-map.bmp"), ReadBytes(folder / "plain-map.bmp"));
        }
        ASSERT_EQ(Call({"--texture", Path("plain.bmp"), Path("map.bmp"), Path("plain-texture.bmp")}).first, 0);
        EXPECT_EQ(Call({"--texture", Path("encoded.bmp"), Path("map.bmp"), Path("encoded-texture.bmp")}),
                  std::make_pair(0, std::string()));
        EXPECT_EQ(ReadBytes(folder / "encoded-texture.bmp"), ReadBytes(folder / "plain-texture.bmp"));
    }
}

}  // namespace
