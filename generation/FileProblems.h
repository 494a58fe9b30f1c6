#pragma once
// The problems that the check of the chosen files can find, in the words of
// the wizard's first page; the command line lists the same lines.
#include "AnsiString.h"
#include "NumberText.h"

inline const AnsiString kDepthMapProblem =
    "-Указан неверный путь к файлу карты глубины или этот файл не является корректным 8 или 24 битным BMP файлом";
inline const AnsiString kResultPathProblem = "-Не указан или указан недопустимый путь к результирующему файлу";

inline AnsiString TextureTooShortProblem(int textureHeight, int depthMapHeight) {
    return "-Высота текстуры(" + IntToStr(textureHeight) + ") меньше высоты карты глубины(" +
           IntToStr(depthMapHeight) + ")";
}
