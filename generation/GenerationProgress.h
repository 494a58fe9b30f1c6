#pragma once
// How a generation run reports its stages and lets the user interface breathe.
#include "AnsiString.h"

// A run's stages, in the order they run.
enum class RunStage { kLoad, kDepths, kGeneration, kSave, kRelease };

class GenerationProgress {
public:
    virtual ~GenerationProgress() = default;
    // Each stage as it starts, before its line: for a caller that shares the
    // machine's cores between runs.
    virtual void StageStarts(RunStage) {}
    virtual void ClearLines() = 0;
    virtual void AddLine(const AnsiString& text) = 0;
    virtual void ReplaceLine(int index, const AnsiString& text) = 0;
    // Handles every pending user-interface event and returns when none is left.
    virtual void HandlePendingEvents() = 0;
    // Enables or disables whatever lets the user start another run or leave the page.
    virtual void SetButtonsEnabled(bool enabled) = 0;
};

// Reports to no one: for runs whose caller shows their progress its own way,
// or not at all.
class SilentProgress : public GenerationProgress {
public:
    void ClearLines() override {}
    void AddLine(const AnsiString&) override {}
    void ReplaceLine(int, const AnsiString&) override {}
    void HandlePendingEvents() override {}
    void SetButtonsEnabled(bool) override {}
};
