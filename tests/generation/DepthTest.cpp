// Depth and separation arithmetic. The expected values follow the 80-bit
// extended rules; the rows marked "double differs" come out otherwise when the
// intermediate results are kept in double precision.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "Data.h"
#include "Exception.h"

namespace {

// Checks the two steps from a depth map to a stereogram's geometry: a pixel's colour and the
// Quality give a depth, and a depth with the viewing constants gives a separation. Small maps
// built in memory are read one pixel at a time through PixelDepth or whole through
// ProcessDepthMap, which fills DepthGrid. Each test sets up its own TModule, so no grid or setting
// carries over from one test to another.
struct Pixel {
    int red, green, blue;
};

// A 1 × 1 depth map holding the pixel p.
void GivePixel(TModule& module, Pixel p, int quality) {
    module.Quality = quality;
    module.DepthMap = std::make_unique<TBitmap>();
    module.DepthMap->SetWidth(1);
    module.DepthMap->SetHeight(1);
    // The format is set before ScanLine is called, because the writes below count on three bytes a
    // pixel.
    module.DepthMap->SetPixelFormat(pf24bit);
    std::uint8_t* row = module.DepthMap->ScanLine(0);
    // 24-bit rows store blue first and red last.
    row[0] = static_cast<std::uint8_t>(p.blue);
    row[1] = static_cast<std::uint8_t>(p.green);
    row[2] = static_cast<std::uint8_t>(p.red);
}

// Equal channels make the colour g × 65793, which is g/255 of white: grey 51 is a fifth of it, so
// at quality 10 it lies 2 above the base of 200.
Pixel Grey(int g) { return {g, g, g}; }

// The depth is 200 plus the whole part of quality × colour / 16777215, where blue is the colour's
// highest byte and red its lowest. Pure blue at 400 gives 398.4, so 598; pure green gives 1.6, so
// 201; pure red stays at 200. Where the exact product is whole, rounding on the way can leave it
// just below: grey 153 at 10 should add 6 but adds 5. Grey 51 at 10 keeps its 2, so such cases
// have to be listed one by one.
TEST(PixelDepth, FollowsExtendedArithmetic) {
    struct Case {
        const char* what;
        Pixel pixel;
        int quality;
        int depth;
    } cases[] = {
        {"black", Grey(0), 10, 200},
        {"black at 400", Grey(0), 400, 200},
        {"white", Grey(255), 10, 210},
        {"white at 400", Grey(255), 400, 600},
        {"grey 51", Grey(51), 10, 202},
        {"grey 128", Grey(128), 10, 205},
        {"grey 153: whole product one less (double differs: 206)", Grey(153), 10, 205},
        {"grey 204", Grey(204), 10, 208},
        {"grey 17 at 15", Grey(17), 15, 200},
        {"grey 153 at 15 (double differs: 209)", Grey(153), 15, 208},
        {"grey 153 at 100 (double differs: 260)", Grey(153), 100, 259},
        {"grey 128 at 400", Grey(128), 400, 400},
        {"grey 153 at 400 (double differs: 440)", Grey(153), 400, 439},
        {"pure blue", {0, 0, 255}, 10, 209},
        {"pure blue at 400", {0, 0, 255}, 400, 598},
        {"pure red", {255, 0, 0}, 10, 200},
        {"pure red at 400", {255, 0, 0}, 400, 200},
        {"pure green", {0, 255, 0}, 10, 200},
        {"pure green at 400", {0, 255, 0}, 400, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TModule module(nullptr);
        GivePixel(module, c.pixel, c.quality);
        EXPECT_EQ(module.PixelDepth(0, 0), c.depth);
    }
}

// The map has row 0 alone, so row 1 is the first one outside it.
TEST(PixelDepth, RowOutsideTheMapRaises) {
    TModule module(nullptr);
    GivePixel(module, Grey(0), 10);
    EXPECT_THROW(module.PixelDepth(0, 1), Exception);
}

// With these constants the separation is 307.2 × z / (z + 768), rounded to the nearest integer.
// Depth 200 gives 63.47, so 63; 201 gives 63.72, so 64; 600 gives 134.7, so 135.
TEST(Separation, WithTheRunsViewingConstants) {
    TModule module(nullptr);
    module.PixelsPerCm = 38.4f;
    module.EyeSeparation = 8.0f;
    module.ViewDistance = 20.0f;
    const std::pair<int, int> table[] = {{0, 0},     {100, 35},  {200, 63},  {201, 64},  {205, 65},
                                         {209, 66},  {250, 75},  {300, 86},  {400, 105}, {500, 121},
                                         {598, 134}, {599, 135}, {600, 135}, {768, 154}};
    for (auto [z, s] : table) {
        SCOPED_TRACE(z);
        EXPECT_EQ(module.Separation(z), s);
    }
    // Every separation from 63 to 135 is met between 200 and 600, 63 only at 200.
    int previous = module.Separation(200);
    for (int z = 201; z <= 600; ++z) {
        const int s = module.Separation(z);
        // Steps of 0 or 1 between the ends that the table fixes, 63 and 135, leave no separation
        // out.
        EXPECT_TRUE(s == previous || s == previous + 1) << z;
        EXPECT_GT(s, 63) << z;
        previous = s;
    }
}

// Over the depths 0 … 5000 the extended steps give what the same formula
// gives in double precision: an oracle that every processor computes alike.
TEST(Separation, UpTo5000AsTheFormulaInDoublePrecision) {
    TModule module(nullptr);
    module.PixelsPerCm = kRunPixelsPerCm;
    module.EyeSeparation = kRunEyeSeparation;
    module.ViewDistance = kRunViewDistance;
    // The cast comes first so that the multiplication itself is done in double precision.
    const double a = static_cast<double>(kRunPixelsPerCm) * kRunEyeSeparation;
    const double b = static_cast<double>(kRunPixelsPerCm) * kRunViewDistance;
    for (int z = 0; z <= 5000; ++z) {
        // The quotient is narrowed to float before the half is added, and the order matters: a
        // value close to a half may round differently without the narrowing. Nothing here is
        // negative, so the cast to int below rounds to the nearest.
        const float q = static_cast<float>(a * z / (z + b));
        ASSERT_EQ(module.Separation(z), static_cast<int>(static_cast<double>(q) + 0.5)) << z;
    }
}

TEST(ProcessDepthMap, FillsTheGridFromEveryPixel) {
    TModule module(nullptr);
    module.Quality = 400;
    module.ImageWidth = 3;
    module.ImageHeight = 2;
    module.DepthMap = std::make_unique<TBitmap>();
    module.DepthMap->SetWidth(3);
    module.DepthMap->SetHeight(2);
    module.DepthMap->SetPixelFormat(pf24bit);
    // The rows differ and the first one rises, so a grid with its rows swapped or its columns
    // mirrored would fail. All three bytes of a pixel are equal, which keeps the channel order out
    // of this test.
    const int greys[2][3] = {{0, 128, 255}, {153, 153, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int b = 0; b < 3; ++b) module.DepthMap->ScanLine(y)[3 * x + b] = static_cast<std::uint8_t>(greys[y][x]);
    module.ProcessDepthMap();
    const float expected[2][3] = {{200, 400, 600}, {439, 439, 200}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(module.DepthGrid->At(x, y), expected[y][x]) << x << "," << y;
}

// An 8-bit map is kept as palette indices: every colour of its palette,
// greys and others, gives the depth of the same colour in 24-bit rows.
TEST(ProcessDepthMap, ReadsAPaletteMapAsItsColours) {
    std::array<COLORREF, BitmapImage::kPaletteSize> palette;
    // The first half holds the even greys, index 127 being 254; the second half holds colours
    // whose channels mostly differ, cut to 24 bits.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = i < 128 ? static_cast<COLORREF>(i * 2 * 0x010101) : static_cast<COLORREF>(i * 0x3A5F17 & 0xFFFFFF);
    for (const int quality : {10, 15, 100, 400}) {
        SCOPED_TRACE(quality);
        TModule module(nullptr);
        module.Quality = quality;
        module.ImageWidth = 256;
        module.ImageHeight = 2;
        // Row 0 runs through the indices upwards and row 1 downwards, so each row meets the whole
        // palette and a mix-up of the rows shows.
        auto image = std::make_unique<BitmapImage>(256, 2, palette);
        for (int x = 0; x < 256; ++x) {
            image->Row(0)[x] = static_cast<std::uint8_t>(x);
            image->Row(1)[x] = static_cast<std::uint8_t>(255 - x);
        }
        module.DepthMap = std::make_unique<TBitmap>();
        // release() gives up the test's ownership as the image is handed to the bitmap.
        module.DepthMap->SetHandle(image.release());
        module.ProcessDepthMap();
        // The grid is moved out because the second ProcessDepthMap makes the module's grid anew.
        const std::unique_ptr<TDepthGrid> fromPalette = std::move(module.DepthGrid);
        std::vector<int> pixelDepths;
        // Read while the map still holds indices; after the conversion below, the same calls read
        // 24-bit rows.
        for (int x = 0; x < 256; ++x) pixelDepths.push_back(module.PixelDepth(x, 0));

        module.DepthMap->SetPixelFormat(pf24bit);
        module.ProcessDepthMap();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 256; ++x) ASSERT_EQ(fromPalette->At(x, y), module.DepthGrid->At(x, y)) << x << "," << y;
        for (int x = 0; x < 256; ++x) ASSERT_EQ(pixelDepths[static_cast<std::size_t>(x)], module.PixelDepth(x, 0)) << x;
    }
}

// Neither front passes a Quality outside 10 … 400; the engine takes any that
// keeps every depth at 0 or more and inside the grid's 16 bits, and refuses
// the others before it makes a grid.
TEST(ProcessDepthMap, TakesAQualityFromZeroToTheGridsLimit) {
    // White's depth is 200 + quality, so 32567 reaches 32767, the largest signed 16-bit value, and
    // 32568 is one too many. At the other end -32968 would give -32768, which still fits 16 bits,
    // yet it is refused for its sign.
    struct Case {
        int quality;
        const char* error;  // null: taken, and white is 200 + quality deep
    } cases[] = {
        {std::numeric_limits<int>::min(), "Quality must not be negative"},
        {-32968, "Quality must not be negative"},
        {-1, "Quality must not be negative"},
        {0, nullptr},
        {32567, nullptr},
        {32568, "The depth range does not fit the depth grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        TModule module(nullptr);
        GivePixel(module, Grey(255), c.quality);
        module.ImageWidth = 1;
        module.ImageHeight = 1;
        if (c.error == nullptr) {
            module.ProcessDepthMap();
            // Compared exactly, since a float holds every integer of this size without rounding.
            EXPECT_EQ(module.DepthGrid->At(0, 0), 200.0f + static_cast<float>(c.quality));
            continue;
        }
        // Caught by hand rather than with EXPECT_THROW, because the message tells which of the two
        // limits refused the quality.
        try {
            module.ProcessDepthMap();
            ADD_FAILURE() << "taken";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.error);
        }
        // The module is new for each case, so a grid found here could only come from the refused
        // call.
        EXPECT_EQ(module.DepthGrid, nullptr);
    }
}

// The map is 1 × 1 and its quality is valid, so each call can be refused for one dimension alone:
// first the width, then the height.
TEST(ProcessDepthMap, RefusesAMapNarrowerOrShorterThanThePicture) {
    TModule module(nullptr);
    GivePixel(module, Grey(0), 10);
    module.ImageWidth = 2;
    module.ImageHeight = 1;
    EXPECT_THROW(module.ProcessDepthMap(), Exception);
    module.ImageWidth = 1;
    module.ImageHeight = 2;
    EXPECT_THROW(module.ProcessDepthMap(), Exception);
}

}  // namespace
