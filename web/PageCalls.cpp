// The page's calls into the engine. The page's worker writes the pictures
// into the module's memory file system, calls one of these and reads the
// result file back; the lines that the command line would print for the call
// stay for PageMessage.
#include <emscripten.h>
#include <sys/stat.h>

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
#include "Random.h"
#include "Reveal.h"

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

// Exit statuses as the command line's: done, the run failed, files refused.
constexpr int kDone = 0, kRunFailed = 1, kRefused = 2;

template <typename Work>
int Call(const Work& work) {
    message.clear();
    // The module starts with every permission masked, and the save gives a
    // new file the mode that the mask leaves: none, which the worker could
    // not read back.
    umask(022);
    try {
        return work();
    } catch (const std::bad_alloc&) {
        message = "stereogram: Out of memory\n";
    } catch (const std::exception& error) {
        message = AnsiString("stereogram: ") + error.what() + "\n";
    }
    return kRunFailed;
}

}  // namespace

extern "C" {

// The command line's stereogram of the depth map (with the texture unless
// its name is empty) saved as the BMP result, with its exit status.
EMSCRIPTEN_KEEPALIVE int MakePageStereogram(const char* depthMap, const char* texture, const char* result,
                                            int quality, bool crossEyed, bool guides) {
    return Call([&] {
        TModule module(nullptr);
        module.Quality = quality;
        module.Files.probeDepthMap = ProbeAnyPicture;
        module.Files.loadDepthMap = crossEyed ? LoadInvertedPicture : LoadAnyPicture;
        module.Files.loadTexture = LoadAnyPicture;
        // The strip of the farthest-apart marks is the highest.
        module.Files.addedRows = guides ? GuideStripHeight(std::numeric_limits<int>::max()) : 0;
        module.Files.save = [&module, guides](AtomicSave& file, const TBitmap& stereogram) {
            if (guides)
                SaveBitmapFile(file, *WithGuides(stereogram, FarthestSeparation(module)));
            else
                SaveBitmapFile(file, stereogram);
        };
        ChosenFiles files{depthMap, std::nullopt, result};
        if (texture[0] != '\0') files.texture = AnsiString(texture);
        std::vector<AnsiString> problems = CheckChosenFiles(module, files);
        if (files.texture && !module.UseTexture)
            problems.push_back(
                "-Указан неверный путь к файлу текстуры или этот файл не является корректным BMP файлом");
        if (!problems.empty()) {
            message = ProblemList(problems);
            return kRefused;
        }
        // Each of the page's pictures as the command line makes it: as a
        // fresh start would.
        RestartRandomSequence();
        PageProgress progress;
        module.RunGeneration(progress);
        return kDone;
    });
}

// The relief of the stereogram saved as the BMP result, with the command
// line's exit status.
EMSCRIPTEN_KEEPALIVE int RevealPageStereogram(const char* stereogramFile, const char* result) {
    return Call([&] {
        std::unique_ptr<TBitmap> stereogram;
        if (!FileExists(stereogramFile) || !LoadAnyPicture(stereogramFile, stereogram)) {
            message = ProblemList({"-Указан неверный путь к файлу стереограммы или этот файл не является "
                                   "картинкой, которую команда читает"});
            return kRefused;
        }
        AtomicSave file(result);
        const std::unique_ptr<TBitmap> relief = RevealRelief(*stereogram);
        stereogram.reset();
        SaveBitmapFile(file, *relief);
        return kDone;
    });
}

// The lines of the last call's problems or failure; empty when it was done.
EMSCRIPTEN_KEEPALIVE const char* PageMessage() { return message.c_str(); }

}  // extern "C"
