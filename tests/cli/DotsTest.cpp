// The dots' options, --seed, --dots and --palette, measured on the pictures
// they make; their values and the pairs that make no sense together.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "CliFixture.h"
#include "MakerOptions.h"
#include "PictureLoader.h"
#include "support/Pictures.h"

namespace {

namespace fs = std::filesystem;

class DotsTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        WritePicture(folder / "map.bmp", 160, 40, GreyRamp);
    }
    // Every pixel's colour, as red + 256 green + 65536 blue.
    std::vector<COLORREF> Pixels(const char* name) {
        std::unique_ptr<TBitmap> picture;
        EXPECT_TRUE(LoadAnyPicture((folder / name).string(), picture));
        picture->SetPixelFormat(pf24bit);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < picture->Height(); ++y)
            for (int x = 0; x < picture->Width(); ++x) pixels.push_back(PixelColor(picture->ScanLine(y), x));
        return pixels;
    }
};

// The defaults spelt out give today's picture byte for byte; one seed one
// picture, another seed another.
TEST_F(DotsTest, SeedStartsTheSequenceAndTheDefaultsSpeltOutChangeNothing) {
    ASSERT_EQ(Run({"--quality", "200", "map.bmp", "plain.bmp"}), 0) << err.str();
    ASSERT_EQ(Run({"--quality", "200", "--seed", "22695478", "--dots", "colour", "map.bmp", "spelt.bmp"}), 0);
    EXPECT_EQ(Bytes("spelt.bmp"), Bytes("plain.bmp"));
    ASSERT_EQ(Run({"--quality", "200", "--seed", "7", "map.bmp", "a.bmp"}), 0) << err.str();
    ASSERT_EQ(Run({"--quality", "200", "--seed", "7", "map.bmp", "b.bmp"}), 0) << err.str();
    ASSERT_EQ(Run({"--quality", "200", "--seed", "8", "map.bmp", "c.bmp"}), 0) << err.str();
    EXPECT_EQ(Bytes("a.bmp"), Bytes("b.bmp"));
    EXPECT_NE(Bytes("a.bmp"), Bytes("c.bmp"));
    EXPECT_NE(Bytes("a.bmp"), Bytes("plain.bmp"));
    // Frames restart from the seed each: both are the single call's picture.
    fs::copy_file(folder / "map.bmp", folder / "again.bmp");
    ASSERT_EQ(Run({"--quality", "200", "--seed", "7", "--out-dir", "out", "map.bmp", "again.bmp"}), 0) << err.str();
    EXPECT_EQ(Bytes("out/map.bmp"), Bytes("a.bmp"));
    EXPECT_EQ(Bytes("out/again.bmp"), Bytes("a.bmp"));
}

// Each dot comes from its one value of the sequence: grey from it below 256,
// black or white below 2, so a dot is white exactly where its grey is odd;
// and the dots keep the colour picture's pattern: pixels that share a colour
// (linked by the relief) share their grey, but for the few that share it by
// chance.
TEST_F(DotsTest, GreyAndBlackAndWhiteDotsComeFromTheSameDraws) {
    ASSERT_EQ(Run({"--quality", "150", "map.bmp", "colour.bmp"}), 0) << err.str();
    ASSERT_EQ(Run({"--quality", "150", "--dots", "grey", "map.bmp", "grey.bmp"}), 0) << err.str();
    ASSERT_EQ(Run({"--quality", "150", "--dots", "bw", "map.bmp", "bw.bmp"}), 0) << err.str();
    const std::vector<COLORREF> colour = Pixels("colour.bmp"), grey = Pixels("grey.bmp"), bw = Pixels("bw.bmp");
    ASSERT_EQ(grey.size(), colour.size());
    ASSERT_EQ(bw.size(), colour.size());
    std::set<COLORREF> greys;
    for (std::size_t i = 0; i < colour.size(); ++i) {
        const COLORREF g = grey[i] & 0xFF;
        ASSERT_EQ(grey[i], g * 0x010101) << i;
        ASSERT_EQ(bw[i], g % 2 == 1 ? 0xFFFFFFu : 0u) << i;
        greys.insert(g);
    }
    EXPECT_GT(greys.size(), 200u);
    int shared = 0, notShared = 0;
    for (std::size_t i = 0; i < colour.size(); ++i)
        for (std::size_t j = i + 1; j < colour.size() && j / 160 == i / 160; ++j)
            if (colour[i] == colour[j]) (grey[i] == grey[j] ? shared : notShared)++;
    EXPECT_GT(shared, 3000);
    EXPECT_LT(notShared, shared / 100);
}

// The palette's distinct colours, all of them and nothing else; up to 65536
// colours, more refused; the palette's file is guarded as every input is.
TEST_F(DotsTest, PaletteGivesItsColoursAndNoOther) {
    const COLORREF colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456};
    WritePicture(folder / "palette.bmp", 8, 3, [&](int x, int, int) {
        const COLORREF c = colours[x % 4];
        return PixelBytes{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                          static_cast<std::uint8_t>(c)};
    });
    ASSERT_EQ(Run({"--quality", "120", "--palette", "palette.bmp", "map.bmp", "r.bmp"}), 0) << err.str();
    const std::vector<COLORREF> pixels = Pixels("r.bmp");
    EXPECT_EQ(std::set<COLORREF>(pixels.begin(), pixels.end()), std::set<COLORREF>(std::begin(colours), std::end(colours)));

    // 256 × 256 distinct colours are taken, 256 × 257 are not.
    const auto distinct = [](int x, int y, int) {
        const int i = y * 256 + x;
        return PixelBytes{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8),
                          static_cast<std::uint8_t>(i >> 16)};
    };
    WritePicture(folder / "full.bmp", 256, 256, distinct);
    WritePicture(folder / "over.bmp", 256, 257, distinct);
    ASSERT_EQ(Run({"--palette", "full.bmp", "map.bmp", "full-r.bmp"}), 0) << err.str();
    const std::vector<COLORREF> many = Pixels("full-r.bmp");
    EXPECT_GT(std::set<COLORREF>(many.begin(), many.end()).size(), 1000u);
    EXPECT_EQ(Run({"--palette", "over.bmp", "map.bmp", "over-r.bmp"}), 2);
    EXPECT_EQ(err.str(), "Обнаружены следующие ошибки:\n-В палитре over.bmp больше 65536 цветов\n");
    EXPECT_EQ(Run({"--palette", "missing.bmp", "map.bmp", "r2.bmp"}), 2);
    EXPECT_EQ(err.str(),
              "Обнаружены следующие ошибки:\n-Указан неверный путь к файлу палитры или этот файл не является "
              "картинкой, которую команда читает\n  missing.bmp: нет такого файла\n");

    const std::string before = Bytes("palette.bmp");
    EXPECT_EQ(Run({"--palette", "palette.bmp", "map.bmp", "palette.bmp"}), 2);
    EXPECT_EQ(err.str(), "Обнаружены следующие ошибки:\n-Результирующий файл совпадает с файлом палитры\n");
    EXPECT_EQ(Run({"--palette", "palette.bmp", "--out-dir", ".", "map.bmp", "palette.bmp"}), 2);
    EXPECT_NE(err.str().find("совпадает с файлом палитры"), std::string::npos) << err.str();
    EXPECT_EQ(Bytes("palette.bmp"), before);
    EXPECT_FALSE(fs::exists(folder / "over-r.bmp"));
}

// Bad values and pairs that make no sense: a line that says why, exit 2,
// nothing made.
TEST_F(DotsTest, BadValuesAndSenselessPairsAreRefused) {
    WritePicture(folder / "texture.bmp", 60, 40);
    const struct {
        std::vector<const char*> args;
        const char* line;
    } cases[] = {
        {{"--seed", "-1"}, "--seed: нужно целое число от 0 до 2147483647, а не \"-1\""},
        {{"--seed", "2147483648"}, "--seed: нужно целое число от 0 до 2147483647, а не \"2147483648\""},
        {{"--seed", "1.5"}, "--seed: нужно целое число от 0 до 2147483647, а не \"1.5\""},
        {{"--seed", ""}, "--seed: нужно целое число от 0 до 2147483647, а не \"\""},
        {{"--dots", "gray"}, "--dots: нужно colour, grey или bw, а не \"gray\""},
        {{"--palette", "texture.bmp", "--dots", "grey"}, "--palette и --dots вместе не имеют смысла: цвета точек берутся из палитры"},
        {{"--texture", "texture.bmp", "--palette", "texture.bmp"}, "--palette не нужен с --texture: точек нет, цвета даёт текстура"},
        {{"--texture", "texture.bmp", "--dots", "bw"}, "--dots не нужен с --texture: точек нет, цвета даёт текстура"},
        {{"--texture", "texture.bmp", "--seed", "5"}, "--seed не нужен с --texture: случайные точки не рисуются"},
        {{"--guide-size", "5"}, "--guide-size нужен только вместе с --guides или --guides-bottom"},
        {{"--guides", "--guide-size", "65"}, "--guide-size: нужно целое число от 1 до 64 (пикселей), а не \"65\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<const char*> args = c.args;
        args.insert(args.end(), {"map.bmp", "r.bmp"});
        EXPECT_EQ(Run(args), 2);
        EXPECT_EQ(err.str(), "stereogram: " + std::string(c.line) + "\nСправка: stereogram --help\n");
        EXPECT_FALSE(fs::exists(folder / "r.bmp"));
    }
    // --reveal takes none of them.
    ASSERT_EQ(Run({"map.bmp", "s.bmp"}), 0);
    EXPECT_EQ(Run({"--reveal", "s.bmp", "r.bmp", "--seed", "3"}), 2);
    EXPECT_NE(err.str().find("--reveal берёт только"), std::string::npos) << err.str();
}

// Decimals become the nearest float, exactly: ties go to the even one.
TEST(NearestFloatTest, RoundsTheExactQuotientOnce) {
    const struct {
        std::uint64_t numerator, denominator;
        float expected;
    } cases[] = {
        {384, 10, 38.4f},
        {9600, 254, static_cast<float>(9600.0 / 254.0)},
        {1, 3, 1.0f / 3.0f},
        {200, 1, 200.0f},
        {(1u << 24) + 1, 2, 8388608.0f},  // 2^23 + 1/2: the tie goes down to the even
        {(1u << 24) + 3, 2, 8388610.0f},  // 2^23 + 3/2: up to the even
        {97536, 2540, 38.4f},             // --dpi 97.536 is today's 38.4 pixels per cm
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.numerator << " / " << c.denominator);
        EXPECT_EQ(NearestFloat(c.numerator, c.denominator), c.expected);
    }
}

}  // namespace
