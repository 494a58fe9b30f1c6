#pragma once
// Runs that fail, through either front: each ends with one message naming
// what went wrong, keeps an earlier result byte for byte, leaves no temporary
// file, and a corrected run in the same process then saves. The cases are the
// same for both fronts; a front is the hook that starts a run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/FileSafety.h"
#include "support/ProcessLimits.h"

// An 8-bit depth map of kHugeMapSide² pixels (900 MB, far within the format)
// whose result (2.7 GB) and map fit in kRoomForResultAndMap more address
// space but whose depth grid (1.8 GB) does not. The margin of 1.25 GB above
// the two holds a thread stack and a malloc arena (up to 64 MB) for each of
// 15 cores, and leaves the grid short on any machine up to that. Not under
// the address sanitizer, whose shadow memory no such limit allows.
constexpr int kHugeMapSide = 30000;
constexpr std::size_t kRoomForResultAndMap =
    4 * std::size_t{kHugeMapSide} * std::size_t{kHugeMapSide} + (std::size_t{1250} << 20);
// A run that makes its result in bands holds no whole grid or result: for it
// the map alone does not fit in this room, half its size.
constexpr std::size_t kRoomForHalfTheMap = std::size_t{kHugeMapSide} * std::size_t{kHugeMapSide} / 2;

// What a front showed of one run.
struct RunOutcome {
    int status;              // the command's exit status: 0 saved, 1 failed
    std::string errors;      // everything shown as an error, as shown
    std::string lastStage;   // the last line of the progress
};

// Made by the test, started afresh in each case's child: no state passes
// from case to case.
class RunFront {
public:
    virtual ~RunFront() = default;
    // Before the first run of a case, in its child.
    virtual void Start(const std::filesystem::path& folder) = 0;
    // Runs with the depth map folder/map.bmp and the result given as typed,
    // started from the folder; afterChecks (when set) runs once the checks
    // have passed and before the depth map is loaded.
    virtual RunOutcome Run(const std::filesystem::path& folder, const std::string& result,
                           const std::function<void()>& afterChecks) = 0;
    // How this front shows a failure's message.
    virtual std::string Shown(const std::string& message) const = 0;
    // How it shows the line of a failure's file and reason that may follow
    // the message (FailedRunCase::Expected::reason); by default not at all.
    virtual std::string ShownReason(const char*) const { return {}; }
    // What stands before a name in the folder where the front's messages
    // name a file: the folder and a slash, or nothing for names as typed.
    virtual std::string ShownFolder(const std::filesystem::path& folder) const = 0;
    // What the front itself lost in the failed run, empty when nothing was.
    virtual std::string LostAfterFailure() const { return {}; }
};

struct FailedRunCase {
    const char* what;
    struct Setup {
        std::function<void(const std::filesystem::path&)> arrange;  // before the run
        const char* result;                                          // as typed, from the folder
        std::function<void(const std::filesystem::path&)> afterChecks = nullptr;
        rlim_t fileSizeLimit = 0;  // 0: none
        // 0: none; else how much more address space the run may take than
        // the front holds once started.
        std::size_t addressSpaceAbove = 0;
    } setup;
    struct Expected {
        std::string message;  // names as the front shows them
        const char* reason;   // "<file>: <why>" as typed, for the fronts that add it, or null
        const char* lastStage;
        const char* kept;     // a file that must survive, or null
        const char* watched;  // the folder that must hold exactly...
        const char* listing;  // ...these names afterwards
    } expected;
    struct Correction {
        std::function<void(const std::filesystem::path&)> fix;  // in the same process, before the next run
        const char* result;
        std::uintmax_t savedSize;
    } correction;
};

// The failures that need nothing special of the process, and those of
// read-only folders, for the depth map map.bmp in the folder, whose files the
// messages name after shownFolder (RunFront::ShownFolder); inBands for a
// front whose run makes its result band by band.
std::vector<FailedRunCase> EverydayFailures(const std::string& shownFolder, bool inBands = false);
std::vector<FailedRunCase> ReadOnlyFolderFailures(const std::string& shownFolder);

class FailedRunHarness : public file_safety::ScratchFolderTest {
protected:
    // Each case in a child of its own, which keeps its limits and changes of
    // folder away from the other tests; the child reports what the user saw.
    void ExpectFailsSafelyThenSucceeds(RunFront& front, const std::vector<FailedRunCase>& cases);
    // The same for the read-only cases, with the permissions enforced even
    // for root; skipped where they cannot be.
    void ExpectReadOnlyFoldersFailSafely(RunFront& front);
};
