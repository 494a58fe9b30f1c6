// A result named *.png is a PNG of exactly the pixels that the BMP holds,
// saved through the same temporary file as the BMP.
#include <gtest/gtest.h>


#include "cli/CliFixture.h"
#include "PictureLoader.h"
#include "PngWriter.h"
#include "support/Pictures.h"
#include "support/LargestBlock.h"
#include "support/ProcessLimits.h"

namespace {

namespace fs = std::filesystem;

using PngOutTest = CliTest;

// The pixels of a picture file, as the command line reads them.
std::vector<COLORREF> PixelsOf(const fs::path& path, int& width, int& height) {
    std::unique_ptr<TBitmap> picture;
    if (!LoadAnyPicture(path.string(), picture)) return {};
    width = picture->Width();
    height = picture->Height();
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(picture->Canvas()->Pixels(x, y));
    return pixels;
}

TEST_F(PngOutTest, APngResultHoldsTheBmpsPixels) {
    WritePicture(folder / "map.bmp", 130, 21, GreyRamp);
    WritePicture(folder / "texture.bmp", 70, 21, Pattern);
    const std::vector<std::vector<const char*>> calls = {
        {"--quality", "300"}, {"--quality", "300", "--texture", "texture.bmp"}, {"--guides"}};
    for (const auto& options : calls) {
        SCOPED_TRACE(::testing::PrintToString(options));
        for (const char* name : {"out.png", "OUT.PNG", "out.Png"}) {
            SCOPED_TRACE(name);
            std::vector<const char*> bmpCall = options, pngCall = options;
            bmpCall.insert(bmpCall.end(), {"map.bmp", "result.bmp"});
            pngCall.insert(pngCall.end(), {"map.bmp", name});
            ASSERT_EQ(Run(bmpCall), 0) << err.str();
            ASSERT_EQ(Run(pngCall), 0) << err.str();
            EXPECT_EQ(Bytes(name).substr(0, 8), "\x89PNG\r\n\x1a\n");
            int bmpWidth = 0, bmpHeight = 0, pngWidth = 0, pngHeight = 0;
            const std::vector<COLORREF> bmp = PixelsOf(folder / "result.bmp", bmpWidth, bmpHeight);
            ASSERT_FALSE(bmp.empty());
            EXPECT_EQ(PixelsOf(folder / name, pngWidth, pngHeight), bmp);
            EXPECT_EQ(pngWidth, bmpWidth);
            EXPECT_EQ(pngHeight, bmpHeight);
            fs::remove(folder / name);
        }
    }
}

// Only a name ending in .png gets a PNG: "x.png.bmp" and "png" are BMPs.
TEST_F(PngOutTest, OtherNamesGetTheBmp) {
    WritePicture(folder / "map.bmp", 80, 10, GreyRamp);
    ASSERT_EQ(Run({"map.bmp", "reference.bmp"}), 0);
    for (const char* name : {"x.png.bmp", "png", "x.pn", "x"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Run({"map.bmp", name}), 0) << err.str();
        EXPECT_EQ(Bytes(name), Bytes("reference.bmp"));
    }
}

// The PNG goes through a temporary file beside it: a save that fails (here
// on a disk that fills after 200 bytes) keeps the earlier file and leaves
// nothing else; the encoder's error reaches the user as the BMP's does.
TEST_F(PngOutTest, AFailedPngSaveKeepsTheEarlierFile) {
    WritePicture(folder / "map.bmp", 80, 10, GreyRamp);
    fs::create_directory(folder / "out");
    file_safety::WriteBytes(folder / "out" / "r.png", "earlier");
    const std::string report = file_safety::InChild([&] {
        if (!file_safety::LimitFileSize(200)) return std::string("(no limit)");
        const int status = Run({"map.bmp", "out/r.png"});
        return std::to_string(status) + " " + err.str();
    });
    EXPECT_EQ(report, "1 stereogram: Stream write error\n  out/r.png: файл больше допустимого размера\n");
    EXPECT_EQ(Bytes("out/r.png"), "earlier");
    EXPECT_EQ(file_safety::Listing(folder / "out"), "r.png");
}

#if defined(__SANITIZE_ADDRESS__)
// The PNG writer works from a row at a time, whatever the picture's size:
// the earlier encoder copied the picture whole and grew a buffer of the
// whole file without checking its allocations, which ended large results
// under a memory limit in "Stream write error" or a crash. Here the
// allocator can say what was asked of it.
TEST(PngWriterTest, WritesRowByRowWithoutACopyOfThePicture) {
    TBitmap picture;
    picture.SetWidth(2000);
    picture.SetHeight(2000);  // 12 MB of rows
    for (int y = 0; y < 2000; ++y)
        for (int i = 0; i < 6000; ++i) picture.ScanLine(y)[i] = static_cast<std::uint8_t>(i * 7 + y * 13);
    std::size_t written = 0;
    LargestBlock watch;
    ASSERT_TRUE(watch.Watch());
    WritePng(picture, [&written](const std::uint8_t*, std::size_t size) { written += size; });
    const std::size_t largest = watch.Stop();
    EXPECT_GT(written, 1000u);
    // zlib's state and the buffers of a row and of a chunk: well under 1 MB.
    EXPECT_GT(largest, 0u) << "the hook saw nothing: it proves nothing";
    EXPECT_LT(largest, std::size_t{1} << 20);
}
#endif

}  // namespace
