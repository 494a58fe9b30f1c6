/*
 * Keeps a picture as one block of padded rows, 24-bit colours or palette indices, and writes it as
 * a 24-bit BMP. WriteBmp and SaveTo share one path: a palette image is first copied into 24-bit
 * form, then the header and a list of pieces that point into the rows go to a sink or to an
 * AtomicSave. Resizing, SetHandle and converting a palette image replace the whole image, so
 * pointers got earlier from ScanLine or Palette no longer hold.
 */
#include "Bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>

#include "AtomicSave.h"
#include "Exception.h"
#include "IoPieces.h"
#include "ParallelBands.h"

namespace {

// Low byte first whatever the machine's own order: 54 in 4 bytes is stored as 54, 0, 0, 0.
void PutLE(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The file's bytes in order: the header, then the rows from the bottom one up,
// each followed by its padding from zeros. Rows of no pixels take no bytes, so
// no piece is empty; rows without padding make one piece, as they lie in memory.
IoPieces FilePieces(const TBitmap& bitmap, const std::uint8_t (&header)[54]) {
    // Static because the returned pieces still point here; three bytes are the most a row padded
    // to 4 can need.
    static const std::uint8_t zeros[3] = {};
    const int height = bitmap.Width() > 0 ? bitmap.Height() : 0;
    const std::size_t rowSize = BitmapImage::RowSizeFor(bitmap.Width());
    const std::size_t pixelRowBytes = 3 * static_cast<std::size_t>(bitmap.Width());
    IoPieces pieces;
    AppendPiece(pieces, header, sizeof header);
    // The bottom row comes first in memory, so this order walks rising addresses and unpadded rows
    // lie end to end.
    for (int y = height - 1; y >= 0; --y) {
        AppendPiece(pieces, bitmap.ScanLine(y), pixelRowBytes);
        if (rowSize > pixelRowBytes) AppendPiece(pieces, zeros, rowSize - pixelRowBytes);
    }
    return pieces;
}

// The image's 24-bit form; raises "Out of memory" when there is no room for it.
std::unique_ptr<BitmapImage> In24Bits(const BitmapImage& image) {
    try {
        return image.To24Bits();
    } catch (const std::bad_alloc&) {
        throw Exception("Out of memory");
    }
}

}  // namespace

std::size_t BitmapImage::RowSizeFor(int w, int bytesPerPixel) {
    // Adding 3 and clearing the two low bits rounds up: 5 pixels of 3 bytes make 15, then 18, then
    // 16.
    return w <= 0 ? 0 : (static_cast<std::size_t>(w) * static_cast<std::size_t>(bytesPerPixel) + 3) & ~std::size_t{3};
}

BitmapImage::BitmapImage(int w, int h) : width(std::max(w, 0)), height(std::max(h, 0)) { Allocate(); }

BitmapImage::BitmapImage(int w, int h, const std::array<COLORREF, kPaletteSize>& colours)
    : width(std::max(w, 0)), height(std::max(h, 0)), palette(colours.begin(), colours.end()) {
    Allocate();
}

void BitmapImage::Allocate() {
    // The palette must be filled by now, as BytesPerPixel takes an empty one to mean 3 bytes per
    // pixel.
    rowSize = RowSizeFor(width, BytesPerPixel());
    // rowSize < 2^33 and height < 2^31: the product fits in 64 bits.
    const std::size_t bytes = rowSize * static_cast<std::size_t>(height);
    // Not zero-filled: every pixel of a new image gets written by its maker.
    pixels = AllocateLargeBlock(bytes);
}

std::unique_ptr<BitmapImage> BitmapImage::To24Bits() const {
    auto image = std::make_unique<BitmapImage>(width, height);
    // A band writes only its own rows of the new image, so bands need no lock between them.
    ForEachBand(height, RowsPerConversionBand(image->rowSize), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* from = Row(y);
            std::uint8_t* const row = image->Row(y);
            std::uint8_t* to = row;
            for (int x = 0; x < width; ++x, to += 3) {
                const COLORREF c = PixelColor(from, x, palette.empty() ? nullptr : palette.data());
                // Red is the low byte of c but blue goes first in the row: 0x00112233 is stored as
                // 11, 22, 33 in hex.
                to[0] = static_cast<std::uint8_t>(c >> 16);
                to[1] = static_cast<std::uint8_t>(c >> 8);
                to[2] = static_cast<std::uint8_t>(c);
            }
            std::fill(to, row + image->rowSize, 0);
        }
    });
    return image;
}

COLORREF TCanvas::Pixels(int x, int y) const {
    if (x < 0 || y < 0 || x >= bitmap_.Width() || y >= bitmap_.Height()) return 0xFFFFFFFF;
    return PixelColor(bitmap_.ScanLine(y), x, bitmap_.Palette());
}

TBitmap::TBitmap() : canvas_(*this) {}
TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return image_ ? image_->width : 0; }
int TBitmap::Height() const { return image_ ? image_->height : 0; }
void TBitmap::SetWidth(int width) { Resize(width, Height()); }
void TBitmap::SetHeight(int height) { Resize(Width(), height); }

void TBitmap::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size keeps the pixels and any palette; another size drops both.
    if (width == Width() && height == Height()) return;
    try {
        image_ = std::make_unique<BitmapImage>(width, height);
    } catch (const std::bad_alloc&) {
        throw Exception("Out of memory");
    }
}

TPixelFormat TBitmap::PixelFormat() const { return Palette() != nullptr ? pf8bit : pixelFormat_; }

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == pf8bit) {
        if (Palette() == nullptr) throw Exception("Invalid pixel format");
        return;
    }
    // The new image is complete before it replaces the old one, so a failed conversion leaves the
    // bitmap unchanged.
    if (Palette() != nullptr) image_ = In24Bits(*image_);
    pixelFormat_ = format;
}

const COLORREF* TBitmap::Palette() const {
    return image_ && !image_->palette.empty() ? image_->palette.data() : nullptr;
}

std::unique_ptr<TBitmap> TBitmap::With24BitRows() const {
    auto copy = std::make_unique<TBitmap>();
    // Needs an image, so callers check Palette first; release passes ownership to the copy.
    copy->SetHandle(In24Bits(*image_).release());
    return copy;
}

std::uint8_t* TBitmap::ScanLine(int y) {
    return const_cast<std::uint8_t*>(static_cast<const TBitmap*>(this)->ScanLine(y));
}

const std::uint8_t* TBitmap::ScanLine(int y) const {
    // An empty bitmap has height 0, so it raises here before image_ is dereferenced.
    if (y < 0 || y >= Height()) throw Exception("Scan line index out of range");
    return image_->Row(y);
}

void TBitmap::SetHandle(HBITMAP image) {
    // Resetting to the image already held would delete it and keep the dangling pointer.
    if (image != nullptr && image != image_.get()) image_.reset(image);
}

std::uint64_t BmpFileBytes(int width, int height) {
    // A 3 by 2 picture has rows of 9 bytes padded to 12, so 54 + 24 = 78.
    return 54 + std::uint64_t{BitmapImage::RowSizeFor(width)} * static_cast<std::uint64_t>(height);
}

void BmpFileHeader(int width, int height, std::uint8_t (&header)[54]) {
    const std::size_t pixelBytes = BitmapImage::RowSizeFor(width) * static_cast<std::size_t>(height);
    // The file's size fields are 32 bits wide; larger pictures cannot be written.
    if (BmpFileBytes(width, height) > kLargestBmpFile) throw Exception("Stream write error");
    std::fill(std::begin(header), std::end(header), 0);
    header[0] = 'B';
    header[1] = 'M';
    PutLE(header + 2, static_cast<std::uint32_t>(54 + pixelBytes), 4);  // file size
    PutLE(header + 10, 54, 4);                                          // pixel data offset
    PutLE(header + 14, 40, 4);                                          // info header size
    PutLE(header + 18, static_cast<std::uint32_t>(width), 4);
    PutLE(header + 22, static_cast<std::uint32_t>(height), 4);          // positive: bottom-up
    PutLE(header + 26, 1, 2);                                           // planes
    PutLE(header + 28, 24, 2);                                          // bits per pixel
    PutLE(header + 34, static_cast<std::uint32_t>(pixelBytes), 4);
    // Compression, resolutions and colour counts stay 0.
}

void TBitmap::WriteBmp(const ByteSink& sink) const {
    // The copy has no palette, so this recurses once, and the temporary lives until the call
    // returns.
    if (Palette() != nullptr) return With24BitRows()->WriteBmp(sink);
    std::uint8_t header[54];
    BmpFileHeader(Width(), Height(), header);
    for (const iovec& piece : FilePieces(*this, header))
        sink(static_cast<const std::uint8_t*>(piece.iov_base), piece.iov_len);
}

void TBitmap::SaveToFile(const AnsiString& path) const {
    // Opened first, so a bad path is reported before any conversion.
    AtomicSave file(path);
    SaveTo(file);
}

// The bytes of WriteBmp, written from the rows themselves.
void TBitmap::SaveTo(AtomicSave& file) const {
    if (Palette() != nullptr) return With24BitRows()->SaveTo(file);
    std::uint8_t header[54];
    BmpFileHeader(Width(), Height(), header);
    // The pieces point at header and the rows, which must both outlive Write.
    IoPieces pieces = FilePieces(*this, header);
    file.Write(pieces);
}
