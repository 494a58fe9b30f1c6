// The BMP header parsing on bytes in memory: the layout it reads from each
// header form, what it needs of the file's first bytes, and the edges of
// what it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "BmpHeaders.h"
#include "support/BmpBuilder.h"

using namespace bmp_builder;

namespace {

BmpLayoutPlan Plan(int width, int height, int bits, std::uint32_t headerSize = 40) {
    BmpLayoutPlan plan;
    plan.width = width;
    plan.height = height;
    plan.bitsPerPixel = bits;
    plan.headerSize = headerSize;
    return plan;
}

std::optional<BmpLayout> Parse(const std::vector<std::uint8_t>& file) {
    return ParseBmp(file.data(), file.size(), file.size());
}

// The expected offsets are the builder's: 14 bytes of file header, the info
// header, masks after a 40-byte one, the palette, then the rows.
TEST(BmpHeaders, LayoutOfEachHeaderForm) {
    struct Case {
        const char* what;
        BmpLayoutPlan plan;
        std::uint32_t paletteEntries, paletteEntrySize;
        std::uint64_t pixelOffset, rowBytes;
        bool bitfields;
    };
    BmpLayoutPlan grey = Plan(7, 5, 8);
    grey.palette = GreyPalette();
    BmpLayoutPlan core = Plan(3, 2, 8, 12);
    core.palette = GreyPalette();
    BmpLayoutPlan sixteen = Plan(5, 4, 4);
    sixteen.palette.assign(16, 0x123456);
    BmpLayoutPlan twoUnstated = Plan(11, 3, 1);
    twoUnstated.palette = {0x000000, 0xFFFFFF};
    twoUnstated.writeColoursUsed = false;  // 0 in the field: the full 2 entries
    BmpLayoutPlan shortPalette = Plan(2, 2, 8);
    shortPalette.palette.assign(3, 0xABCDEF);  // three entries stated and stored
    BmpLayoutPlan masksAfter = Plan(3, 2, 16);
    masksAfter.compression = 3;
    masksAfter.masks[0] = 0xF800, masksAfter.masks[1] = 0x07E0, masksAfter.masks[2] = 0x001F;
    BmpLayoutPlan masksInside = Plan(3, 2, 32, 108);
    masksInside.compression = 3;
    masksInside.masks[0] = 0xFF0000, masksInside.masks[1] = 0xFF00, masksInside.masks[2] = 0xFF;
    BmpLayoutPlan gap = Plan(5, -3, 24);
    gap.gapBeforePixels = 10;
    const Case cases[] = {
        {"8-bit, 256 grey entries", grey, 256, 4, 14 + 40 + 1024, 8, false},
        {"8-bit core header: 3-byte entries", core, 256, 3, 14 + 12 + 768, 4, false},
        {"4-bit, 16 entries", sixteen, 16, 4, 14 + 40 + 64, 4, false},
        {"1-bit, colours used 0", twoUnstated, 2, 4, 14 + 40 + 8, 4, false},
        {"8-bit, a palette of 3", shortPalette, 3, 4, 14 + 40 + 12, 4, false},
        {"16-bit, masks after the header", masksAfter, 0, 4, 14 + 40 + 12, 8, true},
        {"32-bit, masks in a V4 header", masksInside, 0, 4, 14 + 108, 12, true},
        {"24-bit top-down, a gap before the rows", gap, 0, 4, 14 + 40 + 10, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> file = BuildBmp(c.plan);
        const std::optional<BmpLayout> bmp = Parse(file);
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->width, c.plan.width);
        EXPECT_EQ(bmp->height, c.plan.height);
        EXPECT_EQ(bmp->bitsPerPixel, static_cast<std::uint32_t>(c.plan.bitsPerPixel));
        EXPECT_EQ(bmp->paletteEntries, c.paletteEntries);
        EXPECT_EQ(bmp->paletteEntrySize, c.paletteEntrySize);
        EXPECT_EQ(bmp->pixelOffset, c.pixelOffset);
        EXPECT_EQ(bmp->rowBytes, c.rowBytes);
        EXPECT_EQ(bmp->pixelBytes, c.rowBytes * static_cast<std::uint64_t>(std::abs(c.plan.height)));
        EXPECT_EQ(bmp->pixels, file.data() + c.pixelOffset);
        EXPECT_EQ(bmp->bitfields, c.bitfields);
        if (c.paletteEntries > 0) {
            EXPECT_EQ(bmp->palette, file.data() + 14 + c.plan.headerSize);
        }
        if (c.bitfields) {
            std::uint8_t masks[12];
            for (int i = 0; i < 3; ++i)
                for (int b = 0; b < 4; ++b) masks[4 * i + b] = static_cast<std::uint8_t>(c.plan.masks[i] >> (8 * b));
            EXPECT_EQ(std::memcmp(bmp->masks, masks, 12), 0);
        }
    }
}

// A large file is judged from its first kBmpHeadBytes: the same layout, with
// no pixels in memory; its length still bounds the rows.
TEST(BmpHeaders, FirstBytesOfALargeFileGiveTheSameVerdict) {
    const std::vector<std::uint8_t> file = BuildBmp(Plan(1000, 100, 24));
    ASSERT_GT(file.size(), kBmpHeadBytes);
    const std::optional<BmpLayout> head = ParseBmp(file.data(), kBmpHeadBytes, file.size());
    ASSERT_TRUE(head);
    EXPECT_EQ(head->width, 1000);
    EXPECT_EQ(head->pixelOffset, 54u);
    EXPECT_EQ(head->pixels, nullptr);
    EXPECT_FALSE(ParseBmp(file.data(), kBmpHeadBytes, file.size() - 1)) << "a file one byte short of its rows";
}

// The widest and tallest pictures read are those of the general decoder; the
// file's rows are only claimed by its length, as they would lie past the head.
TEST(BmpHeaders, DimensionsUpToTheDecodersLimit) {
    struct Case {
        std::int32_t width, height;
        bool accepted;
    };
    const Case cases[] = {{kMaxBmpDimension, 1, true},      {kMaxBmpDimension + 1, 1, false},
                          {4, kMaxBmpDimension, true},      {4, kMaxBmpDimension + 1, false},
                          {4, -kMaxBmpDimension, true},     {4, -kMaxBmpDimension - 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::vector<std::uint8_t> head = BuildBmp(Plan(1, 1, 24));
        PutLE(head, kWidthField, static_cast<std::uint32_t>(c.width), 4);
        PutLE(head, kHeightField, static_cast<std::uint32_t>(c.height), 4);
        head.resize(kBmpHeadBytes);
        const std::uint64_t rows = RowBytes(c.width, 24) * static_cast<std::uint64_t>(std::abs(std::int64_t{c.height}));
        EXPECT_EQ(ParseBmp(head.data(), head.size(), 54 + rows).has_value(), c.accepted);
    }
}

// Each case damages a valid 8-bit file of 3 × 2 pixels with a full grey
// palette (pixels at 1078, file 1086 bytes), mostly just past what is read.
TEST(BmpHeaders, RefusesAtTheEdges) {
    BmpLayoutPlan plan = Plan(3, 2, 8);
    plan.palette = GreyPalette();
    const std::vector<std::uint8_t> valid = BuildBmp(plan);
    ASSERT_TRUE(Parse(valid));
    struct Case {
        const char* why;
        std::size_t field;
        std::uint32_t value;
        int bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"the signature is not BM", 0, 'X', 1, false},
        {"a header size no form has", kHeaderSizeField, 64, 4, false},
        {"width 0", kWidthField, 0, 4, false},
        {"a negative width", kWidthField, 0xFFFFFFFF, 4, false},
        {"height 0", kHeightField, 0, 4, false},
        {"top-down", kHeightField, static_cast<std::uint32_t>(-2), 4, true},
        {"two planes", kPlanesField, 2, 2, false},
        {"2 bits per pixel", kBitsField, 2, 2, false},
        {"run-length encoded: the rows are read as a stream", kCompressionField, 1, 4, true},
        {"4-bit run-length encoding at 8 bits", kCompressionField, 2, 4, false},
        {"bitfields at 8 bits", kCompressionField, 3, 4, false},
        {"257 colours at 8 bits", kColoursUsedField, 257, 4, false},
        {"the palette ends where the rows start", kPixelOffsetField, 1078, 4, true},
        {"the palette runs into the rows", kPixelOffsetField, 1077, 4, false},
        {"the rows run past the file's end", kPixelOffsetField, 1079, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::uint8_t> file = valid;
        PutLE(file, c.field, c.value, c.bytes);
        EXPECT_EQ(Parse(file).has_value(), c.accepted);
    }
    EXPECT_FALSE(ParseBmp(valid.data(), 17, valid.size())) << "too short for the header size";
    EXPECT_FALSE(ParseBmp(valid.data(), 14 + 39, valid.size())) << "shorter than its header";
}

}  // namespace
