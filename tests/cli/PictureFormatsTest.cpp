// The forms beyond BMP that the command line reads: each gives the stereogram
// that the same pixels give as a BMP, byte for byte; what it cannot read gets
// the error line of the file's role.
#include <gtest/gtest.h>

#include <functional>

#include "CliFixture.h"
#include "Data.h"
#include "FileChecks.h"
#include "support/PictureFiles.h"
#include "PictureLoader.h"
#include "PnmReader.h"
#include "support/Pictures.h"


namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 96, kHeight = 16;  // wider than the longest repeat, so pixels link

// The twin's pixels: every channel different, so that a channel read in the
// wrong place changes the depth (blue weighs most in a colour map).
PixelBytes Colour(int x, int y, int) {
    return {static_cast<std::uint8_t>(3 * x + 5 * y), static_cast<std::uint8_t>(x + 3 * y + 40),
            static_cast<std::uint8_t>(5 * x + y + 90)};  // blue, green, red
}
// At most 256 colours, for a palette.
PixelBytes FewColours(int x, int y, int width) { return Colour(x % 16, y % 16, width); }
PixelBytes GreyLevel(int x, int y, int) { return Grey((3 * x + 5 * y) % 256); }
// Flat 8 × 8 blocks: a JPEG at quality 100 keeps them exactly (only the
// blocks' mean survives the transform, and it is stored whole).
PixelBytes GreyBlocks(int x, int y, int) { return Grey(((x / 8) * 37 % 256 + (y / 8) * 91 % 256) / 2); }

// A 16-bit sample whose nearest 8-bit value is v but whose upper byte is
// not: v × 257 ± 128 lies less than half a step (257) from v × 257, and the
// sign is chosen so that truncating (v >> 8) gives v + 1 above 127 and v − 1
// below 128. 0 and 255 have no such neighbour inside 16 bits.
std::uint16_t SixteenBitsOf(int v) {
    const int offset = v == 0 || v == 255 ? 0 : v >= 128 ? 128 : -128;
    return static_cast<std::uint16_t>(v * 257 + offset);
}

// The twin's pixels as samples: grey from the blue byte, RGB, and an alpha
// that varies, which the reader must ignore.
Samples SamplesOf(const PixelRule& rule, int channels, bool sixteen) {
    Samples samples{kWidth, kHeight, channels, std::vector<std::uint16_t>(std::size_t{kWidth} * kHeight * channels)};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const PixelBytes bgr = rule(x, y, kWidth);
            const int rgb[3] = {bgr[2], bgr[1], bgr[0]};
            const int colours = channels >= 3 ? 3 : 1;
            for (int c = 0; c < colours; ++c)
                samples.At(x, y, c) = sixteen ? SixteenBitsOf(rgb[colours == 3 ? c : 2]) : rgb[colours == 3 ? c : 2];
            if (channels % 2 == 0) samples.At(x, y, channels - 1) = static_cast<std::uint16_t>((x * 37 + y) % (sixteen ? 65536 : 256));
        }
    return samples;
}


// Greys of a low bit depth: level v of `depth` bits is v × 255 / (2^depth − 1).
PixelRule GreyOfDepth(int depth) {
    return [depth](int x, int y, int) { return Grey((x + 3 * y) % (1 << depth) * 255 / ((1 << depth) - 1)); };
}
std::string LowDepthPng(int depth, bool interlaced) {
    Samples levels{kWidth, kHeight, 1, {}};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) levels.values.push_back(static_cast<std::uint16_t>((x + 3 * y) % (1 << depth)));
    return PngBytes(levels, depth, interlaced);
}

// Sixteen colours, for a 4-bit palette.
PixelBytes SixteenColours(int x, int y, int width) { return Colour(x % 4, y % 4, width); }

// The twin's colours as indices into a palette of them, starting at `first`.
Samples IndicesOf(const PixelRule& rule, std::vector<std::uint8_t>& palette, int first = 0) {
    Samples indices{kWidth, kHeight, 1, {}};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const PixelBytes bgr = rule(x, y, kWidth);
            const std::uint8_t rgb[3] = {bgr[2], bgr[1], bgr[0]};
            std::size_t entry = 0;
            while (entry < palette.size() / 3 && !std::equal(rgb, rgb + 3, palette.begin() + 3 * entry)) ++entry;
            if (entry == palette.size() / 3) palette.insert(palette.end(), rgb, rgb + 3);
            indices.values.push_back(static_cast<std::uint16_t>(first + entry));
        }
    return indices;
}

// A palette picture of the twin's colours, one entry per distinct colour.
std::string PalettePng(const PixelRule& rule, int bitDepth) {
    std::vector<std::uint8_t> palette;
    const Samples indices = IndicesOf(rule, palette);
    return PalettePngBytes(indices, palette, bitDepth);
}

std::string MappedTga(const PixelRule& rule, bool runLength) {
    std::vector<std::uint8_t> map;
    const Samples indices = IndicesOf(rule, map, 5);
    return MappedTgaBytes(indices, map, 5, runLength);
}

std::string Jpeg(const PixelRule& rule) { return JpegBytes(SamplesOf(rule, 3, false)); }

struct FormatCase {
    const char* name;  // the file's name: the extension matters only to TGA
    bool colour;       // the twin has colours; else greys
    PixelRule twin;
    std::function<std::string(const PixelRule&)> bytes;
};

const FormatCase kFormats[] = {
    {"grey8.png", false, GreyLevel, [](const PixelRule& r) { return PngBytes(SamplesOf(r, 1, false), 8); }},
    {"greyalpha8.png", false, GreyLevel, [](const PixelRule& r) { return PngBytes(SamplesOf(r, 2, false), 8); }},
    {"rgb8.png", true, Colour, [](const PixelRule& r) { return PngBytes(SamplesOf(r, 3, false), 8); }},
    {"rgba8.png", true, Colour, [](const PixelRule& r) { return PngBytes(SamplesOf(r, 4, false), 8); }},
    {"palette.png", true, FewColours, [](const PixelRule& r) { return PalettePng(r, 8); }},
    {"palette4.png", true, SixteenColours, [](const PixelRule& r) { return PalettePng(r, 4); }},
    {"grey1.png", false, GreyOfDepth(1), [](const PixelRule&) { return LowDepthPng(1, false); }},
    {"grey2.png", false, GreyOfDepth(2), [](const PixelRule&) { return LowDepthPng(2, false); }},
    {"grey4.png", false, GreyOfDepth(4), [](const PixelRule&) { return LowDepthPng(4, false); }},
    {"interlaced-grey2.png", false, GreyOfDepth(2), [](const PixelRule&) { return LowDepthPng(2, true); }},
    {"interlaced-rgb8.png", true, Colour, [](const PixelRule& r) { return PngBytes(SamplesOf(r, 3, false), 8, true); }},
    {"interlaced-rgba16.png", true, Colour,
     [](const PixelRule& r) { return PngBytes(SamplesOf(r, 4, true), 16, true); }},
    {"grey16.png", false, GreyLevel, [](const PixelRule& r) { return PngBytes(SamplesOf(r, 1, true), 16); }},
    {"greyalpha16.png", false, GreyLevel, [](const PixelRule& r) { return PngBytes(SamplesOf(r, 2, true), 16); }},
    {"rgb16.png", true, Colour, [](const PixelRule& r) { return PngBytes(SamplesOf(r, 3, true), 16); }},
    {"rgba16.png", true, Colour, [](const PixelRule& r) { return PngBytes(SamplesOf(r, 4, true), 16); }},
    {"grey255.pgm", false, GreyLevel, [](const PixelRule& r) { return PnmBytes(SamplesOf(r, 1, false), 255); }},
    {"grey65535.pgm", false, GreyLevel, [](const PixelRule& r) { return PnmBytes(SamplesOf(r, 1, true), 65535); }},
    {"rgb255.ppm", true, Colour, [](const PixelRule& r) { return PnmBytes(SamplesOf(r, 3, false), 255); }},
    {"rgb65535.ppm", true, Colour, [](const PixelRule& r) { return PnmBytes(SamplesOf(r, 3, true), 65535); }},
    {"rgb.tga", true, Colour, [](const PixelRule& r) { return TgaBytes(SamplesOf(r, 3, false)); }},
    {"RGB.TGA", true, Colour, [](const PixelRule& r) { return TgaBytes(SamplesOf(r, 3, false)); }},
    {"rle.tga", false, GreyBlocks, [](const PixelRule& r) { return TgaBytes(SamplesOf(r, 3, false), true); }},
    {"mapped.tga", true, SixteenColours, [](const PixelRule& r) { return MappedTga(r, false); }},
    {"mapped-rle.tga", true, GreyBlocks, [](const PixelRule& r) { return MappedTga(r, true); }},
    // A comment right after maxval: Netpbm skips it to the end of its line,
    // and the samples begin after that line's end.
    {"comment.pgm", false, GreyLevel, [](const PixelRule& r) {
         std::string pgm = PnmBytes(SamplesOf(r, 1, false), 255);
         return pgm.replace(pgm.find("255\n"), 4, "255# after maxval\n");
     }},
    {"blocks.jpg", false, GreyBlocks, Jpeg},
};

using PictureFormatsTest = CliTest;

TEST_F(PictureFormatsTest, EachFormGivesTheStereogramOfItsBmpTwin) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        WritePicture(folder / "twin.bmp", kWidth, kHeight, c.twin);
        WriteFile(folder / c.name, c.bytes(c.twin));
        for (const char* quality : {"10", "400"}) {
            ASSERT_EQ(Run({"--quality", quality, "twin.bmp", "twin-result.bmp"}), 0) << err.str();
            ASSERT_EQ(Run({"--quality", quality, c.name, "result.bmp"}), 0) << err.str();
            EXPECT_EQ(Bytes("result.bmp"), Bytes("twin-result.bmp")) << "Quality " << quality;
        }
    }
}

TEST_F(PictureFormatsTest, TexturesInOtherFormsColourAsTheirBmpTwins) {
    WritePicture(folder / "map.bmp", kWidth, kHeight, GreyLevel);
    for (const FormatCase& c : kFormats) {
        if (!c.colour) continue;
        SCOPED_TRACE(c.name);
        WritePicture(folder / "twin.bmp", kWidth, kHeight, c.twin);
        WriteFile(folder / c.name, c.bytes(c.twin));
        ASSERT_EQ(Run({"--quality", "200", "--texture", "twin.bmp", "map.bmp", "twin-result.bmp"}), 0) << err.str();
        ASSERT_EQ(Run({"--quality", "200", "--texture", c.name, "map.bmp", "result.bmp"}), 0) << err.str();
        EXPECT_EQ(Bytes("result.bmp"), Bytes("twin-result.bmp"));
    }
}

// maxval scales each sample to nearest, halves up: v × 255 / maxval.
TEST(PnmReaderTest, SamplesAreScaledByTheirMaxval) {
    struct Case {
        int maxval;
        std::uint16_t sample;
        int expected;  // worked out by hand
    } cases[] = {
        {1, 0, 0},       {1, 1, 255},         // a bitmap's two levels
        {2, 1, 128},                          // 127.5, half up
        {1000, 2, 1},    {1000, 1, 0},        // 0.51 and 0.255
        {1000, 998, 254}, {1000, 1000, 255},  // 254.49
        {4095, 2056, 128},                    // 128.03
        {65535, 32767, 127}, {65535, 32768, 128},  // 127.498 and 127.502
        {300, 301, 255},                      // above maxval counts as maxval
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sample << " of " << c.maxval);
        const std::string pgm = PnmBytes(Samples{1, 1, 1, {c.sample}}, c.maxval);
        const std::unique_ptr<BitmapImage> image =
            DecodePnm(reinterpret_cast<const std::uint8_t*>(pgm.data()), pgm.size());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->palette[image->Row(0)[0]], static_cast<COLORREF>(c.expected * 0x010101));
    }
}

// Each refused file, as a depth map and as a texture, gets the error line of
// its role, and nothing is made.
TEST_F(PictureFormatsTest, FilesItCannotReadGetTheErrorLineOfTheirRole) {
    const std::string png = PngBytes(SamplesOf(GreyLevel, 1, false), 8);
    const std::string tga = TgaBytes(SamplesOf(Colour, 3, false));
    const char* const kPnmDamaged = "PGM/PPM повреждён (заголовок или длина)";
    const char* const kNoPicture = "не картинка: ни BMP, PNG, JPEG, TGA, PGM, ни PPM";
    std::string badChecksum = png;
    badChecksum[badChecksum.find("IDAT") + 6] ^= 1;
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"ascii.pgm", "P2\n2 1\n255\n0 255\n", "Netpbm вида P2 не читается (только P5 и P6)"},             // ASCII forms are not read
        {"ascii.ppm", "P3\n1 1\n255\n0 0 255\n", "Netpbm вида P3 не читается (только P5 и P6)"},
        {"bitmap.pbm", "P4\n8 1\n\xff", "Netpbm вида P4 не читается (только P5 и P6)"},                      // nor Netpbm's bitmaps
        {"pam.pam", "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR\n\x80", "Netpbm вида P7 не читается (только P5 и P6)"},
        {"maxval0.pgm", "P5\n1 1\n0\n\x00", kPnmDamaged},                   // maxval runs from 1
        {"maxval65536.pgm", "P5\n1 1\n65536\n\x00\x00", kPnmDamaged},
        {"short.pgm", "P5\n4 4\n255\n\x01\x02\x03", kPnmDamaged},           // fewer samples than the size
        {"nosize.ppm", "P6\n# only a comment\n", kPnmDamaged},
        {"cut.png", png.substr(0, png.size() / 2), "PNG повреждён (файл обрезан)"},             // the image data cut off
        {"signature.png", png.substr(0, 8), "PNG повреждён (файл обрезан)"},
        {"checksum.png", badChecksum, "PNG повреждён (контрольная сумма фрагмента IDAT)"},
        {"tga.bin", tga, kNoPicture},                                        // a TGA not named so
        {"text.png", "not a picture at all\n", kNoPicture},
        // 20000 × 20000 RGB, 1.2 GB of pixels: beyond what the decoder holds
        {"huge.png", WithClaimedSize(PngBytes(SamplesOf(Colour, 3, false), 8), 20000, 20000),
         "PNG повреждён или слишком велик (данные изображения)"},
        {"huge.pgm", "P5\n2000000000 2000000000\n255\n\x01", kPnmDamaged},  // 4 · 10^18 samples promised
    };
    WritePicture(folder / "map.bmp", kWidth, kHeight, GreyLevel);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(folder / c.name, c.bytes);
        EXPECT_EQ(Run({c.name, "r.bmp"}), 2);
        EXPECT_EQ(err.str(),
                  "Обнаружены следующие ошибки:\n"
                  "-Указан неверный путь к файлу карты глубины или этот файл не является корректным 8 или 24 "
                  "битным BMP файлом\n  " +
                      std::string(c.name) + ": " + c.reason + "\n");
        EXPECT_EQ(Run({"--texture", c.name, "map.bmp", "r.bmp"}), 2);
        EXPECT_EQ(err.str(),
                  "Обнаружены следующие ошибки:\n"
                  "-Указан неверный путь к файлу текстуры или этот файл не является корректным BMP файлом\n  " +
                      std::string(c.name) + ": " + c.reason + "\n");
        EXPECT_FALSE(fs::exists(folder / "r.bmp"));
    }
}

// A valid file of each form cut at every length is refused, never read with
// made-up pixels (the decoder would fill a cut TGA with black) nor past its
// end (the sanitizer build watches).
TEST(PictureLoaderTest, AFileCutAtAnyLengthIsRefused) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        const std::string whole = c.bytes(c.twin);
        const std::vector<std::uint8_t> bytes(whole.begin(), whole.end());
        ASSERT_NE(DecodePicture(bytes.data(), bytes.size(), true), nullptr);
        for (std::size_t length = 0; length < bytes.size(); ++length)
            EXPECT_EQ(DecodePicture(bytes.data(), length, true), nullptr) << length;
    }
}

// The wizard's module keeps its BMP reader: a PNG is no depth map there.
TEST_F(PictureFormatsTest, TheWizardsReaderStaysBmp) {
    WriteFile(folder / "map.png", PngBytes(SamplesOf(GreyLevel, 1, false), 8));
    TModule module(nullptr);
    const std::vector<AnsiString> problems = CheckChosenFiles(module, {(folder / "map.png").string(), std::nullopt, "r.bmp"});
    EXPECT_FALSE(module.DepthMapOk);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(Run({"map.png", "r.bmp"}), 0) << err.str();
}

}  // namespace
