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

namespace {

// A Huffman table of three one-bit codes, which one bit cannot hold: AC table 0.
const std::string kOverfullTable = std::string("\xFF\xC4\x00\x16\x10\x03", 6) + std::string(15, '\0') + "\x01\x02\x03";

// libjpeg-turbo refuses such a table when a scan uses it, not where it
// stands: after the last scan it is harmless and the file reads as without
// it; in place of the baseline scan's own AC table it is refused, as the
// decoder refuses it. (A progressive file defines each scan's AC table just
// before that scan.)
TEST_F(JpegFormsTest, AnOverfullTableIsRefusedOnlyWhereAScanUsesIt) {
    Samples grey{kWidth, kHeight, 1, {}};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) grey.values.push_back(static_cast<std::uint16_t>(Block(x, y, 0)));
    for (const JpegForm form : {JpegForm::kBaseline, JpegForm::kProgressive}) {
        SCOPED_TRACE(form == JpegForm::kBaseline ? "baseline" : "progressive");
        const std::string plain = LibjpegBytes(grey, form);
        std::string unused = plain;
        unused.insert(unused.rfind("\xFF\xD9"), kOverfullTable);
        WriteFile(folder / "plain.jpg", plain);
        WriteFile(folder / "unused.jpg", unused);
        ASSERT_EQ(Run({"--quality", "300", "plain.jpg", "plain.bmp"}), 0) << err.str();
        ASSERT_EQ(Run({"--quality", "300", "unused.jpg", "unused.bmp"}), 0) << err.str();
        EXPECT_EQ(Bytes("unused.bmp"), Bytes("plain.bmp"));
        if (form == JpegForm::kBaseline) {
            std::string used = plain;
            used.insert(used.find("\xFF\xDA"), kOverfullTable);
            WriteFile(folder / "used.jpg", used);
            EXPECT_EQ(Run({"--quality", "300", "used.jpg", "used.bmp"}), 2);
        }
    }
}

}  // namespace
