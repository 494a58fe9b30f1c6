// Files that are no usable BMP, given on the command line as the depth map and
// as the texture: each is refused by the checks, before any run, and the
// result is neither created nor touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <zlib.h>

#include "cli/HostileFiles.h"
#include "support/PictureFiles.h"
#include "support/BmpBuilder.h"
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

namespace {

std::string Compressed(const std::string& raw) {
    std::string out(compressBound(static_cast<uLong>(raw.size())), '\0');
    uLongf size = static_cast<uLongf>(out.size());
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    return out.substr(0, size);
}

Samples Flat(int width, int height, int channels, std::uint16_t value) {
    return {width, height, channels, std::vector<std::uint16_t>(std::size_t{1} * width * height * channels, value)};
}

}  // namespace

// Pictures in the other forms that are damaged or claim more than they hold:
// each is refused by the checks before any memory is reserved for its
// pixels, however large it claims to be, and nothing is made.
TEST_F(HostileFilesTest, DamagedAndOverclaimingPicturesOfEveryFormAreRefused) {
    Samples rgb = Flat(kWidth, kHeight, 3, 0);
    for (std::size_t i = 0; i < rgb.values.size(); ++i) rgb.values[i] = static_cast<std::uint16_t>(i * 7 % 256);
    const std::string jpeg = JpegBytes(rgb);
    std::string hugeTable = jpeg;
    hugeTable[jpeg.find("\xFF\xC4") + 5 + 15] = '\xFF';  // its 16-bit codes: 255 more than it holds
    std::string badChecksum = PngBytes(rgb, 8);
    badChecksum[badChecksum.find("IDAT") + 40] ^= 1;
    Samples indices = Flat(kWidth, kHeight, 1, 0);
    for (std::size_t i = 0; i < indices.values.size(); ++i) indices.values[i] = static_cast<std::uint16_t>(i % 16);
    // Run-length grey (type 11) of 30000 x 30000, then 20 runs of 128 pixels.
    std::string runs = Bytes(std::vector<std::uint8_t>{0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x75, 0x30, 0x75, 8, 0});
    for (int i = 0; i < 20; ++i) runs += "\xFF\x80";

    const struct {
        const char* why;
        const char* name;
        std::string bytes;
    } files[] = {
        {"a JPEG whose Huffman table's counts add up past 256", "table.jpg", hugeTable},
        // Refused alike on every system: the walk through its codes finds the end too soon.
        {"a JPEG whose header claims twice the rows of its data", "rows.jpg", WithJpegSize(jpeg, kWidth, 2 * kHeight)},
        {"a JPEG of a few hundred bytes claiming 40000 x 40000", "claim.jpg",
         WithJpegSize(JpegBytes(Flat(8, 8, 3, 128)), 40000, 40000)},
        {"a palette PNG whose indices pass its four colours", "palette.png",
         PalettePngBytes(indices, std::vector<std::uint8_t>(12, 0x80), 8)},
        {"a PNG with a wrong checksum in its image data", "checksum.png", badChecksum},
        {"a 1 x 1 PNG whose image data inflates to 10 MB", "bomb.png",
         WithImageData(PngBytes(Flat(1, 1, 1, 0), 8), Compressed(std::string(10 << 20, '\0')))},
        {"a PNG whose image data ends before its rows", "short.png",
         WithImageData(PngBytes(rgb, 8), Compressed(std::string(100, '\0')))},
        {"a run-length TGA of 58 bytes claiming 30000 x 30000", "claim.tga", runs},
        {"a colour-mapped TGA whose indices pass its map", "mapped.tga",
         MappedTgaBytes(indices, std::vector<std::uint8_t>(12, 0x80), 0)},
        {"a PGM with fewer samples than its size", "short.pgm", PnmBytes(Flat(kWidth, kHeight, 1, 9), 255).substr(0, 100)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.why);
        const std::string hostile = (folder / file.name).string();
        WriteBytes(hostile, file.bytes);
        ExpectRefusedEverywhere(hostile);
    }
}
