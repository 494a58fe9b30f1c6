// Paths and folders: both separators, the folder part of a path, the
// current folder, the program's own path, and where an installed program
// finds its data and keeps the user's.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "Exception.h"
#include "Files.h"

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
    void SetUp() override {
        folder_ = std::filesystem::path(::testing::TempDir()) / ("files-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "file.txt") << "x";
    }
    // Where std::filesystem cannot remove the long names (on Windows), they
    // stay in the temporary folder.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Native(const std::string& name) const { return (folder_ / name).string(); }
    std::string Backslashed(const std::string& name) const { return folder_.string() + "\\" + name; }
    std::filesystem::path folder_;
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

TEST(Files, ProgramFolderIsTheExecutablesUntilAnotherIsChosen) {
    const AnsiString own = ExtractFileDir(ExecutablePath());
    EXPECT_EQ(ProgramFolder(), own);
    SetProgramFolder("/somewhere/else");
    const AnsiString chosen = ProgramFolder();
    SetProgramFolder(own);
    EXPECT_EQ(chosen, "/somewhere/else");
}

// Installed-ness comes from the layout alone. These folders are all writable
// (and the tests may run as root), so write permission cannot be what decides.
TEST_F(FilesInFolder, InstalledDataFolderFollowsTheLayout) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        const char* executable;  // in folder_
        const char* dataFolder;  // made in folder_, "" for none
        bool installed;
    } cases[] = {
        {"bin with share beside it", "usr/bin/program", "usr/share/sample-name", true},
        {"unpacked into any folder", "any/where/bin/program", "any/where/share/sample-name", true},
        {"bin without share", "opt/bin/program", "", false},
        {"another program's data", "other/bin/program", "other/share/another-name", false},
        {"not in a folder named bin", "build/out/program", "build/share/sample-name", false},
        {"samples beside the program", "tree/bin/program", "tree/bin/sample-name", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories((folder_ / c.executable).parent_path());
        std::ofstream(folder_ / c.executable) << "x";
        if (*c.dataFolder != '\0') fs::create_directories(folder_ / c.dataFolder);
        const AnsiString found = InstalledDataFolder(Native(c.executable), "sample-name");
        if (c.installed)
            EXPECT_EQ(fs::canonical(found.c_str()), fs::canonical(folder_ / c.dataFolder));
        else
            EXPECT_EQ(found, "");
    }
    // A file of the data folder's name is no data folder.
    fs::create_directories(folder_ / "file/bin");
    fs::create_directories(folder_ / "file/share");
    std::ofstream(folder_ / "file/share/sample-name") << "x";
    EXPECT_EQ(InstalledDataFolder(Native("file/bin/program"), "sample-name"), "");
}

// Sets an environment variable (nullptr: unsets it) for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Files, UserDataFolderFollowsXdgDataHome) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string accountHome = user->pw_dir;
    const struct {
        const char* dataHome;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/data/home", "/home/u", "/data/home/name"},
        {nullptr, "/home/u", "/home/u/.local/share/name"},
        {"", "/home/u", "/home/u/.local/share/name"},
        {"relative/data", "/home/u", "/home/u/.local/share/name"},  // a relative one is ignored
        {nullptr, nullptr, accountHome + "/.local/share/name"},      // the account's home
        {nullptr, "", accountHome + "/.local/share/name"},
        {nullptr, "relative/home", ""},                              // no home to put it in
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        const ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        const ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(UserDataFolder("name"), c.folder);
    }
}

class UserDataFolderTest : public FilesInFolder {
protected:
    void SetUp() override {
        FilesInFolder::SetUp();
        std::filesystem::create_directories(folder_ / "samples/maps");
        std::ofstream(folder_ / "samples/maps/a.bmp") << "sample a";
        std::ofstream(folder_ / "samples/maps/b.bmp") << "sample b";
        std::ofstream(folder_ / "samples/top.bmp") << "sample top";
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static unsigned Mode(const std::filesystem::path& path) {
        struct stat info;
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
};

TEST_F(UserDataFolderTest, FirstStartMakesThePrivateFoldersWithTheSamples) {
    const std::filesystem::path user = folder_ / "home/.local/share/name";
    MakeUserDataFolder(user.string(), Native("samples"));
    EXPECT_EQ(Read(user / "maps/a.bmp"), "sample a");
    EXPECT_EQ(Read(user / "maps/b.bmp"), "sample b");
    EXPECT_EQ(Read(user / "top.bmp"), "sample top");
    for (const auto& made : {folder_ / "home", folder_ / "home/.local", folder_ / "home/.local/share", user}) {
        SCOPED_TRACE(made.string());
        EXPECT_EQ(Mode(made), 0700u);
    }
}

TEST_F(UserDataFolderTest, LaterStartsKeepTheUsersFilesAndAddWhatIsMissing) {
    const std::filesystem::path user = folder_ / "user";
    MakeUserDataFolder(user.string(), Native("samples"));
    std::ofstream(user / "maps/a.bmp") << "the user's own";
    std::filesystem::remove(user / "maps/b.bmp");
    std::filesystem::create_directories(user / "rendered");
    std::ofstream(user / "rendered/cup.bmp") << "a result";

    MakeUserDataFolder(user.string(), Native("samples"));
    EXPECT_EQ(Read(user / "maps/a.bmp"), "the user's own");
    EXPECT_EQ(Read(user / "maps/b.bmp"), "sample b");
    EXPECT_EQ(Read(user / "rendered/cup.bmp"), "a result");
}

// Installed into ~/.local, the user's folder is the installed data folder.
TEST_F(UserDataFolderTest, TheSamplesOwnFolderIsUsedAsItIs) {
    MakeUserDataFolder(Native("samples"), Native("samples"));
    MakeUserDataFolder(Native("samples/../samples"), Native("samples"));
    EXPECT_EQ(Read(folder_ / "samples/maps/a.bmp"), "sample a");
}

TEST_F(UserDataFolderTest, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
    std::ofstream(folder_ / "in-the-way") << "a file";
    const struct {
        std::string folder;
        std::string named;
    } cases[] = {
        {Native("in-the-way"), Native("in-the-way")},               // the folder is a file
        {Native("in-the-way/name"), Native("in-the-way/name")},     // a file above it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        try {
            MakeUserDataFolder(c.folder, Native("samples"));
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), "Cannot create folder " + c.named);
        }
    }
    EXPECT_THROW(MakeUserDataFolder(Native("user"), Native("no-samples")), Exception);
}

}  // namespace
