#pragma once
// The generation state that every page shares, and the operations that turn a
// depth map into a saved stereogram. One instance, Module, lives as long as the
// program; the pages write what the user chose into it and read it back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "AnsiString.h"
#include "AtomicSave.h"
#include "Bitmap.h"
#include "Component.h"
#include "GenerationProgress.h"
#include "DepthGrid.h"
#include "LinkingOptions.h"
#include "PatternOptions.h"
#include "RunOptions.h"

class StereogramBands;

// Reads a BMP file into a new bitmap stored in slot; true when it yielded an image.
bool LoadBitmapFile(const AnsiString& path, std::unique_ptr<TBitmap>& slot);
// Writes the bitmap as a BMP file into the save that the run opened for it
// before its work.
void SaveBitmapFile(AtomicSave& file, const TBitmap& bitmap);

// The size of a BMP file from its headers alone, where they show that
// LoadBitmapFile reads it; false when only decoding can judge the file.
bool ProbeBitmapFile(const AnsiString& path, int& width, int& height);

// How the file checks and the run read and write pictures: BMP files, unless
// a front hands them readers and a writer of its own (the command line reads
// and writes more forms than the wizard).
struct PictureFiles {
    using Loader = std::function<bool(const AnsiString& path, std::unique_ptr<TBitmap>& slot)>;
    using Prober = std::function<bool(const AnsiString& path, int& width, int& height)>;
    Prober probeDepthMap = ProbeBitmapFile;  // the checks, before loadDepthMap
    Loader loadDepthMap = LoadBitmapFile;  // the checks and the run's load stage
    Loader loadTexture = LoadBitmapFile;   // the checks
    // Whether save writes a result of that name as a BMP, whose file must
    // stay below the format's 4 GB (the checks), and how many rows at most
    // it adds above the stereogram.
    std::function<bool(const AnsiString& path)> savesBmp = [](const AnsiString&) { return true; };
    int addedRows = 0;
    std::function<void(AtomicSave& file, const TBitmap& stereogram)> save = SaveBitmapFile;  // the save stage
    // Set, the run makes its picture band by band and this writes the bands
    // into the file as they come (save is then not used): neither the depth
    // grid nor the stereogram is held whole.
    std::function<void(AtomicSave& file, StereogramBands& bands)> saveBands;
};

class TModule : public TDataModule {
public:
    explicit TModule(TComponent* Owner);

    int Quality = 10;  // depth range added to the base depth 200; ProcessDepthMap refuses one below 0
    // Each object is released by its field when the field gets another, or
    // when the run releases it; an empty field holds nothing.
    std::unique_ptr<TBitmap> DepthMap;
    std::unique_ptr<TBitmap> Texture;
    std::unique_ptr<TBitmap> Stereogram;
    AnsiString DepthMapPath;
    AnsiString TexturePath;
    AnsiString ResultPath;
    bool DepthMapOk = false;
    bool UseTexture = false;
    bool ResultPathOk = false;
    float PixelsPerCm = 0;
    float EyeSeparation = 0;
    float ViewDistance = 0;
    std::unique_ptr<TDepthGrid> DepthGrid;  // ImageWidth × ImageHeight depths
    int ImageWidth = 600;
    int ImageHeight = 600;
    PictureFiles Files;
    PatternOptions Pattern;  // the texture's tiling, shift and size, the colours on the relief
    RunOptions Options;  // the run's geometry and dots
    LinkingOptions Linking;  // the plain linking unless the command line asks for more

    void ProcessDepthMap();
    int PixelDepth(int x, int y);
    int Separation(int z);
    void GenerateRandomDot();
    void GenerateTextured();
    void RunGeneration(GenerationProgress& progress);
};

extern TModule* Module;

// Exchanges bytes 0 and 2: a pixel's blue-green-red bytes read as an int become
// its COLORREF, and a COLORREF becomes the bytes to store.
constexpr int SwapRedBlue(int value) {
    return (value & 0xFF00FF00) | ((value & 0xFF) << 16) | ((value >> 16) & 0xFF);
}
