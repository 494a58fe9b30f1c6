// A result never destroys an input: a result that is the file of the depth
// map, the texture, the texture map, another frame's map or the stereogram to
// reveal, and an empty result name, are refused before anything is made
// (exit 2), each with its own line, and every file stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "support/PictureFiles.h"
#include "support/Pictures.h"

namespace {

namespace fs = std::filesystem;
using file_safety::Listing;

// Expected texts are built whole: this heading once, then one line for each clash. A file that is
// both depth map and texture therefore gives the heading followed by kSameAsMap and
// kSameAsTexture, in that order.
constexpr const char* kHeading = "Обнаружены следующие ошибки:\n";
constexpr const char* kSameAsMap = "-Результирующий файл совпадает с файлом карты глубины\n";
constexpr const char* kSameAsTexture = "-Результирующий файл совпадает с файлом текстуры\n";
constexpr const char* kNoResult = "-Не указан или указан недопустимый путь к результирующему файлу\n";

class InputsKeptTest : public CliTest {
protected:
    // The base SetUp goes first because each later line writes below folder, and the two
    // subfolders must exist before pictures are put into them.
    void SetUp() override {
        CliTest::SetUp();
        fs::create_directories(folder / "maps");
        fs::create_directories(folder / "o");
        WritePicture(folder / "map.bmp", 40, 20);
        WritePicture(folder / "maps" / "a.bmp", 40, 20);
        WritePicture(folder / "o" / "tex.bmp", 30, 20);
        // One channel of 40 x 20 samples, so the vector must hold exactly 800 values.
        Samples grey{40, 20, 1, std::vector<std::uint16_t>(40 * 20, 90)};
        WriteFile(folder / "map.png", PngBytes(grey, 8));
    }
    // Every file's bytes, by name: what a refusal must leave.
    std::string Everything() const {
        // Each entry adds its relative path, a colon, its bytes and a newline. A folder adds its
        // name with no bytes, so even a new empty folder changes the string.
        std::string all;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            all += entry.path().lexically_relative(folder).generic_string() + ":" +
                   (entry.is_regular_file() ? Bytes(entry.path().lexically_relative(folder)) : "") + "\n";
        return all;
    }
};

TEST_F(InputsKeptTest, ResultThatIsAnInputsFileIsRefusedBeforeAnythingIsMade) {
    // Paths are spelled differently on purpose: maps/../map.png and map.png differ as text but
    // name one file, so comparing the strings alone would miss the clash. With --out-dir a frame
    // takes its map's file name: maps/tex.bmp into o becomes o/tex.bmp, which is the texture
    // there.
    const struct {
        const char* what;
        std::vector<const char*> args;
        std::string errors;
    } cases[] = {
        {"the depth map", {"map.bmp", "map.bmp"}, std::string(kHeading) + kSameAsMap},
        {"a PNG depth map by another spelling", {"map.png", "maps/../map.png"}, std::string(kHeading) + kSameAsMap},
        {"the texture", {"--texture", "o/tex.bmp", "map.bmp", "o/tex.bmp"}, std::string(kHeading) + kSameAsTexture},
        {"the depth map that is the texture too",
         {"--texture", "map.bmp", "map.bmp", "./map.bmp"},
         std::string(kHeading) + kSameAsMap + kSameAsTexture},
        {"the texture map", {"--texture-map", "maps/tex.bmp", "maps/a.bmp", "maps/./tex.bmp"},
         std::string(kHeading) + "-Результирующий файл совпадает с файлом карты цветов\n"},
        {"a frame over the texture map",
         {"--out-dir", "o", "--texture-map", "o/tex.bmp", "maps/tex.bmp", "maps/a.bmp"},
         std::string(kHeading) + "-Кадр из карты maps/tex.bmp совпадает с файлом карты цветов\n"},
        {"the stereogram to reveal",
         {"--reveal", "map.bmp", "./map.bmp"},
         std::string(kHeading) + "-Результирующий файл совпадает с файлом стереограммы\n"},
        {"a frame over the texture, which the later frames would read",
         {"--out-dir", "o", "--texture", "o/tex.bmp", "maps/tex.bmp", "maps/a.bmp"},
         std::string(kHeading) + "-Кадр из карты maps/tex.bmp совпадает с файлом текстуры\n"},
        {"a frame over its own map",
         {"--out-dir", "maps", "maps/a.bmp"},
         std::string(kHeading) + "-Кадр из карты maps/a.bmp совпадает с файлом карты глубины maps/a.bmp\n"},
        {"an empty folder for the frames", {"--out-dir", "", "map.bmp"}, std::string(kHeading) + kNoResult},
        {"an empty result of --reveal", {"--reveal", "map.bmp", ""}, std::string(kHeading) + kNoResult},
    };
    // Several cases read this map, and its name is what makes its frame land on o/tex.bmp. It has
    // to be written before the snapshot below, or the comparison would count it as a change.
    WritePicture(folder / "maps" / "tex.bmp", 40, 20);
    // One snapshot serves all cases, since a refusal leaves nothing behind for the next case to
    // trip over.
    const std::string before = Everything();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.args), 2);
        // The whole stream is compared, so an extra or missing line fails as well as a wrong one.
        EXPECT_EQ(err.str(), c.errors);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(Everything(), before);
    }
}

}  // namespace
