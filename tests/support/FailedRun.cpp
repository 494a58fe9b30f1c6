/*
 * Runs a front through failures and checks that each one reports its error, spares what was there
 * before and leaves nothing behind, and that a run after the correction succeeds. Two functions
 * build tables of cases, each with a setup, the expected outcome and a correction. The harness
 * plays a case in a child process, which writes down both runs as one text, and the parent
 * compares that text with the one put together from the table. The second run uses the same front
 * and folder as the first, so damage left by the failure shows there.
 */
#include "FailedRun.h"

#include <gtest/gtest.h>

#include "support/Pictures.h"
#include "support/ProcessLimits.h"
#include "support/RunLength.h"

namespace fs = std::filesystem;
using file_safety::Listing;
using file_safety::ReadBytes;
using file_safety::WriteBytes;

namespace {

// The size of the depth map that each case starts from; the sizes expected of corrected results
// follow from it, save where a case changes the width.
constexpr int kWidth = 100, kHeight = 30;
// Not a picture: the file is only compared byte for byte before and after the failed run.
const std::string kEarlier = "an earlier result that must survive";
// The stage texts are compared whole with the last stage that a run showed, so they must match the
// program's captions to the letter.
const char* const kLoading = "Загрузка карты глубины... В процессе";
const char* const kSaving = "Сохранение изображения... В процессе";
// A result that cannot be made fails before the first stage, before any work.
const char* const kBeforeTheStages = "";

// For corrections that need no change on the disk, because the second run names another result or
// accepts the files as they now are.
void Nothing(const fs::path&) {}
void EarlierResult(const fs::path& f) { WriteBytes(f / "r.bmp", kEarlier); }
// The width is a parameter so that a case can swap in a narrower map of the same height.
void WriteMap(const fs::path& f, int width) { WritePicture(f / "map.bmp", width, kHeight); }
// Read and search permission remain, so names in the folder can still be listed and reached, but
// none can be added or removed.
void ReadOnly(const fs::path& f) { fs::permissions(f / "ro", fs::perms::owner_read | fs::perms::owner_exec); }
void Writable(const fs::path& f) { fs::permissions(f / "ro", fs::perms::owner_all); }

}  // namespace

// The text in at goes straight before file names, so it must end with a separator or be empty:
// "/x/" gives "Cannot create file /x/r.bmp". inBands says that the front works band by band, which
// changes the stage where the full disk and the lack of memory show.
std::vector<FailedRunCase> EverydayFailures(const std::string& at, bool inBands) {
    const std::uintmax_t saved = SavedSize(kWidth, kHeight);
    // The braces follow the order of the fields: arrange, result, afterChecks, fileSizeLimit,
    // addressSpaceAbove; then message, reason, lastStage, kept, watched, listing; then fix,
    // result, savedSize. In the full-disk case, for example, nullptr means no action after the
    // checks and 4096 is the file size limit.
    std::vector<FailedRunCase> cases = {
        {"the result's folder cannot be made: its parent is a file",
         {[](const fs::path& f) { WriteBytes(f / "note.txt", "notes"); }, "note.txt/out/r.bmp"},
         {"Cannot create file " + at + "note.txt/out/r.bmp", "note.txt/out/r.bmp: note.txt - не папка",
          kBeforeTheStages, "note.txt", ".", "map.bmp note.txt"},
         {Nothing, "out/r.bmp", saved}},
        {"the result is a folder",
         {[](const fs::path& f) {
              // The file inside is the one compared afterwards; the folder stays, so the corrected
              // run saves to r2.bmp instead.
              fs::create_directory(f / "r.bmp");
              WriteBytes(f / "r.bmp" / "inside.txt", "mine");
          },
          "r.bmp"},
         {"Cannot create file " + at + "r.bmp", "r.bmp: это папка",
          kBeforeTheStages, "r.bmp/inside.txt", ".", "map.bmp r.bmp"},
         {Nothing, "r2.bmp", saved}},
        {"the disk fills up while the result is written",
         {EarlierResult, "r.bmp", nullptr, 4096},
         // Bands are written while later ones are made: the file is refused
         // its blocks as the generation starts.
         {"Stream write error", "r.bmp: файл больше допустимого размера",
          inBands ? "Генерация стереограммы... В процессе" : kSaving, "r.bmp", ".", "map.bmp r.bmp"},
         {[](const fs::path&) { file_safety::LiftFileSizeLimit(); }, "r.bmp", saved}},
        {"the depth map is deleted after the checks",
         {EarlierResult, "r.bmp", [](const fs::path& f) { fs::remove(f / "map.bmp"); }},
         {"Не удалось загрузить карту глубины " + at + "map.bmp", "map.bmp: нет такого файла",
          kLoading, "r.bmp", ".", "r.bmp"},
         {[](const fs::path& f) { WriteMap(f, kWidth); }, "r.bmp", saved}},
        // Its rows run on past the end of its stream, which then has no end.
        {"the depth map is replaced by a damaged run-length one after the checks",
         {EarlierResult, "r.bmp",
          [](const fs::path& f) {
              // A valid stream is made first and then cut, so that the missing end is the map's
              // only damage.
              run_length::Stream rows = run_length::Encode(kWidth, kHeight, 8, [](int x, int) { return x % 7; });
              rows.erase(rows.end() - 2, rows.end());  // the end of the picture
              const std::vector<std::uint8_t> file = run_length::File(kWidth, kHeight, 8, bmp_builder::GreyPalette(), rows);
              WriteBytes(f / "map.bmp", {file.begin(), file.end()});
          }},
         {"Не удалось загрузить карту глубины " + at + "map.bmp", "map.bmp: BMP повреждён или в виде, который не читается",
          kLoading, "r.bmp", ".", "map.bmp r.bmp"},
         {[](const fs::path& f) { WriteMap(f, kWidth); }, "r.bmp", saved}},
        // Corrected by nothing but the next run's checks, which take the new width.
        {"the depth map is replaced by a narrower one after the checks",
         {EarlierResult, "r.bmp", [](const fs::path& f) { WriteMap(f, 80); }},
         {"Карта глубины " + at + "map.bmp теперь имеет размеры 80 x 30 вместо 100 x 30", nullptr,
          kLoading, "r.bmp", ".",
          "map.bmp r.bmp"},
         {Nothing, "r.bmp", SavedSize(80, kHeight)}},
    };
#if !defined(__SANITIZE_ADDRESS__)
    // Left out under AddressSanitizer, which reserves far more address space for its shadow memory
    // than such a limit allows.
    cases.push_back(
        {inBands ? "the decoded depth map does not fit in memory" : "the depth grid does not fit in memory",
         {[](const fs::path& f) {
              EarlierResult(f);
              // Takes the place of the ordinary map written by the harness. With half the map's
              // room the banded front fails while loading; the other gets room for result and map,
              // and so fails one stage later.
              WriteSparseGreyPicture(f / "map.bmp", kHugeMapSide, kHugeMapSide);
          },
          "r.bmp", nullptr, 0, inBands ? kRoomForHalfTheMap : kRoomForResultAndMap},
         {"Out of memory", nullptr, inBands ? kLoading : "Обработка карты глубины... В процессе", "r.bmp", ".",
          "map.bmp r.bmp"},
         {[](const fs::path& f) {
              // The limit was set in this same child and would still hold in the second run.
              file_safety::LiftAddressSpaceLimit();
              WriteMap(f, kWidth);
          },
          "r.bmp", saved}});
#endif
    return cases;
}

// These cases fail only where the system enforces permissions on this process, which the caller
// checks first. Where there is no earlier result, kept is null and the watched folder must stay
// empty.
std::vector<FailedRunCase> ReadOnlyFolderFailures(const std::string& at) {
    const std::uintmax_t saved = SavedSize(kWidth, kHeight);
    return {
        {"the result's folder cannot be made: its parent is read-only",
         {[](const fs::path& f) {
              fs::create_directory(f / "ro");
              ReadOnly(f);
          },
          "ro/out/r.bmp"},
         {"Cannot create file " + at + "ro/out/r.bmp", "ro/out/r.bmp: нет папки ro/out, а в ro её не создать: нет прав доступа",
          kBeforeTheStages, nullptr, "ro", ""},
         {Writable, "ro/out/r.bmp", saved}},
        {"the result's folder is read-only and the result new",
         {[](const fs::path& f) {
              fs::create_directory(f / "ro");
              ReadOnly(f);
          },
          "ro/r.bmp"},
         {"Cannot create file " + at + "ro/r.bmp", "ro/r.bmp: нет прав доступа", kBeforeTheStages, nullptr, "ro", ""},
         {Writable, "ro/r.bmp", saved}},
        // A user who made a file read-only meant to keep it, wherever it is.
        {"the result is read-only, in a writable folder",
         {[](const fs::path& f) {
              EarlierResult(f);
              fs::permissions(f / "r.bmp", fs::perms::owner_read);
          },
          "r.bmp"},
         {"Cannot create file " + at + "r.bmp", "r.bmp: нет прав доступа",
          kBeforeTheStages, "r.bmp", ".", "map.bmp r.bmp"},
         {[](const fs::path& f) { fs::permissions(f / "r.bmp", fs::perms::owner_read | fs::perms::owner_write); },
          "r.bmp", saved}},
        {"the result is read-only, and so is its folder",
         {[](const fs::path& f) {
              fs::create_directory(f / "ro");
              // Written before the folder is locked, which would then take no new file.
              WriteBytes(f / "ro" / "r.bmp", kEarlier);
              fs::permissions(f / "ro" / "r.bmp", fs::perms::owner_read);
              ReadOnly(f);
          },
          "ro/r.bmp"},
         {"Cannot create file " + at + "ro/r.bmp", "ro/r.bmp: нет прав доступа",
          kBeforeTheStages, "ro/r.bmp", "ro", "r.bmp"},
         // The result writable is enough: it is then written in place.
         {[](const fs::path& f) {
              // Changing the file's mode needs only search permission on its folder, so ro itself
              // stays read-only.
              fs::permissions(f / "ro" / "r.bmp", fs::perms::owner_read | fs::perms::owner_write);
          },
          "ro/r.bmp", saved}},
    };
}

void FailedRunHarness::ExpectFailsSafelyThenSucceeds(RunFront& front,
                                                     const std::vector<FailedRunCase>& cases) {
    for (const FailedRunCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, since the child's changes to files outlast it.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Comes before arrange, which may replace the map with its own.
        WriteMap(folder, kWidth);
        c.setup.arrange(folder);
        // Read before the child starts, as the run might change the file.
        const std::string keptBefore = c.expected.kept ? ReadBytes(folder / c.expected.kept) : "";

        // Process limits end with the child, so they cannot reach the next case or the test
        // itself.
        const std::string report = file_safety::InChild([&] {
            // Started before the limits are set, so that they bear on the run and not on the
            // start.
            front.Start(folder);
            // A limit that cannot be set returns a text that matches no expected report, so the
            // case fails rather than passing without its cause.
            if (c.setup.fileSizeLimit != 0 && !file_safety::LimitFileSize(c.setup.fileSizeLimit))
                return std::string("(no limit)");
            if (c.setup.addressSpaceAbove != 0 && !file_safety::LimitAddressSpace(c.setup.addressSpaceAbove))
                return std::string("(no limit)");
            // Stays null when the case has no such action; a lambda around it would look like an
            // action and call an empty one.
            const std::function<void()> afterChecks =
                c.setup.afterChecks ? std::function<void()>([&] { c.setup.afterChecks(folder); }) : nullptr;
            const RunOutcome failed = front.Run(folder, c.setup.result, afterChecks);
            std::string report = "failed: exit " + std::to_string(failed.status) + "\n" + failed.errors;
            report += "last stage: " + failed.lastStage + "\n";
            if (c.expected.kept) {
                const bool kept = ReadBytes(folder / c.expected.kept) == keptBefore;
                report += std::string("kept: ") + (kept ? "yes" : "no") + "\n";
            }
            // The names reveal a temporary file or a half-made folder left by the failure.
            report += "in " + std::string(c.expected.watched) + ": " + Listing(folder / c.expected.watched) + "\n";
            // The expected text has no such line, so anything reported lost fails the case.
            if (const std::string lost = front.LostAfterFailure(); !lost.empty()) report += "lost: " + lost + "\n";

            c.correction.fix(folder);
            const RunOutcome corrected = front.Run(folder, c.correction.result, nullptr);
            // With an error code file_size does not throw for a missing result but returns the
            // largest uintmax_t, which matches no expected size.
            std::error_code noSize;
            // The second run's errors stand between its exit status and the size, where the
            // expected text has nothing, so a success that still prints an error fails too.
            report += "corrected: exit " + std::to_string(corrected.status) + "\n" + corrected.errors + "saved: " +
                      std::to_string(fs::file_size(folder / c.correction.result, noSize)) + " bytes\n";
            return report;
        });

        // Must repeat the child's report piece by piece, including the "kept" line only for cases
        // that name a file. The front words the message and the reason its own way, and gets null
        // where the case has no reason.
        const std::string expected = "failed: exit 1\n" + front.Shown(c.expected.message) +
                                     front.ShownReason(c.expected.reason) + "last stage: " +
                                     c.expected.lastStage + "\n" + (c.expected.kept ? "kept: yes\n" : "") + "in " +
                                     c.expected.watched + ": " + c.expected.listing + "\n" +
                                     "corrected: exit 0\nsaved: " + std::to_string(c.correction.savedSize) + " bytes\n";
        EXPECT_EQ(report, expected);
    }
}

void FailedRunHarness::ExpectReadOnlyFoldersFailSafely(RunFront& front) {
    // Held to the end of the function, so that it covers the probe as well as the cases.
    const file_safety::PermissionsEnforced enforced;
    // Without this probe the runs would succeed where failures are expected. The skip returns from
    // this function only, not from the test that called it.
    if (file_safety::PermissionsDoNotStopWrites(folder))
        GTEST_SKIP() << "this process writes into read-only folders even without CAP_DAC_OVERRIDE, so they cannot fail";
    ExpectFailsSafelyThenSucceeds(front, ReadOnlyFolderFailures(front.ShownFolder(folder)));
}
