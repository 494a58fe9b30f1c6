// Frames: one stereogram per depth map, each exactly the one a single call
// makes for its map.
#include <gtest/gtest.h>

#include "CliFixture.h"
#include "support/Pictures.h"

namespace {

namespace fs = std::filesystem;

class FramesTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        fs::create_directory(folder / "maps");
        // A square that moves from frame to frame.
        const char* const names[] = {"f0.bmp", "f1.bmp", "f2.bmp"};
        for (int frame = 0; frame < 3; ++frame)
            WritePicture(folder / "maps" / names[frame], 160, 30, [frame](int x, int y, int) {
                return Grey(x > 40 + 20 * frame && x < 90 + 20 * frame && y > 5 && y < 25 ? 30 : 230);
            });
        WritePicture(folder / "texture.bmp", 70, 30);
    }
};

TEST_F(FramesTest, EachFrameIsWhatASingleCallMakes) {
    const std::vector<std::vector<const char*>> optionSets = {
        {}, {"--quality", "300", "--texture", "texture.bmp"}, {"--format", "png", "--guides", "--cross-eyed"}};
    for (const auto& options : optionSets) {
        SCOPED_TRACE(::testing::PrintToString(options));
        const bool png = options.size() > 1 && std::string(options[1]) == "png";
        std::vector<const char*> frames = options;
        frames.insert(frames.end(), {"--out-dir", "out", "maps/f0.bmp", "maps/f1.bmp", "maps/f2.bmp"});
        ASSERT_EQ(Run(frames), 0) << err.str();
        EXPECT_EQ(out.str(), "");
        std::string previous;
        for (const char* name : {"f0", "f1", "f2"}) {
            SCOPED_TRACE(name);
            std::vector<const char*> single;
            for (const char* option : options)
                if (std::string(option) != "--format" && std::string(option) != "png") single.push_back(option);
            const std::string map = std::string("maps/") + name + ".bmp";
            const std::string result = std::string("single.") + (png ? "png" : "bmp");
            single.insert(single.end(), {map.c_str(), result.c_str()});
            ASSERT_EQ(Run(single), 0) << err.str();
            const std::string frame = Bytes(fs::path("out") / (std::string(name) + (png ? ".png" : ".bmp")));
            EXPECT_EQ(frame, Bytes(result));
            EXPECT_NE(frame, previous);  // the relief moves
            previous = frame;
        }
        fs::remove_all(folder / "out");
    }
}

// A damaged map among good ones: named, the others made, exit status 1.
TEST_F(FramesTest, AFailingFrameIsNamedAndTheOthersAreMade) {
    file_safety::WriteBytes(folder / "maps" / "f1.bmp", "BM damaged");
    EXPECT_EQ(Run({"--out-dir", "out", "maps/f0.bmp", "maps/f1.bmp", "maps/f2.bmp"}), 1);
    EXPECT_EQ(file_safety::Listing(folder / "out"), "f0.bmp f2.bmp");
    EXPECT_EQ(err.str(),
              "Кадр 1 из 3 готов: " + NativePath("out/f0.bmp") +
                  "\nstereogram: кадр из карты maps/f1.bmp не сделан:\nОбнаружены следующие ошибки:\n"
                  "-Указан неверный путь к файлу карты глубины или этот файл не является корректным 8 или 24 "
                  "битным BMP файлом\n  maps/f1.bmp: BMP повреждён (файл обрезан)\nКадр 3 из 3 готов: " +
                  NativePath("out/f2.bmp") + "\n");
}

// Maps whose frames would share a name are refused before anything is made.
TEST_F(FramesTest, MapsWithOneNameAreRefused) {
    fs::create_directory(folder / "other");
    WritePicture(folder / "other" / "f1.bmp", 160, 30);
    const std::vector<std::vector<const char*>> cases = {
        {"--out-dir", "out", "maps/f0.bmp", "maps/f1.bmp", "other/f1.bmp"},
        {"--out-dir", "out", "maps/f1.bmp", "maps/f1.bmp"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.str().find("одно имя кадра \"f1\""), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(folder / "out"));
    }
}

TEST_F(FramesTest, BadFrameArgumentsAreRefused) {
    const std::vector<std::vector<const char*>> cases = {
        {"--out-dir", "out"},                                      // no map
        {"--out-dir", "out", "--format", "jpg", "maps/f0.bmp"},    // no such form
        {"maps/f0.bmp", "--out-dir"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.str().find("Справка: stereogram --help"), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(folder / "out"));
        EXPECT_FALSE(fs::exists(folder / "r.bmp"));
    }
}

// The form is named in any case, as a result's extension is read.
TEST_F(FramesTest, FormatInAnyCase) {
    ASSERT_EQ(Run({"--out-dir", "out", "--format", "PNG", "maps/f0.bmp"}), 0) << err.str();
    const std::string png = Bytes("out/f0.png");
    ASSERT_EQ(Run({"--out-dir", "single", "--format", "png", "maps/f0.bmp"}), 0) << err.str();
    EXPECT_EQ(png, Bytes("single/f0.png"));
}

// On a terminal the bar, drawn anew in place, ends at all frames done.
TEST_F(FramesTest, ATerminalSeesABar) {
    ASSERT_EQ(Run({"--out-dir", "out", "maps/f0.bmp", "maps/f1.bmp", "maps/f2.bmp"}, true), 0) << err.str();
    const std::string shown = err.str();
    EXPECT_EQ(shown.rfind("\r\033[K[", 0), 0u) << shown;
    const std::string last = shown.substr(shown.rfind("\r\033[K") + 4);
    EXPECT_EQ(last.rfind("[##############################] 3/3 кадров, ", 0), 0u) << last;
    EXPECT_NE(last.find("кадр/с, осталось 0 с\n"), std::string::npos) << last;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1);
}

}  // namespace
