#include "StereogramCall.h"

#include <exception>
#include <filesystem>
#include <limits>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "BandedSave.h"
#include "CrossEyed.h"
#include "Data.h"
#include "DepthArithmetic.h"
#include "Exception.h"
#include "FileChecks.h"
#include "FileIdentity.h"
#include "Files.h"
#include "Guides.h"
#include "PaletteColours.h"
#include "PictureLoader.h"
#include "PictureProblems.h"
#include "ResultFiles.h"
#include "StandardStreams.h"
#include "SystemError.h"

namespace {

// The --palette picture's colours into the module, or the lines that say
// why it gives none.
void CheckPalette(TModule& module, const AnsiString& palette, std::vector<AnsiString>& problems) {
    std::unique_ptr<TBitmap> picture;
    if (!FileExists(palette) || !LoadAnyPicture(palette, picture)) {
        problems.push_back("-Указан неверный путь к файлу палитры или этот файл не является картинкой, "
                           "которую команда читает");
        problems.push_back(PictureProblem(palette));
        return;
    }
    std::optional<std::vector<COLORREF>> colours = DistinctColours(*picture, kMaxPaletteColours);
    if (!colours)
        problems.push_back("-В палитре " + palette + " больше 65536 цветов");
    else
        module.Options.palette = std::move(*colours);
    if (module.ResultPathOk && SameFile(module.ResultPath, palette))
        problems.push_back("-Результирующий файл совпадает с файлом палитры");
}

// A geometry the user gave must give every depth of the quality (200 to
// 200 + quality) a separation from 1 pixel to the picture's width.
void CheckGeometry(const TModule& module, std::vector<AnsiString>& problems) {
    const ViewingGeometry& g = module.Options.geometry;
    const int nearest = DepthSeparation(g.pixelsPerCm, g.eyeSeparation, g.viewDistance, kColorBaseDepth);
    const int farthest =
        DepthSeparation(g.pixelsPerCm, g.eyeSeparation, g.viewDistance, kColorBaseDepth + module.Quality);
    if (nearest < 1 || farthest > module.ImageWidth)
        problems.push_back("-При заданных --dpi, --eye-separation и --view-distance повтор фона от " +
                           std::to_string(nearest) + " до " + std::to_string(farthest) +
                           " пикселей, а нужно от 1 до ширины карты глубины (" + std::to_string(module.ImageWidth) +
                           ")");
}

// The checks of the wizard's first page; a texture that is named and cannot be
// used is a problem here, since no summary would show that it was dropped.
// Then what the command line's own options read: standard input, the palette,
// the geometry.
std::vector<AnsiString> CheckFiles(TModule& module, const Arguments& args, const AnsiString& depthMap,
                                   const AnsiString& result) {
    ChosenFiles files{depthMap, std::nullopt, result};
    if (args.texture) files.texture = *args.texture;
    const DepthMapReading reading{depthMap == kStandardStream, InputPictureProblem};
    std::vector<AnsiString> problems = CheckChosenFiles(module, files, reading);
    if (files.texture && !module.UseTexture) {
        problems.push_back("-Указан неверный путь к файлу текстуры или этот файл не является корректным BMP файлом");
        problems.push_back(PictureProblem(*files.texture));
    }
    if (args.pattern.textureMap) {
        const std::vector<AnsiString> mapProblems = CheckTextureMap(module, *args.pattern.textureMap);
        problems.insert(problems.end(), mapProblems.begin(), mapProblems.end());
        if (!module.Pattern.textureMap) problems.push_back(PictureProblem(*args.pattern.textureMap));
    }
    if (reading.stream && module.DepthMapOk && module.ResultPathOk && IsStandardInput(module.ResultPath))
        problems.push_back("-Результирующий файл совпадает с файлом карты глубины");
    if (args.maker.palette) CheckPalette(module, *args.maker.palette, problems);
    if (args.maker.GeometryGiven() && module.DepthMapOk) CheckGeometry(module, problems);
    return problems;
}

// The line that follows a failed save's: the file and why it could not be
// made. The system's reason, unless what the names lead to says more: the
// result is a folder, or its folder is missing (and cannot be made where
// the save would have made it).
AnsiString SaveProblem(const AnsiString& result, const AnsiString& systemReason) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path name(std::u8string(result.begin(), result.end()));
    const auto text = [](const fs::path& path) {
        const std::u8string utf8 = path.u8string();
        return AnsiString(utf8.begin(), utf8.end());
    };
    AnsiString reason = systemReason;
    fs::path missing = name.parent_path();
    if (fs::is_directory(name, error)) {
        reason = "это папка";
    } else if (!missing.empty() && !fs::exists(missing, error)) {
        fs::path above = missing.parent_path();
        while (!above.empty() && !fs::exists(above, error)) above = above.parent_path();
        if (above.empty()) above = ".";
        if (!fs::is_directory(above, error)) {
            reason = text(above) + " - не папка";
        } else if (const std::optional<AnsiString> refusal = FolderWriteRefusal(text(above))) {
            reason = "нет папки " + text(missing) + ", а в " + text(above) + " её не создать: " + *refusal;
        } else {
            reason = "нет такой папки";
        }
    }
    return "  " + result + ": " + reason + "\n";
}

}  // namespace

CallOutcome MakeStereogram(const Arguments& args, const AnsiString& depthMap, const AnsiString& result,
                           GenerationProgress& progress) {
    const bool fromInput = depthMap == kStandardStream, toOutput = result == kStandardStream;
    const std::optional<AnsiString> savedAs = ResultTarget(result);
    if (!savedAs) return {kRefused, kNoStandardOutputLine};
    const AnsiString& target = *savedAs;

    TModule module(nullptr);
    module.Quality = args.quality;
    module.Linking = args.linking;
    module.Options = args.maker.Run();
    PictureFiles::Loader load = LoadAnyPicture;
    if (fromInput) {
        load = [](const AnsiString&, std::unique_ptr<TBitmap>& slot) {
            return LoadPictureBytes(StandardInputBytes(), slot);
        };
        module.Files.probeDepthMap = [](const AnsiString&, int&, int&) { return false; };
    } else {
        module.Files.probeDepthMap = ProbeAnyPicture;
    }
    module.Files.loadDepthMap = load;
    if (args.crossEyed)
        module.Files.loadDepthMap = [load](const AnsiString& path, std::unique_ptr<TBitmap>& slot) {
            if (!load(path, slot)) return false;
            InvertColours(*slot);
            return true;
        };
    module.Files.loadTexture = LoadAnyPicture;
    args.pattern.ApplyTo(module.Pattern);
    // A single call's --format decides its form, standard output's is BMP
    // unless it says otherwise, a named file's goes by its name.
    const std::optional<bool> formBmp =
        args.formatGiven ? std::optional<bool>(args.format == "bmp") : toOutput ? std::optional<bool>(true) : std::nullopt;
    module.Files.savesBmp = [formBmp](const AnsiString& path) { return formBmp.value_or(SavesBmp(path)); };
    const bool guides = args.guides || args.maker.guidesBottom;
    const GuideMarks marks{args.maker.guidesBottom, args.maker.guideSize};
    // The strip of the farthest-apart marks is the highest.
    module.Files.addedRows = guides ? GuideStripHeight(std::numeric_limits<int>::max(), marks) : 0;
    // The result is made and written band by band, never held whole.
    module.Files.saveBands = [guides, marks, formBmp](AtomicSave& file, StereogramBands& bands) {
        std::optional<AddedRows> strip;
        if (guides) {
            const int separation = bands.FarthestSeparation();
            strip = AddedRows{marks.below, GuideStripHeight(separation, marks),
                              [width = bands.Width(), separation, marks](std::uint8_t* row, int y) {
                                  DrawGuideRow(row, width, y, separation, marks);
                              }};
        }
        SaveInBands(file, bands, formBmp.value_or(SavesBmp(file.Path())), strip);
    };

    try {
        // The checks read what they must of the pictures: without memory for
        // that, the call fails as a run does.
        const std::vector<AnsiString> problems = CheckFiles(module, args, depthMap, target);
        if (!problems.empty()) return {kRefused, ProblemList(problems)};
        module.RunGeneration(progress);
    } catch (const std::bad_alloc&) {
        return {kRunFailed, "stereogram: Out of memory\n"};
    } catch (const std::exception& error) {
        return {kRunFailed, RunFailure(error, depthMap, target)};
    }
    return {};
}

AnsiString InputPictureProblem(const AnsiString& path) {
    if (path != kStandardStream) return PictureProblem(path);
    const std::vector<std::uint8_t>& bytes = StandardInputBytes();
    return "  стандартный ввод: " +
           (bytes.empty() ? AnsiString("пуст") : PictureBytesProblem(bytes.data(), bytes.size(), false));
}

AnsiString RunFailure(const std::exception& error, const AnsiString& input, const AnsiString& result) {
    const AnsiString what = error.what();
    AnsiString message = "stereogram: " + what + "\n";
    if (const auto* save = dynamic_cast<const EStreamError*>(&error))
        message += SaveProblem(result, SystemErrorText(save->SystemCode()));
    else if (what.rfind("Не удалось загрузить карту глубины", 0) == 0)
        message += InputPictureProblem(input) + "\n";
    return message;
}

std::ostream& ReportStream(const AnsiString& result, std::ostream& out, std::ostream& err) {
    return result == kStandardStream || IsStream(result) || IsStandardOutput(result) ? err : out;
}
