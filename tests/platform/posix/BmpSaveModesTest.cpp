// The BMP save as POSIX sees it: the modes of new and replaced files, a
// read-only folder, and a write cut short by the file size limit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Exception.h"
#include "platform/BmpSave.h"

namespace {

TEST_F(BmpSave, NewFileTakesTheUmaskAndAReplacedFileKeepsItsMode) {
    TBitmap bitmap;
    Paint(bitmap, 2, 2);
    const mode_t previous = umask(027);
    bitmap.SaveToFile((folder_ / "new.bmp").string());
    umask(previous);
    struct stat info;
    ASSERT_EQ(stat((folder_ / "new.bmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    chmod((folder_ / "new.bmp").c_str(), 0604);
    bitmap.SaveToFile((folder_ / "new.bmp").string());
    ASSERT_EQ(stat((folder_ / "new.bmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0604u);
}

TEST_F(BmpSave, ReadOnlyFolderNamesThePathAsGivenAndKeepsNoTemporary) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TBitmap bitmap;
    Paint(bitmap, 2, 2);
    std::filesystem::create_directory(folder_ / "locked");
    chmod((folder_ / "locked").c_str(), 0555);
    const std::string path = (folder_ / "locked" / "a.bmp").string();
    ExpectError([&] { bitmap.SaveToFile(path); }, "Cannot create file " + path);
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / "locked"));
}

// A write that fails part-way (here: the file size limit) raises "Stream
// write error", leaves the existing file as it was and no temporary behind.
TEST_F(BmpSave, FailedWriteKeepsTheExistingFile) {
    const std::filesystem::path path = folder_ / "result.bmp";
    TBitmap old;
    Paint(old, 3, 3);
    old.SaveToFile(path.string());
    const std::vector<std::uint8_t> before = ReadFile(path);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a failing write instead of a signal
        const rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        TBitmap large;
        Paint(large, 100, 100);  // 30,054 bytes
        try {
            large.SaveToFile(path.string());
        } catch (const Exception& e) {
            _exit(e.Message() == "Stream write error" ? 0 : 2);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved in spite of the limit, 2: another message";
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Names(), std::vector<std::string>{"result.bmp"});
}

}  // namespace
