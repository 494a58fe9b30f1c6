// A run that fails keeps an earlier result byte for byte, leaves no temporary
// file, keeps the texture, and the same module then runs again once the cause
// is corrected: what the wizard relies on when the user tries again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "Data.h"
#include "Exception.h"
#include "Random.h"
#include "support/FailedRun.h"

namespace {

namespace fs = std::filesystem;

// The module as the wizard drives it: one for every run of a case, with a
// texture, and checked as the first page checks before each run.
class ModuleFront : public RunFront {
public:
    void Start(const fs::path& folder) override {
        RestartRandomSequence();
        module_ = std::make_unique<TModule>(nullptr);
        module_->DepthMapOk = module_->ResultPathOk = true;
        module_->DepthMapPath = (folder / "map.bmp").string();
        module_->Quality = 100;
        module_->UseTexture = LoadBitmapFile(module_->DepthMapPath, module_->Texture);
        texture_ = module_->Texture.get();
    }
    RunOutcome Run(const fs::path& folder, const std::string& result,
                   const std::function<void()>& afterChecks) override {
        module_->ResultPath = (folder / result).string();
        // The first page's check: the depth map's size as it is now.
        if (std::unique_ptr<TBitmap> map; LoadBitmapFile(module_->DepthMapPath, map)) {
            module_->ImageWidth = map->Width();
            module_->ImageHeight = map->Height();
        }
        if (afterChecks) afterChecks();
        progress_.last.clear();
        try {
            module_->RunGeneration(progress_);
            return {0, "", progress_.last};
        } catch (const Exception& error) {
            return {1, error.Message() + "\n", progress_.last};
        }
    }
    std::string Shown(const std::string& message) const override { return message + "\n"; }
    std::string ShownFolder(const fs::path& folder) const override { return folder.string() + "/"; }
    std::string LostAfterFailure() const override {
        return module_->UseTexture && module_->Texture.get() == texture_ ? "" : "the texture";
    }

private:
    // Keeps the last line only; RunTest.cpp reads the rest of the progress.
    struct LastLine : GenerationProgress {
        void ClearLines() override { last.clear(); }
        void AddLine(const AnsiString& text) override { last = text; }
        void ReplaceLine(int, const AnsiString& text) override { last = text; }
        void HandlePendingEvents() override {}
        void SetButtonsEnabled(bool) override {}
        AnsiString last;
    } progress_;
    std::unique_ptr<TModule> module_;
    const TBitmap* texture_ = nullptr;
};

class FailedRunRecoveryTest : public FailedRunHarness {
protected:
    ModuleFront front;
};

TEST_F(FailedRunRecoveryTest, EachFailureKeepsWhatWasThereAndTheNextRunWorks) {
    ExpectFailsSafelyThenSucceeds(front, EverydayFailures(front.ShownFolder(folder)));
}

TEST_F(FailedRunRecoveryTest, ReadOnlyFoldersKeepWhatWasThereAndTheNextRunWorks) {
    ExpectReadOnlyFoldersFailSafely(front);
}

}  // namespace
