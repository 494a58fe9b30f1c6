// What only POSIX shows of results and inputs: an input reached through a
// symbolic or a hard link is still refused as a result; a FIFO, a character
// device or standard output takes exactly the file's bytes, the progress
// lines going to standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliFixture.h"
#include "support/Fifo.h"
#include "support/Pictures.h"
#include "support/ProcessLimits.h"

namespace {

namespace fs = std::filesystem;
using file_safety::ReadBytes;

constexpr const char* kHeading = "Обнаружены следующие ошибки:\n";

class StreamsAndLinksTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        fs::create_directories(folder / "maps");
        fs::create_directories(folder / "o");
        WritePicture(folder / "map.bmp", 40, 20);
        WritePicture(folder / "tex.bmp", 30, 20);
        WritePicture(folder / "maps" / "x.bmp", 40, 20);
    }
};

TEST_F(StreamsAndLinksTest, InputReachedThroughALinkIsStillRefused) {
    fs::create_symlink("map.bmp", folder / "link.bmp");
    fs::create_hard_link(folder / "map.bmp", folder / "hard.bmp");
    fs::create_symlink("../tex.bmp", folder / "o" / "tex-link.bmp");
    // A frame's result o/x.bmp that the map other/y.bmp leads to: the later
    // frame would read the earlier one's stereogram.
    WritePicture(folder / "o" / "x.bmp", 40, 20);
    fs::create_directories(folder / "other");
    fs::create_symlink("../o/x.bmp", folder / "other" / "y.bmp");
    const struct {
        const char* what;
        std::vector<const char*> args;
        const char* line;
    } cases[] = {
        {"a symbolic link to the depth map", {"map.bmp", "link.bmp"}, "-Результирующий файл совпадает с файлом карты глубины"},
        {"a hard link to the depth map", {"hard.bmp", "map.bmp"}, "-Результирующий файл совпадает с файлом карты глубины"},
        {"a symbolic link to the texture",
         {"--texture", "tex.bmp", "map.bmp", "o/tex-link.bmp"},
         "-Результирующий файл совпадает с файлом текстуры"},
        {"a hard link to the stereogram to reveal", {"--reveal", "hard.bmp", "map.bmp"},
         "-Результирующий файл совпадает с файлом стереограммы"},
        {"a frame over another frame's map, through a link",
         {"--out-dir", "o", "maps/x.bmp", "other/y.bmp"},
         "-Кадр из карты maps/x.bmp совпадает с файлом карты глубины other/y.bmp"},
    };
    const std::string map = Bytes("map.bmp"), tex = Bytes("tex.bmp"), frame = Bytes("o/x.bmp");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_EQ(err.str(), std::string(kHeading) + c.line + "\n");
        EXPECT_EQ(Bytes("map.bmp"), map);
        EXPECT_EQ(Bytes("tex.bmp"), tex);
        EXPECT_EQ(Bytes("o/x.bmp"), frame);
        EXPECT_TRUE(fs::is_symlink(folder / "link.bmp"));
    }
}

// A FIFO's reader gets the very bytes of the file, in the form its name asks
// for, and nothing else: the progress lines go to standard error. The FIFO
// stays.
TEST_F(StreamsAndLinksTest, FifoResultHoldsTheFileAloneAndTheProgressGoesToErrors) {
    const struct {
        const char* what;
        std::vector<const char*> args;  // without the result
        const char* extension;
    } cases[] = {
        {"a stereogram", {"map.bmp"}, ".bmp"},
        {"a PNG stereogram with guides", {"--guides", "map.bmp"}, ".png"},
        {"a relief", {"--reveal", "map.bmp"}, ".bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string plain = std::string("plain") + c.extension, pipe = std::string("pipe") + c.extension;
        std::vector<const char*> args = c.args;
        args.push_back(plain.c_str());
        ASSERT_EQ(Run(args), 0) << err.str();
        const std::string expected = Bytes(plain), progress = out.str();
        ASSERT_FALSE(progress.empty());

        file_safety::FifoReader fifo(folder / pipe);
        ASSERT_TRUE(fifo.Ready());
        args.back() = pipe.c_str();
        EXPECT_EQ(Run(args), 0) << err.str();
        EXPECT_EQ(fifo.Read(), expected);
        EXPECT_EQ(out.str(), "");
        // The same lines, but for the times and the result's name.
        const std::string errors = err.str();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), std::count(progress.begin(), progress.end(), '\n'));
        EXPECT_TRUE(fs::is_fifo(folder / pipe));
        fs::remove(folder / pipe);
    }
}

// Run as root, a character device node of the test's own (the null device's
// numbers) takes the picture and stays a device.
TEST_F(StreamsAndLinksTest, CharacterDeviceStaysADevice) {
    if (const std::string why = file_safety::NoDevicesIn(folder); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(mknod((folder / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    EXPECT_EQ(Run({"map.bmp", "null"}), 0) << err.str();
    EXPECT_TRUE(fs::is_character_file(folder / "null"));
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("Сохранение изображения... Ок"), std::string::npos) << err.str();
}

// The command itself, its standard output a pipe: what comes through is the
// file the command saves under a name, byte for byte.
TEST_F(StreamsAndLinksTest, StandardOutputThroughAPipeGivesTheSavedFile) {
    const std::string command = (fs::path(ExecutablePath()).parent_path() / "stereogram").string();
    ASSERT_TRUE(fs::exists(command));
    const std::string piped = "'" + command + "' map.bmp /dev/stdout 2>errors.txt | cat > piped.bmp";
    const std::string named = "'" + command + "' map.bmp named.bmp > printed.txt";
    ASSERT_EQ(std::system(piped.c_str()), 0);
    ASSERT_EQ(std::system(named.c_str()), 0);
    EXPECT_EQ(Bytes("piped.bmp"), Bytes("named.bmp"));
    EXPECT_EQ(SavedSize(40, 20), fs::file_size(folder / "piped.bmp"));
    const std::string errors = Bytes("errors.txt"), printed = Bytes("printed.txt");
    EXPECT_EQ(errors.substr(0, errors.rfind("Выполнено за")), printed.substr(0, printed.rfind("Выполнено за")));
}

}  // namespace
