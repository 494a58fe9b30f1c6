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

// A cone and a step beside it.
bool InCone(int x, int y) { return std::hypot(x - 180, y - 120) < 90; }
bool InStep(int x, int y) { return x > 330 && x < 420 && y > 60 && y < 180; }
void DrawConeAndStep(const fs::path& path) {
    WritePicture(path, 500, 240, [](int x, int y, int) {
        if (InCone(x, y)) return Grey(static_cast<int>(60 + std::hypot(x - 180, y - 120) * 2));
        return Grey(InStep(x, y) ? 120 : 255);
    });
}

TEST_F(RevealTest, RandomDotReliefMatchesTheDepthMap) {
    // Our samples, and a map drawn here.
    DrawConeAndStep(folder / "drawn.bmp");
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

// Painted with a texture map, the relief is found as on random dots: the
// dots that shade the colours carry it even where the map is one colour.
TEST_F(RevealTest, TextureMappedReliefMatchesTheDepthMap) {
    DrawConeAndStep(folder / "drawn.bmp");
    WritePicture(folder / "colours.bmp", 500, 240, [](int x, int y, int) -> PixelBytes {
        if (InCone(x, y)) return (x / 30 + y / 30) % 2 ? PixelBytes{40, 40, 220} : PixelBytes{40, 200, 240};
        return InStep(x, y) ? PixelBytes{60, 200, 60} : PixelBytes{200, 120, 40};
    });
    ASSERT_EQ(Run({"--quality", "120", "--texture-map", "colours.bmp", "drawn.bmp", "s.png"}), 0) << err.str();
    ASSERT_EQ(Run({"--reveal", "s.png", "relief.png"}), 0) << err.str();
    std::unique_ptr<TBitmap> original, relief;
    ASSERT_TRUE(LoadAnyPicture((folder / "drawn.bmp").string(), original));
    ASSERT_TRUE(LoadAnyPicture((folder / "relief.png").string(), relief));
    EXPECT_GE(Correlation(*original, *relief), 0.9);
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
