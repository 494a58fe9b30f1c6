#include "FileChecks.h"

#include "Files.h"
#include "ImageLoader.h"
#include "NumberText.h"

bool CheckDepthMap(TModule& module, const AnsiString& path) {
    if (!FileExists(path)) return false;
    // The common forms are judged by their headers; the rest must be decoded.
    int width = 0, height = 0;
    if (!ProbeBmpSize(path.c_str(), width, height)) {
        if (!LoadBitmapFile(path, module.DepthMap)) return false;
        width = module.DepthMap->Width();
        height = module.DepthMap->Height();
        module.DepthMap.reset();
    }
    module.DepthMapOk = true;
    module.DepthMapPath = path;
    module.ImageWidth = width;
    module.ImageHeight = height;
    return true;
}

bool CheckTexture(TModule& module, const AnsiString& path) {
    if (!FileExists(path) || !LoadBitmapFile(path, module.Texture)) return false;
    module.UseTexture = true;
    module.TexturePath = path;
    return true;
}

const AnsiString kDepthMapProblem =
    "-Указан неверный путь к файлу карты глубины или этот файл не является корректным 8 или 24 битным BMP файлом";
const AnsiString kResultPathProblem = "-Не указан или указан недопустимый путь к результирующему файлу";

AnsiString TextureTooShortProblem(int textureHeight, int depthMapHeight) {
    return "-Высота текстуры(" + IntToStr(textureHeight) + ") меньше высоты карты глубины(" +
           IntToStr(depthMapHeight) + ")";
}
