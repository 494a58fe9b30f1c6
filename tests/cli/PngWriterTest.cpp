// The PNG writer compresses a picture's bands on several cores into one zlib
// stream: the file must decode to the picture's pixels wherever the bands
// fall, and be about as small as one compressor would make it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "ApngFrames.h"
#include "PngReader.h"
#include "PngWriter.h"

namespace {

// Rows that repeat along themselves with a few changes, as a stereogram's
// do, and differ from row to row; seed makes another picture.
std::unique_ptr<TBitmap> StereogramLike(int width, int height, int seed = 0) {
    auto picture = std::make_unique<TBitmap>();
    picture->SetWidth(width);
    picture->SetHeight(height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture->ScanLine(y);
        for (int i = 0; i < 3 * width; ++i) {
            const unsigned x = static_cast<unsigned>(i / 3 % 89), c = static_cast<unsigned>(i % 3);
            unsigned v = (x * 2654435761u) ^ (static_cast<unsigned>(y + seed) * 40503u) ^ (c * 977u);
            if (i / 3 % 211 == 17) v += static_cast<unsigned>(i);  // the relief's shifts
            row[i] = static_cast<std::uint8_t>(v >> 7);
        }
    }
    return picture;
}

std::string Written(const std::function<void(const ByteSink&)>& write) {
    std::string bytes;
    write([&bytes](const std::uint8_t* data, std::size_t size) { bytes.append(reinterpret_cast<const char*>(data), size); });
    return bytes;
}

// Null, or a message naming the first pixel that differs.
::testing::AssertionResult DecodesTo(const std::string& png, const TBitmap& picture) {
    const std::unique_ptr<BitmapImage> image =
        DecodePng(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
    if (image == nullptr) return ::testing::AssertionFailure() << "the reader refuses the file";
    if (image->width != picture.Width() || image->height != picture.Height() || !image->palette.empty())
        return ::testing::AssertionFailure() << "decoded " << image->width << " x " << image->height;
    for (int y = 0; y < picture.Height(); ++y)
        for (int i = 0; i < 3 * picture.Width(); ++i)
            if (image->Row(y)[i] != picture.ScanLine(y)[i])
                return ::testing::AssertionFailure() << "byte " << i << " of row " << y << " differs";
    return ::testing::AssertionSuccess();
}

// The size of the same rows as one zlib stream of level 6.
std::size_t OneCompressorBytes(const TBitmap& picture) {
    std::vector<std::uint8_t> filtered;
    for (int y = 0; y < picture.Height(); ++y) {
        filtered.push_back(0);
        const std::uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) filtered.insert(filtered.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    uLongf size = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> out(size);
    EXPECT_EQ(compress2(out.data(), &size, filtered.data(), static_cast<uLong>(filtered.size()), 6), Z_OK);
    return size;
}

TEST(PngWriterTest, BandsMakeOneStreamOfThePicture) {
    struct Case {
        int width, height;
    };
    // One band; a few; many thin ones; rows of 1 MB, each a band of its own.
    for (const Case c : {Case{1, 1}, Case{600, 400}, Case{257, 2100}, Case{350000, 6}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::unique_ptr<TBitmap> picture = StereogramLike(c.width, c.height);
        const std::string png = Written([&](const ByteSink& sink) { WritePng(*picture, sink); });
        EXPECT_TRUE(DecodesTo(png, *picture));
        // Each band starts from the bytes before it: the bands lose almost
        // nothing against one compressor (the chunks' framing included).
        EXPECT_LT(static_cast<double>(png.size()), 1.02 * static_cast<double>(OneCompressorBytes(*picture)) + 100);
    }
}

// Rows may come in bands of any size, each compressed on its own cores.
TEST(PngWriterTest, RowsAddedInPiecesMakeThePicture) {
    const std::unique_ptr<TBitmap> picture = StereogramLike(700, 500);
    const std::string png = Written([&](const ByteSink& sink) {
        PngEncoder encoder(700, 500, sink);
        for (const auto& [begin, end] : {std::pair{0, 1}, {1, 9}, {9, 400}, {400, 500}}) encoder.AddRows(*picture, begin, end);
        encoder.Finish();
    });
    EXPECT_TRUE(DecodesTo(png, *picture));
}

TEST(PngWriterTest, AnAnimationHoldsEachFrameAndShowsTheFirstWithoutAnimation) {
    std::vector<std::unique_ptr<TBitmap>> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(StereogramLike(600, 400, 7 * i));
    const std::string apng = Written([&](const ByteSink& sink) {
        PngEncoder encoder(600, 400, PngAnimation{3, 40}, sink);
        for (const auto& frame : frames) {
            encoder.AddRows(*frame, 0, 200);
            encoder.AddRows(*frame, 200, 400);
            encoder.EndFrame();
        }
        encoder.Finish();
    });
    EXPECT_TRUE(DecodesTo(apng, *frames[0]));
    const std::optional<ApngFile> split = SplitApng(apng);
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->declaredFrames, 3u);
    EXPECT_EQ(split->plays, 0u);  // for ever
    ASSERT_EQ(split->frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(split->frames[i].delayNumerator, 40);
        EXPECT_EQ(split->frames[i].delayDenominator, 1000);
        EXPECT_TRUE(DecodesTo(split->frames[i].png, *frames[i]));
    }
}

}  // namespace
