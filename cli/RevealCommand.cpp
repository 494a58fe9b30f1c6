/*
 * Carries out the reveal call: settles the name to save under, checks the names, then makes the
 * relief and saves it. The checks load the stereogram into a pointer that the caller owns, so the
 * run uses the same picture without a second load. Problems are gathered into one list and refuse
 * the call before the save is opened; a later failure arrives as an exception and becomes a run
 * failure.
 */
#include "RevealCommand.h"

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "AtomicSave.h"
#include "FileChecks.h"
#include "FileIdentity.h"
#include "Files.h"
#include "PictureLoader.h"
#include "PictureProblems.h"
#include "ResultFiles.h"
#include "Reveal.h"
#include "StandardStreams.h"
#include "StereogramCall.h"

namespace {

// The problems of the names, as the command's checks list them: the
// stereogram is loaded here, from standard input for "-"; target is the
// name the result is saved under.
std::vector<AnsiString> CheckRevealFiles(const AnsiString& from, const AnsiString& to, const AnsiString& target,
                                         std::unique_ptr<TBitmap>& stereogram) {
    std::vector<AnsiString> problems;
    const bool fromInput = from == kStandardStream;
    // A name other than "-" must exist before a load is tried.
    const bool loaded = fromInput ? LoadPictureBytes(StandardInputBytes(), stereogram)
                                  : FileExists(from) && LoadAnyPicture(from, stereogram);
    if (!loaded) {
        problems.push_back("-Указан неверный путь к файлу стереограммы или этот файл не является картинкой, "
                           "которую команда читает");
        problems.push_back(InputPictureProblem(from));
    }
    // ResultTarget passes an empty name through unchanged, so it is caught here.
    if (to.empty()) problems.push_back(kResultNameProblem);
    // "-" is no path to compare, so the target is held against standard input itself.
    if (fromInput ? IsStandardInput(target) : SameFile(target, from))
        problems.push_back("-Результирующий файл совпадает с файлом стереограммы");
    // The size is known only once the picture is loaded; a ".png" target skips this limit.
    if (loaded && SavesBmp(target)) {
        const std::optional<AnsiString> tooLarge = BmpSizeProblem(stereogram->Width(), stereogram->Height());
        if (tooLarge) problems.push_back(*tooLarge);
    }
    return problems;
}

}  // namespace

int RevealFile(const Arguments& args, std::ostream& out, std::ostream& err) {
    // Both names must be set by the caller: they are dereferenced unchecked.
    const AnsiString &from = *args.revealFrom, &to = *args.revealTo;
    const std::optional<AnsiString> savedAs = ResultTarget(to);
    if (!savedAs) {
        err << kNoStandardOutputLine;
        return kRefused;
    }
    const AnsiString& target = *savedAs;
    std::ostream& report = ReportStream(to, out, err);
    try {
        std::unique_ptr<TBitmap> stereogram;
        const std::vector<AnsiString> problems = CheckRevealFiles(from, to, target, stereogram);
        if (!problems.empty()) {
            err << ProblemList(problems);
            return kRefused;
        }
        // Opened before the work, so that a save that cannot succeed fails first.
        CreateDir(ExtractFileDir(target));
        AtomicSave file(target);
        const std::unique_ptr<TBitmap> relief = RevealRelief(*stereogram);
        // The relief is a bitmap of its own, so the stereogram's memory can go before the save.
        stereogram.reset();
        SaveResultFile(file, *relief);
    } catch (const std::bad_alloc&) {
        // Must precede the std::exception handler, which would otherwise catch this too.
        err << "stereogram: Out of memory\n";
        return kRunFailed;
    } catch (const std::exception& error) {
        err << RunFailure(error, from, target);
        return kRunFailed;
    }
    if (!args.maker.quiet)
        report << (to == kStandardStream ? AnsiString("Рельеф записан в стандартный вывод") : "Рельеф сохранён: " + to)
               << std::endl;
    return kDone;
}
