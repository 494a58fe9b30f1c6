// Runs that fail on the command line: each ends with exit status 1 and one
// line naming what went wrong, keeps an earlier result byte for byte, leaves
// no temporary file, and a corrected call in the same process then succeeds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <utility>

#include "Bitmap.h"
#include "CommandLine.h"
#include "generation/FileSafety.h"

namespace {

namespace fs = std::filesystem;
using file_safety::Listing;
using file_safety::ReadBytes;
using file_safety::SavedSize;
using file_safety::WritePicture;
using file_safety::WriteBytes;

constexpr int kWidth = 100, kHeight = 30;
const std::string kEarlier = "an earlier result that must survive";

// Standard output that does something once a given line has been printed: the
// moment between the checks and the loading of the depth map.
class LineTrigger : public std::stringbuf {
public:
    LineTrigger(std::string line, std::function<void()> action) : line_(line + "\n"), action_(std::move(action)) {}
    std::string LastLine() const {
        std::string text = str();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text.substr(text.find_last_of('\n') + 1);
    }

protected:
    int sync() override {
        if (action_ && str().find(line_) != std::string::npos) std::exchange(action_, nullptr)();
        return 0;
    }

private:
    std::string line_;
    std::function<void()> action_;
};

struct Case {
    const char* what;
    std::function<void(const fs::path& folder)> arrange;  // before the call
    const char* result;                                   // as typed, from the folder
    std::function<void(const fs::path& folder)> afterChecks = nullptr;
    rlim_t fileSizeLimit = 0;  // 0: none
    std::string message;       // after "stereogram: "; names are relative to the folder
    const char* lastPrinted;   // the stage the run stopped in
    const char* kept;          // a file that must survive, or null
    const char* watched;       // the folder that must hold exactly...
    const char* listing;       // ...these names afterwards
    std::function<void(const fs::path& folder)> correct;  // in the same process, before the corrected call
    const char* correctedResult;
    std::uintmax_t correctedSize;
};

class FailedRunTest : public file_safety::ScratchFolderTest {
protected:
    // Each case in a child of its own, which makes a fresh start of the
    // command for both calls and keeps its limits and folder changes away
    // from the tests; it reports everything the user would see.
    void ExpectFailsSafelyThenSucceeds(const Case& c) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        WritePicture(folder / "map.bmp", kWidth, kHeight);
        c.arrange(folder);
        const std::string keptBefore = c.kept ? ReadBytes(folder / c.kept) : "";

        const std::string report = file_safety::InChild([&] {
            const auto call = [&](const char* result, std::stringbuf& printed, std::string& errors) {
                fs::current_path(folder);  // started from the folder, as a user would
                std::ostream out(&printed);
                std::ostringstream err;
                const char* argv[] = {"stereogram", "map.bmp", result};
                const int status = RunCommandLine(3, argv, out, err);
                errors = err.str();
                return status;
            };
            if (c.fileSizeLimit != 0 && !file_safety::LimitFileSize(c.fileSizeLimit)) return std::string("(no limit)");
            LineTrigger printed("Загрузка карты глубины... В процессе",
                                c.afterChecks ? std::function<void()>([&] { c.afterChecks(folder); }) : nullptr);
            std::string errors;
            std::string report = "failed: exit " + std::to_string(call(c.result, printed, errors)) + "\n" + errors;
            report += "last printed: " + printed.LastLine() + "\n";
            if (c.kept) report += std::string("kept: ") + (ReadBytes(folder / c.kept) == keptBefore ? "yes" : "no") + "\n";
            report += "in " + std::string(c.watched) + ": " + Listing(folder / c.watched) + "\n";

            c.correct(folder);
            std::stringbuf printedAgain;
            const int status = call(c.correctedResult, printedAgain, errors);
            std::error_code noSize;
            report += "corrected: exit " + std::to_string(status) + "\n" + errors +
                      "saved: " + std::to_string(fs::file_size(folder / c.correctedResult, noSize)) + " bytes\n";
            return report;
        });

        const std::string expected = "failed: exit 1\nstereogram: " + c.message + "\n" +
                                     "last printed: " + c.lastPrinted + "\n" +
                                     (c.kept ? "kept: yes\n" : "") + "in " + c.watched + ": " + c.listing + "\n" +
                                     "corrected: exit 0\nsaved: " + std::to_string(c.correctedSize) + " bytes\n";
        EXPECT_EQ(report, expected);
    }
};

void Nothing(const fs::path&) {}
const char* const kLoading = "Загрузка карты глубины... В процессе";
const char* const kSaving = "Сохранение изображения... В процессе";

TEST_F(FailedRunTest, EachFailureKeepsWhatWasThereAndTheNextCallWorks) {
    const std::string at = folder.string() + "/";
    const Case cases[] = {
        {"the result's folder cannot be made: its parent is a file",
         [](const fs::path& f) { WriteBytes(f / "note.txt", "notes"); }, "note.txt/out/r.bmp", nullptr, 0,
         "Cannot create file " + at + "note.txt/out/r.bmp", kSaving, "note.txt", ".", "map.bmp note.txt", Nothing,
         "out/r.bmp", SavedSize(kWidth, kHeight)},
        {"the result is a folder",
         [](const fs::path& f) {
             fs::create_directory(f / "r.bmp");
             WriteBytes(f / "r.bmp" / "inside.txt", "mine");
         },
         "r.bmp", nullptr, 0, "Cannot create file " + at + "r.bmp", kSaving, "r.bmp/inside.txt", ".",
         "map.bmp r.bmp", Nothing, "r2.bmp", SavedSize(kWidth, kHeight)},
        {"the disk fills up while the result is written",
         [](const fs::path& f) { WriteBytes(f / "r.bmp", kEarlier); }, "r.bmp", nullptr, 4096, "Stream write error",
         kSaving, "r.bmp", ".", "map.bmp r.bmp", [](const fs::path&) { file_safety::LiftFileSizeLimit(); },
         "r.bmp", SavedSize(kWidth, kHeight)},
        {"the depth map is deleted after the checks",
         [](const fs::path& f) { WriteBytes(f / "r.bmp", kEarlier); }, "r.bmp",
         [](const fs::path& f) { fs::remove(f / "map.bmp"); }, 0, "Не удалось загрузить карту глубины " + at + "map.bmp",
         kLoading, "r.bmp", ".", "r.bmp", [](const fs::path& f) { WritePicture(f / "map.bmp", kWidth, kHeight); },
         "r.bmp", SavedSize(kWidth, kHeight)},
        {"the depth map is replaced by a narrower one after the checks",
         [](const fs::path& f) { WriteBytes(f / "r.bmp", kEarlier); }, "r.bmp",
         [](const fs::path& f) { WritePicture(f / "map.bmp", 80, kHeight); }, 0,
         "Карта глубины " + at + "map.bmp теперь имеет размеры 80 x 30 вместо 100 x 30", kLoading, "r.bmp", ".",
         "map.bmp r.bmp", Nothing, "r.bmp", SavedSize(80, kHeight)},
    };
    for (const Case& c : cases) ExpectFailsSafelyThenSucceeds(c);
}

TEST_F(FailedRunTest, ReadOnlyFoldersKeepWhatWasThereAndTheNextCallWorks) {
    const file_safety::PermissionsEnforced enforced;
    if (file_safety::PermissionsDoNotStopWrites(folder))
        GTEST_SKIP() << "this process writes into read-only folders even without CAP_DAC_OVERRIDE, so they cannot fail";
    const std::string at = folder.string() + "/";
    const auto readOnly = [](const fs::path& f) {
        fs::permissions(f / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    };
    const auto writable = [](const fs::path& f) { fs::permissions(f / "ro", fs::perms::owner_all); };
    const Case cases[] = {
        {"the result's folder cannot be made: its parent is read-only",
         [&](const fs::path& f) {
             fs::create_directory(f / "ro");
             readOnly(f);
         },
         "ro/out/r.bmp", nullptr, 0, "Cannot create file " + at + "ro/out/r.bmp", kSaving, nullptr, "ro", "",
         writable, "ro/out/r.bmp", SavedSize(kWidth, kHeight)},
        {"the result's folder is read-only",
         [&](const fs::path& f) {
             fs::create_directory(f / "ro");
             WriteBytes(f / "ro" / "r.bmp", kEarlier);
             readOnly(f);
         },
         "ro/r.bmp", nullptr, 0, "Cannot create file " + at + "ro/r.bmp", kSaving, "ro/r.bmp", "ro", "r.bmp",
         writable, "ro/r.bmp", SavedSize(kWidth, kHeight)},
    };
    for (const Case& c : cases) ExpectFailsSafelyThenSucceeds(c);
}

}  // namespace
