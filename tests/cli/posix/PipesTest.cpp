// "-" as the depth map reads standard input, as the result writes standard
// output, and so for --reveal: the bytes are the file's, the lines go to
// standard error, and the input is guarded as a file is. Each call in a child, whose standard
// streams it may take.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "cli/CliFixture.h"
#include "support/Pictures.h"
#include "support/ProcessLimits.h"

namespace {

namespace fs = std::filesystem;

class PipesTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        WritePicture(folder / "map.bmp", 120, 30, GreyRamp);
        ASSERT_EQ(Run({"--quality", "150", "map.bmp", "file.bmp"}), 0) << err.str();
        ASSERT_EQ(Run({"--quality", "150", "map.bmp", "file.png"}), 0) << err.str();
    }
    // The call with standard input read from `input` (none: as it is) and
    // standard output written to `output` (none: as it is): its exit status,
    // what it printed on its own stream, and its standard error.
    std::string Piped(std::vector<const char*> args, const char* input, const char* output) {
        return file_safety::InChild([&] {
            if (input && dup2(open((folder / input).c_str(), O_RDONLY), STDIN_FILENO) < 0) return std::string("(no input)");
            if (output && dup2(open((folder / output).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO) < 0)
                return std::string("(no output)");
            const int status = Run(args);
            return std::to_string(status) + "\nout: " + out.str() + "err: " + err.str();
        });
    }
};

// Read from a file or from a pipe, the map gives the file's stereogram.
TEST_F(PipesTest, StandardInputIsTheDepthMap) {
    EXPECT_EQ(Piped({"--quality", "150", "-", "from-file.bmp"}, "map.bmp", nullptr).substr(0, 2), "0\n");
    EXPECT_EQ(Bytes("from-file.bmp"), Bytes("file.bmp"));

    WritePicture(folder / "wide.bmp", 400, 60, GreyRamp);
    ASSERT_EQ(Run({"--quality", "150", "wide.bmp", "wide-file.bmp"}), 0) << err.str();
    const std::string map = Bytes("wide.bmp");
    const std::string report = file_safety::InChild([&] {
        int channel[2];
        if (pipe(channel) != 0) return std::string("(no pipe)");
        // More than the pipe holds: written while the command reads.
        std::thread writer([&] {
            for (std::size_t done = 0; done < map.size();) {
                const ssize_t wrote = write(channel[1], map.data() + done, map.size() - done);
                if (wrote <= 0) break;
                done += static_cast<std::size_t>(wrote);
            }
            close(channel[1]);
        });
        dup2(channel[0], STDIN_FILENO);
        const int status = Run({"--quality", "150", "-", "from-pipe.bmp"});
        writer.join();
        return std::to_string(status) + " " + err.str();
    });
    EXPECT_EQ(report.substr(0, 2), "0 ") << report;
    EXPECT_GT(map.size(), 65536u);
    EXPECT_EQ(Bytes("from-pipe.bmp"), Bytes("wide-file.bmp"));

    // A file named "-" is reached as ./-.
    fs::copy_file(folder / "map.bmp", folder / "-");
    ASSERT_EQ(Run({"--quality", "150", "./-", "dash.bmp"}), 0) << err.str();
    EXPECT_EQ(Bytes("dash.bmp"), Bytes("file.bmp"));
}

// Standard output gets the file's bytes alone, a BMP unless --format png;
// the lines go to standard error, the last one saying where the file went.
TEST_F(PipesTest, StandardOutputIsTheResult) {
    const struct {
        std::vector<const char*> args;
        const char* input;
        const char* sameAs;
    } cases[] = {
        {{"--quality", "150", "map.bmp", "-"}, nullptr, "file.bmp"},
        {{"--quality", "150", "--format", "png", "map.bmp", "-"}, nullptr, "file.png"},
        {{"--quality", "150", "--format", "bmp", "-", "-"}, "map.bmp", "file.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const std::string report = Piped(c.args, c.input, "piped.out");
        EXPECT_EQ(report.substr(0, report.find("err: ")), "0\nout: ");
        EXPECT_NE(report.find("Очищение ресурсов... Ок\n"), std::string::npos) << report;
        EXPECT_NE(report.find("\nСтереограмма записана в стандартный вывод\n"), std::string::npos) << report;
        EXPECT_EQ(Bytes("piped.out"), Bytes(c.sameAs));
    }
    // --format decides a named result's form too.
    ASSERT_EQ(Run({"--quality", "150", "--format", "png", "map.bmp", "named.bmp"}), 0) << err.str();
    EXPECT_EQ(Bytes("named.bmp"), Bytes("file.png"));
}

// The file that standard input reads is guarded as the map's file is; an
// empty input is refused with its reason.
TEST_F(PipesTest, StandardInputIsGuardedAndAnEmptyOneRefused) {
    fs::copy_file(folder / "map.bmp", folder / "r.bmp");
    EXPECT_EQ(Piped({"-", "r.bmp"}, "r.bmp", nullptr),
              "2\nout: err: Обнаружены следующие ошибки:\n-Результирующий файл совпадает с файлом карты глубины\n");
    EXPECT_EQ(Bytes("r.bmp"), Bytes("map.bmp"));
    file_safety::WriteBytes(folder / "empty", "");
    EXPECT_EQ(Piped({"-", "e.bmp"}, "empty", nullptr),
              "2\nout: err: Обнаружены следующие ошибки:\n-Указан неверный путь к файлу карты глубины или этот файл "
              "не является корректным 8 или 24 битным BMP файлом\n  стандартный ввод: пуст\n");
    EXPECT_FALSE(fs::exists(folder / "e.bmp"));
}

// --reveal reads its stereogram from standard input and writes its relief,
// a BMP, to standard output, as it does from and to files; the file behind
// its input is guarded as the stereogram's file is.
TEST_F(PipesTest, RevealTakesAndGivesTheStandardStreams) {
    ASSERT_EQ(Run({"--reveal", "file.bmp", "relief.bmp"}), 0) << err.str();
    const std::string report = Piped({"--reveal", "-", "-"}, "file.png", "piped.out");
    EXPECT_EQ(report, "0\nout: err: Рельеф записан в стандартный вывод\n");
    EXPECT_EQ(Bytes("piped.out"), Bytes("relief.bmp"));

    fs::copy_file(folder / "file.bmp", folder / "st.bmp");
    EXPECT_EQ(Piped({"--reveal", "-", "st.bmp"}, "st.bmp", nullptr),
              "2\nout: err: Обнаружены следующие ошибки:\n-Результирующий файл совпадает с файлом стереограммы\n");
    EXPECT_EQ(Bytes("st.bmp"), Bytes("file.bmp"));
}

}  // namespace
