#include "PngWriter.h"

#include <algorithm>
#include <new>

#include "AtomicSave.h"
#include "Data.h"
#include "Exception.h"
#include "FileNames.h"

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Compressed bytes per image data chunk.
constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
// zlib takes at most 2^32 − 1 bytes at a call; a row may be longer.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

void PutBe32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

template <typename T>
void Reserve(std::vector<T>& buffer, std::size_t size) {
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        throw Exception("Out of memory");
    }
}

}  // namespace

PngEncoder::PngEncoder(int width, int height, const ByteSink& sink) : sink_(sink), width_(width) {
    // Each row after its filter type, none: a stereogram repeats itself
    // along its rows, which the compressor finds as they are and a filter
    // would hide (files about 3 % larger, and a third slower, with the usual
    // per-row choice of filter).
    Reserve(row_, 1 + 3 * static_cast<std::size_t>(std::max(width, 0)));
    Reserve(out_, kChunkBytes);
    if (deflateInit(&stream_, 6) != Z_OK) throw Exception("Out of memory");
    stream_.next_out = out_.data();
    stream_.avail_out = static_cast<uInt>(out_.size());

    sink_(kSignature, sizeof kSignature);
    std::uint8_t header[13] = {};
    PutBe32(header, static_cast<std::uint32_t>(width));
    PutBe32(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB; deflate, adaptive filtering, no interlace: zeros
    Chunk("IHDR", header, sizeof header);
}

PngEncoder::~PngEncoder() { deflateEnd(&stream_); }

void PngEncoder::AddRows(const TBitmap& bitmap, int begin, int end) {
    const COLORREF* palette = bitmap.Palette();
    for (int y = begin; y < end; ++y) {
        const std::uint8_t* from = bitmap.ScanLine(y);
        std::uint8_t* to = row_.data() + 1;
        for (int x = 0; x < width_; ++x, to += 3) {
            const COLORREF c = PixelColor(from, x, palette);
            to[0] = static_cast<std::uint8_t>(c);
            to[1] = static_cast<std::uint8_t>(c >> 8);
            to[2] = static_cast<std::uint8_t>(c >> 16);
        }
        Compress(row_.data(), row_.size(), Z_NO_FLUSH);
    }
}

void PngEncoder::Finish() {
    Compress(nullptr, 0, Z_FINISH);
    EmitImageData();
    Chunk("IEND", nullptr, 0);
}

void PngEncoder::Compress(const std::uint8_t* data, std::size_t size, int flush) {
    do {
        const std::size_t piece = std::min(size, kMaxPiece);
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(piece);
        const int last = piece == size ? flush : Z_NO_FLUSH;
        int status;
        do {
            status = deflate(&stream_, last);
            if (status == Z_STREAM_ERROR) throw Exception("Out of memory");
            if (stream_.avail_out == 0) EmitImageData();
        } while (stream_.avail_in > 0 || (last == Z_FINISH && status != Z_STREAM_END));
        data += piece;
        size -= piece;
    } while (size > 0);
}

// The compressed bytes gathered so far as one image data chunk.
void PngEncoder::EmitImageData() {
    const std::size_t bytes = out_.size() - stream_.avail_out;
    if (bytes > 0) Chunk("IDAT", out_.data(), bytes);
    stream_.next_out = out_.data();
    stream_.avail_out = static_cast<uInt>(out_.size());
}

void PngEncoder::Chunk(const char* type, const std::uint8_t* data, std::size_t size) {
    std::uint8_t head[8];
    PutBe32(head, static_cast<std::uint32_t>(size));
    std::copy(type, type + 4, head + 4);
    std::uint8_t tail[4];
    uLong crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    PutBe32(tail, static_cast<std::uint32_t>(crc));
    sink_(head, sizeof head);
    if (size > 0) sink_(data, size);
    sink_(tail, sizeof tail);
}

void WritePng(const TBitmap& bitmap, const ByteSink& sink) {
    PngEncoder encoder(bitmap.Width(), bitmap.Height(), sink);
    encoder.AddRows(bitmap, 0, bitmap.Height());
    encoder.Finish();
}

bool SavesBmp(const AnsiString& path) { return !HasExtension(path, ".png"); }

void SaveResultFile(AtomicSave& file, const TBitmap& bitmap) {
    if (SavesBmp(file.Path())) return SaveBitmapFile(file, bitmap);
    file.Write([&bitmap](const ByteSink& sink) { WritePng(bitmap, sink); });
}
