// The aids to seeing a stereogram: --cross-eyed, the guides, and the viewing
// geometry the separations are made for.
#include <gtest/gtest.h>

#include "CliFixture.h"
#include "Data.h"
#include "DepthArithmetic.h"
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

// Below the picture instead of above, and of the radius asked for: the
// stereogram's rows as they are, the strip of 4 radii and a row, two black
// discs 2 radii and a pixel across, as far apart as the background repeats.
TEST_F(ViewingAidsTest, GuidesGoBelowAndTakeTheirSize) {
    constexpr int kWidth = 600, kHeight = 20;
    WritePicture(folder / "map.bmp", kWidth, kHeight, [](int, int, int) { return Grey(230); });
    ASSERT_EQ(Run({"--quality", "150", "map.bmp", "plain.bmp"}), 0) << err.str();
    std::unique_ptr<TBitmap> plain;
    ASSERT_TRUE(LoadAnyPicture((folder / "plain.bmp").string(), plain));
    const int repeat = RepeatOf(plain->ScanLine(5), 0, kWidth);
    const struct {
        std::vector<const char*> options;
        bool below;
        int radius;
    } cases[] = {
        {{"--guides-bottom"}, true, std::clamp(repeat / 12, 3, 12)},
        {{"--guides", "--guide-size", "1"}, false, 1},
        {{"--guides-bottom", "--guide-size", "20"}, true, 20},
        {{"--guides", "--guides-bottom", "--guide-size", "64"}, true, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        std::vector<const char*> args = c.options;
        args.insert(args.end(), {"--quality", "150", "map.bmp", "guided.bmp"});
        ASSERT_EQ(Run(args), 0) << err.str();
        std::unique_ptr<TBitmap> guided;
        ASSERT_TRUE(LoadAnyPicture((folder / "guided.bmp").string(), guided));
        const int strip = 4 * c.radius + 1;
        ASSERT_EQ(guided->Height(), kHeight + strip);
        const int pictureTop = c.below ? 0 : strip, stripTop = c.below ? kHeight : 0;
        for (int y = 0; y < kHeight; ++y)
            ASSERT_TRUE(std::equal(plain->ScanLine(y), plain->ScanLine(y) + 3 * kWidth, guided->ScanLine(pictureTop + y)))
                << y;
        const std::uint8_t* middle = guided->ScanLine(stripTop + strip / 2);
        const std::vector<double> marks = BlackRunCentres(middle, kWidth);
        if (2 * c.radius < repeat) {
            ASSERT_EQ(marks.size(), 2u);
            EXPECT_EQ(marks[1] - marks[0], repeat);
            EXPECT_NEAR((marks[0] + marks[1]) / 2, kWidth / 2.0, 0.5);
            const int left = static_cast<int>(marks[0]);
            for (int x = left - c.radius; x <= left + c.radius; ++x) EXPECT_EQ(middle[3 * x], 0) << x;
            EXPECT_EQ(middle[3 * (left - c.radius - 1)], 0xFF);
            EXPECT_EQ(middle[3 * (left + c.radius + 1)], 0xFF);
        } else {
            EXPECT_EQ(marks.size(), 1u) << "discs wider than their distance run together";
        }
        for (const int y : {stripTop, stripTop + strip - 1})
            EXPECT_TRUE(BlackRunCentres(guided->ScanLine(y), kWidth).empty()) << y;
    }
}

// The background of a flat map repeats at the separation of its depth for
// the constants given, each the float nearest to the decimal typed; the
// constants that give today's 38.4 pixels per cm make today's picture.
TEST_F(ViewingAidsTest, BackgroundRepeatsAtTheSeparationOfTheGivenGeometry) {
    constexpr int kWidth = 500, kGrey = 180;
    WritePicture(folder / "flat.bmp", kWidth, 6, [](int, int, int) { return Grey(kGrey); });
    const int depth = ColorDepth(kGrey * 0x010101u, 200);
    const struct {
        std::vector<const char*> options;
        float pixelsPerCm, eyeSeparation, viewDistance;
    } cases[] = {
        {{}, 38.4f, 8.0f, 20.0f},
        {{"--dpi", "96"}, static_cast<float>(96 / 2.54), 8.0f, 20.0f},
        {{"--dpi", "72,5", "--eye-separation", "6.5", "--view-distance", "45"}, static_cast<float>(72.5 / 2.54), 6.5f, 45.0f},
        {{"--eye-separation", "3", "--view-distance", "200"}, 38.4f, 3.0f, 200.0f},
        {{"--dpi", "300", "--eye-separation", "12", "--view-distance", "100.125"}, static_cast<float>(300 / 2.54), 12.0f,
         100.125f},
        {{"--dpi", "2400", "--eye-separation", "3", "--view-distance", "200"}, static_cast<float>(2400 / 2.54), 3.0f, 200.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        std::vector<const char*> args = c.options;
        args.insert(args.end(), {"--quality", "200", "flat.bmp", "r.bmp"});
        ASSERT_EQ(Run(args), 0) << err.str();
        std::unique_ptr<TBitmap> picture;
        ASSERT_TRUE(LoadAnyPicture((folder / "r.bmp").string(), picture));
        const int separation = DepthSeparation(c.pixelsPerCm, c.eyeSeparation, c.viewDistance, depth);
        for (int y = 0; y < 6; ++y) EXPECT_EQ(RepeatOf(picture->ScanLine(y), 0, kWidth), separation) << y;
    }
    ASSERT_EQ(Run({"--quality", "200", "flat.bmp", "plain.bmp"}), 0);
    ASSERT_EQ(Run({"--quality", "200", "--dpi", "97.536", "--eye-separation", "8", "--view-distance", "20,0", "flat.bmp",
                   "spelt.bmp"}),
              0);
    EXPECT_EQ(Bytes("spelt.bmp"), Bytes("plain.bmp"));
}

// A geometry given whose background repeat passes the map's width is
// refused; the same map is made without it. Bad values get their line.
TEST_F(ViewingAidsTest, GeometryThatCannotBeShownAndBadValuesAreRefused) {
    WritePicture(folder / "narrow.bmp", 300, 6, GreyRamp);
    ASSERT_EQ(Run({"--quality", "400", "narrow.bmp", "r.bmp"}), 0) << err.str();
    fs::remove(folder / "r.bmp");
    EXPECT_EQ(Run({"--quality", "400", "--dpi", "2400", "--view-distance", "5", "narrow.bmp", "r.bmp"}), 2);
    const int nearest = DepthSeparation(static_cast<float>(2400 / 2.54), 8.0f, 5.0f, 200);
    const int farthest = DepthSeparation(static_cast<float>(2400 / 2.54), 8.0f, 5.0f, 600);
    EXPECT_EQ(err.str(), "Обнаружены следующие ошибки:\n-При заданных --dpi, --eye-separation и --view-distance повтор "
                         "фона от " + std::to_string(nearest) + " до " + std::to_string(farthest) +
                             " пикселей, а нужно от 1 до ширины карты глубины (300)\n");
    EXPECT_FALSE(fs::exists(folder / "r.bmp"));

    const struct {
        const char* option;
        const char* value;
        const char* wanted;
    } bad[] = {
        {"--dpi", "9.99", "число от 10 до 2400 (точек на дюйм)"},
        {"--dpi", "2400.000001", "число от 10 до 2400 (точек на дюйм)"},
        {"--dpi", "96.0000001", "число от 10 до 2400 (точек на дюйм)"},  // seven digits after the point
        {"--dpi", "1e2", "число от 10 до 2400 (точек на дюйм)"},
        {"--dpi", "", "число от 10 до 2400 (точек на дюйм)"},
        {"--eye-separation", "2.9", "число от 3 до 12 (см)"},
        {"--eye-separation", "-6", "число от 3 до 12 (см)"},
        {"--view-distance", "200.5", "число от 5 до 200 (см)"},
        {"--view-distance", "4,99", "число от 5 до 200 (см)"},
        {"--view-distance", "1.2.3", "число от 5 до 200 (см)"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        EXPECT_EQ(Run({c.option, c.value, "narrow.bmp", "r.bmp"}), 2);
        EXPECT_EQ(err.str(), "stereogram: " + std::string(c.option) + ": нужно " + c.wanted + ", а не \"" + c.value +
                                 "\"\nСправка: stereogram --help\n");
    }
    for (const char* edge : {"10", "2400", "2400.000000", "0010,5"})
        EXPECT_EQ(Run({"--dpi", edge, "narrow.bmp", "r.bmp"}), 0) << edge << err.str();
}

}  // namespace
