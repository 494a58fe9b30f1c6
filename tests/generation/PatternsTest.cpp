// How the texture is laid under the picture (tiled, shifted, magnified), and
// the texture map painted on the relief.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "GenerationFixture.h"
#include "RowLinking.h"
#include "TextureMapped.h"

namespace {

COLORREF At(const TBitmap& picture, int x, int y) { return PixelColor(picture.ScanLine(y), x, picture.Palette()); }

// What the options must amount to, drawn as plain pictures: the texture
// repeated over width × height, rolled round its sides, cut, enlarged.
std::unique_ptr<TBitmap> Tiled(const TBitmap& t, int width, int height) {
    return ColourPicture(width, height, [&](int x, int y) { return At(t, x % t.Width(), y % t.Height()); });
}
std::unique_ptr<TBitmap> Rolled(const TBitmap& t, int dx, int dy) {
    return ColourPicture(t.Width(), t.Height(),
                   [&](int x, int y) { return At(t, (x + dx) % t.Width(), (y + dy) % t.Height()); });
}
std::unique_ptr<TBitmap> Cut(const TBitmap& t, int dx, int dy) {
    return ColourPicture(t.Width() - dx, t.Height() - dy, [&](int x, int y) { return At(t, x + dx, y + dy); });
}
std::unique_ptr<TBitmap> Enlarged(const TBitmap& t, int n) {
    return ColourPicture(t.Width() * n, t.Height() * n, [&](int x, int y) { return At(t, x / n, y / n); });
}

// A cone and a step beside it on a far background, as depths at Quality 120.
int ConeAndStep(int x, int y) {
    const double r = std::hypot(x - 90, y - 50);
    const int grey = r < 40 ? static_cast<int>(60 + r * 4) : x > 170 && x < 230 && y > 20 && y < 80 ? 120 : 255;
    return 200 + grey * 120 / 255;
}
constexpr int kWidth = 260, kHeight = 100;

class PatternsTest : public GenerationTest {
protected:
    // Every pixel of the texture a colour of its own.
    static std::unique_ptr<TBitmap> Texture(int width, int height) {
        return ColourPicture(width, height, [](int x, int y) { return static_cast<COLORREF>(0x010000 * y + 0x100 * x + 7); });
    }
    std::vector<std::uint8_t> Generated(std::unique_ptr<TBitmap> texture, const TextureLayout& layout) {
        RestartRandomSequence();
        module.Texture = std::move(texture);
        module.Pattern.layout = layout;
        module.GenerateTextured();
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < kHeight; ++y)
            bytes.insert(bytes.end(), module.Stereogram->ScanLine(y), module.Stereogram->ScanLine(y) + 3 * kWidth);
        return bytes;
    }
};

TEST_F(PatternsTest, OptionsSampleTheTextureAsThePictureTheyDescribe) {
    Prepare(kWidth, kHeight, ConeAndStep);
    using Made = std::function<std::unique_ptr<TBitmap>()>;
    const Made small = [] { return Texture(23, 7); };
    const Made wide = [] { return Texture(90, kHeight + 9); };
    const struct {
        const char* what;
        const Made& texture;
        TextureLayout layout;
        Made same;  // the texture that gives the same picture without options
    } cases[] = {
        {"tiled both ways", small, {.tile = true}, [&] { return Tiled(*small(), kWidth, kHeight); }},
        {"shifted", wide, {.shiftX = 30, .shiftY = 9}, [&] { return Cut(*wide(), 30, 9); }},
        {"shifted and tiled", small, {.tile = true, .shiftX = 5, .shiftY = 3},
         [&] { return Tiled(*Rolled(*small(), 5, 3), kWidth, kHeight); }},
        {"shifted further than the texture, tiled", small, {.tile = true, .shiftX = 23 * 4 + 5, .shiftY = 7 * 9 + 3},
         [&] { return Tiled(*Rolled(*small(), 5, 3), kWidth, kHeight); }},
        {"magnified", wide, {.magnify = 3}, [&] { return Enlarged(*wide(), 3); }},
        {"magnified 16 times, tiled", small, {.tile = true, .magnify = 16},
         [&] { return Tiled(*Enlarged(*small(), 16), kWidth, kHeight); }},
        {"all three", small, {.tile = true, .shiftX = 4, .shiftY = 6, .magnify = 2},
         [&] { return Tiled(*Enlarged(*Rolled(*small(), 4, 6), 2), kWidth, kHeight); }},
        {"shifted and magnified", wide, {.shiftX = 50, .shiftY = 4, .magnify = 2},
         [&] { return Enlarged(*Cut(*wide(), 50, 4), 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> expected = Generated(c.same(), TextureLayout{});
        EXPECT_EQ(Generated(c.texture(), c.layout), expected);
    }
}

TEST_F(PatternsTest, TiledNarrowTextureLeavesNoWhite) {
    Prepare(kWidth, kHeight, ConeAndStep);
    const auto whites = [](const std::vector<std::uint8_t>& bytes) {
        int count = 0;
        for (std::size_t i = 0; i < bytes.size(); i += 3) count += bytes[i] == 255 && bytes[i + 1] == 255 && bytes[i + 2] == 255;
        return count;
    };
    EXPECT_GT(whites(Generated(Texture(40, kHeight), TextureLayout{})), 0);
    EXPECT_EQ(whites(Generated(Texture(40, kHeight), {.tile = true})), 0);
    // Shifted past its right side, an untiled texture reads white alone.
    EXPECT_EQ(whites(Generated(Texture(40, kHeight), {.shiftX = 40})), kWidth * kHeight);
}

// The cone red, the step green, the background blue in the texture map.
class TextureMapTest : public GenerationTest {
protected:
    static COLORREF MapColour(int x, int y) {
        const int depth = ConeAndStep(x, y);
        return depth == ConeAndStep(0, 0) ? 0xE00000 : depth == ConeAndStep(200, 50) ? 0x00E000 : 0x0000E0;
    }
    // The channel that stands out: 0 red, 1 green, 2 blue.
    static int Strongest(COLORREF c) {
        const int red = c & 0xFF, green = (c >> 8) & 0xFF, blue = c >> 16;
        return red > green && red > blue ? 0 : green > blue ? 1 : 2;
    }

    void SetUp() override {
        GenerationTest::SetUp();
        Prepare(kWidth, kHeight, ConeAndStep);
        module.Pattern.textureMap = ColourPicture(kWidth, kHeight, MapColour);
    }
};

TEST_F(TextureMapTest, TheObjectShowsItsColoursWhereBothEyesSeeIt) {
    GenerateTextureMapped(module);
    const SeparationTable separation(module);
    std::vector<int> same(kWidth);
    // Of the links whose surface point is on the object, and of those on
    // the background: how many show the map's colour at that point.
    int object = 0, objectRight = 0, background = 0, backgroundRight = 0;
    for (int y = 0; y < kHeight; ++y) {
        LinkDepthRow(separation, module.DepthGrid->Row(y), kWidth, same.data());
        std::set<COLORREF> colours;
        for (int x = 0; x < kWidth; ++x) {
            colours.insert(ResultAt(x, y));
            // Linked pixels alike: the picture fuses.
            ASSERT_EQ(ResultAt(x, y), ResultAt(same[x], y)) << x << "," << y;
            if (same[x] == x) continue;
            const int seenAt = (x + same[x]) / 2;
            const bool right = Strongest(ResultAt(x, y)) == Strongest(MapColour(seenAt, y));
            if (Strongest(MapColour(seenAt, y)) == 2) {
                ++background;
                backgroundRight += right;
            } else {
                ++object;
                objectRight += right;
            }
        }
        // The dots shade the colours: a one-coloured area still has a pattern.
        EXPECT_GT(colours.size(), 30u) << y;
    }
    // The nearest point wins its chain: the object, though a chain that
    // meets the step and the cone's rim shows the step (75 % and 61 % here;
    // the root's own link would give the object 38 %).
    EXPECT_GT(objectRight, 0.7 * object);
    EXPECT_GT(backgroundRight, 0.5 * background);
}

TEST_F(TextureMapTest, DrawsAsManyRandomValuesAsARandomDotPicture) {
    GenerateTextureMapped(module);
    module.GenerateRandomDot();
    const std::vector<std::uint8_t> after(module.Stereogram->ScanLine(0), module.Stereogram->ScanLine(0) + 3 * kWidth);
    RestartRandomSequence();
    module.GenerateRandomDot();
    module.GenerateRandomDot();
    EXPECT_EQ(std::vector<std::uint8_t>(module.Stereogram->ScanLine(0), module.Stereogram->ScanLine(0) + 3 * kWidth), after);
}

}  // namespace
