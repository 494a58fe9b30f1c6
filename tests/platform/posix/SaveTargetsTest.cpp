// Saving to a result as the user's file system has it: through symbolic
// links to their target, to every name of a file with several, in place where
// no file can be made beside it or its owner cannot be kept; into FIFOs and
// devices as streams; a file the user may not write, a loop of links and
// kinds of file that take no picture, refused. Each case saves in a child
// that is an ordinary user (nobody, when the tests run as root), so that
// permissions hold.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "Bitmap.h"
#include "Exception.h"
#include "support/Fifo.h"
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

struct stat Stat(const fs::path& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info;
}
ino_t Inode(const fs::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_ino;
}

// A failed save's message, and for a file that could not be made or written
// the system's reason it carries: "Cannot create file … (EACCES)".
std::string Failure(const Exception& error) {
    const auto* stream = dynamic_cast<const EStreamError*>(&error);
    if (stream == nullptr) return error.Message();
    const char* code = strerrorname_np(stream->SystemCode());
    return error.Message() + " (" + (code != nullptr ? code : std::to_string(stream->SystemCode())) + ")";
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
                return Failure(error);
            }
        });
    }
    std::string CannotCreate(const std::string& name, const char* code) const {
        return "Cannot create file " + (folder / name).string() + " (" + code + ")";
    }

    // Saves the picture to folder/name here: "saved", or the error it raised.
    std::string Save(const std::string& name) const {
        try {
            Picture().SaveToFile((folder / name).string());
            return "saved";
        } catch (const Exception& error) {
            return Failure(error);
        }
    }
};

// The test's other user, for files of another owner: nobody, as root only.
const passwd* OtherUser() { return geteuid() == 0 ? getpwnam("nobody") : nullptr; }

// Saves as the other user in a child, the files' owners as they are.
std::string SaveAsOtherUser(const fs::path& path) {
    return file_safety::InChild([&] {
        const passwd* other = OtherUser();
        if (setgroups(0, nullptr) != 0 || setgid(other->pw_gid) != 0 || setuid(other->pw_uid) != 0)
            return std::string("(cannot become the other user)");
        try {
            Picture().SaveToFile(path.string());
            return std::string("saved");
        } catch (const Exception& error) {
            return Failure(error);
        }
    });
}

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
    EXPECT_EQ(SaveAsUser("a.bmp"), CannotCreate("a.bmp", "ELOOP"));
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

    EXPECT_EQ(SaveAsUser("r.bmp", 40), "Stream write error (EFBIG)");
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
        EXPECT_EQ(SaveAsUser(c.result), c.saved ? "saved" : CannotCreate(c.result, "EACCES"));
        if (fs::exists(folder / "locked" / "r.bmp")) {
            EXPECT_EQ(ReadBytes(folder / "locked" / "r.bmp"), c.saved ? PictureBytes() : kOld);
        }
        EXPECT_EQ(Listing(folder / c.listed), c.names) << "no temporary may be left";
    }
}

// A FIFO's reader gets the file's bytes, and the FIFO stays a FIFO: nothing
// is created beside it, renamed over it or emptied.
TEST_F(SaveTargetsTest, FifoTakesTheBytesAsAStream) {
    file_safety::FifoReader fifo(folder / "pipe");
    ASSERT_TRUE(fifo.Ready());
    EXPECT_EQ(Save("pipe"), "saved");
    EXPECT_EQ(fifo.Read(), PictureBytes());
    EXPECT_TRUE(S_ISFIFO(Stat(folder / "pipe").st_mode));
    EXPECT_EQ(Listing(folder), "pipe");
}

// Device nodes that the test makes in its own folder, as root: a character
// device (here the null device's numbers) is written as a stream and stays;
// a block device (of a number no driver holds) and a socket are refused.
TEST_F(SaveTargetsTest, CharacterDeviceTakesTheBytesAndOtherKindsAreRefused) {
    if (const std::string why = file_safety::NoDevicesIn(folder); !why.empty()) GTEST_SKIP() << why;
    const struct {
        const char* name;
        std::function<bool(const fs::path&)> make;
        const char* outcome;  // null: "Cannot create file" for a kind that takes no picture
        mode_t kind;
    } cases[] = {
        {"null", [](const fs::path& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }, "saved",
         S_IFCHR},
        {"disk", [](const fs::path& p) { return mknod(p.c_str(), S_IFBLK | 0666, makedev(240, 0)) == 0; }, nullptr,
         S_IFBLK},
        {"socket",
         [](const fs::path& p) {
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
             const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             close(fd);
             return bound;
         },
         nullptr, S_IFSOCK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make(folder / c.name));
        EXPECT_EQ(Save(c.name), c.outcome ? c.outcome : CannotCreate(c.name, "EINVAL"));
        EXPECT_EQ(Stat(folder / c.name).st_mode & S_IFMT, c.kind) << "replaced";
        fs::remove(folder / c.name);
        EXPECT_EQ(Listing(folder), "");
    }
}

// A result of another user keeps its owner and group: replaced with them
// where they can be given (root may), else written in place, also in a
// sticky folder where the rename would be refused.
TEST_F(SaveTargetsTest, AnotherUsersResultKeepsItsOwnerAndGroup) {
    const passwd* other = OtherUser();
    if (other == nullptr) GTEST_SKIP() << "needs root and the user nobody to have files of two owners";
    fs::create_directory(folder / "shared");
    fs::create_directory(folder / "others");
    fs::create_directory(folder / "sticky");
    ASSERT_EQ(chown((folder / "others").c_str(), other->pw_uid, other->pw_gid), 0);
    ASSERT_EQ(chmod((folder / "sticky").c_str(), 01777), 0);
    const struct {
        const char* what;
        const char* result;
        bool byOther;            // saved by the other user, else by root
        uid_t owner;             // the result's, before and after
        gid_t group;
        bool inPlace;
    } cases[] = {
        {"root saves over the other user's file", "shared/r.bmp", false, other->pw_uid, other->pw_gid, false},
        {"the other user saves over root's writable file in its own folder", "others/r.bmp", true, 0, 0, true},
        {"the other user saves over root's writable file in a sticky folder", "sticky/r.bmp", true, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path result = folder / c.result;
        WriteBytes(result, kOld);
        ASSERT_EQ(chown(result.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(result.c_str(), 0666), 0);
        const ino_t before = Inode(result);

        EXPECT_EQ(c.byOther ? SaveAsOtherUser(result) : Save(c.result), "saved");
        EXPECT_EQ(ReadBytes(result), PictureBytes());
        const struct stat after = Stat(result);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, 0666u);
        EXPECT_EQ(after.st_ino == before, c.inPlace);
        EXPECT_EQ(Listing(result.parent_path()), "r.bmp");
    }
}

// The temporary's name is short: a result of the longest name a folder takes
// is saved again and again; a longer one is refused before anything is made.
TEST_F(SaveTargetsTest, LongestNameIsSavedAgainAndALongerOneRefused) {
    const std::string longest(255 - 4, 'n'), tooLong(256 - 4, 'n');
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save == 0 ? "made" : "saved again");
        EXPECT_EQ(SaveAsUser(longest + ".bmp"), "saved");
        EXPECT_EQ(ReadBytes(folder / (longest + ".bmp")), PictureBytes());
    }
    EXPECT_EQ(SaveAsUser(tooLong + ".bmp"), CannotCreate(tooLong + ".bmp", "ENAMETOOLONG"));
    EXPECT_EQ(Listing(folder), longest + ".bmp");
}

}  // namespace
