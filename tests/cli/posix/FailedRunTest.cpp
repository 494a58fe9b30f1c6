// Runs that fail on the command line: each ends with exit status 1 and one
// line naming what went wrong, keeps an earlier result byte for byte, leaves
// no temporary file, and a corrected call in the same process then succeeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <utility>

#include "CommandLine.h"
#include "support/FailedRun.h"

namespace {

namespace fs = std::filesystem;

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

// A fresh start of the command for every call, as a user would make it.
class CommandLineFront : public RunFront {
public:
    void Start(const fs::path&) override {}
    RunOutcome Run(const fs::path& folder, const std::string& result,
                   const std::function<void()>& afterChecks) override {
        fs::current_path(folder);  // started from the folder, as a user would
        LineTrigger printed("Загрузка карты глубины... В процессе", afterChecks);
        std::ostream out(&printed);
        std::ostringstream err;
        const char* argv[] = {"stereogram", "map.bmp", result.c_str()};
        const int status = RunCommandLine(3, argv, out, err);
        return {status, err.str(), printed.LastLine()};
    }
    std::string Shown(const std::string& message) const override { return "stereogram: " + message + "\n"; }
    std::string ShownReason(const char* reason) const override {
        return reason ? "  " + std::string(reason) + "\n" : "";
    }
    std::string ShownFolder(const fs::path&) const override { return ""; }
};

class FailedRunTest : public FailedRunHarness {
protected:
    CommandLineFront front;
};

TEST_F(FailedRunTest, EachFailureKeepsWhatWasThereAndTheNextCallWorks) {
    ExpectFailsSafelyThenSucceeds(front, EverydayFailures(front.ShownFolder(folder), true));
}

TEST_F(FailedRunTest, ReadOnlyFoldersKeepWhatWasThereAndTheNextCallWorks) { ExpectReadOnlyFoldersFailSafely(front); }

}  // namespace
