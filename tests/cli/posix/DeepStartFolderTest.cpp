// A command started in a folder deeper than the system's longest path
// (PATH_MAX) still reads and writes the names it is given relative to it: no
// name is made absolute on the way.
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cli/CliFixture.h"
#include "support/Pictures.h"

namespace {

namespace fs = std::filesystem;

class DeepStartFolderTest : public CliTest {
protected:
    const std::string level = std::string(200, 'd');
    int depth = 0;

    void SetUp() override {
        CliTest::SetUp();
        // Made one level at a time, relative to the last: the whole name is
        // too long for any call that takes it.
        for (; depth * (level.size() + 1) <= PATH_MAX; ++depth) {
            ASSERT_EQ(mkdir(level.c_str(), 0777), 0);
            ASSERT_EQ(chdir(level.c_str()), 0);
        }
        char buffer[PATH_MAX];
        ASSERT_EQ(getcwd(buffer, sizeof buffer), nullptr) << "the folder must be deeper than PATH_MAX";
        WritePicture("map.bmp", 100, 30);
    }
    void TearDown() override {
        // From the bottom up, as it was made.
        for (; depth > 0; --depth) {
            for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path().filename());
            ASSERT_EQ(chdir(".."), 0);
            ASSERT_EQ(rmdir(level.c_str()), 0);
        }
        CliTest::TearDown();
    }
    int RunHere(std::vector<const char*> args) {
        args.insert(args.begin(), "stereogram");
        return RunCommandLine(static_cast<int>(args.size()), args.data(), out, err, false);
    }
};

TEST_F(DeepStartFolderTest, NamesAreTakenFromTheStartFolder) {
    ASSERT_EQ(RunHere({"map.bmp", "r.bmp"}), 0) << err.str();
    EXPECT_EQ(fs::file_size("r.bmp"), 54u + 300u * 30u);
    ASSERT_EQ(RunHere({"--out-dir", "out", "map.bmp"}), 0) << err.str();
    EXPECT_TRUE(fs::exists("out/map.bmp"));
    ASSERT_EQ(RunHere({"--reveal", "r.bmp", "relief.bmp"}), 0) << err.str();
    EXPECT_TRUE(fs::exists("relief.bmp"));
}

}  // namespace
