#pragma once
// The results of the command line: a 24-bit BMP, or a lossless PNG of exactly
// its pixels.
#include "AnsiString.h"
#include "AtomicSave.h"
#include "Bitmap.h"

// True when a result of that name is written as BMP: any name but one
// ending in ".png", in any case.
bool SavesBmp(const AnsiString& path);

// The file as BMP or as PNG, saved whole or not at all, as SaveToFile saves,
// into the save opened for it.
void SaveResultFile(AtomicSave& file, const TBitmap& bitmap, bool asBmp);

// The file in the form its name asks for.
inline void SaveResultFile(AtomicSave& file, const TBitmap& bitmap) {
    SaveResultFile(file, bitmap, SavesBmp(file.Path()));
}
