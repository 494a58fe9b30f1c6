// The JPEG forms that only libjpeg-turbo's encoder writes here: progressive
// and CMYK files give the stereogram of their BMP twin.
#include <gtest/gtest.h>

#include "cli/CliFixture.h"
#include "support/PictureFiles.h"
#include "support/posix/LibjpegFiles.h"
#include "support/Pictures.h"

namespace {

constexpr int kWidth = 96, kHeight = 16;

// Flat 8 × 8 blocks, which quality 100 keeps exactly.
int Block(int x, int y, int salt) { return ((x / 8) * 37 + (y / 8) * 91 + salt) % 256; }

using JpegFormsTest = CliTest;

TEST_F(JpegFormsTest, ProgressiveAndCmykFilesGiveTheStereogramOfTheirTwins) {
    Samples grey{kWidth, kHeight, 1, {}}, rgb{kWidth, kHeight, 3, {}}, cmyk{kWidth, kHeight, 4, {}};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            grey.values.push_back(static_cast<std::uint16_t>(Block(x, y, 0)));
            for (int c = 0; c < 3; ++c) rgb.values.push_back(static_cast<std::uint16_t>(Block(x, y, 50 * c)));
            // C, M, Y as stored, and K half the blocks 255 (no darkening) and
            // half 128, where each level becomes level × 128 / 255 to nearest.
            for (int c = 0; c < 3; ++c) cmyk.values.push_back(static_cast<std::uint16_t>(Block(x, y, 50 * c)));
            cmyk.values.push_back((x / 8) % 2 == 0 ? 255 : 128);
        }
    const auto level = [](int v, int k) { return (v * k + 127) / 255; };
    const struct {
        const char* name;
        std::string bytes;
        PixelRule twin;
    } cases[] = {
        {"progressive-grey.jpg", LibjpegBytes(grey, JpegForm::kProgressive),
         [](int x, int y, int) { return Grey(Block(x, y, 0)); }},
        {"progressive-rgb.jpg", LibjpegBytes(rgb, JpegForm::kProgressive),
         [](int x, int y, int) {
             return PixelBytes{static_cast<std::uint8_t>(Block(x, y, 100)), static_cast<std::uint8_t>(Block(x, y, 50)),
                               static_cast<std::uint8_t>(Block(x, y, 0))};
         }},
        {"cmyk.jpg", LibjpegBytes(cmyk, JpegForm::kCmyk),
         [level](int x, int y, int) {
             const int k = (x / 8) % 2 == 0 ? 255 : 128;
             return PixelBytes{static_cast<std::uint8_t>(level(Block(x, y, 100), k)),
                               static_cast<std::uint8_t>(level(Block(x, y, 50), k)),
                               static_cast<std::uint8_t>(level(Block(x, y, 0), k))};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WritePicture(folder / "twin.bmp", kWidth, kHeight, c.twin);
        WriteFile(folder / c.name, c.bytes);
        ASSERT_EQ(Run({"--quality", "300", "twin.bmp", "twin-result.bmp"}), 0) << err.str();
        ASSERT_EQ(Run({"--quality", "300", c.name, "result.bmp"}), 0) << err.str();
        EXPECT_EQ(Bytes("result.bmp"), Bytes("twin-result.bmp"));
    }
}

}  // namespace
