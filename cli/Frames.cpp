#include "Frames.h"

#include <exception>
#include <map>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "AtomicSave.h"
#include "Exception.h"
#include "FileChecks.h"
#include "FileIdentity.h"
#include "Files.h"
#include "FrameAnimation.h"
#include "FramePipeline.h"
#include "FrameProgress.h"
#include "StereogramCall.h"

namespace {

// The inputs beside the depth maps, each with its name in the lines.
std::vector<std::pair<AnsiString, const char*>> SideInputs(const Arguments& args) {
    std::vector<std::pair<AnsiString, const char*>> inputs;
    if (args.texture) inputs.emplace_back(*args.texture, "текстуры");
    if (args.pattern.textureMap) inputs.emplace_back(*args.pattern.textureMap, "карты цветов");
    if (args.maker.palette) inputs.emplace_back(*args.maker.palette, "палитры");
    return inputs;
}

// A frame's result that is the file of a map (its own or another's, read by a
// later frame), of the texture, of the texture map or of the palette would
// destroy it, and so would an animation that is one of them or a frame: the
// lines that name them.
std::vector<AnsiString> InputsDestroyed(const Arguments& args) {
    std::vector<AnsiString> problems;
    const auto sideInputs = SideInputs(args);
    for (std::size_t i = 0; i < args.files.size(); ++i) {
        const AnsiString result = FrameResult(args, args.files[i]);
        for (std::size_t j = 0; j < args.files.size(); ++j)
            if (SameFile(result, args.files[j]))
                problems.push_back("-Кадр из карты " + args.files[i] + " совпадает с файлом карты глубины " +
                                   args.files[j]);
        for (const auto& [input, role] : sideInputs)
            if (SameFile(result, input))
                problems.push_back("-Кадр из карты " + args.files[i] + " совпадает с файлом " + role);
    }
    if (const std::optional<AnsiString>& animation = args.animation.file) {
        // The frames are the animation's pictures: it may not replace one either.
        const AnsiString key = FileNameKey(NativePath(*animation));
        for (const AnsiString& depthMap : args.files) {
            if (SameFile(*animation, depthMap))
                problems.push_back("-Анимация совпадает с файлом карты глубины " + depthMap);
            const AnsiString result = FrameResult(args, depthMap);
            if (SameFile(*animation, result) || FileNameKey(result) == key)
                problems.push_back("-Анимация совпадает с кадром из карты " + depthMap);
        }
        for (const auto& [input, role] : sideInputs)
            if (SameFile(*animation, input)) problems.push_back(AnsiString("-Анимация совпадает с файлом ") + role);
    }
    return problems;
}

// The frames, and their animation: compressed in memory as the frames come
// and saved only when every frame is in it. Its folder is made, as a
// result's is, and a save of it opened and dropped before the first frame, so
// that a file that cannot be saved fails first (not a stream: opening it
// twice would end what its reader gets).
int MakeAnimatedFrames(const Arguments& args, FrameProgress& report) {
    const AnsiString& path = *args.animation.file;
    int status = kDone;
    try {
        CreateDir(ExtractFileDir(path));
        if (!IsStream(path)) AtomicSave probe(path);
        std::vector<std::uint8_t> bytes;
        const ByteSink keep = [&bytes](const std::uint8_t* data, std::size_t size) {
            bytes.insert(bytes.end(), data, data + size);
        };
        FrameAnimation animation(static_cast<int>(args.files.size()), args.animation.frameMs, keep);
        std::optional<AnsiString> broken;  // why the animation cannot be had; the frames go on
        status = FramePipeline(args, report, [&](const AnsiString& result) {
                     if (broken) return;
                     try {
                         animation.Add(result);
                     } catch (const std::bad_alloc&) {
                         broken = "Out of memory";
                     } catch (const std::exception& error) {
                         broken = error.what();
                     }
                 }).Run();
        if (broken) throw Exception(*broken);
        animation.Finish();
        AtomicSave file(path);
        file.Write([&bytes](const ByteSink& sink) { sink(bytes.data(), bytes.size()); });
    } catch (const std::bad_alloc&) {
        report.AnimationFailed(path, "Out of memory");
        return kRunFailed;
    } catch (const std::exception& error) {
        report.AnimationFailed(path, error.what());
        return kRunFailed;
    }
    report.AnimationDone(path);
    return status;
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
    const int status = args.animation.file ? MakeAnimatedFrames(args, report) : FramePipeline(args, report, {}).Run();
    report.Finish();
    return status;
}
