// Where the program's folder is, and the user's own folder of an installed
// program: POSIX's home and XDG folders.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Exception.h"
#include "Files.h"
#include "InstalledLayout.h"
#include "platform/ScopedEnvironment.h"
#include "ProgramFolder.h"
#include "support/FileSafety.h"

namespace {

// Adds path spelling to the scratch folder of the base fixture; the tests below build their trees
// under `folder`, so the cases don't touch real installed or user data.
class DataFolderTest : public file_safety::ScratchFolderTest {
protected:
    // Joins without normalising, so a name holding ".." reaches the code under test as written;
    // the samples/../samples case depends on that.
    std::string Native(const std::string& name) const { return (folder / name).string(); }
};

TEST(Files, ProgramFolderIsTheExecutablesUntilAnotherIsChosen) {
    // The default answer is read from the executable's path, so the test holds wherever the build
    // puts the binary.
    const AnsiString own = ExtractFileDir(ExecutablePath());
    EXPECT_EQ(ProgramFolder(), own);
    SetProgramFolder("/somewhere/else");
    const AnsiString chosen = ProgramFolder();
    // The choice outlives the call, so it is put back before the check; other tests of this
    // process then see the executable's folder again.
    SetProgramFolder(own);
    EXPECT_EQ(chosen, "/somewhere/else");
}

// Installed-ness comes from the layout alone. These folders are all writable
// (and the tests may run as root), so write permission cannot be what decides.
TEST_F(DataFolderTest, InstalledDataFolderFollowsTheLayout) {
    namespace fs = std::filesystem;
    // Each row has a top folder of its own (usr, any, opt, ...), since the tree grows through the
    // loop and one row's share folder must not answer for another. A row counts as installed when
    // the program's folder is named bin and share/sample-name stands beside it.
    const struct {
        const char* name;
        const char* executable;  // in folder
        const char* dataFolder;  // made in folder, "" for none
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
        fs::create_directories((folder / c.executable).parent_path());
        // The temporary stream closes at the end of the statement; it creates the file but no
        // folders, hence the create_directories before it.
        std::ofstream(folder / c.executable) << "x";
        if (*c.dataFolder != '\0') fs::create_directories(folder / c.dataFolder);
        const AnsiString found = InstalledDataFolder(Native(c.executable), "sample-name");
        // Compared in canonical form, so another spelling of the same folder passes. An empty
        // answer cannot slip through: canonical throws for a path that doesn't exist.
        if (c.installed)
            EXPECT_EQ(fs::canonical(found.c_str()), fs::canonical(folder / c.dataFolder));
        else
            EXPECT_EQ(found, "");
    }
    // A file of the data folder's name is no data folder.
    fs::create_directories(folder / "file/bin");
    fs::create_directories(folder / "file/share");
    // Here bin and share are both in place, so the only thing left to reject is that sample-name
    // is a regular file.
    std::ofstream(folder / "file/share/sample-name") << "x";
    EXPECT_EQ(InstalledDataFolder(Native("file/bin/program"), "sample-name"), "");
}

TEST(Files, UserDataFolderFollowsXdgDataHome) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    // Copied at once, because getpwuid returns static storage that a later call may overwrite.
    const std::string accountHome = user->pw_dir;
    // The order the rows pin down: an absolute XDG_DATA_HOME wins, then HOME with .local/share,
    // then the account's home. Empty counts as unset for both variables, but a relative HOME gives
    // "" instead of falling back to the account.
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
        // A null pointer cannot be made into a std::string, so unset variables are spelled out.
        SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        // Both guards live until the end of the iteration, so each row starts from the environment
        // the test was run with.
        const ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        const ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(UserDataFolder("name"), c.folder);
    }
}

// Adds a small samples tree with files at the top and one level down, so a copy that doesn't
// descend into folders is noticed.
class UserDataFolderTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        std::filesystem::create_directories(folder / "samples/maps");
        std::ofstream(folder / "samples/maps/a.bmp") << "sample a";
        std::ofstream(folder / "samples/maps/b.bmp") << "sample b";
        std::ofstream(folder / "samples/top.bmp") << "sample top";
    }
    // A missing file reads as "", which differs from the sample texts, so comparing contents also
    // proves that the file exists.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The mask keeps the set-id and sticky bits too, so expecting 0700 rules them out; a path that
    // cannot be read gives 0.
    static unsigned Mode(const std::filesystem::path& path) {
        struct stat info;
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
};

TEST_F(UserDataFolderTest, FirstStartMakesThePrivateFoldersWithTheSamples) {
    const std::filesystem::path user = folder / "home/.local/share/name";
    MakeUserDataFolder(user.string(), Native("samples"));
    EXPECT_EQ(Read(user / "maps/a.bmp"), "sample a");
    EXPECT_EQ(Read(user / "maps/b.bmp"), "sample b");
    EXPECT_EQ(Read(user / "top.bmp"), "sample top");
    // Every level that was missing is checked, not just the last: a plain mkdir under umask 022
    // would leave 0755 on the parents.
    for (const auto& made : {folder / "home", folder / "home/.local", folder / "home/.local/share", user}) {
        SCOPED_TRACE(made.string());
        EXPECT_EQ(Mode(made), 0700u);
    }
}

TEST_F(UserDataFolderTest, LaterStartsKeepTheUsersFilesAndAddWhatIsMissing) {
    const std::filesystem::path user = folder / "user";
    MakeUserDataFolder(user.string(), Native("samples"));
    std::ofstream(user / "maps/a.bmp") << "the user's own";
    std::filesystem::remove(user / "maps/b.bmp");
    std::filesystem::create_directories(user / "rendered");
    std::ofstream(user / "rendered/cup.bmp") << "a result";

    // The second call meets a changed file, a deleted one and a folder the samples don't have.
    // Merging goes file by file: what exists stays, and a deleted sample comes back.
    MakeUserDataFolder(user.string(), Native("samples"));
    EXPECT_EQ(Read(user / "maps/a.bmp"), "the user's own");
    EXPECT_EQ(Read(user / "maps/b.bmp"), "sample b");
    EXPECT_EQ(Read(user / "rendered/cup.bmp"), "a result");
}

// Installed into ~/.local, the user's folder is the installed data folder.
TEST_F(UserDataFolderTest, TheSamplesOwnFolderIsUsedAsItIs) {
    MakeUserDataFolder(Native("samples"), Native("samples"));
    // The same folder under another spelling, which comparing the two strings would not notice;
    // copying a file onto itself could empty it.
    MakeUserDataFolder(Native("samples/../samples"), Native("samples"));
    EXPECT_EQ(Read(folder / "samples/maps/a.bmp"), "sample a");
}

TEST_F(UserDataFolderTest, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
    std::ofstream(folder / "in-the-way") << "a file";
    // The message names the folder asked for, even when the obstacle is its parent: the second row
    // expects in-the-way/name, not in-the-way.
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
    // A missing samples folder is an error as well, though only its type is checked here.
    EXPECT_THROW(MakeUserDataFolder(Native("user"), Native("no-samples")), Exception);
}

}  // namespace
