// Depths no depth map yields but the grid may hold: separations of 0 and of
// one or two pixels, the edge of what the textured generator's first pass
// reckons without linking. Both generators against the plain reading of the
// algorithm. (Negative separations are left out: linking them need not end.)
#include <gtest/gtest.h>

#include <random>

#include "GenerationFixture.h"
#include "Reference.h"

namespace {

struct Relief {
    const char* name;
    int width, height;
    std::function<int(int x, int y, std::mt19937& random)> depth;
};

class UnusualDepths : public GenerationTest, public ::testing::WithParamInterface<Relief> {};

TEST_P(UnusualDepths, GeneratorsGiveTheReferenceBytes) {
    const Relief& relief = GetParam();
    const int width = relief.width, height = relief.height;
    std::mt19937 random(width * 31 + height);
    std::vector<int> depth(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) depth[static_cast<std::size_t>(y) * width + x] = relief.depth(x, y, random);

    module.Texture = std::make_unique<TBitmap>();
    module.Texture->SetWidth(70);
    module.Texture->SetHeight(height);
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < 210; ++i) module.Texture->ScanLine(y)[i] = static_cast<std::uint8_t>(i * 11 + y * 7);
    Prepare(width, height, [&](int x, int y) { return depth[static_cast<std::size_t>(y) * width + x]; });

    ReferenceGenerator reference{22695478, width, height,
                                 [&](int x, int y) { return module.Separation(depth[static_cast<std::size_t>(y) * width + x]); }};
    const auto texture = [&](int x, int y) {
        const COLORREF c = module.Texture->Canvas()->Pixels(x, y);
        return c == 0xFFFFFFFF ? 0xFFFFFFu : c;
    };
    auto check = [&](const std::vector<std::vector<std::uint8_t>>& expected) {
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(std::vector<std::uint8_t>(module.Stereogram->ScanLine(y), module.Stereogram->ScanLine(y) + 3 * width),
                      expected[y])
                << "row " << y;
    };
    module.GenerateTextured();
    check(reference.Textured(texture));
    module.GenerateRandomDot();
    check(reference.RandomDot());
}

// Depth 0 separates by 0; 1 … 10 by one or two pixels; 1024 and more are past the table.
INSTANTIATE_TEST_SUITE_P(
    Reliefs, UnusualDepths,
    ::testing::Values(
        Relief{"ZeroAndTinySeparations", 97, 60,
               [](int x, int y, std::mt19937& r) { return (x + y) % 5 == 0 ? 0 : static_cast<int>(r() % 11); }},
        // One pair per even row and none in odd rows: each odd row starts
        // from the even row's leftmost link.
        Relief{"LonePairsBetweenFlatRows", 97, 30,
               [](int x, int y, std::mt19937&) { return y % 2 == 0 && x == 60 - y ? 200 : 0; }},
        Relief{"MixedInTallBands", 150, 900, [](int x, int y, std::mt19937& r) {
                   const int pick = static_cast<int>(r() % 20);
                   return pick == 0 ? 0 : pick == 1 ? 3 : (x / 20 + y / 30) % 2 == 0 ? 220 : 500;
               }},
        // Depth 200 separates by 63 and 500 by 121: the pair of column 128
        // ends one column left of the pair of column 100, which is met first.
        Relief{"LeftmostLinkFoundLate", 300, 6,
               [](int x, int y, std::mt19937&) { return y % 2 == 1 ? 0 : x == 100 ? 200 : x == 128 ? 500 : 0; }},
        // Depths past the separation table: rows of them alone, each followed
        // by a row that links nothing and so starts from their leftmost link,
        // and rows that mix them with a depth map's depths.
        Relief{"BeyondTheTable", 700, 42, [](int x, int y, std::mt19937& r) {
                   const int pick = static_cast<int>(r() % 8);
                   if (y % 3 == 1) return 0;
                   if (y % 3 == 0) return pick == 0 ? 2500 : 1100 + x % 7;
                   return pick == 0 ? 1024 : 200 + x / 10;
               }}),
    [](const ::testing::TestParamInfo<Relief>& info) { return std::string(info.param.name); });

}  // namespace
