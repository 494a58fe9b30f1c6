// Paths and folders: both separators, the folder part of a path, the
// current folder, the program's own path, and where an installed program
// finds its data and keeps the user's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "Exception.h"
#include "Files.h"
#include "support/ScratchFolder.h"

namespace {

TEST(ExtractFileDir, FolderPartOfAPath) {
    const struct { const char* path; const char* folder; } cases[] = {
        {"", ""},
        {"cup.bmp", ""},                         // a bare name has no folder part
        {"rendered\\cup.bmp", "rendered"},
        {"rendered/cup.bmp", "rendered"},
        {"a/b\\c.bmp", "a/b"},                    // the last separator of either kind
        {"/usr/lib/x", "/usr/lib"},
        {"dir\\", "dir"},                         // a final separator is dropped...
        {"\\cup.bmp", "\\"},                      // ...unless it is the first character,
        {"/cup.bmp", "/"},
        {"C:\\cup.bmp", "C:\\"},                  // follows a colon,
        {"a\\\\cup.bmp", "a\\\\"},                // or follows another separator
        {"a//cup.bmp", "a//"},
        {"\\\\server\\share\\cup.bmp", "\\\\server\\share"},
        {"C:cup.bmp", "C:"},                      // a colon ends the folder part too
        {"C:", "C:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileDir(c.path), c.folder);
    }
}

class FilesInFolder : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(folder_ / "file.txt") << "x"; }
    std::string Native(const std::string& name) const { return (folder_ / name).string(); }
    std::string Backslashed(const std::string& name) const { return folder_.string() + "\\" + name; }
    ScratchFolder scratch_;
    const std::filesystem::path folder_ = scratch_.Root();
};

TEST_F(FilesInFolder, FileExistsOnlyForFiles) {
    EXPECT_TRUE(FileExists(Native("file.txt")));
    EXPECT_TRUE(FileExists(Backslashed("file.txt")));
    EXPECT_FALSE(FileExists(Native("missing.txt")));
    EXPECT_FALSE(FileExists(folder_.string()));  // a folder is no file
    EXPECT_FALSE(FileExists(""));
}

TEST_F(FilesInFolder, CreateDirMakesOneFolder) {
    EXPECT_TRUE(CreateDir(Backslashed("made")));
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "made"));
    EXPECT_FALSE(CreateDir(Native("made")));              // exists already
    EXPECT_FALSE(CreateDir(Native("missing/below")));     // nothing above it is made
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
    EXPECT_FALSE(CreateDir(""));
}

TEST_F(FilesInFolder, CurrentDirFollowsSetCurrentDirEvenWhenLong) {
    const std::filesystem::path before = std::filesystem::current_path();
    // Deeper than the first buffer that GetCurrentDir tries.
    std::filesystem::path deep = folder_;
    for (int i = 0; i < 6; ++i) deep /= std::string(60, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);

    EXPECT_TRUE(SetCurrentDir(deep.string()));
    const AnsiString current = GetCurrentDir();
    std::filesystem::current_path(before);
    EXPECT_EQ(current, std::filesystem::canonical(deep).string());

    EXPECT_TRUE(SetCurrentDir(Backslashed("")));
    EXPECT_EQ(GetCurrentDir(), std::filesystem::canonical(folder_).string());
    std::filesystem::current_path(before);
    EXPECT_FALSE(SetCurrentDir(Native("missing")));
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(Files, ExecutablePathIsThisTestProgram) {
    const std::filesystem::path path(ExecutablePath());
    EXPECT_TRUE(path.is_absolute());
    EXPECT_EQ(path.stem(), "platform_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// Either separator becomes the system's own ('/' on POSIX, '\\' on Windows).
TEST(Files, NativePathWritesTheSystemsSeparator) {
    EXPECT_EQ(NativePath("deepmaps\\cup.bmp"), std::filesystem::path("deepmaps/cup.bmp").make_preferred().string());
    EXPECT_EQ(NativePath("a/b\\\\c"), std::filesystem::path("a/b//c").make_preferred().string());
}

}  // namespace
