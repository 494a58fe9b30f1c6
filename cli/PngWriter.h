#pragma once
// Results as PNG: a lossless 8-bit RGB file of exactly the pixels that the
// BMP would hold.
#include "AnsiString.h"
#include "AtomicSave.h"
#include "Bitmap.h"

// The PNG's bytes, handed to sink in order. Raises "Stream write error" for a
// picture whose encoding passes 2 GB, which the encoder cannot make.
void WritePng(const TBitmap& bitmap, const ByteSink& sink);

// True when a result of that name is written as BMP: any name but one
// ending in ".png", in any case.
bool SavesBmp(const AnsiString& path);

// The file in the form its name asks for: PNG for a name ending in ".png",
// the 24-bit BMP otherwise; saved whole or not at all, as SaveToFile saves,
// into the save opened for it.
void SaveResultFile(AtomicSave& file, const TBitmap& bitmap);
