// What Windows does otherwise than POSIX, at the platform's file calls: a save
// replaces an existing file (rename does not there) but not one marked
// read-only, writes a file of several names in place and the null device as a
// stream; one file is known by its volume and index whatever its spelling;
// files are binary (text mode ends a read at a 0x1A byte and turns 0x0A into
// 0x0D 0x0A), and names are UTF-16 at the system, so Cyrillic names and names
// longer than the system's 260 characters work.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Bitmap.h"
#include "Exception.h"
#include "FileIdentity.h"
#include "Files.h"
#include "ImageLoader.h"
#include "InstalledLayout.h"
#include "support/FileSafety.h"

namespace {

namespace fs = std::filesystem;
using file_safety::Listing;

using PixelBytes = std::array<std::uint8_t, 3>;
using PixelRule = std::function<PixelBytes(int x, int y)>;

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A 24-bit picture of width × height saved under the UTF-8 name.
void Save(const std::string& name, int width, int height, const PixelRule& rule) {
    TBitmap picture;
    picture.SetWidth(width);
    picture.SetHeight(height);
    picture.SetPixelFormat(pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) std::ranges::copy(rule(x, y), picture.ScanLine(y) + 3 * x);
    picture.SaveToFile(name);
}
void Save(const std::string& name, int width, int height) {
    Save(name, width, height, [](int x, int y) {
        return PixelBytes{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7};
    });
}

// The picture in the file, as 24-bit rows; empty when it does not load.
std::unique_ptr<TBitmap> Load(const std::string& name) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetHandle(LoadImageA(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
    bitmap->SetPixelFormat(pf24bit);
    return bitmap;
}
std::pair<int, int> SizeOf(const std::string& name) {
    const auto bitmap = Load(name);
    return {bitmap->Width(), bitmap->Height()};
}
std::uintmax_t SavedSize(int width, int height) {
    return 54 + BitmapImage::RowSizeFor(width) * static_cast<std::uintmax_t>(height);
}

class WindowsFiles : public file_safety::ScratchFolderTest {
protected:
    std::string At(const std::string& name) const { return Utf8(folder) + "\\" + name; }
};

// The size of a file read past the system's limits: through the \\?\ prefix,
// which takes any whole name, and not through the program's own calls.
fs::path LongName(const std::string& absolute) {
    return L"\\\\?\\" + fs::path(std::u8string(absolute.begin(), absolute.end())).wstring();
}
long LongFileSize(const std::string& absolute) {
    const std::wstring name = LongName(absolute).wstring();
    std::FILE* file = _wfopen(name.c_str(), L"rb");
    if (file == nullptr) return -1;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    return size;
}

TEST_F(WindowsFiles, SavingReplacesAnExistingResultAndLeavesNoTemporaryFile) {
    Save(At("r.bmp"), 2, 2);
    Save(At("r.bmp"), 5, 3);
    EXPECT_EQ(SizeOf(At("r.bmp")), std::make_pair(5, 3));
    EXPECT_EQ(fs::file_size(folder / "r.bmp"), SavedSize(5, 3));
    EXPECT_EQ(Listing(folder), "r.bmp");
}

// A file marked read-only is one the user meant to keep: refused by its
// attribute, which a rename would pass over (Wine's replaces it).
TEST_F(WindowsFiles, ReadOnlyResultIsRefusedAndKept) {
    Save(At("r.bmp"), 2, 2);
    // Without write permission: the read-only attribute, on Windows.
    fs::permissions(folder / "r.bmp", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    try {
        Save(At("r.bmp"), 5, 3);
        ADD_FAILURE() << "saved over a read-only file";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Cannot create file " + At("r.bmp"));
    }
    EXPECT_EQ(SizeOf(At("r.bmp")), std::make_pair(2, 2));
    fs::permissions(folder / "r.bmp", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Listing(folder), "r.bmp");
}

// A file of two names is written in place, so that both show the picture.
TEST_F(WindowsFiles, EveryNameOfAFileShowsTheNewPicture) {
    Save(At("r.bmp"), 2, 2);
    fs::create_hard_link(folder / "r.bmp", folder / "other.bmp");
    Save(At("r.bmp"), 5, 3);
    EXPECT_EQ(SizeOf(At("r.bmp")), std::make_pair(5, 3));
    EXPECT_EQ(SizeOf(At("other.bmp")), std::make_pair(5, 3));
    EXPECT_EQ(Listing(folder), "other.bmp r.bmp");
}

// The null device takes the bytes as a stream, and no file is made for it.
TEST_F(WindowsFiles, NullDeviceTakesTheBytes) {
    ASSERT_TRUE(SetCurrentDir(Utf8(folder)));
    EXPECT_TRUE(IsStream("NUL"));
    Save("NUL", 5, 3);
    EXPECT_EQ(Listing(folder), "");
    EXPECT_FALSE(IsStream(At("missing.bmp")));
}

// One file by its names: the same volume and file index, whatever the
// spelling; another file, or none, is not the same.
TEST_F(WindowsFiles, SameFileIsTheSameWhateverItsSpelling) {
    Save(At("a.bmp"), 2, 2);
    Save(At("b.bmp"), 2, 2);
    ASSERT_TRUE(CreateDir(At("sub")));
    EXPECT_TRUE(SameFile(At("a.bmp"), At("sub\\..\\a.bmp")));
    EXPECT_TRUE(SameFile(At("a.bmp"), At("A.BMP")));
    EXPECT_TRUE(SameFile(At("a.bmp"), Utf8(folder) + "/a.bmp"));
    EXPECT_FALSE(SameFile(At("a.bmp"), At("b.bmp")));
    EXPECT_FALSE(SameFile(At("a.bmp"), At("missing.bmp")));
    EXPECT_FALSE(SameFile(At("missing.bmp"), At("missing.bmp")));
}

TEST_F(WindowsFiles, BytesThatTextModeWouldChangeAreReadAndWrittenAsTheyAre) {
    // 0x1A ends a text-mode read, 0x0A gains a 0x0D before it in a text-mode
    // write, and 0x0D 0x0A loses its 0x0D in a text-mode read.
    const PixelRule textBytes = [](int x, int) -> PixelBytes {
        return x % 2 == 0 ? PixelBytes{0x1A, 0x0A, 0x0D} : PixelBytes{0x0D, 0x0A, 0x1A};
    };
    Save(At("text.bmp"), 7, 4, textBytes);
    EXPECT_EQ(fs::file_size(folder / "text.bmp"), SavedSize(7, 4));
    const auto read = Load(At("text.bmp"));
    ASSERT_EQ(read->Width(), 7);
    ASSERT_EQ(read->Height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) {
            const PixelBytes expected = textBytes(x, y);
            const std::uint8_t* pixel = read->ScanLine(y) + 3 * x;
            ASSERT_EQ((PixelBytes{pixel[0], pixel[1], pixel[2]}), expected) << x << ", " << y;
        }
}

TEST_F(WindowsFiles, CyrillicNamesAreTheNamesOnTheDisk) {
    const std::string dir = At("папка"), map = At("папка\\карта.bmp");
    ASSERT_TRUE(CreateDir(dir));
    Save(map, 4, 3);
    // The system sees the same letters, not their ANSI-code-page mojibake.
    EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / u8"папка" / u8"карта.bmp"));
    EXPECT_TRUE(FileExists(map));
    EXPECT_EQ(SizeOf(map), std::make_pair(4, 3));
    ASSERT_TRUE(SetCurrentDir(dir));
    EXPECT_EQ(GetCurrentDir(), dir);
    EXPECT_TRUE(FileExists("карта.bmp"));
    SetCurrentDir(Utf8(folder));
}

// An installed wizard's first start copies the samples, folders and all, into
// the user's folder; a later start keeps what the user changed and adds what
// is missing.
TEST_F(WindowsFiles, TheUsersFolderGetsTheSamplesAndKeepsTheUsersFiles) {
    fs::create_directories(folder / "samples" / "maps");
    std::ofstream(folder / "samples" / "maps" / "a.bmp") << "sample a";
    std::ofstream(folder / "samples" / "maps" / "b.bmp") << "sample b";
    std::ofstream(folder / "samples" / "top.bmp") << "sample top";
    const auto read = [](const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const fs::path user = folder / "Local" / "stereogram";

    MakeUserDataFolder(At("Local\\stereogram"), At("samples"));
    EXPECT_EQ(read(user / "maps" / "a.bmp"), "sample a");
    EXPECT_EQ(read(user / "maps" / "b.bmp"), "sample b");
    EXPECT_EQ(read(user / "top.bmp"), "sample top");

    std::ofstream(user / "maps" / "a.bmp") << "the user's own";
    fs::remove(user / "maps" / "b.bmp");
    MakeUserDataFolder(At("Local\\stereogram"), At("samples"));
    EXPECT_EQ(read(user / "maps" / "a.bmp"), "the user's own");
    EXPECT_EQ(read(user / "maps" / "b.bmp"), "sample b");
}

TEST_F(WindowsFiles, NamesLongerThanTheSystemsLimitWork) {
    std::string dir = Utf8(folder);
    for (char c = 'a'; c < 'f'; ++c) {
        dir += "\\" + std::string(60, c);
        ASSERT_TRUE(CreateDir(dir)) << dir.size() << " characters";
    }
    const std::string map = dir + "\\map.bmp";
    ASSERT_GT(map.size(), 260u);
    Save(map, 4, 3);
    EXPECT_EQ(LongFileSize(map), static_cast<long>(SavedSize(4, 3)));
    EXPECT_TRUE(FileExists(map));
    EXPECT_EQ(SizeOf(map), std::make_pair(4, 3));
    // Written with either separator.
    std::string slashed = map;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    EXPECT_TRUE(FileExists(slashed));
    // The scratch folder's clean-up walks it without the prefix, which these
    // names need: removed here, deepest first.
    _wunlink(LongName(map).c_str());
    for (; dir.size() > Utf8(folder).size(); dir.resize(dir.rfind('\\'))) _wrmdir(LongName(dir).c_str());
}

}  // namespace
