// Saving to a result as the user's file system has it: through symbolic
// links to their target, to every name of a file with several, in place where
// no file can be made beside it; a file the user may not write, and a loop
// of links, refused. Each case saves in a child that is an ordinary user
// (nobody, when the tests run as root), so that permissions hold.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "Bitmap.h"
#include "Exception.h"
#include "support/FileSafety.h"
#include "support/ProcessLimits.h"

namespace {

namespace fs = std::filesystem;
using file_safety::Listing;
using file_safety::ReadBytes;
using file_safety::WriteBytes;

const std::string kOld = "the old picture";

// The picture that every case saves, and its file's bytes.
TBitmap& Picture() {
    static TBitmap picture;
    if (picture.Width() == 0) {
        picture.SetWidth(7);
        picture.SetHeight(3);
        picture.SetPixelFormat(pf24bit);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 21; ++x) picture.ScanLine(y)[x] = static_cast<std::uint8_t>(x * 11 + y);
    }
    return picture;
}
std::string PictureBytes() {
    std::string bytes;
    Picture().WriteBmp([&](const std::uint8_t* data, std::size_t size) { bytes.append(data, data + size); });
    return bytes;
}

ino_t Inode(const fs::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_ino;
}

void Lock(const fs::path& folder) { fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec); }
void ReadOnly(const fs::path& file) { fs::permissions(file, fs::perms::owner_read); }

class SaveTargetsTest : public file_safety::ScratchFolderTest {
protected:
    // Saves the picture to folder/name in a child that is an ordinary user:
    // "saved", or the error it raised.
    std::string SaveAsUser(const std::string& name, rlim_t fileSizeLimit = 0) {
        const std::string path = (folder / name).string();
        return file_safety::InChild([&] {
            if (!file_safety::BecomeOrdinaryUser(folder)) return std::string("(cannot become an ordinary user)");
            if (fileSizeLimit != 0 && !file_safety::LimitFileSize(fileSizeLimit)) return std::string("(no limit)");
            try {
                Picture().SaveToFile(path);
                return std::string("saved");
            } catch (const Exception& error) {
                return error.Message();
            }
        });
    }
    std::string CannotCreate(const std::string& name) const { return "Cannot create file " + (folder / name).string(); }
};

TEST_F(SaveTargetsTest, SymbolicLinksLeadTheSaveToTheirTarget) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> arrange;
    } cases[] = {
        {"a link to a file in another folder",
         [](const fs::path& f) { fs::create_symlink("pictures/target.bmp", f / "r.bmp"); }},
        {"a link to a link to the file, the second absolute",
         [](const fs::path& f) {
             fs::create_symlink(f / "pictures" / "target.bmp", f / "pictures" / "second.bmp");
             fs::create_symlink("pictures/second.bmp", f / "r.bmp");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder / "pictures");
        WriteBytes(folder / "pictures" / "target.bmp", kOld);
        c.arrange(folder);
        const fs::path link = fs::read_symlink(folder / "r.bmp");
        const ino_t before = Inode(folder / "pictures" / "target.bmp");

        EXPECT_EQ(SaveAsUser("r.bmp"), "saved");
        EXPECT_EQ(ReadBytes(folder / "pictures" / "target.bmp"), PictureBytes());
        ASSERT_TRUE(fs::is_symlink(folder / "r.bmp")) << "the link was replaced";
        EXPECT_EQ(fs::read_symlink(folder / "r.bmp"), link);
        // A new file renamed over the target: its temporary lay beside it.
        EXPECT_NE(Inode(folder / "pictures" / "target.bmp"), before);
        EXPECT_EQ(Listing(folder / "pictures"), fs::exists(folder / "pictures" / "second.bmp")
                                                    ? "second.bmp target.bmp"
                                                    : "target.bmp");
    }
}

TEST_F(SaveTargetsTest, DanglingLinkGetsItsTargetCreatedAndALoopIsRefused) {
    fs::create_directory(folder / "pictures");
    fs::create_symlink("pictures/new.bmp", folder / "dangling.bmp");
    EXPECT_EQ(SaveAsUser("dangling.bmp"), "saved");
    EXPECT_EQ(ReadBytes(folder / "pictures" / "new.bmp"), PictureBytes());
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.bmp"));

    fs::create_symlink("b.bmp", folder / "a.bmp");
    fs::create_symlink("a.bmp", folder / "b.bmp");
    EXPECT_EQ(SaveAsUser("a.bmp"), CannotCreate("a.bmp"));
    EXPECT_EQ(fs::read_symlink(folder / "a.bmp"), "b.bmp");
    EXPECT_EQ(fs::read_symlink(folder / "b.bmp"), "a.bmp");
    EXPECT_EQ(Listing(folder), "a.bmp b.bmp dangling.bmp pictures");
    EXPECT_EQ(Listing(folder / "pictures"), "new.bmp");
}

// A file of two names is written in place, so that both show the picture; a
// write that fails part-way (here: the file size limit) leaves it
// incomplete, as the platform's own save would, with the platform's message.
TEST_F(SaveTargetsTest, EveryNameOfAFileShowsTheNewPicture) {
    WriteBytes(folder / "r.bmp", kOld);
    fs::create_directory(folder / "elsewhere");
    fs::create_hard_link(folder / "r.bmp", folder / "elsewhere" / "other.bmp");
    const ino_t inode = Inode(folder / "r.bmp");

    EXPECT_EQ(SaveAsUser("r.bmp"), "saved");
    EXPECT_EQ(ReadBytes(folder / "r.bmp"), PictureBytes());
    EXPECT_EQ(ReadBytes(folder / "elsewhere" / "other.bmp"), PictureBytes());
    EXPECT_EQ(Inode(folder / "r.bmp"), inode);
    EXPECT_EQ(fs::hard_link_count(folder / "r.bmp"), 2u);
    EXPECT_EQ(Listing(folder), "elsewhere r.bmp");

    EXPECT_EQ(SaveAsUser("r.bmp", 40), "Stream write error");
    EXPECT_EQ(ReadBytes(folder / "elsewhere" / "other.bmp"), ReadBytes(folder / "r.bmp")) << "still one file";
    EXPECT_EQ(Listing(folder), "elsewhere r.bmp");
}

// Where no file can be made beside the result, a result the user may write
// is written in place; one the user may not write is refused, wherever it is.
TEST_F(SaveTargetsTest, PermissionsOfTheResultAndItsFolderDecide) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> arrange;
        const char* result;
        bool saved;
        const char* listed;  // the folder whose names are...
        const char* names;   // ...these afterwards
    } cases[] = {
        {"a writable result in a folder that takes no new file",
         [](const fs::path& f) {
             WriteBytes(f / "locked" / "r.bmp", kOld);
             Lock(f / "locked");
         },
         "locked/r.bmp", true, "locked", "r.bmp"},
        {"a new result in a folder that takes no new file", [](const fs::path& f) { Lock(f / "locked"); },
         "locked/r.bmp", false, "locked", ""},
        {"a read-only result in a writable folder",
         [](const fs::path& f) {
             WriteBytes(f / "locked" / "r.bmp", kOld);
             ReadOnly(f / "locked" / "r.bmp");
         },
         "locked/r.bmp", false, "locked", "r.bmp"},
        {"a read-only result in a folder that takes no new file",
         [](const fs::path& f) {
             WriteBytes(f / "locked" / "r.bmp", kOld);
             ReadOnly(f / "locked" / "r.bmp");
             Lock(f / "locked");
         },
         "locked/r.bmp", false, "locked", "r.bmp"},
        {"a link to a read-only result",
         [](const fs::path& f) {
             WriteBytes(f / "locked" / "r.bmp", kOld);
             ReadOnly(f / "locked" / "r.bmp");
             fs::create_symlink("locked/r.bmp", f / "link.bmp");
         },
         "link.bmp", false, "locked", "r.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        fs::create_directory(folder / "locked");
        c.arrange(folder);
        EXPECT_EQ(SaveAsUser(c.result), c.saved ? "saved" : CannotCreate(c.result));
        if (fs::exists(folder / "locked" / "r.bmp")) {
            EXPECT_EQ(ReadBytes(folder / "locked" / "r.bmp"), c.saved ? PictureBytes() : kOld);
        }
        EXPECT_EQ(Listing(folder / c.listed), c.names) << "no temporary may be left";
    }
}

}  // namespace
