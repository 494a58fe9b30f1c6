/*
 * Sends a result's bitmap to the BMP or the PNG writer.
 */
#include "ResultFiles.h"

#include "Data.h"
#include "Files.h"
#include "PngWriter.h"

bool SavesBmp(const AnsiString& path) { return !HasExtension(path, ".png"); }

void SaveResultFile(AtomicSave& file, const TBitmap& bitmap, bool asBmp) {
    if (asBmp) return SaveBitmapFile(file, bitmap);
    // WritePng calls the sink many times, with successive pieces in file order.
    file.Write([&bitmap](const ByteSink& sink) { WritePng(bitmap, sink); });
}
