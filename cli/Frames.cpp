#include "Frames.h"

#include <map>

#include "FileNames.h"
#include "FrameProgress.h"
#include "Random.h"
#include "StereogramCall.h"

namespace {

// A frame's run reports through the bar or the frame lines alone.
class QuietProgress : public GenerationProgress {
public:
    void ClearLines() override {}
    void AddLine(const AnsiString&) override {}
    void ReplaceLine(int, const AnsiString&) override {}
    void HandlePendingEvents() override {}
    void SetButtonsEnabled(bool) override {}
};

}  // namespace

int MakeFrames(const Arguments& args, std::ostream& err, bool errIsTerminal) {
    std::map<AnsiString, AnsiString> mapOfName;
    bool clash = false;
    for (const AnsiString& depthMap : args.files) {
        const auto [where, added] = mapOfName.emplace(BaseName(depthMap), depthMap);
        if (!added) {
            err << "stereogram: у карт " << where->second << " и " << depthMap << " одно имя кадра \""
                << where->first << "\"\n";
            clash = true;
        }
    }
    if (clash) return kRefused;

    FrameProgress report(err, errIsTerminal, static_cast<int>(args.files.size()));
    QuietProgress quiet;
    int status = kDone;
    for (const AnsiString& depthMap : args.files) {
        const AnsiString result = *args.outDir + "/" + BaseName(depthMap) + "." + args.format;
        RestartRandomSequence();
        const CallOutcome outcome = MakeStereogram(args, depthMap, result, quiet);
        if (outcome.status == kDone) {
            report.FrameDone(result);
        } else {
            report.FrameFailed(depthMap, outcome.message);
            status = kRunFailed;
        }
    }
    report.Finish();
    return status;
}
