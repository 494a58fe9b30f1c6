// The linking's choices, each measured on the picture it makes: hidden
// points lose their echoes, the distortion of a texture spreads to both
// halves, and a tileable row continues across its sides.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "GenerationFixture.h"
#include "Visibility.h"

namespace {

// The run's eyes and their distance, in pixels.
const double kEyes = static_cast<double>(kRunPixelsPerCm) * kRunEyeSeparation;
const double kDistance = static_cast<double>(kRunPixelsPerCm) * kRunViewDistance;

class LinkingModesTest : public GenerationTest {
protected:
    // A texture whose every pixel has a colour of its own.
    static COLORREF TextureColour(int x, int y) { return static_cast<COLORREF>(0x10000 * y + x + 1); }
    void MakeTexture(int width, int height) {
        module.Texture = ColourPicture(width, height, TextureColour);
    }
    void Generate(bool textured) {
        RestartRandomSequence();
        textured ? module.GenerateTextured() : module.GenerateRandomDot();
    }
    int Depth(int x, int y) const { return module.DepthGrid->Row(y)[x]; }

    // Whether both eyes see the point of column x, tracing each line of sight
    // from the point to where it leaves the picture plane, column by column:
    // a surface nearer than the line where it passes hides the point. With
    // wrap the row continues across its sides.
    bool BothEyesSee(int x, int y, bool wrap) const {
        const int width = module.ImageWidth;
        const double z = Depth(x, y);
        for (int side : {-1, 1})
            for (int t = 1; t <= static_cast<int>(kEyes / 2); ++t) {
                int c = x + side * t;
                if (wrap) c = (c % width + width) % width;
                if (c < 0 || c >= width) break;
                const double line = z - t * (z + kDistance) / (kEyes / 2);
                if (line <= 0) break;
                if (Depth(c, y) < line) return false;
            }
        return true;
    }
};

// The engine's test, which passes most points by a bound before tracing
// any line, against the lines traced for every point: on rows of steps,
// slopes and noise, plain and round the sides.
TEST_F(LinkingModesTest, VisibilityIsThatOfTheLinesOfSight) {
    const int width = 300, height = 60;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> jump(0, 400), step(0, 19), noise(-3, 3);
    Prepare(width, height, [&](int x, int y) {
        // Steps every few columns in some rows, gentle or steep slopes in
        // others, each with a little noise.
        const int kind = y % 3;
        const int base = kind == 0 ? 200 + (x / (5 + y % 7)) % 2 * jump(random)
                                   : 400 + static_cast<int>((kind == 1 ? 1.5 : 9.0) * std::sin(x / 9.0 + y) * 20);
        return std::clamp(base + noise(random), 200, 600);
    });
    const Visibility visibility(module);
    std::vector<std::uint8_t> visible(width);
    std::vector<double> scratch(width);
    int hidden = 0;
    for (bool wrap : {false, true})
        for (int y = 0; y < height; ++y) {
            visibility.Mark(module.DepthGrid->Row(y), width, wrap, visible.data(), scratch.data());
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(visible[x] != 0, BothEyesSee(x, y, wrap)) << x << "," << y << (wrap ? " round the sides" : "");
                hidden += visible[x] == 0;
            }
        }
    EXPECT_GT(hidden, width * height / 10);
}

// A far background and a near bar with steep sides: the far points beside
// the bar that one eye cannot see keep their pair's colours equal without the
// test (echoes of the bar's edges), and lose them with it; every point that
// both eyes see keeps its pair equal either way.
TEST_F(LinkingModesTest, HiddenSurfaceRemovesTheEchoesBesideASteepEdge) {
    const int width = 500, height = 40;
    for (bool textured : {false, true}) {
        SCOPED_TRACE(textured ? "textured" : "random dots");
        // The far plane at 500 (repeat 121); column 0 at 600 makes the
        // texture's period 135, so that the texture does not repeat with the
        // plane by itself.
        Prepare(width, height, [](int x, int) { return x == 0 ? 600 : x >= 220 && x < 300 ? 200 : 500; });
        if (textured) MakeTexture(160, height);
        std::map<bool, int> echoes, hidden, brokenPairs;
        for (bool test : {false, true}) {
            module.Linking.hiddenSurface = test;
            Generate(textured);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const int s = module.Separation(Depth(x, y)), left = x - s / 2, right = left + s;
                    if (left < 0 || right >= width) continue;
                    const bool same = ResultAt(left, y) == ResultAt(right, y);
                    if (!BothEyesSee(x, y, false)) {
                        ++hidden[test];
                        echoes[test] += same;
                    } else {
                        brokenPairs[test] += !same;
                    }
                }
        }
        ASSERT_GT(hidden[false], 2 * height);  // a few columns on each side of the bar
        EXPECT_EQ(echoes[false], hidden[false]);
        EXPECT_EQ(echoes[true], 0);
        EXPECT_EQ(brokenPairs[false], 0);
        EXPECT_EQ(brokenPairs[true], 0);
    }
}

// A texture on a near bump in the middle of a far plane. The roots show the
// texture in place, each at its own column of the period; every pixel linked
// to one copies it, shifted and broken at the bump's echoes. The running
// linking keeps its roots at the right side, so there the texture is whole
// and the left side takes all the distortion; from the centre the roots lie
// in the middle and the two sides each take half of it.
TEST_F(LinkingModesTest, FromCentreSpreadsTheTexturesDistortionOverBothHalves) {
    const int width = 600, height = 30, period = 135;
    Prepare(width, height, [](int x, int) { return std::abs(x - 300) < 50 ? 400 - 4 * std::abs(x - 300) : 600; });
    MakeTexture(200, height);
    // The share of the pixels of the period from column `from` on that show
    // the texture in place.
    const auto inPlace = [&](int from) {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = from; x < from + period; ++x) count += ResultAt(x, y) == TextureColour(x % period, y);
        return static_cast<double>(count) / (period * height);
    };
    const int left = 0, middle = width / 2 - period / 2, right = width - period;
    Generate(true);
    const double plainLeft = inPlace(left), plainMiddle = inPlace(middle), plainRight = inPlace(right);
    module.Linking.fromCentre = true;
    Generate(true);
    const double centredLeft = inPlace(left), centredMiddle = inPlace(middle), centredRight = inPlace(right);
    // Measured: 0.32, 0.30, 0.56 and 0.59, 0.52, 0.60.
    EXPECT_GT(plainRight, 1.5 * plainLeft);
    EXPECT_GT(centredMiddle, 1.5 * plainMiddle);
    EXPECT_GT(std::min(centredLeft, centredRight), 1.5 * plainLeft);
    EXPECT_LT(std::abs(centredLeft - centredRight), 0.1);
}

// The picture set beside itself: every pair that the linking makes across
// the join shows one colour, as without the option the pairs inside the
// picture do; without it those pairs are not linked. A tile's row starts its
// chains at a cell of its own inside, which frees the pairs across that cell
// alone, and keeps its dots as varied as without.
TEST_F(LinkingModesTest, TileableRowsContinueAcrossTheirSides) {
    const int width = 400, height = 30;
    for (bool textured : {false, true})
        for (bool hiddenSurface : {false, true}) {
            Prepare(width, height, [](int x, int y) { return 600 - (std::hypot(x - 60, y - 15) < 40 ? 300 : 0); });
            if (textured) MakeTexture(160, height);
            module.Linking.hiddenSurface = hiddenSurface;
            std::map<bool, int> crossing, broken, brokenInside, fewestColours;
            for (bool tileable : {false, true}) {
                SCOPED_TRACE(::testing::Message() << (textured ? "textured" : "random dots") << (tileable ? ", tileable" : "")
                                                  << (hiddenSurface ? ", hidden surface" : ""));
                module.Linking.tileable = tileable;
                Generate(textured);
                fewestColours[tileable] = width;
                for (int y = 0; y < height; ++y) {
                    std::set<COLORREF> colours;
                    for (int x = 0; x < width; ++x) {
                        colours.insert(ResultAt(x, y));
                        if (hiddenSurface && !BothEyesSee(x, y, tileable)) continue;
                        const int s = module.Separation(Depth(x, y)), left = x - s / 2, right = left + s;
                        const bool across = left < 0 || right >= width;
                        const bool same = ResultAt((left + width) % width, y) == ResultAt(right % width, y);
                        crossing[tileable] += across;
                        (across ? broken[tileable] : brokenInside[tileable]) += !same;
                    }
                    fewestColours[tileable] = std::min(fewestColours[tileable], static_cast<int>(colours.size()));
                }
            }
            ASSERT_GT(crossing[false], 50 * height);
            EXPECT_GT(broken[false], crossing[false] * 9 / 10);
            EXPECT_EQ(brokenInside[false], 0);
            EXPECT_EQ(broken[true], 0);
            // At most a longest separation's pairs a row.
            EXPECT_LE(brokenInside[true], 135 * height);
            EXPECT_GE(fewestColours[true], fewestColours[false] * 3 / 4);
        }
}

}  // namespace
