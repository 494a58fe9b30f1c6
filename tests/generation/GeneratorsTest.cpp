/*
 * Checks how the columns of a row are linked, then the random dot and the textured generator,
 * first on pictures small enough to work out by hand and then byte for byte against a reference
 * generator. A generator test fills the depth grid and, where needed, a texture, generates, and
 * reads the result back. What most expectations rest on is that a linked column takes the colour
 * of its root, the right end of its chain. The random sequence restarts before each test and runs
 * on from picture to picture, so the order of the generator calls matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "GenerationFixture.h"
#include "Reference.h"
#include "RowLinking.h"

namespace {

// Column x with separation s pairs x - s/2 with the column s further right. Column 1 links 0 to 2.
// Column 2 pairs 0 with 5, but 0 already leads to 2, so 2 is linked to 5. Column 3 pairs 2 with 4,
// but 2 already leads to 5, so 4 is linked to 5. Column 4 links 3 to 5, and column 1, which is in
// no pair, stays its own root.
TEST(LinkRow, WalksChainsBothWays) {
    // Column 2 takes the branch k < R, column 3 the other one.
    const int separations[] = {2, 2, 5, 2, 2, 2};
    int same[6];
    LinkRow(separations, 6, same);
    EXPECT_EQ(std::vector<int>(same, same + 6), (std::vector<int>{2, 1, 5, 5, 5, 5}));
}

TEST(LinkRow, PairsOutsideTheRowAddNoLink) {
    // Column x pairs x - 31 with x + 32, and in a row of three both ends fall outside.
    const int separations[] = {63, 63, 63};
    // Left unset on purpose to the call: LinkRow must give unlinked columns a value too, their own
    // index.
    int same[3];
    LinkRow(separations, 3, same);
    EXPECT_EQ(std::vector<int>(same, same + 3), (std::vector<int>{0, 1, 2}));
}

using RandomDotTest = GenerationTest;

TEST_F(RandomDotTest, FirstPicturesAfterStartUp) {
    Prepare(3, 1, [](int, int) { return 200; });
    module.GenerateRandomDot();
    // Bytes run blue, green, red: 00 CD 13 is the colour 0xCD13, or 52499. Three columns are too
    // few for a link at separation 63, so each one shows its own draw.
    const std::uint8_t expected[] = {0x00, 0xCD, 0x13, 0x00, 0x79, 0x99, 0x00, 0x7F, 0x4A};
    EXPECT_EQ(std::vector<std::uint8_t>(module.Stereogram->ScanLine(0), module.Stereogram->ScanLine(0) + 9),
              std::vector<std::uint8_t>(expected, expected + 9));
    // The sequence goes on: the next picture takes the next three draws.
    module.GenerateRandomDot();
    EXPECT_EQ(ResultAt(0, 0), 50294u);
    EXPECT_EQ(ResultAt(1, 0), 29587u);
    EXPECT_EQ(ResultAt(2, 0), 46483u);
}

// A run with a start of its own draws from it wherever the program's sequence
// stands, and leaves that sequence where it was: the command line's calls.
TEST_F(RandomDotTest, OwnStartIgnoresAndKeepsTheProgramsSequence) {
    Prepare(3, 1, [](int, int) { return 200; });
    module.GenerateRandomDot();
    const std::vector<std::uint8_t> first(module.Stereogram->ScanLine(0), module.Stereogram->ScanLine(0) + 9);
    // Looks one value ahead on a copy, so the program's own sequence does not move.
    const int next = RandomSequence(ProgramRandom()).Next();
    module.Options.randomStart = kRandomStart;
    module.GenerateRandomDot();
    EXPECT_EQ(std::vector<std::uint8_t>(module.Stereogram->ScanLine(0), module.Stereogram->ScanLine(0) + 9), first);
    EXPECT_EQ(ProgramRandom().Next(), next);
}

TEST_F(RandomDotTest, FlatDepthRepeatsWithItsSeparation) {
    Prepare(600, 2, [](int, int) { return 200; });
    module.GenerateRandomDot();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x + 63 < 600; ++x) ASSERT_EQ(ResultAt(x, y), ResultAt(x + 63, y)) << x << "," << y;
    // Pixel 0 shows the colour of root 567; the roots 537 … 599 differ.
    RestartRandomSequence();
    std::vector<int> drawn(600);
    // A column takes one draw whether it is linked or not, from left to right, so drawn[x] is the
    // colour of a root at column x. Column 0 reaches its root in nine steps of 63, at 567; a tenth
    // would leave the row.
    for (int& c : drawn) c = RandomBelow(65025) + 100;
    EXPECT_EQ(ResultAt(0, 0), static_cast<COLORREF>(drawn[567]));
    EXPECT_EQ(ResultAt(599, 0), static_cast<COLORREF>(drawn[599]));
}

// A colour is a draw of 0 to 65024 plus 100, so at most 65124, or 0xFE64: green stops at 0xFE and
// nothing reaches the blue byte.
TEST_F(RandomDotTest, HasNoBlueAndGreenBelow255) {
    Prepare(200, 50, [](int x, int y) { return 200 + (x * y) % 400; });
    module.GenerateRandomDot();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x) {
            ASSERT_EQ(ResultAt(x, y) >> 16, 0u);
            ASSERT_LE((ResultAt(x, y) >> 8) & 0xFF, 0xFEu);
        }
}

// A texture whose every pixel is a different colour, read back by the tests.
class TexturedTest : public GenerationTest {
protected:
    // Green holds the column and blue the row, so widths must stay within 256, and row 256 repeats
    // the colours of row 0. Red is 7, which keeps every sample apart from the white outside the
    // texture.
    static COLORREF Sample(int x, int y) { return static_cast<COLORREF>(0x010000 * (y % 256) + 0x100 * x + 7); }

    void MakeTexture(int width, int height) {
        textureWidth = width;
        textureHeight = height;
        module.Texture = ColourPicture(width, height, Sample);
    }

    COLORREF T(int x, int y) const {
        // Outside the texture the canvas reads 0xFFFFFFFF, written as white.
        return x < textureWidth && y < textureHeight ? Sample(x, y) : 0xFFFFFF;
    }

    int textureWidth = 0, textureHeight = 0;
};

// The roots are columns 237 to 299, sampled modulo the period 63. Column 0 has its root at 252 = 4
// × 63 and so shows texture column 0.
TEST_F(TexturedTest, FlatDepthRepeatsTheTexturesFirstColumns) {
    MakeTexture(200, 3);
    Prepare(300, 3, [](int, int) { return 200; });
    module.GenerateTextured();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 300; ++x) ASSERT_EQ(ResultAt(x, y), T(x % 63, y)) << x << "," << y;
}

// Depth 200 already gives separation 63 and depth 300 a larger one, so 50 columns hold no link and
// the period does not wrap.
TEST_F(TexturedTest, NarrowPictureIsTheTexturesCorner) {
    MakeTexture(40, 4);
    Prepare(50, 4, [](int, int) { return 300; });
    module.GenerateTextured();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(ResultAt(x, y), T(x, y)) << x << "," << y;  // white past 40
}

// An 8-bit texture stays palette indices: its samples are the palette's colours.
TEST_F(TexturedTest, PaletteTextureGivesItsColours) {
    // T() reads these two, and MakeTexture, which normally sets them, is not used here.
    textureWidth = 40;
    textureHeight = 4;
    std::array<COLORREF, BitmapImage::kPaletteSize> palette{};
    auto image = std::make_unique<BitmapImage>(textureWidth, textureHeight, palette);
    for (int y = 0; y < textureHeight; ++y)
        for (int x = 0; x < textureWidth; ++x) {
            // One palette entry per pixel: the last index is 3 × 40 + 39 = 159, which fits a byte.
            const int index = y * textureWidth + x;
            image->palette[static_cast<std::size_t>(index)] = Sample(x, y);
            image->Row(y)[x] = static_cast<std::uint8_t>(index);
        }
    module.Texture = std::make_unique<TBitmap>();
    // After release() the unique_ptr is empty, so the image can be reached only through the
    // texture.
    module.Texture->SetHandle(image.release());
    Prepare(50, 4, [](int, int) { return 300; });
    module.GenerateTextured();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(ResultAt(x, y), T(x, y)) << x << "," << y;  // white past 40
}

// The separations are those of the first LinkRow test. Root 5 samples 5 modulo the period 5,
// texture column 0, and its chain copies that. Column 1 is a root too, but its right neighbour was
// linked, so it takes that colour instead of T(1, 0).
TEST_F(TexturedTest, RootLeftOfALinkCopiesItsNeighbour) {
    MakeTexture(10, 1);
    const int depths[] = {DepthGiving(2), DepthGiving(2), DepthGiving(5), DepthGiving(2), DepthGiving(2), DepthGiving(2)};
    Prepare(6, 1, [&](int x, int) { return depths[x]; });
    module.GenerateTextured();
    for (int x = 0; x < 6; ++x) EXPECT_EQ(ResultAt(x, 0), T(0, 0)) << x;
}

TEST_F(TexturedTest, LastLinkedColumnCarriesIntoTheNextRow) {
    MakeTexture(10, 2);
    const int six = DepthGiving(6), two = DepthGiving(2);
    const int rows[2][6] = {{six, six, six, two, two, two}, {six, six, six, six, six, six}};
    Prepare(6, 2, [&](int x, int y) { return rows[y][x]; });
    module.GenerateTextured();
    // In row 0, columns 2 and 3 are linked to 4 and 5, and root 1 copies column 2. Row 1 has no
    // links, yet its column 1 still copies column 2, because 2 is remembered as the last linked
    // column of the row above.
    const int expected[2][6] = {{0, 4, 4, 5, 4, 5}, {0, 2, 2, 3, 4, 5}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(ResultAt(x, y), T(expected[y][x], y)) << x << "," << y;
}

TEST_F(TexturedTest, PeriodIsTheLargestSeparationSoFar) {
    MakeTexture(200, 3);
    const int depthOf70 = DepthGiving(70);
    Prepare(150, 3, [&](int, int y) { return y == 1 ? depthOf70 : 200; });
    module.GenerateTextured();
    // Rows of one separation link every pixel to the one a separation to its
    // right, so the roots are the last separation's columns, sampled modulo
    // the period: 63, then 70, then still 70.
    const int separations[] = {63, 70, 63};
    const int periods[] = {63, 70, 70};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 150; ++x) {
            // The furthest column to the right that is a whole number of separations away. For x =
            // 0 in the last row it is 126, and 126 % 70 = 56, where a period fallen back to 63
            // would give 0.
            const int root = x + (149 - x) / separations[y] * separations[y];
            ASSERT_EQ(ResultAt(x, y), T(root % periods[y], y)) << x << "," << y;
        }
}

TEST_F(TexturedTest, DrawsAsManyRandomValuesAsARandomDotPicture) {
    MakeTexture(100, 20);
    Prepare(100, 20, [](int x, int) { return 200 + x; });
    module.GenerateTextured();
    module.GenerateRandomDot();
    // The second picture starts where the draws of the first ended, so its first row, 3 × 100
    // bytes, shows whether the textured picture used up the same number.
    const std::vector<std::uint8_t> afterTextured(module.Stereogram->ScanLine(0), module.Stereogram->ScanLine(0) + 300);

    RestartRandomSequence();
    module.GenerateRandomDot();
    module.GenerateRandomDot();
    EXPECT_EQ(std::vector<std::uint8_t>(module.Stereogram->ScanLine(0), module.Stereogram->ScanLine(0) + 300),
              afterTextured);
}

// The program against the plain reading of the algorithm, on rough relief
// with steps, slopes and noise, at sizes around the separations.
class AgainstReference : public TexturedTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(AgainstReference, BothGeneratorsGiveTheSameBytes) {
    const auto [width, height] = GetParam();
    std::mt19937 random(width * 1000 + height);
    // Kept in a table because the grid and the reference both read it: drawing noise inside the
    // callbacks would give them different reliefs.
    std::vector<int> depth(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Steps of 0, 90 or 180 and a slope below 300 are capped at 400 together, and one
            // point in eight is noise of 0 to 400 instead, so depths stay within 200 to 600.
            const int step = ((x / 37 + y / 23) % 3) * 90;
            const int slope = (x * 300) / std::max(width, 1);
            depth[static_cast<std::size_t>(y) * width + x] =
                200 + (random() % 8 == 0 ? static_cast<int>(random() % 401) : std::min(400, step + slope) );
        }
    MakeTexture(120, height);
    Prepare(width, height, [&](int x, int y) { return depth[static_cast<std::size_t>(y) * width + x]; });

    // Separations come from the module itself, so this compares linking and colouring, not the
    // depth formula.
    ReferenceGenerator reference{22695478, width, height,
                                 [&](int x, int y) { return module.Separation(depth[static_cast<std::size_t>(y) * width + x]); }};
    // A failed ASSERT leaves only this lambda, so the pictures after it are still compared.
    auto check = [&](const std::vector<std::vector<std::uint8_t>>& expected) {
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(std::vector<std::uint8_t>(module.Stereogram->ScanLine(y), module.Stereogram->ScanLine(y) + 3 * width),
                      expected[y])
                << "row " << y;
    };
    // Both sides must make the same pictures in the same order, as each picture continues the
    // random sequence of the one before. The last one also shows that the textured picture left
    // the sequence in the right place.
    module.GenerateRandomDot();
    check(reference.RandomDot());
    module.GenerateTextured();
    check(reference.Textured([&](int x, int y) { return T(x, y); }));
    module.GenerateRandomDot();
    check(reference.RandomDot());
}

// Depth 200 has separation 63 and depth 600 has 135, so widths 63 and 64 are the last without and
// the first with room for the shortest pair, and 136 just holds the longest.
INSTANTIATE_TEST_SUITE_P(Sizes, AgainstReference,
                         ::testing::Values(std::pair{1, 1}, std::pair{63, 5}, std::pair{64, 5}, std::pair{136, 7},
                                           std::pair{301, 40}, std::pair{640, 48},
                                           // tall enough to be split into bands on several cores
                                           std::pair{200, 1500}, std::pair{700, 400}));

}  // namespace
