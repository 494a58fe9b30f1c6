// The command line writes its result band by band; a picture of several
// bands is byte for byte the one that the engine makes whole and saves at
// once, as BMP and as PNG, and the guides' strip joins it where it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "Data.h"
#include "GenerationProgress.h"
#include "PictureLoader.h"
#include "PngWriter.h"
#include "Random.h"
#include "support/Pictures.h"

namespace {

namespace fs = std::filesystem;

using BandedResultTest = CliTest;

// 3000 × 1000: 9 MB of rows, more than one band of a BMP.
constexpr int kWidth = 3000, kHeight = 1000;

PixelBytes Dome(int x, int y, int) {
    const int dx = x - 1400, dy = y - 480;
    return Grey(dx * dx + dy * dy < 300 * 300 ? 255 - (dx * dx + dy * dy) / 400 : (x / 50 + y / 40) % 30);
}

// The picture as the engine makes it whole and saves it at once, the file
// of the wizard's run.
std::string WholeRun(const fs::path& folder, bool textured) {
    RestartRandomSequence();
    TModule module(nullptr);
    module.DepthMapPath = (folder / "map.bmp").string();
    module.ResultPath = (folder / "whole.bmp").string();
    module.ImageWidth = kWidth;
    module.ImageHeight = kHeight;
    module.UseTexture = textured;
    if (textured) LoadBitmapFile((folder / "texture.bmp").string(), module.Texture);
    SilentProgress progress;
    module.RunGeneration(progress);
    return file_safety::ReadBytes(folder / "whole.bmp");
}

TEST_F(BandedResultTest, SeveralBandsAreThePictureMadeWhole) {
    WritePicture(folder / "map.bmp", kWidth, kHeight, Dome);
    WritePicture(folder / "texture.bmp", 90, kHeight, Pattern);
    for (const bool textured : {false, true}) {
        SCOPED_TRACE(textured ? "textured" : "random dots");
        const std::string whole = WholeRun(folder, textured);
        std::vector<const char*> args;
        if (textured) args = {"--texture", "texture.bmp"};
        std::vector<const char*> bmp = args, png = args;
        bmp.insert(bmp.end(), {"map.bmp", "banded.bmp"});
        png.insert(png.end(), {"map.bmp", "banded.png"});
        ASSERT_EQ(Run(bmp), 0) << err.str();
        EXPECT_TRUE(Bytes("banded.bmp") == whole);

        ASSERT_EQ(Run(png), 0) << err.str();
        std::unique_ptr<TBitmap> picture;
        ASSERT_TRUE(LoadAnyPicture((folder / "whole.bmp").string(), picture));
        std::string wholePng;
        WritePng(*picture, [&](const std::uint8_t* data, std::size_t size) { wholePng.append(data, data + size); });
        EXPECT_TRUE(Bytes("banded.png") == wholePng);
    }
}

// The strip above the picture is the file's last rows, below it its first:
// either way the stereogram's rows are the whole picture's, across bands.
TEST_F(BandedResultTest, GuidesStripJoinsTheBandsAboveOrBelow) {
    WritePicture(folder / "map.bmp", kWidth, kHeight, Dome);
    ASSERT_EQ(Run({"map.bmp", "plain.bmp"}), 0) << err.str();
    std::unique_ptr<TBitmap> plain;
    ASSERT_TRUE(LoadAnyPicture((folder / "plain.bmp").string(), plain));
    for (const char* option : {"--guides", "--guides-bottom"}) {
        SCOPED_TRACE(option);
        for (const char* name : {"guided.bmp", "guided.png"}) {
            ASSERT_EQ(Run({option, "map.bmp", name}), 0) << err.str();
            std::unique_ptr<TBitmap> guided;
            ASSERT_TRUE(LoadAnyPicture((folder / name).string(), guided));
            const int strip = guided->Height() - kHeight;
            ASSERT_GT(strip, 4);
            const int top = std::string(option) == "--guides" ? strip : 0;
            const int stripTop = top == 0 ? kHeight : 0;
            for (int y = 0; y < kHeight; ++y)
                ASSERT_TRUE(std::equal(plain->ScanLine(y), plain->ScanLine(y) + 3 * kWidth, guided->ScanLine(top + y)))
                    << name << " row " << y;
            // The strip: white at its edges, two marks on its middle row.
            for (const int y : {0, strip - 1}) {
                const std::uint8_t* row = guided->ScanLine(stripTop + y);
                EXPECT_TRUE(std::all_of(row, row + 3 * kWidth, [](std::uint8_t b) { return b == 0xFF; })) << y;
            }
            const std::uint8_t* middle = guided->ScanLine(stripTop + strip / 2);
            EXPECT_EQ(std::count(middle, middle + 3 * kWidth, 0) % 3, 0);
            EXPECT_GT(std::count(middle, middle + 3 * kWidth, 0), 0);
        }
    }
}

}  // namespace
