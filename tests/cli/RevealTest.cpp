// --reveal finds the relief hidden in a stereogram: on random dots made at
// Quality 60 or more it matches the depth map's shape.
#include <gtest/gtest.h>

#include <cmath>

#include "CliFixture.h"
#include "PictureLoader.h"
#include "support/Pictures.h"

namespace {

namespace fs = std::filesystem;

using RevealTest = CliTest;

// Nothing repeats yet within the longest repeat (135 pixels, depth 600)
// of the left edge, nor, by the same pairs, within half of it of the right.
constexpr int kLeftEdge = 135, kRightEdge = 68;

// The normalised cross-correlation of the two pictures' red channels over
// the columns away from the edges: 1 for the same shape at any brightness
// and contrast.
double Correlation(const TBitmap& a, const TBitmap& b) {
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = kLeftEdge; x < a.Width() - kRightEdge; ++x) {
            const double va = a.Canvas()->Pixels(x, y) & 0xFF, vb = b.Canvas()->Pixels(x, y) & 0xFF;
            sa += va;
            sb += vb;
            saa += va * va;
            sbb += vb * vb;
            sab += va * vb;
            n += 1;
        }
    const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    return cov / std::sqrt(va * vb);
}

TEST_F(RevealTest, RandomDotReliefMatchesTheDepthMap) {
    // Our samples, and a map drawn here: a cone and a step beside it.
    WritePicture(folder / "drawn.bmp", 500, 240, [](int x, int y, int) {
        const double r = std::hypot(x - 180, y - 120);
        if (r < 90) return Grey(static_cast<int>(60 + r * 2));
        return Grey(x > 330 && x < 420 && y > 60 && y < 180 ? 120 : 255);
    });
    const std::vector<fs::path> maps = {SampleMap("cup.bmp"), SampleMap("sphere.bmp"), SampleMap("steps.bmp"),
                                        SampleMap("ring.bmp"), folder / "drawn.bmp"};
    for (const fs::path& map : maps) {
        // Our samples at 0.95 or more; the cone and step drawn here come
        // out at 0.92 at their worst (Quality 153 and 200).
        const double least = map.parent_path() == folder ? 0.9 : 0.95;
        for (const char* quality : {"60", "80", "100", "120", "153", "250", "400"}) {
            SCOPED_TRACE(::testing::Message() << map.filename() << " at Quality " << quality);
            ASSERT_EQ(Run({"--quality", quality, map.string().c_str(), "s.png"}), 0) << err.str();
            ASSERT_EQ(Run({"--reveal", "s.png", "relief.png"}), 0) << err.str();
            std::unique_ptr<TBitmap> original, relief;
            ASSERT_TRUE(LoadAnyPicture(map.string(), original));
            ASSERT_TRUE(LoadAnyPicture((folder / "relief.png").string(), relief));
            ASSERT_EQ(relief->Width(), original->Width());
            ASSERT_EQ(relief->Height(), original->Height());
            const double correlation = Correlation(*original, *relief);
            EXPECT_GE(correlation, least);
        }
    }
}

// A stereogram that cannot be read gets its own error line; --reveal takes
// nothing else.
TEST_F(RevealTest, WhatItCannotUseIsRefused) {
    file_safety::WriteBytes(folder / "text.png", "no picture");
    WritePicture(folder / "s.bmp", 100, 10);
    EXPECT_EQ(Run({"--reveal", "text.png", "r.png"}), 2);
    EXPECT_EQ(err.str(),
              "Обнаружены следующие ошибки:\n-Указан неверный путь к файлу стереограммы или этот файл не является "
              "картинкой, которую команда читает\n  text.png: не картинка: ни BMP, PNG, JPEG, TGA, PGM, ни PPM\n");
    EXPECT_EQ(Run({"--reveal", "missing.png", "r.png"}), 2);
    for (const std::vector<const char*>& args : std::vector<std::vector<const char*>>{
             {"--reveal", "s.bmp"}, {"--reveal", "s.bmp", "r.png", "more.bmp"}, {"--quality", "100", "--reveal", "s.bmp", "r.png"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.str().find("stereogram: "), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(folder / "r.png"));
}

}  // namespace
