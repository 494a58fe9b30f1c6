#include "Frames.h"

#include <map>

#include "FileNames.h"
#include "Files.h"
#include "FrameProgress.h"
#include "Random.h"
#include "StereogramCall.h"

int MakeFrames(const Arguments& args, std::ostream& err, bool errIsTerminal) {
    // Names that the system's file systems take for one (on Windows, names
    // that differ in case) clash too.
    std::map<AnsiString, AnsiString> mapOfName;
    bool clash = false;
    for (const AnsiString& depthMap : args.files) {
        const auto [where, added] = mapOfName.emplace(FileNameKey(BaseName(depthMap)), depthMap);
        if (!added) {
            err << "stereogram: у карт " << where->second << " и " << depthMap << " одно имя кадра \""
                << BaseName(where->second) << "\"\n";
            clash = true;
        }
    }
    if (clash) return kRefused;

    FrameProgress report(err, errIsTerminal, static_cast<int>(args.files.size()));
    SilentProgress quiet;  // a frame's run reports through the bar or the frame lines alone
    int status = kDone;
    for (std::size_t i = 0; i < args.files.size(); ++i) {
        const AnsiString& depthMap = args.files[i];
        const AnsiString result = NativePath(*args.outDir + "/" + BaseName(depthMap) + "." + args.format);
        RestartRandomSequence();
        const CallOutcome outcome = MakeStereogram(args, depthMap, result, quiet);
        if (outcome.status == kDone) {
            report.FrameDone(result);
        } else {
            report.FrameFailed(args.files[i], outcome.message);
            status = kRunFailed;
        }
    }
    report.Finish();
    return status;
}
