// The stereogram made band by band, with a depth grid of a few rows, is the
// whole picture's: every kind, the linking modes, any band order; and the
// pipeline that makes and writes the bands stops on a failure of either side.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "BandPipeline.h"
#include "BandedRun.h"
#include "Data.h"
#include "DepthArithmetic.h"
#include "GenerationFixture.h"
#include "Random.h"
#include "RunRows.h"
#include "StereogramRows.h"

namespace {

constexpr int kWidth = 97, kHeight = 61;

// A dome whose rows differ in their largest separation, so that a texture's
// period grows down the picture, on a background of noise.
COLORREF Depth(int x, int y) {
    const int dx = x - 48, dy = y - 20;
    const int grey = dx * dx + dy * dy < 400 ? 255 - (dx * dx + dy * dy) / 2 : (x * 7 + y * 13) % 40;
    return static_cast<COLORREF>(grey) * 0x010101;
}
COLORREF Texture(int x, int y) { return static_cast<COLORREF>(x * 31 + y * 17) * 0x10307u; }

struct Kind {
    const char* name;
    void (*set)(TModule&);
};

class BandedRunTest : public ::testing::TestWithParam<Kind> {
protected:
    TModule module{nullptr};

    void SetUp() override { Use(kWidth, kHeight); }

    // The kind's run on a picture of width × height.
    void Use(int width, int height) {
        module.PixelsPerCm = kRunPixelsPerCm;
        module.EyeSeparation = kRunEyeSeparation;
        module.ViewDistance = kRunViewDistance;
        module.Quality = 153;
        module.ImageWidth = width;
        module.ImageHeight = height;
        module.DepthMap = ColourPicture(width, height, Depth);
        module.Texture = ColourPicture(40, height, Texture);
        GetParam().set(module);
    }

    // The rows of a picture of the module's size, as one block.
    std::vector<std::uint8_t> Rows(const TBitmap& picture) const {
        std::vector<std::uint8_t> rows;
        for (int y = 0; y < module.ImageHeight; ++y)
            rows.insert(rows.end(), picture.ScanLine(y), picture.ScanLine(y) + 3 * module.ImageWidth);
        return rows;
    }

    // The rows made whole, and the sequence's next value after them.
    std::vector<std::uint8_t> Whole(int& next) {
        RestartRandomSequence();
        module.ProcessDepthMap();
        module.Stereogram =
            ColourPicture(module.ImageWidth, module.ImageHeight, [](int, int) { return COLORREF{0}; });
        MakeWholeStereogram(module, *RunRows(module));
        next = ProgramRandom().Next();
        return Rows(*module.Stereogram);
    }
};

// Bands of 7 rows and a last one of 2, from the bottom up and from the top
// down, through a grid of 3 rows: a band's depths come in pieces, and no
// band starts where a grid band does.
TEST_P(BandedRunTest, BandsInEitherOrderGiveTheWholePicture) {
    int wholeNext = 0;
    const std::vector<std::uint8_t> whole = Whole(wholeNext);
    for (const bool bottomUp : {true, false}) {
        SCOPED_TRACE(bottomUp ? "bottom up" : "top down");
        RestartRandomSequence();
        module.DepthGrid.reset();
        module.Stereogram.reset();
        StereogramBands bands(module, 3 * kWidth);
        std::vector<std::uint8_t> banded(whole.size());
        int written = 0, made = 0, lastBand = 0;
        PipeBands(
            kWidth, kHeight, 7, 2, bottomUp, 2,
            [&](TBitmap& band, int first) {
                bands.Make(first, first + band.Height(), ResultRows(band, first));
            },
            [&](const TBitmap& band) {
                const int first = bottomUp ? kHeight - written - band.Height() : written;
                for (int y = 0; y < band.Height(); ++y)
                    std::memcpy(&banded[3 * kWidth * static_cast<std::size_t>(first + y)], band.ScanLine(y), 3 * kWidth);
                written += band.Height();
                lastBand = band.Height();
            },
            [&] { ++made; });
        EXPECT_EQ(made, 1);
        EXPECT_EQ(lastBand, 2);
        EXPECT_EQ(written, kHeight);
        EXPECT_TRUE(banded == whole);
        EXPECT_EQ(ProgramRandom().Next(), wholeNext) << "the sequence stands where the whole picture leaves it";
    }
}

// Bands tall enough to be shared among the cores: their parts make their
// depths and rows at once, on several threads, the first parts made before
// any row was (the grid, a quarter of the picture, holds the last rows
// summarised, not the first).
TEST_P(BandedRunTest, PartsMadeAtOnceGiveTheWholePicture) {
    Use(200, 20000);
    int wholeNext = 0;
    const std::vector<std::uint8_t> whole = Whole(wholeNext);
    RestartRandomSequence();
    module.DepthGrid.reset();
    module.Stereogram.reset();
    StereogramBands bands(module, 200 * 5000);
    TBitmap picture;
    picture.SetWidth(module.ImageWidth);
    picture.SetHeight(module.ImageHeight);
    bands.Make(0, module.ImageHeight, ResultRows(picture));
    EXPECT_TRUE(Rows(picture) == whole);
    EXPECT_EQ(ProgramRandom().Next(), wholeNext);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BandedRunTest,
    ::testing::Values(Kind{"RandomDots", [](TModule&) {}},
                      Kind{"Grey", [](TModule& m) { m.Options.dots = DotColours::kGrey; }},
                      Kind{"HiddenSurfaceOversampled",
                           [](TModule& m) {
                               m.Linking.hiddenSurface = true;
                               m.Linking.oversample = 3;
                           }},
                      Kind{"Textured", [](TModule& m) { m.UseTexture = true; }},
                      Kind{"TexturedTiledFromCentre",
                           [](TModule& m) {
                               m.UseTexture = true;
                               m.Pattern.layout.tile = true;
                               m.Pattern.layout.magnify = 2;
                               m.Linking.fromCentre = true;
                           }},
                      Kind{"TextureMapped",
                           [](TModule& m) {
                               m.Pattern.textureMap = ColourPicture(m.ImageWidth, m.ImageHeight, Texture);
                           }}),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

// A failure on either side ends the pipeline with that failure; the maker
// stops instead of making the bands after a failed write.
TEST(BandPipeline, EitherSideFailingEndsTheRunWithItsError) {
    for (const bool inWrite : {false, true}) {
        SCOPED_TRACE(inWrite ? "write fails" : "make fails");
        int madeBands = 0, writtenBands = 0;
        const auto run = [&] {
            PipeBands(
                5, 100, 10, 0, true, 2,
                [&](TBitmap&, int) {
                    if (!inWrite && madeBands == 3) throw std::runtime_error("make");
                    ++madeBands;
                },
                [&](const TBitmap&) {
                    if (inWrite && writtenBands == 1) throw std::runtime_error("write");
                    ++writtenBands;
                },
                [] {});
        };
        try {
            run();
            ADD_FAILURE() << "no failure came out";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), inWrite ? "write" : "make");
        }
        EXPECT_LT(madeBands, 10);
        EXPECT_LE(writtenBands, 3);
    }
}

}  // namespace
