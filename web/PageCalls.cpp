// The page's calls into the engine: the command line's, for one stereogram
// and for --reveal. The page's worker writes the pictures into the module's
// memory file system, calls one of these and reads the result file back; the
// lines that the command line would print on standard error stay for
// PageMessage.
#include <emscripten.h>
#include <sys/stat.h>

#include <sstream>

#include "RevealCommand.h"
#include "StereogramCall.h"

namespace {

AnsiString message;

// The run's stage lines, handed to the worker as they change.
EM_JS(void, ShowStageLine, (int index, const char* text), {
    if (Module.onStageLine) Module.onStageLine(index, UTF8ToString(text));
});
EM_JS(void, ClearStageLines, (), {
    if (Module.onStageLine) Module.onStageLine(-1, "");
});

class PageProgress : public GenerationProgress {
public:
    void ClearLines() override {
        lines_ = 0;
        ClearStageLines();
    }
    void AddLine(const AnsiString& text) override { ShowStageLine(lines_++, text.c_str()); }
    void ReplaceLine(int index, const AnsiString& text) override { ShowStageLine(index, text.c_str()); }
    void HandlePendingEvents() override {}
    void SetButtonsEnabled(bool) override {}

private:
    int lines_ = 0;
};

// The module starts with every permission masked, and the save gives a new
// file the mode that the mask leaves: none, which the worker could not read
// back.
void UnmaskNewFiles() { umask(022); }

}  // namespace

extern "C" {

// `stereogram [--quality N] [--texture FILE] [--cross-eyed] [--guides]
// DEPTHMAP RESULT` with the texture unless its name is empty, the result
// always BMP; the command's exit status.
EMSCRIPTEN_KEEPALIVE int MakePageStereogram(const char* depthMap, const char* texture, const char* result,
                                            int quality, bool crossEyed, bool guides) {
    UnmaskNewFiles();
    Arguments args;
    args.quality = quality;
    if (texture[0] != '\0') args.texture = AnsiString(texture);
    args.crossEyed = crossEyed;
    args.guides = guides;
    PageProgress progress;
    const CallOutcome outcome = MakeStereogram(args, depthMap, result, progress);
    message = outcome.message;
    return outcome.status;
}

// `stereogram --reveal STEREOGRAM RESULT`, the result always BMP; the
// command's exit status.
EMSCRIPTEN_KEEPALIVE int RevealPageStereogram(const char* stereogram, const char* result) {
    UnmaskNewFiles();
    Arguments args;
    args.revealFrom = AnsiString(stereogram);
    args.revealTo = AnsiString(result);
    std::ostringstream out, err;
    const int status = RevealFile(args, out, err);
    message = err.str();
    return status;
}

// The lines of the last call's problems or failure; empty when it was done.
EMSCRIPTEN_KEEPALIVE const char* PageMessage() { return message.c_str(); }

}  // extern "C"
