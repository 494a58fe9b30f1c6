// The linking's options on the command line: taken, refused where they make
// no sense, and what --oversample gives the relief that --reveal finds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "CliFixture.h"
#include "PictureLoader.h"
#include "support/Pictures.h"

namespace {

namespace fs = std::filesystem;

using LinkingOptionsTest = CliTest;

TEST_F(LinkingOptionsTest, HelpNamesThem) {
    EXPECT_EQ(Run({"--help"}), 0);
    for (const char* option : {"--hidden-surface", "--from-centre", "--oversample N", "--tileable"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
}

TEST_F(LinkingOptionsTest, MeaninglessValuesAndPairsAreRefused) {
    WritePicture(folder / "map.bmp", 200, 20, GreyRamp);
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--oversample", "1", "map.bmp", "r.bmp"}, "--oversample: нужно целое число от 2 до 8, а не \"1\""},
        {{"--oversample", "9", "map.bmp", "r.bmp"}, "--oversample: нужно целое число от 2 до 8, а не \"9\""},
        {{"--oversample", "4x", "map.bmp", "r.bmp"}, "а не \"4x\""},
        {{"map.bmp", "r.bmp", "--oversample"}, "после --oversample нужно значение"},
        {{"--tileable", "--from-centre", "map.bmp", "r.bmp"},
         "--tileable и --from-centre вместе не работают: у бесшовной полосы нет середины"},
        {{"--hidden-surface", "--reveal", "map.bmp", "r.bmp"}, "--reveal берёт только STEREOGRAM и OUT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(folder / "r.bmp"));
    }
}

// Each option reaches the engine, on random dots and on a texture, alone and
// with the others it goes with; --oversample 8 is the finest step.
TEST_F(LinkingOptionsTest, EachOptionChangesThePicture) {
    const std::string map = SampleMap("cup.bmp").string();
    WritePicture(folder / "texture.bmp", 120, 600);
    for (bool textured : {false, true}) {
        std::vector<const char*> plain = {"--quality", "120", map.c_str(), "plain.png"};
        if (textured) plain.insert(plain.begin(), {"--texture", "texture.bmp"});
        ASSERT_EQ(Run(plain), 0) << err.str();
        for (const std::vector<const char*>& options : std::vector<std::vector<const char*>>{
                 {"--hidden-surface"}, {"--from-centre"}, {"--oversample", "2"}, {"--oversample", "8"}, {"--tileable"},
                 {"--hidden-surface", "--from-centre", "--oversample", "3"}, {"--tileable", "--hidden-surface"}}) {
            SCOPED_TRACE(::testing::Message() << (textured ? "textured " : "") << ::testing::PrintToString(options));
            std::vector<const char*> args = plain;
            args.back() = "linked.png";
            args.insert(args.begin(), options.begin(), options.end());
            ASSERT_EQ(Run(args), 0) << err.str();
            EXPECT_NE(Bytes("linked.png"), Bytes("plain.png"));
        }
    }
}

// A gentle ramp, in random dots and in a texture, rises in whole-pixel steps
// of its separation: the relief revealed from it, averaged down each column,
// takes as many levels as the ramp has separations. With sub-pixel separations the repeats at each
// column mix the two whole distances around the true one in proportion, row
// by row, and the columns' averages take many more levels.
TEST_F(LinkingOptionsTest, OversamplingRevealsMoreLevelsOnAGentleRamp) {
    const int width = 600, height = 120;
    WritePicture(folder / "ramp.bmp", width, height, GreyRamp);
    WritePicture(folder / "texture.bmp", 100, height);
    const auto levels = [&](std::vector<const char*> options) {
        std::vector<const char*> args = {"--quality", "30", "ramp.bmp", "s.png"};
        args.insert(args.begin(), options.begin(), options.end());
        EXPECT_EQ(Run(args), 0) << err.str();
        EXPECT_EQ(Run({"--reveal", "s.png", "relief.png"}), 0) << err.str();
        std::unique_ptr<TBitmap> relief;
        EXPECT_TRUE(LoadAnyPicture((folder / "relief.png").string(), relief));
        // Away from the sides, where nothing repeats yet.
        std::set<long> found;
        for (int x = 140; x < width - 70; ++x) {
            long sum = 0;
            for (int y = 0; y < height; ++y) sum += relief->ScanLine(y)[3 * x];
            found.insert(std::lround(static_cast<double>(sum) / height));
        }
        return found.size();
    };
    for (bool textured : {false, true}) {
        SCOPED_TRACE(textured ? "textured" : "random dots");
        std::vector<const char*> options;
        if (textured) options = {"--texture", "texture.bmp"};
        const std::size_t whole = levels(options);
        options.insert(options.end(), {"--oversample", "4"});
        const std::size_t finer = levels(options);
        // Measured: 6 and 21, on random dots and on the texture alike.
        EXPECT_GE(finer, 2 * whole);
    }
}

}  // namespace
