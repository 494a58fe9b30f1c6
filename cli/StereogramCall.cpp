#include "StereogramCall.h"

#include <exception>
#include <limits>
#include <new>
#include <vector>

#include "CrossEyed.h"
#include "Data.h"
#include "FileChecks.h"
#include "Files.h"
#include "Guides.h"
#include "PictureLoader.h"
#include "PngWriter.h"

namespace {

// The checks of the wizard's first page; a texture that is named and cannot be
// used is a problem here, since no summary would show that it was dropped.
std::vector<AnsiString> CheckFiles(TModule& module, const Arguments& args, const AnsiString& depthMap,
                                   const AnsiString& result) {
    ChosenFiles files{depthMap, std::nullopt, result};
    if (args.texture) files.texture = *args.texture;
    std::vector<AnsiString> problems = CheckChosenFiles(module, files);
    if (files.texture && !module.UseTexture)
        problems.push_back("-Указан неверный путь к файлу текстуры или этот файл не является корректным BMP файлом");
    return problems;
}

}  // namespace

CallOutcome MakeStereogram(const Arguments& args, const AnsiString& depthMap, const AnsiString& result,
                           GenerationProgress& progress) {
    TModule module(nullptr);
    module.Quality = args.quality;
    module.Linking = args.linking;
    module.Files.probeDepthMap = ProbeAnyPicture;
    module.Files.loadDepthMap = args.crossEyed ? LoadInvertedPicture : LoadAnyPicture;
    module.Files.loadTexture = LoadAnyPicture;
    module.Files.savesBmp = SavesBmp;
    // The strip of the farthest-apart marks is the highest.
    module.Files.addedRows = args.guides ? GuideStripHeight(std::numeric_limits<int>::max()) : 0;
    module.Files.save = [&module, guides = args.guides](AtomicSave& file, const TBitmap& stereogram) {
        if (guides)
            SaveResultFile(file, *WithGuides(stereogram, FarthestSeparation(module)));
        else
            SaveResultFile(file, stereogram);
    };

    try {
        // The checks read what they must of the pictures: without memory for
        // that, the call fails as a run does.
        const std::vector<AnsiString> problems = CheckFiles(module, args, depthMap, result);
        if (!problems.empty()) return {kRefused, ProblemList(problems)};
        module.RunGeneration(progress);
    } catch (const std::bad_alloc&) {
        return {kRunFailed, "stereogram: Out of memory\n"};
    } catch (const std::exception& error) {
        return {kRunFailed, AnsiString("stereogram: ") + error.what() + "\n"};
    }
    return {};
}

std::ostream& ReportStream(const AnsiString& result, std::ostream& out, std::ostream& err) {
    return IsStream(result) || IsStandardOutput(result) ? err : out;
}
