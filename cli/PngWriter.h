#pragma once
// Results as PNG: a lossless 8-bit RGB file of exactly the pixels that the
// BMP would hold, its image data one zlib stream.
#include <cstdint>
#include <vector>

#include <zlib.h>

#include "AnsiString.h"
#include "AtomicSave.h"
#include "Bitmap.h"

// A PNG made as its rows come, in bands from the top row down: the
// signature and header when made, each band's rows compressed as they are
// added, the end once Finish is called. Raises "Out of memory"
// when a buffer or the compressor's state cannot be had; what the sink
// raises passes through.
class PngEncoder {
public:
    PngEncoder(int width, int height, const ByteSink& sink);
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // Rows begin … end − 1 of the bitmap, following those added before.
    void AddRows(const TBitmap& bitmap, int begin, int end);
    // The rest of the compressed data and the end chunk.
    void Finish();

private:
    void Compress(const std::uint8_t* data, std::size_t size, int flush);
    void EmitImageData();
    void Chunk(const char* type, const std::uint8_t* data, std::size_t size);

    const ByteSink& sink_;
    int width_;
    z_stream stream_{};
    std::vector<std::uint8_t> row_, out_;  // a row as filtered, and compressed bytes for a chunk
};

// The PNG's bytes, handed to sink in order.
void WritePng(const TBitmap& bitmap, const ByteSink& sink);

// True when a result of that name is written as BMP: any name but one
// ending in ".png", in any case.
bool SavesBmp(const AnsiString& path);

// The file in the form its name asks for: PNG for a name ending in ".png",
// the 24-bit BMP otherwise; saved whole or not at all, as SaveToFile saves,
// into the save opened for it.
void SaveResultFile(AtomicSave& file, const TBitmap& bitmap);
