#include "PngWriter.h"

#include <algorithm>
#include <cstdlib>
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

int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Row `row` (3 bytes a pixel, red first) under each of the five filters,
// `previous` the row above (zeros for the first): the filter whose bytes,
// read as signed, sum to the least in magnitude, the usual guess at what
// compresses best. Writes the filter's type and bytes into `out`.
void FilterRow(const std::uint8_t* row, const std::uint8_t* previous, std::size_t size, std::uint8_t* out) {
    std::uint64_t best = UINT64_MAX;
    std::uint8_t* const trial = out + size + 1;  // scratch after out's row
    for (int type = 0; type < 5; ++type) {
        std::uint64_t cost = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const int a = i >= 3 ? row[i - 3] : 0, b = previous[i], c = i >= 3 ? previous[i - 3] : 0;
            int predicted = 0;
            switch (type) {
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: predicted = Paeth(a, b, c); break;
                default: break;
            }
            const auto v = static_cast<std::uint8_t>(row[i] - predicted);
            trial[i] = v;
            cost += v < 128 ? v : 256 - v;
        }
        if (cost < best) {
            best = cost;
            out[0] = static_cast<std::uint8_t>(type);
            std::copy(trial, trial + size, out + 1);
        }
    }
}

}  // namespace

PngEncoder::PngEncoder(int width, int height, const ByteSink& sink) : sink_(sink), width_(width) {
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(std::max(width, 0));
    Reserve(previous_, rowBytes);
    Reserve(current_, rowBytes);
    Reserve(filtered_, 2 * rowBytes + 1);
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
    const std::size_t rowBytes = current_.size();
    for (int y = begin; y < end; ++y) {
        const std::uint8_t* row = bitmap.ScanLine(y);
        const COLORREF* palette = bitmap.Palette();
        for (int x = 0; x < width_; ++x) {
            const COLORREF c = PixelColor(row, x, palette);
            current_[3 * static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(c);
            current_[3 * static_cast<std::size_t>(x) + 1] = static_cast<std::uint8_t>(c >> 8);
            current_[3 * static_cast<std::size_t>(x) + 2] = static_cast<std::uint8_t>(c >> 16);
        }
        FilterRow(current_.data(), previous_.data(), rowBytes, filtered_.data());
        Compress(filtered_.data(), rowBytes + 1, Z_NO_FLUSH);
        previous_.swap(current_);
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

void SaveResultFile(const AnsiString& path, const TBitmap& bitmap) {
    if (!HasExtension(path, ".png")) return SaveBitmapFile(path, bitmap);
    SaveAtomically(path, [&bitmap](const ByteSink& sink) { WritePng(bitmap, sink); });
}
