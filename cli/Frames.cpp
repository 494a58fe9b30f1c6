#include "Frames.h"

#include <map>
#include <vector>

#include "FileChecks.h"
#include "FileIdentity.h"
#include "FileNames.h"
#include "Files.h"
#include "FrameProgress.h"
#include "Random.h"
#include "StereogramCall.h"

namespace {

AnsiString FrameResult(const Arguments& args, const AnsiString& depthMap) {
    return NativePath(*args.outDir + "/" + BaseName(depthMap) + "." + args.format);
}

// A frame's result that is the file of a map (its own or another's, read by a
// later frame), of the texture, of the texture map or of the palette would destroy it: the lines that name them.
std::vector<AnsiString> InputsDestroyed(const Arguments& args) {
    std::vector<AnsiString> problems;
    for (std::size_t i = 0; i < args.files.size(); ++i) {
        const AnsiString result = FrameResult(args, args.files[i]);
        for (std::size_t j = 0; j < args.files.size(); ++j)
            if (SameFile(result, args.files[j]))
                problems.push_back("-Кадр из карты " + args.files[i] + " совпадает с файлом карты глубины " +
                                   args.files[j]);
        if (args.texture && SameFile(result, *args.texture))
            problems.push_back("-Кадр из карты " + args.files[i] + " совпадает с файлом текстуры");
        if (args.pattern.textureMap && SameFile(result, *args.pattern.textureMap))
            problems.push_back("-Кадр из карты " + args.files[i] + " совпадает с файлом карты цветов");
        if (args.maker.palette && SameFile(result, *args.maker.palette))
            problems.push_back("-Кадр из карты " + args.files[i] + " совпадает с файлом палитры");
    }
    return problems;
}

}  // namespace

int MakeFrames(const Arguments& args, std::ostream& err, bool errIsTerminal) {
    if (args.outDir->empty()) {
        err << ProblemList({kResultNameProblem});
        return kRefused;
    }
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
    const std::vector<AnsiString> destroyed = InputsDestroyed(args);
    if (!destroyed.empty()) err << ProblemList(destroyed);
    if (clash || !destroyed.empty()) return kRefused;

    FrameProgress report(err, errIsTerminal, static_cast<int>(args.files.size()), args.maker.quiet);
    SilentProgress quiet;  // a frame's run reports through the bar or the frame lines alone
    int status = kDone;
    for (std::size_t i = 0; i < args.files.size(); ++i) {
        const AnsiString& depthMap = args.files[i];
        const AnsiString result = FrameResult(args, depthMap);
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
