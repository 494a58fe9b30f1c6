// The page's picture reader: BMP alone. The browser decodes PNG and JPEG
// itself and hands the engine their pixels as a BMP file; a file that it
// could not decode comes as it is, and is refused as the command line
// refuses a damaged one.
#include "Data.h"
#include "PictureLoader.h"

bool LoadAnyPicture(const AnsiString& path, std::unique_ptr<TBitmap>& slot) { return LoadBitmapFile(path, slot); }

bool ProbeAnyPicture(const AnsiString& path, int& width, int& height) {
    return ProbeBitmapFile(path, width, height);
}
