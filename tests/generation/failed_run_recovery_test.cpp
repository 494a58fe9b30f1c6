// A run that fails keeps an earlier result byte for byte, leaves no temporary
// file, keeps the texture, and the same module then runs again once the cause
// is corrected: what the wizard relies on when the user tries again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "Data.h"
#include "Exception.h"
#include "Random.h"
#include "generation/FileSafety.h"

namespace {

namespace fs = std::filesystem;
using file_safety::Listing;
using file_safety::ReadBytes;
using file_safety::WriteBytes;
using file_safety::WritePicture;

// The size of the depth map each case starts with; the narrower replacement keeps the height.
constexpr int kWidth = 90, kHeight = 40;
const std::string kEarlier = "an earlier result that must survive";

std::uintmax_t SavedSize(int width) { return file_safety::SavedSize(width, kHeight); }

// One failure and its remedy: arrange brings the failure about, correct removes its cause, and the
// other fields say what the first run has to report and leave alone, and what size the second has
// to save.
struct Case {
    const char* what;
    const char* result;                             // in the folder
    std::function<void(const fs::path&)> arrange;   // after the checks, before the run
    // Stands in for a full disk. The 4096 used below is less than the 54 + 272 x 40 = 10934 bytes
    // of a 90 x 40 result, so writing breaks off midway.
    rlim_t fileSizeLimit;                           // 0: none
    std::string message;                            // names relative to the folder
    // When null, the "kept" line is left out of both the report and the expected text.
    const char* kept;                               // a file that must survive, or null
    const char* watched;                            // the folder that must hold exactly...
    // Compared as a whole, so a temporary file left behind shows up as an extra name.
    const char* listing;                            // ...these names afterwards
    // Gets both the folder and the module, because the remedy may be a file put back or a setting
    // changed.
    std::function<void(const fs::path&, TModule&)> correct;
    std::uintmax_t correctedSize;
};

class FailedRunRecoveryTest : public file_safety::ScratchFolderTest {
protected:
    // In a child of its own, so that limits stay there and the run's change of
    // folder does not reach the other tests; the child reports what it saw.
    void ExpectFailsSafelyThenSucceeds(const Case& c) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        WritePicture(folder / "map.bmp", kWidth, kHeight);

        // The child only gathers text and this process compares it, because an expectation that
        // fails in a child process is not counted here.
        const std::string report = file_safety::InChild([&] {
            RestartRandomSequenceForTesting();
            TModule module(nullptr);
            module.DepthMapOk = module.ResultPathOk = true;
            module.DepthMapPath = (folder / "map.bmp").string();
            module.ResultPath = (folder / c.result).string();
            module.ImageWidth = kWidth;
            module.ImageHeight = kHeight;
            module.Quality = 100;
            // Loaded before arrange, which may delete or replace the file. If loading fails,
            // UseTexture is false and the report says the texture was not kept.
            module.UseTexture = LoadBitmapFile((folder / "map.bmp").string(), module.Texture);
            const TBitmap* texture = module.Texture.get();
            c.arrange(folder);
            // Read after arrange, which is what writes the file to be kept.
            const std::string keptBefore = c.kept ? ReadBytes(folder / c.kept) : "";
            // Set last, so that the limit meets the run and not the writes that prepare it. The
            // text returned here matches no expected report, so the case fails and shows the
            // reason.
            if (c.fileSizeLimit != 0 && !file_safety::LimitFileSize(c.fileSizeLimit)) return std::string("(no limit)");

            // The progress is the run's own business here; run_test.cpp reads it.
            struct : GenerationProgress {
                void ClearLines() override {}
                void AddLine(const AnsiString&) override {}
                void ReplaceLine(int, const AnsiString&) override {}
                void HandlePendingEvents() override {}
                void SetButtonsEnabled(bool) override {}
            } progress;
            std::string report;
            try {
                module.RunGeneration(progress);
                report = "failed: no\n";
            } catch (const Exception& error) {
                report = "failed: " + error.Message() + "\n";
            }
            if (c.kept) report += std::string("kept: ") + (ReadBytes(folder / c.kept) == keptBefore ? "yes" : "no") + "\n";
            // Taken before correct, which may add files or change permissions.
            report += "in " + std::string(c.watched) + ": " + Listing(folder / c.watched) + "\n";
            report += std::string("texture kept: ") + (module.UseTexture && module.Texture.get() == texture ? "yes" : "no") + "\n";

            // The same module runs again, so whatever state the failure left in it has to be fit
            // for a second run.
            c.correct(folder, module);
            try {
                module.RunGeneration(progress);
                // With an error code, a missing file gives the largest uintmax_t instead of an
                // exception, and the report then shows a size that cannot match.
                std::error_code noSize;
                report += "corrected: saved " + std::to_string(fs::file_size(module.ResultPath, noSize)) + " bytes\n";
            } catch (const Exception& error) {
                report += "corrected: " + error.Message() + "\n";
            }
            return report;
        });

        EXPECT_EQ(report, "failed: " + c.message + "\n" + (c.kept ? "kept: yes\n" : "") + "in " + c.watched + ": " +
                              c.listing + "\ntexture kept: yes\ncorrected: saved " +
                              std::to_string(c.correctedSize) + " bytes\n");
    }
};

TEST_F(FailedRunRecoveryTest, EachFailureKeepsWhatWasThereAndTheNextRunWorks) {
    // The errors name files by their full path, so the expected messages need the scratch folder
    // in front.
    const std::string at = folder.string() + "/";
    const auto earlierResult = [](const fs::path& f) { WriteBytes(f / "r.bmp", kEarlier); };
    const Case cases[] = {
        {"the result's folder cannot be made: its parent is a file", "note.txt/out/r.bmp",
         [](const fs::path& f) { WriteBytes(f / "note.txt", "notes"); }, 0,
         "Cannot create file " + at + "note.txt/out/r.bmp", "note.txt", ".", "map.bmp note.txt",
         [&](const fs::path&, TModule& m) { m.ResultPath = at + "out/r.bmp"; }, SavedSize(kWidth)},
        {"the result is a folder", "r.bmp",
         [](const fs::path& f) {
             fs::create_directory(f / "r.bmp");
             // Would be lost if the run removed the folder to make room for its result.
             WriteBytes(f / "r.bmp" / "inside.txt", "mine");
         },
         0, "Cannot create file " + at + "r.bmp", "r.bmp/inside.txt", ".", "map.bmp r.bmp",
         [&](const fs::path&, TModule& m) { m.ResultPath = at + "r2.bmp"; }, SavedSize(kWidth)},
        {"the disk fills up while the result is written", "r.bmp", earlierResult, 4096, "Stream write error", "r.bmp",
         ".", "map.bmp r.bmp", [](const fs::path&, TModule&) { file_safety::LiftFileSizeLimit(); },
         SavedSize(kWidth)},
        {"the depth map is gone", "r.bmp",
         [&](const fs::path& f) {
             earlierResult(f);
             // The texture is already in memory by now, so losing the map must not touch it.
             fs::remove(f / "map.bmp");
         },
         0, "Не удалось загрузить карту глубины " + at + "map.bmp", "r.bmp", ".", "r.bmp",
         [](const fs::path& f, TModule&) { WritePicture(f / "map.bmp", kWidth, kHeight); }, SavedSize(kWidth)},
        // Corrected as the first page would: its check takes the new width.
        {"the depth map is replaced by a narrower one", "r.bmp",
         [&](const fs::path& f) {
             earlierResult(f);
             // The module still expects a width of 90, which the message gives beside the 70
             // found; the remedy sets ImageWidth to 70, and the saved size follows.
             WritePicture(f / "map.bmp", 70, kHeight);
         },
         0, "Карта глубины " + at + "map.bmp теперь имеет размеры 70 x 40 вместо 90 x 40", "r.bmp", ".",
         "map.bmp r.bmp", [](const fs::path&, TModule& m) { m.ImageWidth = 70; }, SavedSize(70)},
    };
    for (const Case& c : cases) ExpectFailsSafelyThenSucceeds(c);
}

TEST_F(FailedRunRecoveryTest, ReadOnlyFoldersKeepWhatWasThereAndTheNextRunWorks) {
    // Permission bits do not stop writes by a process holding CAP_DAC_OVERRIDE, as root usually
    // does. Declared first, so that it lives through the probe and both cases below.
    const file_safety::PermissionsEnforced enforced;
    if (file_safety::PermissionsDoNotStopWrites(folder))
        GTEST_SKIP() << "this process writes into read-only folders even without CAP_DAC_OVERRIDE, so they cannot fail";
    const std::string at = folder.string() + "/";
    // Giving the owner all rights lets the second run write, and lets remove_all clear the folder
    // before the next case.
    const auto writable = [](const fs::path& f, TModule&) { fs::permissions(f / "ro", fs::perms::owner_all); };
    const Case cases[] = {
        {"the result's folder cannot be made: its parent is read-only", "ro/out/r.bmp",
         [](const fs::path& f) {
             fs::create_directory(f / "ro");
             // Read and execute let the child enter and list ro but not add an entry, so out
             // cannot be made and the listing stays empty.
             fs::permissions(f / "ro", fs::perms::owner_read | fs::perms::owner_exec);
         },
         0, "Cannot create file " + at + "ro/out/r.bmp", nullptr, "ro", "", writable, SavedSize(kWidth)},
        {"the result's folder is read-only", "ro/r.bmp",
         [](const fs::path& f) {
             fs::create_directory(f / "ro");
             WriteBytes(f / "ro" / "r.bmp", kEarlier);
             // Has to come after r.bmp is written, which needs the right to add entries. The
             // file's own permissions stay as they were; only the folder refuses.
             fs::permissions(f / "ro", fs::perms::owner_read | fs::perms::owner_exec);
         },
         0, "Cannot create file " + at + "ro/r.bmp", "ro/r.bmp", "ro", "r.bmp", writable, SavedSize(kWidth)},
    };
    for (const Case& c : cases) ExpectFailsSafelyThenSucceeds(c);
}

}  // namespace
