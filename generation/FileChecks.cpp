#include "FileChecks.h"

#include "FileIdentity.h"
#include "Files.h"
#include "NumberText.h"
#include "TextureSampling.h"

namespace {

// A depth map that the module's reader takes (the wizard's reads BMP only)
// sets DepthMapOk, DepthMapPath and the picture's size; DepthMap holds
// nothing afterwards, since the run loads the file again. Nothing is set
// otherwise.
void CheckDepthMap(TModule& module, const AnsiString& path, bool stream) {
    if (!stream && !FileExists(path)) return;
    // The common forms are judged by their headers; the rest must be decoded.
    int width = 0, height = 0;
    if (!module.Files.probeDepthMap(path, width, height)) {
        if (!module.Files.loadDepthMap(path, module.DepthMap)) return;
        width = module.DepthMap->Width();
        height = module.DepthMap->Height();
        module.DepthMap.reset();
    }
    module.DepthMapOk = true;
    module.DepthMapPath = path;
    module.ImageWidth = width;
    module.ImageHeight = height;
}

// A texture that its reader takes is loaded into Texture and sets
// UseTexture and TexturePath; nothing is set otherwise.
void CheckTexture(TModule& module, const AnsiString& path) {
    if (!FileExists(path) || !module.Files.loadTexture(path, module.Texture)) return;
    module.UseTexture = true;
    module.TexturePath = path;
}

}  // namespace

std::vector<AnsiString> CheckChosenFiles(TModule& module, const ChosenFiles& files, const DepthMapReading& reading) {
    module.DepthMapOk = false;
    module.UseTexture = false;
    module.ResultPathOk = false;

    CheckDepthMap(module, files.depthMap, reading.stream);
    if (!files.result.empty()) {
        module.ResultPathOk = true;
        module.ResultPath = files.result;
    }
    if (files.texture) CheckTexture(module, *files.texture);

    std::vector<AnsiString> problems;
    if (!module.DepthMapOk) {
        problems.push_back("-Указан неверный путь к файлу карты глубины или этот файл не является корректным 8 "
                           "или 24 битным BMP файлом");
        if (reading.whyRefused) problems.push_back(reading.whyRefused(files.depthMap));
    }
    if (!module.ResultPathOk) problems.push_back(kResultNameProblem);
    // The same file once links are followed, whatever the names: the save
    // would replace the picture that the run reads.
    if (module.ResultPathOk && module.DepthMapOk && !reading.stream &&
        SameFile(module.ResultPath, module.DepthMapPath))
        problems.push_back("-Результирующий файл совпадает с файлом карты глубины");
    if (module.ResultPathOk && module.UseTexture && SameFile(module.ResultPath, module.TexturePath))
        problems.push_back("-Результирующий файл совпадает с файлом текстуры");
    // A map that was not accepted leaves the height of the last one that was.
    if (module.UseTexture && !module.Pattern.layout.tile) {
        const TextureLayout& layout = module.Pattern.layout;
        if (layout.magnify == kMinMagnify && layout.shiftY == 0) {
            if (module.Texture->Height() < module.ImageHeight)
                problems.push_back("-Высота текстуры(" + IntToStr(module.Texture->Height()) +
                                   ") меньше высоты карты глубины(" + IntToStr(module.ImageHeight) + ")");
        } else if (module.Texture->Height() < TextureRowsNeeded(layout, module.ImageHeight)) {
            problems.push_back("-Высота текстуры(" + IntToStr(module.Texture->Height()) + ") меньше нужных " +
                               IntToStr(TextureRowsNeeded(layout, module.ImageHeight)) +
                               " строк (карта глубины высотой " + IntToStr(module.ImageHeight) + ", увеличение " +
                               IntToStr(layout.magnify) + ", сдвиг вниз " + IntToStr(layout.shiftY) + ")");
        }
    }
    if (module.DepthMapOk && module.ResultPathOk && module.Files.savesBmp(module.ResultPath)) {
        const std::optional<AnsiString> tooLarge =
            BmpSizeProblem(module.ImageWidth, module.ImageHeight + module.Files.addedRows);
        if (tooLarge) problems.push_back(*tooLarge);
    }
    return problems;
}

std::vector<AnsiString> CheckTextureMap(TModule& module, const AnsiString& path) {
    PatternOptions& pattern = module.Pattern;
    pattern.textureMap.reset();
    std::vector<AnsiString> problems;
    if (!FileExists(path) || !module.Files.loadTexture(path, pattern.textureMap)) {
        pattern.textureMap.reset();
        problems.push_back("-Указан неверный путь к файлу карты цветов или этот файл не является корректным "
                           "изображением");
        return problems;
    }
    if (module.ResultPathOk && SameFile(module.ResultPath, path))
        problems.push_back("-Результирующий файл совпадает с файлом карты цветов");
    const int width = pattern.textureMap->Width(), height = pattern.textureMap->Height();
    if (module.DepthMapOk && (width != module.ImageWidth || height != module.ImageHeight))
        problems.push_back("-Размеры карты цветов(" + IntToStr(width) + " x " + IntToStr(height) +
                           ") не совпадают с размерами карты глубины(" + IntToStr(module.ImageWidth) + " x " +
                           IntToStr(module.ImageHeight) + ")");
    return problems;
}

std::optional<AnsiString> BmpSizeProblem(int width, int height) {
    if (BmpFileBytes(width, height) <= kLargestBmpFile) return std::nullopt;
    return "-Стереограмма " + IntToStr(width) + " x " + IntToStr(height) +
           " слишком велика для BMP файла (больше 4 ГБ)";
}

AnsiString ProblemList(const std::vector<AnsiString>& problems) {
    AnsiString text = "Обнаружены следующие ошибки:\n";
    for (const AnsiString& problem : problems) text += problem + "\n";
    return text;
}
