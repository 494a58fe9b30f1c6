// The page's results are BMP files whatever their names: the browser encodes
// the PNG that the page offers from the BMP's pixels.
#include "BandedSave.h"
#include "Data.h"
#include "ResultFiles.h"

bool SavesBmp(const AnsiString&) { return true; }

void SaveResultFile(AtomicSave& file, const TBitmap& bitmap, bool) { SaveBitmapFile(file, bitmap); }

// The picture made whole, with its added rows, and saved as a BMP: a page's
// pictures fit its memory, and the one save keeps the page's module small.
void SaveInBands(AtomicSave& file, StereogramBands& bands, bool, const std::optional<AddedRows>& added) {
    const int height = bands.Height(), strip = added ? added->height : 0;
    const int top = added && !added->below ? strip : 0;
    TBitmap picture;
    picture.SetWidth(bands.Width());
    picture.SetHeight(height + strip);
    picture.SetPixelFormat(pf24bit);
    for (int y = 0; y < strip; ++y) added->draw(picture.ScanLine(added->below ? height + y : y), y);
    bands.Make(0, height, ResultRows(picture, -top));
    bands.TellMade();
    SaveBitmapFile(file, picture);
}
