/*
 * Loads, probes and saves plain BMP files through the bitmap class and the image loader.
 */
#include "Data.h"
#include "ImageLoader.h"

bool LoadBitmapFile(const AnsiString& path, std::unique_ptr<TBitmap>& slot) {
    // Replaces the slot's bitmap before loading, so a failed load leaves a new one given a null
    // handle, not the old picture.
    slot = std::make_unique<TBitmap>();
    HBITMAP image = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
    slot->SetHandle(image);
    return image != nullptr;
}

bool ProbeBitmapFile(const AnsiString& path, int& width, int& height) {
    return ProbeBmpSize(path.c_str(), width, height);
}

void SaveBitmapFile(AtomicSave& file, const TBitmap& bitmap) { bitmap.SaveTo(file); }
