#pragma once
// Results as PNG: a lossless 8-bit RGB file of exactly the pixels that the
// BMP would hold, its image data one zlib stream; and animations of such
// pictures (APNG), each frame exactly its picture.
#include <cstdint>
#include <vector>

#include <zlib.h>

#include "AtomicSave.h"
#include "Bitmap.h"

// An animation: how many frames, each shown for frameMs milliseconds (at
// most 65535), the whole played over and over.
struct PngAnimation {
    int frames = 0;
    int frameMs = 0;
};

// A PNG made as its rows come, in bands from the top row down: the
// signature and header when made, each band's rows compressed on the
// machine's cores as they are added, the end once Finish is called. Raises
// "Out of memory" when a buffer or a compressor's state cannot be had; what
// the sink raises passes through.
class PngEncoder {
public:
    // A still picture.
    PngEncoder(int width, int height, const ByteSink& sink);
    // An animation of pictures of that size: the first frame is the picture
    // that a viewer without animations shows.
    PngEncoder(int width, int height, const PngAnimation& animation, const ByteSink& sink);
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // Rows begin … end − 1 of the bitmap, following those of the frame added
    // before (the first rows added start a frame).
    void AddRows(const TBitmap& bitmap, int begin, int end);
    // How many rows of a picture that wide are compressed between two
    // writes: rows added in such groups, from the frame's first row, give
    // the bytes of the frame's rows added at once.
    static int GroupRows(int width);
    // Ends the frame whose rows were added; in an animation, the next rows
    // added begin the next frame.
    void EndFrame();
    // The end chunk, after the frame still open is ended.
    void Finish();

    // Compressed bytes of one chunk's data, with their CRC.
    struct Block {
        std::vector<std::uint8_t> bytes;
        std::uint32_t crc = 0;
    };

private:
    void BeginFrame();
    void Put(Block&& block);
    void EmitPending();
    void Chunk(const char* type, const std::uint8_t* data, std::size_t size);
    void Chunk(const char* type, const Block& data, bool numbered);

    const ByteSink& sink_;
    int width_, height_;
    bool animated_;
    int frameMs_ = 0;
    bool frameOpen_ = false;
    bool dataChunks_ = false;                 // the frame's data goes in fdAT chunks, not IDAT
    std::uint32_t sequence_ = 0;              // an animation's chunk numbers
    std::uint32_t adler_ = 1;                 // of the frame's filtered rows
    std::vector<std::uint8_t> window_;        // the last 32 KB of them: the next band's dictionary
    Block pending_;                           // compressed bytes not yet in a chunk
};

// The PNG's bytes, handed to sink in order.
void WritePng(const TBitmap& bitmap, const ByteSink& sink);
