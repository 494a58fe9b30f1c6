// TBitmap in memory, and the 24-bit BMP file it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Exception.h"
#include "platform/BmpSave.h"

namespace {

// Goes from the highest byte down, shifting the earlier ones up: bytes 58 02 (hex) give 0x02, then
// 0x0258 = 600. There is no bounds check, so the caller must know that at + size lies within
// bytes.
std::uint32_t ReadLE(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

TEST(Bitmap, NewBitmapIsEmpty) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_EQ(bitmap.Handle(), nullptr);
    // 0xFFFFFFFF is what the Win32 GetPixel returns outside a picture (CLR_INVALID); no colour
    // equals it, as a COLORREF made of three channels has a zero top byte.
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), 0xFFFFFFFFu);
    ExpectError([&] { bitmap.ScanLine(0); }, "Scan line index out of range");
    bitmap.SetPixelFormat(pf24bit);  // no error, and still empty
    EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
}

TEST(Bitmap, RowsArePaddedTwentyFourBitWithTheTopRowFirst) {
    TBitmap bitmap;
    Paint(bitmap, 3, 2);
    ASSERT_EQ(bitmap.Width(), 3);
    ASSERT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.ScanLine(0) - bitmap.ScanLine(1), 12);  // 9 bytes padded to 12, bottom row first
    // One step past either end, then the extremes, where index arithmetic done before the range
    // check could overflow.
    for (int y : {-1, 2, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(y);
        ExpectError([&] { bitmap.ScanLine(y); }, "Scan line index out of range");
    }
    // COLORREF: red in the low byte; blue x, green y, red x ^ y as painted.
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), 0x000000u);
    // Blue 2, green 1, red 2 ^ 1 = 3: three different channels, so a swapped order would show.
    EXPECT_EQ(bitmap.Canvas()->Pixels(2, 1), 0x020103u);
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), 0x010100u);
    // Each side is passed by one pixel while the other coordinate stays valid, so every bound is
    // tested alone; the last pair takes both to the extremes.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {INT_MIN, INT_MAX}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_EQ(bitmap.Canvas()->Pixels(x, y), 0xFFFFFFFFu);
    }
}

TEST(Bitmap, SizesBelowZeroAreZeroAndAbsurdSizesFailCleanly) {
    TBitmap bitmap;
    bitmap.SetWidth(-5);
    bitmap.SetHeight(-1);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);

    bitmap.SetWidth(INT_MAX);  // no rows yet, so nothing to hold
    // A row would take 6442450944 bytes, and as many rows as INT_MAX about 1.4e19, more than a
    // signed 64-bit size can hold. The request must end in the error and not in a wrapped, small
    // allocation.
    ExpectError([&] { bitmap.SetHeight(INT_MAX); }, "Out of memory");
    EXPECT_EQ(bitmap.Width(), INT_MAX);
    EXPECT_EQ(bitmap.Height(), 0);  // the bitmap stays as it was
}

TEST(Bitmap, HandleIsTakenOverAndNullChangesNothing) {
    TBitmap bitmap;
    bitmap.SetHandle(nullptr);
    EXPECT_EQ(bitmap.Width(), 0);

    auto* image = new BitmapImage(2, 1);
    std::uint8_t* row = image->Row(0);
    // Bytes lie blue, green, red, while a COLORREF has blue highest: 0x40, 0x50, 0x60 of the
    // second pixel read as 0x405060.
    row[0] = 0x10, row[1] = 0x20, row[2] = 0x30, row[3] = 0x40, row[4] = 0x50, row[5] = 0x60;
    bitmap.SetHandle(image);  // owned by the bitmap from here on
    EXPECT_EQ(bitmap.Handle(), image);
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Height(), 1);
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 0), 0x405060u);

    // Null neither releases nor replaces the image already held.
    bitmap.SetHandle(nullptr);
    EXPECT_EQ(bitmap.Handle(), image);
    bitmap.SetPixelFormat(pf24bit);  // every colour kept
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), 0x102030u);
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 0), 0x405060u);
}

// A palette image reads, converts and saves as its colours; pf8bit cannot be
// asked of a 24-bit image, and a palette image stays as it is when it is.
TEST(Bitmap, PaletteImageIsReadConvertedAndSavedAsItsColours) {
    // Entries are COLORREFs, so 0x0A0B0C is blue 0x0A, green 0x0B, red 0x0C. Indices 1 and 255
    // reach the last entry, and index 0 stays black from the zeroed array.
    std::array<COLORREF, BitmapImage::kPaletteSize> palette{};
    palette[1] = 0x0A0B0C;
    palette[255] = 0x112233;
    auto* image = new BitmapImage(3, 2, palette);
    const std::uint8_t indices[2][3] = {{1, 255, 0}, {255, 255, 1}};
    for (int y = 0; y < 2; ++y) std::memcpy(image->Row(y), indices[y], 3);
    TBitmap bitmap;
    bitmap.SetHandle(image);
    EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
    EXPECT_EQ(bitmap.ScanLine(0) - bitmap.ScanLine(1), 4);  // 3 indices padded to 4
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), 0x0A0B0Cu);
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), 0x112233u);
    // Column 3 exists in memory as the row's padding byte, yet lies outside the picture, so the
    // width decides and not the row size.
    EXPECT_EQ(bitmap.Canvas()->Pixels(3, 0), 0xFFFFFFFFu);
    // Asking for the format it already has must not rebuild the image: the handle is still the
    // same pointer.
    bitmap.SetPixelFormat(pf8bit);
    EXPECT_EQ(bitmap.Handle(), image);

    TBitmap painted;  // the same colours in 24-bit rows
    // Paint only provides the size and the 24-bit rows here; the loop below overwrites all six
    // pixels.
    Paint(painted, 3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const COLORREF c = palette[indices[y][x]];
            std::uint8_t* p = painted.ScanLine(y) + 3 * x;
            // The shifts put the COLORREF's high byte first: 0x112233 is stored as 0x11, 0x22,
            // 0x33.
            p[0] = static_cast<std::uint8_t>(c >> 16), p[1] = static_cast<std::uint8_t>(c >> 8), p[2] = static_cast<std::uint8_t>(c);
        }
    // The palette image is encoded before its conversion and must already give the 24-bit file's
    // bytes; the same comparison after the conversion shows that nothing changed.
    EXPECT_EQ(Encode(bitmap), Encode(painted));
    ExpectError([&] { painted.SetPixelFormat(pf8bit); }, "Invalid pixel format");

    bitmap.SetPixelFormat(pf24bit);
    EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
    EXPECT_EQ(bitmap.Palette(), nullptr);
    // Compares the 9 bytes of the three pixels and leaves out the 3 of padding.
    for (int y = 0; y < 2; ++y) EXPECT_EQ(0, std::memcmp(bitmap.ScanLine(y), painted.ScanLine(y), 9)) << y;
    EXPECT_EQ(Encode(bitmap), Encode(painted));
}

TEST(BmpWriter, OneByOneFileByteForByte) {
    TBitmap bitmap;
    Paint(bitmap, 1, 1);
    // Paint leaves pixel (0, 0) black, which would hide the channel order, so three different
    // bytes replace it.
    bitmap.ScanLine(0)[0] = 0x11, bitmap.ScanLine(0)[1] = 0x22, bitmap.ScanLine(0)[2] = 0x33;
    const std::vector<std::uint8_t> expected = {
        'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header: size 58, pixels at 54
        40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,             // info header 40 bytes, 1 × 1
        1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,             // 1 plane, 24 bits, no compression, 4 bytes
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // resolutions and colour counts
        0x11, 0x22, 0x33, 0};                            // blue, green, red, one zero of padding
    EXPECT_EQ(Encode(bitmap), expected);
}

// The expected sizes: rowSize is 3 × width rounded up to a multiple of 4, and fileSize is 54 bytes
// of headers plus rowSize × height.
struct Layout {
    int width, height;
    std::uint32_t rowSize, fileSize;
};

TEST(BmpWriter, LayoutIsBottomUpPaddedWithZeros) {
    // Widths cover different paddings: 600 gives 1800 bytes and needs none, 601 gives 1803 and
    // needs one, 2 gives 6 and needs two. The 0 × 0 picture is headers alone.
    const Layout layouts[] = {
        {600, 600, 1800, 1'080'054}, {601, 3, 1804, 54 + 1804 * 3}, {601, 1, 1804, 1858},
        {2, 5, 8, 54 + 40},          {4, 2, 12, 78},                {0, 0, 0, 54},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(std::to_string(layout.width) + " x " + std::to_string(layout.height));
        TBitmap bitmap;
        Paint(bitmap, layout.width, layout.height);
        const std::vector<std::uint8_t> file = Encode(bitmap);
        // An ASSERT, because the reads below do not check bounds: the last header field ends at
        // byte 54, and the rows are compared up to the expected size.
        ASSERT_EQ(file.size(), layout.fileSize);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        // Offset, width in bytes and expected value of each header field after the signature; 34
        // holds the size of the rows without the headers.
        const struct { std::size_t at; int size; std::uint32_t value; } fields[] = {
            {2, 4, layout.fileSize}, {6, 4, 0}, {10, 4, 54}, {14, 4, 40},
            {18, 4, static_cast<std::uint32_t>(layout.width)}, {22, 4, static_cast<std::uint32_t>(layout.height)},
            {26, 2, 1}, {28, 2, 24}, {30, 4, 0}, {34, 4, layout.fileSize - 54},
            {38, 4, 0}, {42, 4, 0}, {46, 4, 0}, {50, 4, 0}};
        for (const auto& field : fields) EXPECT_EQ(ReadLE(file, field.at, field.size), field.value) << "at " << field.at;
        // Stored row r is picture row H - 1 - r.
        for (int r = 0; r < layout.height; ++r) {
            const std::uint8_t* stored = file.data() + 54 + std::size_t{layout.rowSize} * r;
            const std::uint8_t* row = bitmap.ScanLine(layout.height - 1 - r);
            ASSERT_EQ(0, std::memcmp(stored, row, 3 * layout.width)) << "row " << r;
            // Runs over the padding only: for width 601 that is byte 1803 of each row.
            for (std::uint32_t i = 3 * layout.width; i < layout.rowSize; ++i) ASSERT_EQ(stored[i], 0) << "row " << r;
        }
    }
}

TEST_F(BmpSave, WritesTheEncodedBytesAndReplacesAnExistingFile) {
    const std::filesystem::path path = folder_ / "result.bmp";
    TBitmap first, second;
    Paint(first, 5, 4);
    // The files differ in size, 118 bytes against 126, so the second comparison cannot pass on the
    // first file's content.
    Paint(second, 7, 3);
    first.SaveToFile(path.string());
    EXPECT_EQ(ReadFile(path), Encode(first));
    second.SaveToFile(path.string());
    EXPECT_EQ(ReadFile(path), Encode(second));
    EXPECT_EQ(Names(), std::vector<std::string>{"result.bmp"});  // no temporary left
}

TEST_F(BmpSave, BackslashesSeparateFoldersAndAFileNameAloneIsInTheCurrentFolder) {
    TBitmap bitmap;
    Paint(bitmap, 2, 2);
    std::filesystem::create_directory(folder_ / "sub");
    // A backslash is an ordinary character in a POSIX file name; unless it is converted, no file
    // appears in sub.
    bitmap.SaveToFile(folder_.string() + "\\sub\\a.bmp");
    EXPECT_EQ(ReadFile(folder_ / "sub" / "a.bmp"), Encode(bitmap));

    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before the tests go on.
    std::filesystem::current_path(folder_);
    bitmap.SaveToFile("b.bmp");
    std::filesystem::current_path(before);
    EXPECT_EQ(ReadFile(folder_ / "b.bmp"), Encode(bitmap));
}

TEST_F(BmpSave, FileThatCannotBeCreatedNamesThePathAsGiven) {
    TBitmap bitmap;
    Paint(bitmap, 2, 2);
    // A folder under the target's own name: its parent exists and can be written to, so this
    // failure comes from the name being taken.
    std::filesystem::create_directory(folder_ / "taken.bmp");
    std::vector<std::pair<const char*, std::string>> paths = {
        {"missing folder", (folder_ / "missing" / "a.bmp").string()},
        {"missing folder, backslashes", folder_.string() + "\\missing\\a.bmp"},
        {"a folder of that name", (folder_ / "taken.bmp").string()},
        {"a name ending in a separator", folder_.string() + "/"},
        {"empty name", ""},
    };
    for (const auto& row : paths) {
        SCOPED_TRACE(row.first);
        // The message repeats the path exactly as passed, backslashes included; for the empty name
        // it ends after "file ".
        ExpectError([&] { bitmap.SaveToFile(row.second); }, "Cannot create file " + row.second);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "taken.bmp"));
    // The list shows folders too, so this also proves that the missing folder was not created
    // along the way.
    EXPECT_EQ(Names(), std::vector<std::string>{"taken.bmp"});  // no temporary left
}

}  // namespace
