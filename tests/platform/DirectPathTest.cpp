// The direct paths beside the general ones: 8-bit palette and 24-bit files
// decoded straight into the rows, from memory and from a file read in bands,
// give exactly the general decoder's image; the size probe agrees with a full
// load; a file refused by its headers is judged from its head alone; saving
// to a file gives exactly the encoder's bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "Bitmap.h"
#include "ImageLoader.h"
#include "support/BmpBuilder.h"
#include "platform/DirectFileLoad.h"
#include "support/RunLength.h"
#include "support/ScratchFolder.h"

using namespace bmp_builder;

namespace {

// The general decoder's rows, padding included. An 8-bit file gives a
// palette image, compared through its palette, and its own padding is zeros.
void ExpectSameImage(const BitmapImage* actual, const BitmapImage* expected, int bitsPerPixel) {
    ASSERT_NE(expected, nullptr) << "the general decoder must read the file";
    ASSERT_NE(actual, nullptr);
    ASSERT_EQ(actual->palette.empty(), bitsPerPixel != 8);
    std::unique_ptr<BitmapImage> expanded;
    if (!actual->palette.empty()) {
        for (int y = 0; y < actual->height; ++y)
            for (std::size_t i = static_cast<std::size_t>(actual->width); i < actual->rowSize; ++i)
                ASSERT_EQ(actual->pixels[actual->rowSize * static_cast<std::size_t>(y) + i], 0) << "row " << y;
        expanded = actual->To24Bits();
        actual = expanded.get();
    }
    ASSERT_EQ(actual->width, expected->width);
    ASSERT_EQ(actual->height, expected->height);
    ASSERT_EQ(actual->rowSize, expected->rowSize);
    for (int y = 0; y < expected->height; ++y) {
        const std::size_t at = expected->rowSize * static_cast<std::size_t>(y);
        ASSERT_EQ(0, std::memcmp(actual->pixels.get() + at, expected->pixels.get() + at, expected->rowSize))
            << "row " << y;
    }
}

// Fills the padding at the end of every stored row, which decoders must not copy.
void SoilPadding(std::vector<std::uint8_t>& file, const BmpLayoutPlan& plan) {
    const std::uint32_t offset = file[10] | file[11] << 8 | file[12] << 16 | static_cast<std::uint32_t>(file[13]) << 24;
    const std::size_t rowBytes = RowBytes(plan.width, plan.bitsPerPixel);
    const std::size_t used = (static_cast<std::size_t>(plan.width) * plan.bitsPerPixel + 7) / 8;
    const int rows = plan.height < 0 ? -plan.height : plan.height;
    for (int r = 0; r < rows; ++r)
        for (std::size_t i = used; i < rowBytes; ++i) file[offset + r * rowBytes + i] = 0xA5;
}

struct DirectForm {
    std::string name;
    BmpLayoutPlan plan;
};

// Both row orders, widths with every amount of padding, short and full
// palettes with indices past a short one, and pictures large enough to be
// read from a file in several bands.
std::vector<DirectForm> DirectForms() {
    std::vector<DirectForm> forms;
    const auto index = [](int x, int y) { return static_cast<std::uint32_t>((x * 37 + y * 101) % 256); };
    const auto rgb = [](int x, int y) {
        return (0x102030u * static_cast<std::uint32_t>(x + 1) + 0x0B0705u * static_cast<std::uint32_t>(y)) & 0xFFFFFF;
    };
    std::vector<std::uint32_t> colours;
    for (std::uint32_t i = 0; i < 256; ++i) colours.push_back((i * 0x3A5F17) & 0xFFFFFF);
    for (const auto& [width, height] : {std::pair{1, 1}, {2, 3}, {3, 2}, {5, 4}, {8, 3}, {1501, 999}, {1000, 300}}) {
        for (const int order : {1, -1}) {
            const std::string size = std::to_string(width) + "x" + std::to_string(height) + (order < 0 ? " top-down" : "");
            BmpLayoutPlan s;
            s.width = width;
            s.height = order * height;
            s.bitsPerPixel = 8;
            s.pixel = index;
            s.palette = colours;
            forms.push_back({"8-bit " + size, s});
            s.palette.resize(5);  // most indices lie past it
            forms.push_back({"8-bit, 5 colours, " + size, s});
            s.writeColoursUsed = false;  // 0: all 256, of which the file holds 5
            s.gapBeforePixels = 251 * 4;
            forms.push_back({"8-bit, 256 colours counted, 5 given, " + size, s});
            s = BmpLayoutPlan();
            s.width = width;
            s.height = order * height;
            s.bitsPerPixel = 24;
            s.pixel = rgb;
            forms.push_back({"24-bit " + size, s});
            s.headerSize = 124;
            s.gapBeforePixels = 3;
            forms.push_back({"24-bit, 124-byte header, gap, " + size, s});
        }
        BmpLayoutPlan core;  // the 12-byte header: 3-byte palette entries, bottom-up only
        core.width = width;
        core.height = height;
        core.bitsPerPixel = 8;
        core.headerSize = 12;
        core.palette = colours;
        core.pixel = index;
        forms.push_back({"8-bit, 12-byte header, " + std::to_string(width) + "x" + std::to_string(height), core});
    }
    return forms;
}

TEST(DirectDecoding, GivesTheGeneralDecodersImageForEveryDirectForm) {
    for (const DirectForm& form : DirectForms()) {
        SCOPED_TRACE(form.name);
        std::vector<std::uint8_t> file = BuildBmp(form.plan);
        SoilPadding(file, form.plan);
        ExpectSameImage(Own(DecodeBmp(file.data(), file.size())).get(),
                        Own(DecodeBmpGenerally(file.data(), file.size())).get(), form.plan.bitsPerPixel);
    }
}

TEST_F(DirectFileLoad, ReadsEveryDirectFormFromAFileAsTheGeneralDecoderDoes) {
    for (const DirectForm& form : DirectForms()) {
        SCOPED_TRACE(form.name);
        std::vector<std::uint8_t> file = BuildBmp(form.plan);
        SoilPadding(file, form.plan);
        const auto expected = Own(DecodeBmpGenerally(file.data(), file.size()));
        ExpectSameImage(Load(Write(file, file.size())).get(), expected.get(), form.plan.bitsPerPixel);
        int width = 0, height = 0;
        EXPECT_TRUE(ProbeBmpSize(Write(file, file.size()).c_str(), width, height));
        EXPECT_EQ(width, expected->width);
        EXPECT_EQ(height, expected->height);
    }
}

// Files far longer than their headers: the rows are read apart from them.
TEST_F(DirectFileLoad, LongFileCutShortIsRefusedAndTrailingBytesAreIgnored) {
    for (const int bits : {8, 24}) {
        for (const int order : {1, -1}) {
            SCOPED_TRACE(std::to_string(bits) + (order < 0 ? "-bit top-down" : "-bit"));
            BmpLayoutPlan plan;
            plan.width = 333;
            plan.height = order * 400;
            plan.bitsPerPixel = bits;
            if (bits == 8) plan.palette = GreyPalette();
            plan.pixel = [](int x, int y) { return static_cast<std::uint32_t>(x * 7 + y * 0x010305) & 0xFF; };
            std::vector<std::uint8_t> file = BuildBmp(plan);
            const std::size_t complete = file.size();
            const auto expected = Own(DecodeBmpGenerally(file.data(), file.size()));
            file.insert(file.end(), 100, 0x5A);
            int width = 0, height = 0;
            for (const std::size_t length : {complete - 1, complete - 1000, std::size_t{70000}}) {
                SCOPED_TRACE("cut at " + std::to_string(length));
                const std::string path = Write(file, length);
                EXPECT_EQ(Load(path), nullptr);
                EXPECT_FALSE(ProbeBmpSize(path.c_str(), width, height));
            }
            for (const std::size_t length : {complete, file.size()}) {
                SCOPED_TRACE("length " + std::to_string(length));
                ExpectSameImage(Load(Write(file, length)).get(), expected.get(), bits);
            }
        }
    }
}

// Forms the probe leaves to decoding, which decides for itself; and files
// that are no direct form's.
TEST_F(DirectFileLoad, ProbeLeavesOtherFormsAndBadFilesToDecoding) {
    const auto plan = [](int bits, std::uint32_t compression) {
        BmpLayoutPlan s;
        s.width = 300;
        s.height = 300;
        s.bitsPerPixel = bits;
        s.compression = compression;
        if (bits <= 8) s.palette = std::vector<std::uint32_t>(std::size_t{1} << bits, 0x808080);
        s.masks[0] = 0xF800;
        s.masks[1] = 0x07E0;
        s.masks[2] = 0x001F;
        return s;
    };
    const std::vector<std::pair<const char*, BmpLayoutPlan>> others = {
        {"1-bit", plan(1, 0)}, {"4-bit", plan(4, 0)}, {"16-bit", plan(16, 0)},
        {"16-bit bitfields", plan(16, 3)}, {"32-bit", plan(32, 0)},
    };
    std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files;
    for (const auto& [name, s] : others) files.push_back({name, BuildBmp(s)});
    const run_length::Indices diagonal = [](int x, int y) { return static_cast<std::uint8_t>((x + y) % 16); };
    files.push_back({"RLE8", run_length::File(300, 300, 8, GreyPalette(), run_length::Encode(300, 300, 8, diagonal))});
    files.push_back(
        {"RLE4", run_length::File(300, 300, 4, run_length::SixteenColours(), run_length::Encode(300, 300, 4, diagonal))});
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        const std::string path = Write(file, file.size());
        int width = 0, height = 0;
        EXPECT_FALSE(ProbeBmpSize(path.c_str(), width, height));
        EXPECT_NE(Load(path), nullptr);  // yet it loads
    }
    int width = 0, height = 0;
    EXPECT_FALSE(ProbeBmpSize((folder_ / "missing.bmp").string().c_str(), width, height));
    EXPECT_FALSE(ProbeBmpSize(folder_.string().c_str(), width, height));
    EXPECT_FALSE(ProbeBmpSize(nullptr, width, height));

    // 50000 × 15000 at 8 bits: the file holds every row (sparse). Three bytes
    // a pixel would exceed what the general decoder takes; the direct reader
    // keeps one, and reads it as far as memory allows.
    BmpLayoutPlan huge;
    huge.width = 1;
    huge.bitsPerPixel = 8;
    huge.palette = GreyPalette();
    std::vector<std::uint8_t> head = BuildBmp(huge);
    head.resize(14 + 40 + 1024);
    PutLE(head, kWidthField, 50000, 4);
    PutLE(head, kHeightField, 15000, 4);
    const std::string path = Write(head, head.size());
    std::filesystem::resize_file(path, head.size() + std::size_t{50000} * 15000);
    EXPECT_TRUE(ProbeBmpSize(path.c_str(), width, height));
    EXPECT_EQ(width, 50000);
    EXPECT_EQ(height, 15000);
}

TEST(FileSave, WritesExactlyTheEncodersBytes) {
    const ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.Root();
    // No padding, every amount of it, rows of no pixels, and more pieces than
    // one write takes (IOV_MAX).
    for (const auto& [width, height] : {std::pair{1, 1}, {4, 3}, {5, 2}, {6, 3}, {7, 4}, {0, 5}, {1001, 700}, {1000, 333}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TBitmap bitmap;
        bitmap.SetWidth(width);
        bitmap.SetHeight(height);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = bitmap.ScanLine(y);
            for (int i = 0; i < 3 * width; ++i) row[i] = static_cast<std::uint8_t>(i * 7 + y * 13);
            std::fill(row + 3 * width, row + BitmapImage::RowSizeFor(width), 0xA5);  // must not be written
        }
        std::vector<std::uint8_t> encoded;
        bitmap.WriteBmp([&](const std::uint8_t* data, std::size_t size) { encoded.insert(encoded.end(), data, data + size); });
        const std::filesystem::path path = folder / "result.bmp";
        bitmap.SaveToFile(path.string());
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(saved, encoded);
    }
}

}  // namespace
