// The page's picture reader: BMP alone. The browser decodes PNG and JPEG
// itself and hands the engine their pixels as a BMP file; a file that it
// could not decode comes as it is, and is refused as the command line
// refuses a damaged one.
#include "Data.h"
#include "PictureLoader.h"
#include "PictureProblems.h"

bool LoadAnyPicture(const AnsiString& path, std::unique_ptr<TBitmap>& slot) { return LoadBitmapFile(path, slot); }

bool ProbeAnyPicture(const AnsiString& path, int& width, int& height) {
    return ProbeBitmapFile(path, width, height);
}

// The page reads no standard input: a map of "-" is a file of that name.
bool LoadPictureBytes(const std::vector<std::uint8_t>&, std::unique_ptr<TBitmap>& slot) {
    slot = std::make_unique<TBitmap>();
    return false;
}

AnsiString PictureBytesProblem(const std::uint8_t* data, std::size_t size, bool) {
    if (size == 0) return "файл пуст";
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return BmpProblem(data, size);
    return "браузер не прочёл эту картинку";
}
