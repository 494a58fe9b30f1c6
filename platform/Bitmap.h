#pragma once
// Bitmaps of the platform: an image held in memory as 24-bit rows, its canvas
// for per-pixel reads, and the 24-bit BMP file writer.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "AnsiString.h"

// 0x00BBGGRR: red in the low byte, blue in bits 16 to 23.
using COLORREF = std::uint32_t;

// The COLORREF (red in the low byte) of pixel x of a 24-bit row, whose
// pixels are stored blue, green, red.
inline COLORREF PixelColor(const std::uint8_t* row, int x) {
    const std::uint8_t* pixel = row + 3 * static_cast<std::size_t>(x);
    return pixel[2] | pixel[1] << 8 | static_cast<COLORREF>(pixel[0]) << 16;
}

// Receives the bytes of an encoded file in order; raises to stop the writing.
using ByteSink = std::function<void(const std::uint8_t* data, std::size_t size)>;

enum TPixelFormat { pfDevice, pf24bit };

// Frees an image's pixels, allocated with this alignment.
struct PixelRelease {
    std::size_t alignment = 0;
    void operator()(std::uint8_t* block) const;
};

// The image behind a bitmap, as the loader hands it over: width × height
// pixels, rows of blue, green, red padded to 4 bytes, the top row first.
struct BitmapImage {
    int width = 0;
    int height = 0;
    std::size_t rowSize = 0;  // 3 × width rounded up to a multiple of 4
    std::unique_ptr<std::uint8_t[], PixelRelease> pixels;

    BitmapImage(int w, int h);  // rows allocated, contents unspecified
    static std::size_t RowSizeFor(int w);
};
// Asks for a large block's memory in huge pages where the system offers them:
// far fewer page faults when a big picture is first written.
void AdviseHugePages(void* block, std::size_t bytes);

// An image handle: an image not yet owned by a bitmap, or null for "no image".
using HBITMAP = BitmapImage*;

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
    void SetWidth(int width);
    void SetHeight(int height);

    TPixelFormat PixelFormat() const { return pixelFormat_; }
    // Every pixel keeps its colour; an empty bitmap stays empty.
    void SetPixelFormat(TPixelFormat format);

    // Row y (0 the top row); raises "Scan line index out of range" outside.
    std::uint8_t* ScanLine(int y);
    const std::uint8_t* ScanLine(int y) const;

    TCanvas* Canvas() { return &canvas_; }
    const TCanvas* Canvas() const { return &canvas_; }

    HBITMAP Handle() const { return image_.get(); }
    // Takes over the image and owns it from then on; null leaves the bitmap as it is.
    void SetHandle(HBITMAP image);

    // Writes a 24-bit uncompressed bottom-up BMP. Raises "Cannot create file %s"
    // or "Stream write error"; an existing file of that name survives a failure.
    void SaveToFile(const AnsiString& path) const;
    // The same bytes as SaveToFile writes, handed to sink in one pass.
    void WriteBmp(const ByteSink& sink) const;

private:
    void Resize(int width, int height);
    // The 54 bytes before the rows; raises "Stream write error" for pictures
    // too large for the format.
    void FileHeader(std::uint8_t (&header)[54]) const;

    std::unique_ptr<BitmapImage> image_;
    TPixelFormat pixelFormat_ = pfDevice;
    TCanvas canvas_;
};
