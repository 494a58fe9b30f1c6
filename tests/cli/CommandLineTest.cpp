/*
 * Calls the program through the fixture's Run and checks three things after each call: the exit
 * status, the exact text on the two streams and the files in the scratch folder. Status 2 stands
 * for arguments or inputs refused before work, 1 for a result that cannot be made, 0 for success.
 * The fixture draws the input pictures afresh for each test, so a test may leave files behind.
 * Where two pictures are compared byte for byte, the test relies on Run drawing the same dots at
 * each call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "CliFixture.h"
#include "support/Pictures.h"

namespace {

namespace fs = std::filesystem;

class CommandLineTest : public CliTest {
protected:
    // The base goes first: it makes the scratch folder that the pictures are written to. The
    // heights matter: tall.bmp has the map's 30 rows and serves as its texture, while short.bmp
    // has 20 and is refused as one.
    void SetUp() override {
        CliTest::SetUp();
        WritePicture(folder / "map.bmp", 100, 30);
        WritePicture(folder / "tall.bmp", 140, 30);
        WritePicture(folder / "short.bmp", 140, 20);
    }
};

TEST_F(CommandLineTest, HelpSaysHowToCallIt) {
    EXPECT_EQ(Run({"--help"}), 0);
    // The first line is a whole single call, every option of it named.
    EXPECT_NE(out.str().find("stereogram [--quality N] [--texture FILE] [--cross-eyed] [--guides] DEPTHMAP RESULT\n"),
              std::string::npos);
    for (const char* option : {"--cross-eyed", "--guides", "--out-dir DIR", "--format bmp|png", "--reveal STEREOGRAM OUT",
                               "PNG", "JPEG", "TGA", "PGM", "PPM", "1-2 ГБ"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
}

TEST_F(CommandLineTest, BadArgumentsAreRefused) {
    // The rows cover values just outside the quality's limits (9 and 401), a number with text
    // after it, an option left without its value, one file or three instead of two, and an unknown
    // option.
    const std::vector<std::vector<const char*>> cases = {
        {"--quality", "abc", "map.bmp", "r.bmp"}, {"--quality", "9", "map.bmp", "r.bmp"},
        {"--quality", "401", "map.bmp", "r.bmp"}, {"--quality", "25x", "map.bmp", "r.bmp"},
        {"map.bmp", "r.bmp", "--quality"},        {"map.bmp"},
        {"map.bmp", "r.bmp", "extra.bmp"},        {"--colour", "map.bmp", "r.bmp"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), 2);
        EXPECT_FALSE(err.str().empty());
        // A refused call must stop before the result is created, so even an empty r.bmp would fail
        // here.
        EXPECT_FALSE(fs::exists(folder / "r.bmp"));
    }
}

// The first case has two faults at once, a missing map and an empty result name, and expects both
// in one report: the checks must not stop at the first.
TEST_F(CommandLineTest, FileChecksListEveryProblem) {
    struct Case {
        std::vector<const char*> args;
        const char* errors;
    } cases[] = {
        {{"missing.bmp", ""},
         "Обнаружены следующие ошибки:\n"
         "-Указан неверный путь к файлу карты глубины или этот файл не является корректным 8 или 24 битным BMP "
         "файлом\n"
         "  missing.bmp: нет такого файла\n"
         "-Не указан или указан недопустимый путь к результирующему файлу\n"},
        {{"--texture", "short.bmp", "map.bmp", "r.bmp"},
         "Обнаружены следующие ошибки:\n-Высота текстуры(20) меньше высоты карты глубины(30)\n"},
        {{"--texture", "nothing.bmp", "map.bmp", "r.bmp"},
         "Обнаружены следующие ошибки:\n"
         "-Указан неверный путь к файлу текстуры или этот файл не является корректным BMP файлом\n"
         "  nothing.bmp: нет такого файла\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errors);
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_EQ(err.str(), c.errors);
        EXPECT_FALSE(fs::exists(folder / "r.bmp"));
    }
}

TEST_F(CommandLineTest, RelativeNamesAreTakenFromTheStartFolder) {
    // The folder out does not exist yet, so the run has to make it.
    ASSERT_EQ(Run({"--quality", "100", "--texture", "tall.bmp", "map.bmp", "out/r.bmp"}), 0) << err.str();
    // A 54-byte header and 30 rows of 100 pixels at 3 bytes each: a row of 300 bytes is a multiple
    // of 4 and needs no padding, which gives 9054.
    EXPECT_EQ(fs::file_size(folder / "out" / "r.bmp"), 54u + 300u * 30u);
    EXPECT_EQ(err.str(), "");
    std::istringstream lines(out.str());
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);) printed.push_back(line);
    ASSERT_EQ(printed.size(), 12u);
    EXPECT_EQ(printed[0], "Загрузка карты глубины... В процессе");
    EXPECT_EQ(printed[1], "Загрузка карты глубины... Ок");
    EXPECT_EQ(printed[9], "Очищение ресурсов... Ок");
    // The time taken differs from run to run, so just the start of the line is compared; rfind
    // with position 0 is a prefix test.
    EXPECT_EQ(printed[10].rfind("Выполнено за: ", 0), 0u);
    EXPECT_EQ(printed[11], "Стереограмма сохранена: out/r.bmp");
}

// After "--" every argument is a file, even one whose name starts with '-'.
TEST_F(CommandLineTest, DoubleDashEndsTheOptions) {
    // The file exists under the dashed name, so the first call can fail on the dash alone and not
    // on a missing file.
    fs::copy_file(folder / "map.bmp", folder / "-map.bmp");
    EXPECT_EQ(Run({"-map.bmp", "r.bmp"}), 2);
    EXPECT_NE(err.str().find("неизвестный параметр -map.bmp"), std::string::npos) << err.str();
    // Here --guides is the name of the result, not the option: the picture has no strip and equals
    // the plain call's.
    ASSERT_EQ(Run({"--quality", "100", "--", "-map.bmp", "--guides"}), 0) << err.str();
    ASSERT_EQ(Run({"--quality", "100", "map.bmp", "r.bmp"}), 0) << err.str();
    EXPECT_EQ(Bytes("--guides"), Bytes("r.bmp"));
}

// A result that cannot be made fails before any work: no stage is begun.
TEST_F(CommandLineTest, FailedRunExitsWithOne) {
    // Neither a nor a/b exists. One missing folder, as in out/r.bmp, is made by the run, but this
    // deeper path is refused.
    EXPECT_EQ(Run({"map.bmp", "a/b/r.bmp"}), 1);
    EXPECT_EQ(err.str(), "stereogram: Cannot create file a/b/r.bmp\n  a/b/r.bmp: нет такой папки\n");
    EXPECT_EQ(out.str(), "");
}

// A map that cannot be had is named with what keeps it from being read.
TEST_F(CommandLineTest, RefusedMapIsNamedWithItsReason) {
    fs::create_directory(folder / "folder");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"nowhere/map.bmp", "нет такой папки"},
        {"nothing.bmp", "нет такого файла"},
        {"folder", "это папка, а не файл"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run({c.name, "r.bmp"}), 2);
        EXPECT_EQ(err.str(), "Обнаружены следующие ошибки:\n-Указан неверный путь к файлу карты глубины или этот файл "
                             "не является корректным 8 или 24 битным BMP файлом\n  " +
                                 std::string(c.name) + ": " + c.reason + "\n");
    }
}

// --quiet prints nothing when all goes well, and the problems when not.
TEST_F(CommandLineTest, QuietPrintsOnlyProblems) {
    // The order counts: the third call reveals the r.bmp that the first one makes.
    const std::vector<std::vector<const char*>> calls = {
        {"--quiet", "map.bmp", "r.bmp"},
        {"--quiet", "--out-dir", "frames", "map.bmp", "tall.bmp"},
        {"--quiet", "--reveal", "r.bmp", "relief.png"},
    };
    for (const auto& args : calls) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), 0) << err.str();
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "");
    }
    // Silence alone could hide a call that did nothing, so the pictures are compared too: the
    // frame made from map.bmp must be the single call's.
    EXPECT_EQ(Bytes("frames/map.bmp"), Bytes("r.bmp"));
    EXPECT_EQ(Run({"--quiet", "map.bmp", "a/b/r.bmp"}), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "stereogram: Cannot create file a/b/r.bmp\n  a/b/r.bmp: нет такой папки\n");
}

}  // namespace
