// The page's results are BMP files whatever their names: the browser encodes
// the PNG that the page offers from the BMP's pixels.
#include "ResultFiles.h"

#include "Data.h"

bool SavesBmp(const AnsiString&) { return true; }

void SaveResultFile(AtomicSave& file, const TBitmap& bitmap, bool) { SaveBitmapFile(file, bitmap); }
