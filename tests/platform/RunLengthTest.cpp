// Run-length encoded 8- and 4-bit files: read with their own colours at their
// own size, every escape as the format defines it, in agreement with
// ImageMagick and with our own encoder; every damaged stream refused without
// a read outside the data, and claims beyond what a stream can fill refused
// before any memory is reserved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "BmpHeaders.h"
#include "ImageLoader.h"
#include "platform/ImageMagickAnswers.h"
#include "platform/RunLengthFiles.h"
#include "support/RunLength.h"

using namespace run_length;
using namespace run_length_files;

namespace {

// 0x00RRGGBB as the canvas reports it: red in the low byte.
COLORREF ColourRef(std::uint32_t rgb) { return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16; }

// The picture as rows of palette indices, top row first, as text: one
// character per pixel, '0' to '9' and 'a' to 'f'.
std::vector<std::string> IndexRows(const BitmapImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) row += "0123456789abcdef"[image.Row(y)[x] & 0x0F];
        rows.push_back(row);
    }
    return rows;
}

// The picture is a palette image of the file's colours, each pixel the colour
// of its index, the rows' padding zeros.
void ExpectPicture(const BitmapImage* image, int width, int height, const std::vector<std::uint32_t>& palette,
                   const Indices& index) {
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, width);
    ASSERT_EQ(image->height, height);
    ASSERT_EQ(image->palette.size(), BitmapImage::kPaletteSize);
    for (std::size_t i = 0; i < palette.size(); ++i) ASSERT_EQ(image->palette[i], ColourRef(palette[i]));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) ASSERT_EQ(image->Row(y)[x], index(x, y)) << "at " << x << ", " << y;
        for (std::size_t i = static_cast<std::size_t>(width); i < image->rowSize; ++i)
            ASSERT_EQ(image->Row(y)[i], 0) << "padding of row " << y;
    }
}


TEST(RunLengthBmp, EncodedPicturesReadBackWithTheirIndicesAndColours) {
    for (const Picture& p : Pictures()) {
        SCOPED_TRACE(p.name);
        const std::vector<std::uint8_t> file = File(p.width, p.height, p.bits, PaletteFor(p.bits),
                                                    Encode(p.width, p.height, p.bits, p.index));
        ASSERT_EQ(file[30], p.bits == 8 ? 1 : 2) << "the encoder must write a run-length file";
        ExpectPicture(Decode(file).get(), p.width, p.height, PaletteFor(p.bits), p.index);
        ExpectPicture(Load(file).get(), p.width, p.height, PaletteFor(p.bits), p.index);
        ExpectPicture(std::unique_ptr<BitmapImage>(DecodeBmpGenerally(file.data(), file.size())).get(), p.width,
                      p.height, PaletteFor(p.bits), p.index);
    }
}

// A file larger than the reader's first read takes its other road: the whole
// stream read afterwards.
TEST(RunLengthBmp, StreamLongerThanTheHeadersReadIsReadWhole) {
    const Indices noise = [](int x, int y) { return static_cast<std::uint8_t>((x * 131 + y * 71) % 251); };
    const std::vector<std::uint8_t> file = File(300, 300, 8, bmp_builder::GreyPalette(), Encode(300, 300, 8, noise));
    ASSERT_GT(file.size(), kBmpHeadBytes);
    ExpectPicture(Load(file).get(), 300, 300, bmp_builder::GreyPalette(), noise);
}

// Each stream written by hand, escape by escape; the expected rows are the
// format's reading, top row first. The pictures are 5 x 3 unless named.
TEST(RunLengthBmp, EveryEscapeAsTheFormatDefinesIt) {
    struct Case {
        const char* what;
        int bits;
        Stream stream;
        std::vector<std::string> rows;
        int width = 5;
    };
    const auto stream = [](const std::function<void(Stream&)>& write) {
        Stream s;
        write(s);
        return s;
    };
    const Case cases[] = {
        {"runs, an end of line after every row and after the last one, then the end of the picture", 8,
         stream([](Stream& s) {
             Repeat(s, 5, 1);  // bottom row
             EndOfLine(s);
             Repeat(s, 2, 2);
             Repeat(s, 3, 3);
             EndOfLine(s);
             Repeat(s, 5, 4);
             EndOfLine(s);
             EndOfPicture(s);
         }),
         {"44444", "22333", "11111"}},
        {"the end of the picture right after the last row, without its end of line", 8,
         stream([](Stream& s) {
             Repeat(s, 5, 1);
             EndOfLine(s);
             Repeat(s, 5, 2);
             EndOfLine(s);
             Repeat(s, 5, 3);
             EndOfPicture(s);
         }),
         {"33333", "22222", "11111"}},
        {"a literal run of three, padded to four bytes, and one of four, not padded", 8,
         stream([](Stream& s) {
             Literal(s, 8, {1, 2, 3});
             Repeat(s, 2, 9);
             EndOfLine(s);
             Literal(s, 8, {4, 5, 6, 7});
             Repeat(s, 1, 8);
             EndOfLine(s);
             Repeat(s, 5, 0);
             EndOfPicture(s);
         }),
         {"00000", "45678", "12399"}},
        {"an early end of line leaves the rest of its row unset", 8,
         stream([](Stream& s) {
             Repeat(s, 2, 7);
             EndOfLine(s);
             EndOfLine(s);
             Repeat(s, 1, 5);
             EndOfPicture(s);
         }),
         {"50000", "00000", "77000"}},
        {"an early end of the picture leaves every later row unset", 8,
         stream([](Stream& s) {
             Repeat(s, 5, 6);
             EndOfLine(s);
             Repeat(s, 3, 6);
             EndOfPicture(s);
         }),
         {"00000", "66600", "66666"}},
        {"a delta moves right and up, over pixels left unset", 8,
         stream([](Stream& s) {
             Repeat(s, 1, 1);
             Delta(s, 2, 1);  // from (1, bottom) to (3, middle)
             Repeat(s, 2, 2);
             EndOfLine(s);
             Delta(s, 4, 0);
             Repeat(s, 1, 3);
             EndOfPicture(s);
         }),
         {"00003", "00022", "10000"}},
        {"4-bit runs alternate their two nibbles, high first, over an odd count", 4,
         stream([](Stream& s) {
             Repeat(s, 5, 0x12);
             EndOfLine(s);
             Repeat(s, 3, 0xAB);
             Repeat(s, 2, 0xC0);
             EndOfLine(s);
             Repeat(s, 1, 0xF3);
             EndOfLine(s);
             EndOfPicture(s);
         }),
         {"f0000", "abac0", "12121"}},
        {"4-bit literal runs of three and five pixels, each padded to 16 bits", 4,
         stream([](Stream& s) {
             Literal(s, 4, {1, 2, 3});
             Repeat(s, 2, 0x44);
             EndOfLine(s);
             Literal(s, 4, {5, 6, 7, 8, 9});
             EndOfLine(s);
             Delta(s, 1, 0);
             Literal(s, 4, {0xa, 0xb, 0xc, 0xd});
             EndOfPicture(s);
         }),
         {"0abcd", "56789", "12344"}},
        {"pixels written into a row's padding, as ImageMagick encodes whole stored rows, are dropped", 8,
         stream([](Stream& s) {
             Repeat(s, 8, 3);  // five pixels and three of padding
             EndOfLine(s);
             Repeat(s, 4, 1);
             Literal(s, 8, {2, 9, 9, 9});
             EndOfLine(s);
             Delta(s, 6, 0);
             Repeat(s, 2, 9);
             EndOfLine(s);
             EndOfPicture(s);
         }),
         {"00000", "11112", "33333"}},
        {"a 4-bit picture of an odd width filled by one run a row", 4,
         stream([](Stream& s) {
             for (int row = 0; row < 3; ++row) {
                 Repeat(s, 7, static_cast<std::uint8_t>(0x10 * row + 0x0E));
                 EndOfLine(s);
             }
             EndOfPicture(s);
         }),
         {"2e2e2e2", "1e1e1e1", "0e0e0e0"}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> file = File(c.width, 3, c.bits, PaletteFor(c.bits), c.stream);
        for (const auto& image : {Decode(file), Load(file)}) {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(IndexRows(*image), c.rows);
        }
    }
}

// Each stream is damaged where a reader that trusts it would write or read
// outside its picture or its data; the pictures are 5 x 3.
TEST(RunLengthBmp, RefusesEveryDamagedStream) {
    const struct {
        const char* why;
        int bits;
        Stream stream;
    } cases[] = {
        // A row of five pixels is stored in 8 bytes at 8 bits, in 4 at 4 bits:
        // 8 pixels either way.
        {"a run one pixel past the end of its stored row", 8, {9, 1, 0, 1}},
        {"a run past the end of its stored row, after one that fills it", 8, {8, 1, 1, 2, 0, 1}},
        {"a literal run past the end of its stored row", 8, {2, 1, 0, 7, 1, 2, 3, 4, 5, 6, 7, 0, 0, 1}},
        {"a 4-bit run one nibble past the end of its stored row", 4, {9, 0x11, 0, 1}},
        {"a run above the top row, after three ends of line", 8, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}},
        {"a delta above the picture, then a pixel", 8, {0, 2, 0, 3, 1, 1, 0, 1}},
        {"a delta to the end of the stored row, then a pixel", 8, {0, 2, 8, 0, 1, 1, 0, 1}},
        {"every row written, but no end of the picture", 8, {5, 1, 0, 0, 5, 1, 0, 0, 5, 1, 0, 0}},
        {"the data ends after a run's count", 8, {5, 1, 0, 0, 3}},
        {"the data ends inside a delta", 8, {5, 1, 0, 2, 1}},
        {"the data ends before a literal run's padding", 8, {0, 3, 1, 2, 3}},
        {"the data ends inside a literal run", 8, {0, 4, 1, 2}},
        {"a lone zero byte", 8, {0}},
        {"no stream at all", 8, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<std::uint8_t> file = File(5, 3, c.bits, PaletteFor(c.bits), c.stream);
        EXPECT_EQ(Decode(file), nullptr);
        EXPECT_EQ(Load(file), nullptr);
    }
}

// Every cut of a valid file, at any length, loses its end of the picture.
TEST(RunLengthBmp, RefusesAFileCutAtAnyLength) {
    for (int bits : {8, 4}) {
        const Indices index = [](int x, int y) { return static_cast<std::uint8_t>((x / 3 + y) % 16); };
        const std::vector<std::uint8_t> file = File(11, 4, bits, PaletteFor(bits), Encode(11, 4, bits, index));
        ASSERT_NE(Decode(file), nullptr);
        for (std::size_t length = 0; length < file.size(); ++length) {
            SCOPED_TRACE(std::to_string(bits) + "-bit file cut at " + std::to_string(length));
            EXPECT_EQ(Decode({file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)}), nullptr);
        }
    }
}

// The headers alone: run-length streams at their own bit depth, from the
// bottom up, and no more than 256 pixels for each byte of the stream.
TEST(RunLengthBmp, RefusesByTheHeadersWhatNoStreamCanBe) {
    Stream ends;
    EndOfPicture(ends);  // two bytes: at most 512 pixels, all unset
    const auto withField = [](std::vector<std::uint8_t> file, std::size_t at, std::uint32_t value, int bytes) {
        bmp_builder::PutLE(file, at, value, bytes);
        return file;
    };
    const struct {
        const char* why;
        std::vector<std::uint8_t> file;
        bool accepted;
    } cases[] = {
        {"512 pixels from a stream of two bytes", File(32, 16, 8, bmp_builder::GreyPalette(), ends), true},
        {"513 pixels from a stream of two bytes", File(513, 1, 8, bmp_builder::GreyPalette(), ends), false},
        {"4-bit: 512 pixels from two bytes", File(512, 1, 4, SixteenColours(), ends), true},
        {"4-bit: 513 pixels from two bytes", File(1, 513, 4, SixteenColours(), ends), false},
        {"top-down rows", withField(File(5, 3, 8, bmp_builder::GreyPalette(), ends), bmp_builder::kHeightField,
                                    static_cast<std::uint32_t>(-3), 4), false},
        {"RLE8 at 4 bits", withField(File(5, 3, 4, SixteenColours(), ends), bmp_builder::kCompressionField, 1, 4), false},
        {"RLE4 at 8 bits",
         withField(File(5, 3, 8, bmp_builder::GreyPalette(), ends), bmp_builder::kCompressionField, 2, 4), false},
        {"RLE8 at 24 bits",
         withField(File(5, 3, 8, {}, ends), bmp_builder::kBitsField, 24, 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ParseBmp(c.file.data(), c.file.size(), c.file.size()).has_value(), c.accepted);
        EXPECT_EQ(Decode(c.file) != nullptr, c.accepted);
    }
    // A claim of 2^24 x 2^24 pixels from a few bytes is refused before the
    // 256 TB it claims are asked of the allocator, which would fail cleanly
    // in the plain build but end the process under the sanitizers.
    const std::vector<std::uint8_t> huge =
        withField(withField(File(5, 3, 8, bmp_builder::GreyPalette(), ends), bmp_builder::kWidthField, 1u << 24, 4),
                  bmp_builder::kHeightField, 1u << 24, 4);
    EXPECT_EQ(Decode(huge), nullptr);
}

// POSIX cksum of some bytes, as `cksum` prints it: the CRC-32 (polynomial
// 0x04C11DB7, high bit first, no reflection) of the bytes and then of their
// count's bytes, low first, inverted; and the count.
imagemagick::Sum Cksum(const std::string& bytes) {
    std::uint32_t crc = 0;
    const auto add = [&crc](std::uint8_t byte) {
        crc ^= std::uint32_t{byte} << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) != 0 ? crc << 1 ^ 0x04C11DB7u : crc << 1;
    };
    for (const char c : bytes) add(static_cast<std::uint8_t>(c));
    for (std::size_t count = bytes.size(); count != 0; count >>= 8) add(static_cast<std::uint8_t>(count));
    return {~crc, bytes.size()};
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Cksum, GivesWhatTheCommandGives) {
    // From `printf '' | cksum`, `printf abc | cksum` and `head -c 300 /dev/zero | cksum`.
    EXPECT_EQ(Cksum(""), (imagemagick::Sum{4294967295u, 0}));
    EXPECT_EQ(Cksum("abc"), (imagemagick::Sum{1219131554u, 3}));
    EXPECT_EQ(Cksum(std::string(300, '\0')), (imagemagick::Sum{351385237u, 300}));
}

// Files that ImageMagick encoded itself, read as it read them.
TEST(RunLengthBmp, ImageMagicksOwnFilesReadAsItReadThem) {
    for (const imagemagick::OwnFile& own : imagemagick::kOwnFiles) {
        SCOPED_TRACE(own.command);
        std::vector<std::uint8_t> file;
        for (const char* digit = own.hex; digit[0] != '\0' && digit[1] != '\0'; digit += 2)
            file.push_back(static_cast<std::uint8_t>(std::stoi(std::string(digit, 2), nullptr, 16)));
        ASSERT_EQ(file[30], 1) << "not an RLE8 file";
        const std::unique_ptr<BitmapImage> decoded = Decode(file), loaded = Load(file);
        ASSERT_NE(decoded, nullptr);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(Cksum(Rgb(*decoded)), own.pixels);
        EXPECT_EQ(Cksum(Rgb(*loaded)), own.pixels);
    }
}

// Our encoder's files and the escape streams, read as ImageMagick read them.
TEST(RunLengthBmp, OurEncodedFilesReadAsImageMagickReadThem) {
    const std::vector<NamedFile> files = OurEncodedFiles();
    ASSERT_EQ(files.size(), std::size(imagemagick::kOurFiles));
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& [name, file] = files[i];
        const imagemagick::Reading& reading = imagemagick::kOurFiles[i];
        SCOPED_TRACE(name);
        ASSERT_EQ(name, reading.name);
        ASSERT_EQ(Cksum(Text(file)), reading.file)
            << "ImageMagick read another file: ask it again (ImageMagickAnswers.h says how)";
        const std::unique_ptr<BitmapImage> image = Decode(file);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Cksum(Rgb(*image)), reading.pixels);
    }
}

}  // namespace
