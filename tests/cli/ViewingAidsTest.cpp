// The aids to seeing a stereogram: --cross-eyed and --guides.
#include <gtest/gtest.h>

#include "CliFixture.h"
#include "Data.h"
#include "Guides.h"
#include "PictureLoader.h"
#include "support/Pictures.h"

namespace {

namespace fs = std::filesystem;

using ViewingAidsTest = CliTest;

PixelBytes Inverted(const PixelRule& rule, int x, int y, int width) {
    PixelBytes bytes = rule(x, y, width);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(255 - b);
    return bytes;
}

// --cross-eyed is exactly the picture of the map with every channel
// inverted: for a grey map, a colour map and an 8-bit one, with random dots
// and with a texture.
TEST_F(ViewingAidsTest, CrossEyedIsThePictureOfTheInvertedMap) {
    WritePicture(folder / "texture.bmp", 90, 24, Pattern);
    const struct {
        const char* name;
        PixelRule rule;
    } maps[] = {{"ramp", GreyRamp}, {"pattern", Pattern}};
    for (const auto& map : maps) {
        WritePicture(folder / "map.bmp", 150, 24, map.rule);
        WritePicture(folder / "inverted.bmp", 150, 24,
                     [&](int x, int y, int width) { return Inverted(map.rule, x, y, width); });
        for (const std::vector<const char*>& options :
             std::vector<std::vector<const char*>>{{"--quality", "250"}, {"--texture", "texture.bmp"}}) {
            SCOPED_TRACE(::testing::Message() << map.name << " " << ::testing::PrintToString(options));
            std::vector<const char*> crossed = options, plain = options, straight = options;
            crossed.insert(crossed.end(), {"--cross-eyed", "map.bmp", "crossed.bmp"});
            plain.insert(plain.end(), {"inverted.bmp", "plain.bmp"});
            straight.insert(straight.end(), {"map.bmp", "straight.bmp"});
            ASSERT_EQ(Run(crossed), 0) << err.str();
            ASSERT_EQ(Run(plain), 0) << err.str();
            ASSERT_EQ(Run(straight), 0) << err.str();
            EXPECT_EQ(Bytes("crossed.bmp"), Bytes("plain.bmp"));
            EXPECT_NE(Bytes("crossed.bmp"), Bytes("straight.bmp"));
        }
    }
    // The 8-bit sample: its palette is what gets inverted.
    ASSERT_EQ(Run({"--cross-eyed", "--quality", "120", SampleMap("cup.bmp").string().c_str(), "c.bmp"}), 0);
    std::unique_ptr<TBitmap> cup;
    ASSERT_TRUE(LoadAnyPicture(SampleMap("cup.bmp").string(), cup));
    cup->SetPixelFormat(pf24bit);
    for (int y = 0; y < cup->Height(); ++y)
        for (int x = 0; x < 3 * cup->Width(); ++x) cup->ScanLine(y)[x] = static_cast<std::uint8_t>(255 - cup->ScanLine(y)[x]);
    cup->SaveToFile((folder / "cup-inverted.bmp").string());
    ASSERT_EQ(Run({"--quality", "120", "cup-inverted.bmp", "p.bmp"}), 0);
    EXPECT_EQ(Bytes("c.bmp"), Bytes("p.bmp"));
}

// The smallest p for which pixel x of the row shows the colour of pixel
// x + p for every x in [from, to): the row's repeat there.
int RepeatOf(const std::uint8_t* row, int from, int to) {
    for (int p = 1; p < to - from; ++p) {
        bool repeats = true;
        for (int x = from; x + p < to && repeats; ++x) repeats = std::equal(row + 3 * x, row + 3 * x + 3, row + 3 * (x + p));
        if (repeats) return p;
    }
    return -1;
}

// The centres of the runs of black pixels in a row.
std::vector<double> BlackRunCentres(const std::uint8_t* row, int width) {
    std::vector<double> centres;
    for (int x = 0; x < width;) {
        if (row[3 * x] != 0) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width && row[3 * x] == 0 && row[3 * x + 1] == 0 && row[3 * x + 2] == 0) ++x;
        centres.push_back((start + x - 1) / 2.0);
    }
    return centres;
}

// Two marks centred above the picture, as far apart as the background
// repeats, in a strip above the stereogram's own rows. The background is
// the map's farthest grey, which need not be white.
TEST_F(ViewingAidsTest, GuidesStandAsFarApartAsTheBackgroundRepeats) {
    constexpr int kWidth = 301, kHeight = 40;
    const struct {
        int background;  // grey of the surround
        int object;      // grey of a square in the middle, nearer
        const char* quality;
    } cases[] = {{255, 0, "400"}, {200, 40, "100"}, {90, 10, "10"}, {128, 128, "250"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.background << " around " << c.object << ", Quality " << c.quality);
        WritePicture(folder / "map.bmp", kWidth, kHeight, [&](int x, int y, int) {
            return Grey(x > 120 && x < 180 && y > 10 && y < 30 ? c.object : c.background);
        });
        ASSERT_EQ(Run({"--quality", c.quality, "map.bmp", "plain.bmp"}), 0) << err.str();
        ASSERT_EQ(Run({"--quality", c.quality, "--guides", "map.bmp", "guided.bmp"}), 0) << err.str();
        std::unique_ptr<TBitmap> plain, guided;
        ASSERT_TRUE(LoadAnyPicture((folder / "plain.bmp").string(), plain));
        ASSERT_TRUE(LoadAnyPicture((folder / "guided.bmp").string(), guided));
        const int strip = guided->Height() - kHeight;
        ASSERT_GT(strip, 0);
        for (int y = 0; y < kHeight; ++y)
            ASSERT_TRUE(std::equal(plain->ScanLine(y), plain->ScanLine(y) + 3 * kWidth, guided->ScanLine(strip + y))) << y;

        // The background's repeat, from the top rows, which are all background.
        const int repeat = RepeatOf(plain->ScanLine(2), 0, kWidth);
        ASSERT_GT(repeat, 60);
        const std::vector<double> marks = BlackRunCentres(guided->ScanLine(strip / 2), kWidth);
        ASSERT_EQ(marks.size(), 2u);
        EXPECT_EQ(marks[1] - marks[0], repeat);
        EXPECT_NEAR((marks[0] + marks[1]) / 2, kWidth / 2.0, 0.5);
        // Above and below the marks the strip is white.
        for (const int y : {0, strip - 1})
            EXPECT_TRUE(BlackRunCentres(guided->ScanLine(y), kWidth).empty()) << y;
    }
}

}  // namespace
