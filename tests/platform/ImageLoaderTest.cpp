// The BMP reader: every form it reads with the file's exact colours, and every
// damaged or foreign file refused without reading past the data.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Bitmap.h"
#include "ImageLoader.h"
#include "support/BmpBuilder.h"
#include "support/ScratchFolder.h"

using namespace bmp_builder;

namespace {

// 0x00RRGGBB as the canvas reports it: red in the low byte.
COLORREF ColourRef(std::uint32_t rgb) {
    // Swaps the outer two bytes and keeps green in place: 0x112233 becomes 0x332211. Greys come
    // out unchanged, which is why some cases below compare without calling this.
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// Decodes from a heap block of exactly the file's size, so that the address
// sanitizer sees any read past its end.
std::unique_ptr<TBitmap> Decode(const std::vector<std::uint8_t>& file, std::size_t length) {
    // The length must not exceed the file's size, or the copy itself would read past the vector.
    // For length 0 the block is empty but its address is not null, so a null address needs a check
    // of its own.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[length]);
    std::copy(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length), copy.get());
    HBITMAP image = DecodeBmp(copy.get(), length);
    // A refusal reaches the tests as a null pointer, before a bitmap is made for it.
    if (image == nullptr) return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetHandle(image);
    return bitmap;
}
std::unique_ptr<TBitmap> Decode(const std::vector<std::uint8_t>& file) { return Decode(file, file.size()); }

// Coordinates count from the top left, and height is the plain number of rows, without the sign a
// plan may carry. The size is asserted first, so a wrong one stops the check before pixels are
// read. An assertion that fails here leaves only this function, and the calling test goes on.
void ExpectPixels(const TBitmap& bitmap, int width, int height,
                  const std::function<COLORREF(int, int)>& expected) {
    ASSERT_EQ(bitmap.Width(), width);
    ASSERT_EQ(bitmap.Height(), height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(bitmap.Canvas()->Pixels(x, y), expected(x, y)) << "at " << x << ", " << y;
}

// A 5-bit or 6-bit channel widened to 8 bits over the full range (31 → 255).
std::uint32_t Widen(std::uint32_t value, int bits) {
    // The value's own top bits fill the low bits left free by the shift. With 5 bits, 31 gives 248
    // | 7 = 255 and 16 gives 128 | 4 = 132; with 6 bits, 63 gives 252 | 3 = 255. Fewer than 4 bits
    // would make the second shift negative.
    return (value << (8 - bits)) | (value >> (2 * bits - 8));
}

// Written as 0x00RRGGBB, the way plans hold colours, so an expected value must go through
// ColourRef first.
const std::vector<std::uint32_t> kSixteenColours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// A file to build and the colours it must show. The function expected takes picture coordinates
// with y = 0 at the top whatever the order of the stored rows, so a top-down form shares its
// expectation with the bottom-up one.
struct Form {
    std::string name;
    BmpLayoutPlan plan;
    std::function<COLORREF(int x, int y)> expected;
};

// Sets only the size and the depth; everything else keeps the defaults of BmpLayoutPlan. A case
// that needs a palette, masks or another header adds them itself.
BmpLayoutPlan Plan(int width, int height, int bits) {
    BmpLayoutPlan plan;
    plan.width = width;
    plan.height = height;
    plan.bitsPerPixel = bits;
    return plan;
}

// The pictures are small but odd-sized, so every row has padding and the
// 1- and 4-bit rows end inside a byte; the patterns differ in every row.
std::vector<Form> Forms() {
    // Each block changes one plan step by step and pushes a copy after each change. A setting
    // therefore carries over into the later forms of its block until it is set again, so the order
    // of the statements matters.
    std::vector<Form> forms;
    // Gives 0 or 1 only, to suit two colours: row 0 starts 1, 0, 1, because 0, 3 and 6 % 5 = 1 are
    // tested against 2.
    const auto index1 = [](int x, int y) { return static_cast<std::uint32_t>((x * 3 + y) % 5 < 2); };
    const auto index4 = [](int x, int y) { return static_cast<std::uint32_t>((x + 5 * y) % 16); };
    const auto index8 = [](int x, int y) { return static_cast<std::uint32_t>((x * 37 + y * 101) % 256); };
    // The channels differ from each other, so swapped ones show: pixel (0, 0) is 0x102030 and
    // pixel (0, 1) is 0x1B2735.
    const auto rgb24 = [](int x, int y) { return static_cast<std::uint32_t>(0x102030 * (x + 1) + 0x0B0705 * y) & 0xFFFFFF; };
    const auto word16 = [](int x, int y) { return static_cast<std::uint32_t>((x * 2731 + y * 977) & 0xFFFF); };

    {
        BmpLayoutPlan s = Plan(11, 3, 1);
        s.palette = {0x102030, 0xF0E0D0};
        s.pixel = index1;
        // Captured by value, because the function outlives this block and s changes below. It
        // keeps the palette as it is at this point.
        forms.push_back({"1-bit", s, [=](int x, int y) { return ColourRef(s.palette[index1(x, y)]); }});
        // A negative height marks rows stored from the top; the picture, and so the expectation,
        // stays the same.
        s.height = -3;
        forms.push_back({"1-bit top-down", s, [=](int x, int y) { return ColourRef(s.palette[index1(x, y)]); }});
    }
    {
        BmpLayoutPlan s = Plan(5, 4, 4);
        s.palette = kSixteenColours;
        s.pixel = index4;
        forms.push_back({"4-bit", s, [=](int x, int y) { return ColourRef(s.palette[index4(x, y)]); }});
        s.height = -4;
        forms.push_back({"4-bit top-down", s, [=](int x, int y) { return ColourRef(s.palette[index4(x, y)]); }});
    }
    {
        BmpLayoutPlan s = Plan(7, 5, 8);
        s.palette = GreyPalette();
        s.pixel = index8;
        // In the grey palette an index is its own brightness: pixel (1, 0) has index 37, which is
        // 0x25, and must show as 0x252525.
        forms.push_back({"8-bit grey", s, [=](int x, int y) { return index8(x, y) * 0x010101; }});
        s.height = -5;
        forms.push_back({"8-bit grey top-down", s, [=](int x, int y) { return index8(x, y) * 0x010101; }});
        s.height = 5;
        s.headerSize = 12;  // the old header: 3-byte palette entries, 16-bit sizes
        forms.push_back({"8-bit, 12-byte header", s, [=](int x, int y) { return index8(x, y) * 0x010101; }});
    }
    {
        // Only 16 colours listed; every index stays below that.
        BmpLayoutPlan s = Plan(6, 3, 8);
        s.palette = kSixteenColours;
        // For 6 x 3 pixels the highest index is 5 + 5 * 2 = 15, the last colour listed. A larger
        // picture would wrap round to 0 and still stay in range.
        s.pixel = index4;
        // Only the offset in the file header tells where the rows begin; a reader that took them
        // from right behind the palette would show wrong colours.
        s.gapBeforePixels = 1000;  // pixel data further on than the palette's end
        forms.push_back({"8-bit, short palette, gap", s, [=](int x, int y) { return ColourRef(s.palette[index4(x, y)]); }});
    }
    {
        BmpLayoutPlan s = Plan(5, 3, 24);
        s.pixel = rgb24;
        forms.push_back({"24-bit", s, [=](int x, int y) { return ColourRef(rgb24(x, y)); }});
        s.height = -3;
        forms.push_back({"24-bit top-down", s, [=](int x, int y) { return ColourRef(rgb24(x, y)); }});
        for (std::uint32_t header : {12u, 52u, 56u, 108u, 124u}) {
            s.headerSize = header;
            s.height = header == 12 ? 3 : -3;  // the 12-byte header has no top-down form
            forms.push_back({"24-bit, " + std::to_string(header) + "-byte header", s,
                             [=](int x, int y) { return ColourRef(rgb24(x, y)); }});
        }
        // A fresh plan, so that the 124-byte header left by the loop does not carry over and the
        // gap is the only thing special here.
        s = Plan(5, 3, 24);
        s.pixel = rgb24;
        s.gapBeforePixels = 6;
        forms.push_back({"24-bit, gap before pixels", s, [=](int x, int y) { return ColourRef(rgb24(x, y)); }});
    }
    {
        // 16 bits without masks: 5-5-5, the top bit unused.
        const auto rgb555 = [=](int x, int y) {
            // For pixel (1, 0) the word is 2731, or 0x0AAB: red 2, green 21 and blue 11 widen to
            // 0x10, 0xAD and 0x5A, giving 0x5AAD10 with red in the low byte.
            const std::uint32_t v = word16(x, y);
            return Widen(v >> 10 & 31, 5) | Widen(v >> 5 & 31, 5) << 8 | Widen(v & 31, 5) << 16;
        };
        const auto rgb565 = [=](int x, int y) {
            // The same word split 5-6-5 has red 1, green 21 and blue 11, which widen to 0x08, 0x55
            // and 0x5A and give 0x5A5508. The two splits differ, so a reader that ignored the
            // masks would be caught.
            const std::uint32_t v = word16(x, y);
            return Widen(v >> 11 & 31, 5) | Widen(v >> 5 & 63, 6) << 8 | Widen(v & 31, 5) << 16;
        };
        BmpLayoutPlan s = Plan(5, 3, 16);
        s.pixel = word16;
        forms.push_back({"16-bit 5-5-5", s, rgb555});
        s.height = -3;
        forms.push_back({"16-bit 5-5-5 top-down", s, rgb555});
        s.height = 3;
        // From here on the file's masks decide the split, so the same words must give other
        // colours than in the two forms above.
        s.compression = 3;
        s.masks[0] = 0xF800;
        s.masks[1] = 0x07E0;
        s.masks[2] = 0x001F;
        forms.push_back({"16-bit 5-6-5 bitfields", s, rgb565});
        for (std::uint32_t header : {52u, 56u, 124u}) {
            s.headerSize = header;  // the masks inside the header
            forms.push_back({"16-bit 5-6-5, " + std::to_string(header) + "-byte header", s, rgb565});
        }
    }
    {
        // Alpha in the top byte is ignored, whatever it holds.
        const auto word32 = [=](int x, int y) { return rgb24(x, y) | static_cast<std::uint32_t>(x * 40) << 24; };
        BmpLayoutPlan s = Plan(3, 4, 32);
        s.pixel = word32;
        forms.push_back({"32-bit", s, [=](int x, int y) { return ColourRef(rgb24(x, y)); }});
        s.height = -4;
        forms.push_back({"32-bit top-down", s, [=](int x, int y) { return ColourRef(rgb24(x, y)); }});
        // Masks in another order: red in the top byte, blue in the second.
        s.height = 4;
        s.compression = 3;
        s.masks[0] = 0xFF000000;
        s.masks[1] = 0x000000FF;
        s.masks[2] = 0x00FF0000;
        // Packs the colour to suit the masks above and puts the row number into the byte that no
        // colour mask covers. Pixel (0, 1), colour 0x1B2735, is stored as 0x1B350127; a reader
        // that let the 01 into a channel would show a wrong colour.
        const auto swizzled = [=](int x, int y) {
            const std::uint32_t rgb = rgb24(x, y);
            return (rgb >> 16) << 24 | (rgb >> 8 & 0xFF) | (rgb & 0xFF) << 16 | static_cast<std::uint32_t>(y) << 8;
        };
        s.pixel = swizzled;
        forms.push_back({"32-bit bitfields", s, [=](int x, int y) { return ColourRef(rgb24(x, y)); }});
        s.compression = 6;  // the same with an alpha mask in the second byte
        s.masks[3] = 0x0000FF00;
        forms.push_back({"32-bit alpha bitfields", s, [=](int x, int y) { return ColourRef(rgb24(x, y)); }});
        s.headerSize = 108;
        // Back to plain bitfields, now with a header long enough to hold the masks itself. The
        // plan still carries the alpha mask, and the expected colours do not change.
        s.compression = 3;
        forms.push_back({"32-bit bitfields, 108-byte header", s, [=](int x, int y) { return ColourRef(rgb24(x, y)); }});
    }
    return forms;
}

TEST(BmpReader, ReadsEveryFormWithItsOwnColoursAndSize) {
    for (const Form& form : Forms()) {
        SCOPED_TRACE(form.name);
        const std::unique_ptr<TBitmap> bitmap = Decode(BuildBmp(form.plan));
        ASSERT_NE(bitmap, nullptr);
        // The plan's sign only tells the row order; the bitmap must report the number of rows
        // without it.
        const int height = form.plan.height < 0 ? -form.plan.height : form.plan.height;
        ExpectPixels(*bitmap, form.plan.width, height, form.expected);
    }
}

// An 8-bit file loads as palette indices; converted, its rows hold the colours.
TEST(BmpReader, GivesPaletteRowsThatConvertToTheTwentyFourBitLayout) {
    BmpLayoutPlan plan = Plan(2, 2, 8);
    plan.palette = {0x112233, 0x445566};
    // The index is 1 off the diagonal and 0 on it, so the two rows are mirror images and a picture
    // loaded upside down fails.
    plan.pixel = [](int x, int y) { return static_cast<std::uint32_t>(x != y); };
    const std::vector<std::uint8_t> file = BuildBmp(plan);
    TBitmap bitmap;
    bitmap.SetHandle(DecodeBmp(file.data(), file.size()));
    // Asserted, as is the palette below, because the lines after it index the palette, which must
    // not be null.
    ASSERT_EQ(bitmap.PixelFormat(), pf8bit);
    ASSERT_NE(bitmap.Palette(), nullptr);
    EXPECT_EQ(bitmap.Palette()[1], ColourRef(0x445566));
    EXPECT_EQ(bitmap.Palette()[2], 0u);  // past the file's palette: black
    const std::uint8_t indices[2][2] = {{0, 1}, {1, 0}};
    // Only the two pixels of the row are compared; the padding behind them is left out.
    EXPECT_EQ(0, std::memcmp(bitmap.ScanLine(0), indices[0], 2));
    EXPECT_EQ(0, std::memcmp(bitmap.ScanLine(1), indices[1], 2));

    // The conversion must turn each index into its colour and drop the palette, since 24-bit rows
    // hold the colours themselves.
    bitmap.SetPixelFormat(pf24bit);
    EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
    EXPECT_EQ(bitmap.Palette(), nullptr);
    // Two pixels of 3 bytes make 6, rounded up to a multiple of 4. Asserted because the
    // comparisons below read 8 bytes from each row.
    ASSERT_EQ(bitmap.Handle()->rowSize, 8u);
    // Top row first, blue, green, red, then padding.
    const std::uint8_t top[8] = {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0};
    // Index 1 comes first here: 0x445566 lies in memory as 66 55 44, then index 0, 0x112233, as 33
    // 22 11. The two padding bytes must be zero.
    const std::uint8_t bottom[8] = {0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0, 0};
    EXPECT_EQ(0, std::memcmp(bitmap.ScanLine(0), top, 8));
    EXPECT_EQ(0, std::memcmp(bitmap.ScanLine(1), bottom, 8));
}

TEST(BmpReader, IndexBeyondAShortPaletteIsBlack) {
    BmpLayoutPlan plan = Plan(3, 1, 8);
    plan.palette = {0xFFFFFF, 0x808080};
    // The first two pixels use the two colours there are, and the third asks for entry 200. Such
    // an index does not make the file unreadable: the picture loads and that pixel is black.
    plan.pixel = [](int x, int) { return x == 2 ? 200u : static_cast<std::uint32_t>(x); };
    const std::unique_ptr<TBitmap> bitmap = Decode(BuildBmp(plan));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), 0xFFFFFFu);
    EXPECT_EQ(bitmap->Canvas()->Pixels(1, 0), 0x808080u);
    EXPECT_EQ(bitmap->Canvas()->Pixels(2, 0), 0u);
}

// A valid file that several tests cut, damage or load. Its highest index is 6 * 30 + 4 = 184, so
// it fits a byte. The damage table and the file tests rely on its 7 x 5 size, its full palette and
// this pattern, so change them together.
BmpLayoutPlan Grey8() {
    BmpLayoutPlan plan = Plan(7, 5, 8);
    plan.palette = GreyPalette();
    plan.pixel = [](int x, int y) { return static_cast<std::uint32_t>(x * 30 + y); };
    return plan;
}
// The largest colour, at pixel (4, 2), is 0x8CA8C4, so no sum spills out of the 24 bits. Rows are
// 15 bytes and one of padding, and the pixels start at byte 54.
BmpLayoutPlan Colour24() {
    BmpLayoutPlan plan = Plan(5, 3, 24);
    plan.pixel = [](int x, int y) { return static_cast<std::uint32_t>(x * 0x30201 + y * 0x405060); };
    return plan;
}

// Every cut of a valid file is refused; with trailing bytes after the pixels,
// the cuts that keep every pixel still read the whole picture.
TEST(BmpReader, RefusesAFileCutAtAnyLength) {
    for (const auto& [name, form] : {std::pair{"8-bit", Grey8()}, std::pair{"24-bit", Colour24()}}) {
        // Gives the plan an ordinary name for the lambda below: in C++17 a lambda cannot capture a
        // structured binding such as form.
        const BmpLayoutPlan& plan = form;
        std::vector<std::uint8_t> file = BuildBmp(plan);
        // Taken before the trailing bytes are added, since it marks the shortest length that must
        // load. The last row's padding counts: a Grey8 row has 7 pixel bytes and 1 of padding, so
        // a cut of a single byte loses no pixel and must still be refused.
        const std::size_t complete = file.size();
        file.insert(file.end(), 9, 0x5A);
        for (std::size_t length = 0; length <= file.size(); ++length) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(length));
            const std::unique_ptr<TBitmap> bitmap = Decode(file, length);
            if (length < complete) {
                ASSERT_EQ(bitmap, nullptr);
            } else {
                ASSERT_NE(bitmap, nullptr);
                // An index has to be spread over the three channels, 30 to 0x1E1E1E, while a
                // 24-bit value is already a colour and is multiplied by 1.
                const std::uint32_t grey = plan.bitsPerPixel == 8 ? 0x010101 : 1;  // index to grey
                ExpectPixels(*bitmap, plan.width, plan.height,
                             [&](int x, int y) { return ColourRef(plan.pixel(x, y) * grey); });
            }
        }
    }
}

// A value to be written over part of a built file, lowest byte first: field is the position from
// the start of the file and bytes the width of the field there.
struct Patch {
    std::size_t field;
    std::uint32_t value;
    int bytes;
};
// A plan whose file reads well, and the patches that must make it unreadable. All patches of an
// entry are applied to the same file.
struct Damage {
    const char* why;
    BmpLayoutPlan plan;
    std::vector<Patch> patches;
};

TEST(BmpReader, RefusesHeadersTheFileCannotBackOrTheReaderDoesNotKnow) {
    BmpLayoutPlan grey16 = Grey8();
    grey16.palette.resize(16);
    // The highest index is 6 + 4 = 10, inside the 16 colours, so only the patched colour count is
    // at odds with the file.
    grey16.pixel = [](int x, int y) { return static_cast<std::uint32_t>(x + y); };
    // File header, info header and 256 palette entries of 4 bytes come to 1078, where Grey8's
    // pixels start. An offset 4 bytes lower cuts into the last entry.
    const std::uint32_t grey8Offset = 14 + 40 + 256 * 4;
    // The size cases miss narrowly: 6 rows of 8 bytes need 48 where Grey8 holds 40, and an offset
    // of 58 leaves Colour24 44 of its 48 bytes. With 16 colours the pixels start at 54 + 64 = 118,
    // far before the end of a palette of 256. Negative values are written in two's complement.
    const std::vector<Damage> damages = {
        {"signature is not BM", Grey8(), {{0, 'B' | 'A' << 8, 2}}},
        {"header size 0", Grey8(), {{kHeaderSizeField, 0, 4}}},
        {"header size 64 is no known header", Grey8(), {{kHeaderSizeField, 64, 4}}},
        {"width 0", Grey8(), {{kWidthField, 0, 4}}},
        {"negative width", Grey8(), {{kWidthField, static_cast<std::uint32_t>(-7), 4}}},
        {"height 0", Grey8(), {{kHeightField, 0, 4}}},
        {"height INT_MIN has no magnitude", Grey8(), {{kHeightField, 0x80000000u, 4}}},
        {"2 planes", Grey8(), {{kPlanesField, 2, 2}}},
        {"0 bits per pixel", Grey8(), {{kBitsField, 0, 2}}},
        {"2 bits per pixel", Grey8(), {{kBitsField, 2, 2}}},
        {"64 bits per pixel", Grey8(), {{kBitsField, 64, 2}}},
        {"RLE8", Grey8(), {{kCompressionField, 1, 4}}},
        {"RLE4", Grey8(), {{kCompressionField, 2, 4}}},
        {"bitfields at 8 bits", Grey8(), {{kCompressionField, 3, 4}}},
        {"JPEG", Colour24(), {{kCompressionField, 4, 4}}},
        {"PNG", Colour24(), {{kCompressionField, 5, 4}}},
        {"bitfields at 24 bits", Colour24(), {{kCompressionField, 3, 4}}},
        {"unknown compression", Colour24(), {{kCompressionField, 99, 4}}},
        {"257 colours at 8 bits", Grey8(), {{kColoursUsedField, 257, 4}}},
        {"colours used 0xFFFFFFFF", Grey8(), {{kColoursUsedField, 0xFFFFFFFFu, 4}}},
        {"256 colours claimed where the offset leaves room for 16", grey16, {{kColoursUsedField, 256, 4}}},
        {"pixel offset inside the header", Colour24(), {{kPixelOffsetField, 20, 4}}},
        {"pixel offset inside the palette", Grey8(), {{kPixelOffsetField, grey8Offset - 4, 4}}},
        {"pixel offset past the end", Colour24(), {{kPixelOffsetField, 0xFFFFFFF0u, 4}}},
        {"pixel offset leaves too few rows", Colour24(), {{kPixelOffsetField, 54 + 4, 4}}},
        {"more rows than the file holds", Grey8(), {{kHeightField, 6, 4}}},
        {"more top-down rows than the file holds", Grey8(), {{kHeightField, static_cast<std::uint32_t>(-6), 4}}},
        {"20000 x 20000 in a tiny file", Colour24(), {{kWidthField, 20000, 4}, {kHeightField, 20000, 4}}},
        {"width 2^24 + 1, beyond the largest side", Colour24(), {{kWidthField, (1u << 24) + 1, 4}}},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.why);
        std::vector<std::uint8_t> file = BuildBmp(damage.plan);
        // Without this check a plan that never loads would make its entry pass for the wrong
        // reason.
        ASSERT_NE(Decode(file), nullptr) << "the undamaged file must read";
        for (const Patch& patch : damage.patches) PutLE(file, patch.field, patch.value, patch.bytes);
        EXPECT_EQ(Decode(file), nullptr);
    }
}

TEST(BmpReader, RefusesBitfieldsTheFileDoesNotHoldOrThatMeanNothing) {
    BmpLayoutPlan plan = Plan(4, 2, 16);
    plan.compression = 3;
    plan.masks[0] = 0xF800;
    plan.masks[1] = 0x07E0;
    plan.masks[2] = 0x001F;
    std::vector<std::uint8_t> file = BuildBmp(plan);
    SCOPED_TRACE("masks cut off after a 40-byte header");
    // The three masks follow the headers at byte 54, 4 bytes each. A length of 62 keeps red and
    // green and ends where blue should start.
    EXPECT_EQ(Decode(file, 14 + 40 + 8), nullptr);
    SCOPED_TRACE("a zero mask");
    // Byte 58 holds the green mask. The file is whole again here, so the zero mask is the only
    // thing wrong with it.
    PutLE(file, 54 + 4, 0, 4);
    EXPECT_EQ(Decode(file), nullptr);
}

TEST(BmpReader, RefusesWhatIsNoBmp) {
    // The last two give their lengths because they contain zero bytes; without a length the string
    // would end at the first of them.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"nothing", ""},
        {"only the signature", "BM"},
        {"text", "This is a text file, not a picture.\n"},
        {"PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"file header without an info header", std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0", 14)},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Decode(std::vector<std::uint8_t>(text.begin(), text.end())), nullptr);
    }
    // Not the same as the empty file above, which reaches the decoder with an address that is not
    // null.
    EXPECT_EQ(DecodeBmp(nullptr, 0), nullptr);
}

// Takes files through the loader by name. Each file gets the name its test chooses, so several can
// lie in the folder at once.
class BmpFileLoad : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (folder_ / name).string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Returns the bare handle: a caller either hands it to a TBitmap or expects it to be null.
    static HBITMAP Load(const std::string& path) {
        return LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
    }
    // Must stay above folder_, whose initialiser asks it for the path; members are initialised in
    // the order they are declared.
    ScratchFolder scratch_;
    const std::filesystem::path folder_ = scratch_.Root();
};

TEST_F(BmpFileLoad, ReadsAFileNamedWithEitherSeparator) {
    const std::string path = Write("grey.bmp", BuildBmp(Grey8()));
    // Both names mean the same file; the second joins the folder and the file with a backslash,
    // which the loader must accept on any system.
    for (const std::string& name : {path, folder_.string() + "\\grey.bmp"}) {
        SCOPED_TRACE(name);
        TBitmap bitmap;
        bitmap.SetHandle(Load(name));
        ExpectPixels(bitmap, 7, 5, [](int x, int y) { return static_cast<COLORREF>(x * 30 + y) * 0x010101; });
    }
}

TEST_F(BmpFileLoad, GivesNoImageForWhatIsNoReadableBmpFile) {
    const std::string text = "not a picture\n";
    // The two Write calls run while the list is built, so those files exist before the first load.
    // The text has the right ending in its name but not the content, so the name alone must not
    // count.
    std::vector<std::pair<const char*, std::string>> names = {
        {"empty name", ""},
        {"missing file", (folder_ / "missing.bmp").string()},
        {"a folder", folder_.string()},
        {"text named .bmp", Write("text.bmp", std::vector<std::uint8_t>(text.begin(), text.end()))},
        {"empty file", Write("empty.bmp", {})},
    };
    for (const auto& [why, name] : names) {
        SCOPED_TRACE(why);
        EXPECT_EQ(Load(name), nullptr);
    }
    // Called directly, because Load takes a string and cannot pass on a null name.
    EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

}  // namespace
