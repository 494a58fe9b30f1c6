// Files that are no usable BMP, given on the command line as the depth map and
// as the texture: each is refused by the checks, before any run, and the
// result is neither created nor touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "cli/HostileFiles.h"
#include "platform/BmpBuilder.h"
#include "support/RunLength.h"

namespace {

using namespace hostile_files;
using namespace bmp_builder;
using run_length::Delta;
using run_length::EndOfLine;
using run_length::EndOfPicture;
using run_length::Indices;
using run_length::Repeat;
using run_length::Stream;

// A map of kWidth × kHeight run-length encoded up to the end of its top row,
// where damage goes on with the stream.
std::string EncodedMap(int bits, const std::function<void(run_length::Stream&)>& damage) {
    const Indices index = [bits](int x, int y) { return static_cast<std::uint8_t>((x / 5 + y) % (bits == 8 ? 256 : 16)); };
    run_length::Stream stream = run_length::Encode(kWidth, kHeight, bits, index);
    stream.resize(stream.size() - 4);  // the last end of line and the end of the picture
    damage(stream);
    return Bytes(run_length::File(kWidth, kHeight, bits, bits == 8 ? GreyPalette() : run_length::SixteenColours(), stream));
}

TEST_F(HostileFilesTest, EveryFileThatIsNoUsableBmpIsRefusedByTheChecks) {
    const std::string good = Bytes(BuildBmp(GreyMap()));
    BmpLayoutPlan sixteenColours = GreyMap();
    sixteenColours.palette.resize(16);
    sixteenColours.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 16); };

    const struct {
        const char* why;
        std::string bytes;  // written as hostile.bmp
    } files[] = {
        {"cut ten bytes before the end of the pixels", good.substr(0, good.size() - 10)},
        {"cut inside the info header", good.substr(0, 30)},
        {"one row more than the file holds", Patched(GreyMap(), {{kHeightField, kHeight + 1}})},
        {"pixel data offset past the end of the file", Patched(GreyMap(), {{kPixelOffsetField, 0xFFFFFFF0u}})},
        {"256 palette colours where the pixel offset leaves room for 16",
         Patched(sixteenColours, {{kColoursUsedField, 256}})},
        {"12 bits per pixel, no BMP bit depth", Patched(GreyMap(), {{kBitsField, 12}})},
        {"uncompressed rows labelled RLE8: the first run overruns its row", Patched(GreyMap(), {{kCompressionField, 1}})},
        {"RLE8 rows without the end of the picture", EncodedMap(8, [](Stream& s) { EndOfLine(s); })},
        {"RLE4 cut inside a literal run",
         Bytes(run_length::File(kWidth, kHeight, 4, run_length::SixteenColours(), {0, 5, 0x12, 0x34}))},
        {"RLE8 with a run past the end of the top row", EncodedMap(8, [](Stream& s) {
             Repeat(s, 1, 7);
             EndOfPicture(s);
         })},
        {"RLE4 with a delta above the top row, then a pixel", EncodedMap(4, [](Stream& s) {
             Delta(s, 0, 1);
             Repeat(s, 1, 7);
             EndOfPicture(s);
         })},
        {"RLE8 rows from the top down", Patched(GreyMap(), {{kCompressionField, 1}, {kHeightField, -kHeight}})},
        {"RLE8 claiming more pixels than 256 for each byte of its stream",
         Bytes(run_length::File(kWidth, kHeight, 8, GreyPalette(), {0, 1}))},
        {"a 64-byte info header, which no BMP version has", Patched(GreyMap(), {{kHeaderSizeField, 64}})},
        {"a PNG signature", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"an empty file", ""},
    };
    const std::string hostile = (folder / "hostile.bmp").string();
    for (const auto& file : files) {
        SCOPED_TRACE(file.why);
        WriteBytes(hostile, file.bytes);
        ExpectRefusedEverywhere(hostile);
    }
    SCOPED_TRACE("a folder named like a picture");
    fs::remove(hostile);
    fs::create_directory(hostile);
    ExpectRefusedEverywhere(hostile);
}

}  // namespace
