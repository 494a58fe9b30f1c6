#pragma once
// Bitmaps of the platform: an image held in memory as 24-bit rows or as
// palette indices, its canvas for per-pixel reads, and the 24-bit BMP file
// writer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "ByteSink.h"
#include "LargeBlock.h"

// 0x00BBGGRR: red in the low byte, blue in bits 16 to 23.
using COLORREF = std::uint32_t;

// The COLORREF (red in the low byte) of pixel x of a 24-bit row, whose
// pixels are stored blue, green, red.
inline COLORREF PixelColor(const std::uint8_t* row, int x) {
    const std::uint8_t* pixel = row + 3 * static_cast<std::size_t>(x);
    return pixel[2] | pixel[1] << 8 | static_cast<COLORREF>(pixel[0]) << 16;
}

// The COLORREF of pixel x of a row of either form: palette is the image's
// palette, or null for a 24-bit row.
inline COLORREF PixelColor(const std::uint8_t* row, int x, const COLORREF* palette) {
    return palette != nullptr ? palette[row[x]] : PixelColor(row, x);
}


enum TPixelFormat { pfDevice, pf8bit, pf24bit };

// The image behind a bitmap, as the loader hands it over: width × height
// pixels, each row padded to 4 bytes. The rows of a 24-bit image hold blue,
// green, red; those of a palette image one byte per pixel, an index into its
// 256 palette colours. The rows lie in one block from the bottom one up, as a
// BMP file stores them, so that a file's pixels are read or written at once.
struct BitmapImage {
    static constexpr std::size_t kPaletteSize = 256;

    int width = 0;
    int height = 0;
    std::size_t rowSize = 0;  // width × bytes per pixel, rounded up to a multiple of 4
    std::vector<COLORREF> palette;  // kPaletteSize colours; empty in a 24-bit image
    LargeBlock pixels;

    // Rows allocated, contents unspecified: 24-bit rows, or rows of indices
    // into the palette given.
    BitmapImage(int w, int h);
    BitmapImage(int w, int h, const std::array<COLORREF, kPaletteSize>& colours);
    static std::size_t RowSizeFor(int w, int bytesPerPixel = 3);
    int BytesPerPixel() const { return palette.empty() ? 3 : 1; }
    // Row y, 0 the top row; y must lie inside the image.
    std::uint8_t* Row(int y) { return pixels.get() + rowSize * static_cast<std::size_t>(height - 1 - y); }
    const std::uint8_t* Row(int y) const { return pixels.get() + rowSize * static_cast<std::size_t>(height - 1 - y); }
    // The same picture in 24-bit rows, each pixel its palette colour.
    std::unique_ptr<BitmapImage> To24Bits() const;

private:
    void Allocate();
};

// An image handle: an image not yet owned by a bitmap, or null for "no image".
using HBITMAP = BitmapImage*;

// The size of the BMP file that SaveToFile writes for a picture of that
// size; the format's size fields hold less than 4 GB (kLargestBmpFile).
std::uint64_t BmpFileBytes(int width, int height);
constexpr std::uint64_t kLargestBmpFile = 0xFFFFFFFFu;

// The 54 bytes before the rows of the 24-bit BMP file of a picture of that
// size; raises "Stream write error" for pictures too large for the format.
void BmpFileHeader(int width, int height, std::uint8_t (&header)[54]);

class AtomicSave;
class TBitmap;

class TCanvas {
public:
    explicit TCanvas(const TBitmap& bitmap) : bitmap_(bitmap) {}
    // The pixel's COLORREF; 0xFFFFFFFF outside the bitmap.
    COLORREF Pixels(int x, int y) const;

private:
    const TBitmap& bitmap_;
};

class TBitmap {
public:
    TBitmap();  // an empty bitmap of 0 × 0 pixels
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const;
    int Height() const;
    // A new size gives new 24-bit rows, their contents unspecified.
    void SetWidth(int width);
    void SetHeight(int height);

    // pf8bit while the image is a palette image (as 8-bit files load);
    // otherwise the format last set.
    TPixelFormat PixelFormat() const;
    // Every pixel keeps its colour; an empty bitmap stays empty. Any format
    // but pf8bit gives 24-bit rows, a palette image's pixels taking their
    // palette colours. Palettes come only from files: pf8bit raises "Invalid
    // pixel format" for any other image.
    void SetPixelFormat(TPixelFormat format);

    // Row y (0 the top row) in the image's form: blue, green, red bytes, or
    // for pf8bit one palette index per pixel. Raises "Scan line index out of
    // range" outside.
    std::uint8_t* ScanLine(int y);
    const std::uint8_t* ScanLine(int y) const;
    // The kPaletteSize colours of a pf8bit bitmap; null for any other.
    const COLORREF* Palette() const;

    TCanvas* Canvas() { return &canvas_; }
    const TCanvas* Canvas() const { return &canvas_; }

    HBITMAP Handle() const { return image_.get(); }
    // Takes over the image and owns it from then on; null leaves the bitmap as it is.
    void SetHandle(HBITMAP image);

    // Writes a 24-bit uncompressed bottom-up BMP, whatever the form. Raises
    // "Cannot create file %s" or "Stream write error"; an existing file of
    // that name survives a failure.
    void SaveToFile(const AnsiString& path) const;
    // The same into a save opened before the picture was made.
    void SaveTo(AtomicSave& file) const;
    // The same bytes as SaveToFile writes, handed to sink in one pass.
    void WriteBmp(const ByteSink& sink) const;

private:
    void Resize(int width, int height);
    // A palette image's picture as a 24-bit bitmap of its own.
    std::unique_ptr<TBitmap> With24BitRows() const;

    std::unique_ptr<BitmapImage> image_;
    TPixelFormat pixelFormat_ = pfDevice;
    TCanvas canvas_;
};
