#include "PngWriter.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <utility>

#include "AtomicSave.h"
#include "Data.h"
#include "Exception.h"
#include "ParallelBands.h"

namespace {

using Block = PngEncoder::Block;

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A zlib stream's first two bytes: deflate with a 32 KB window, level 6.
constexpr std::uint8_t kZlibHeader[] = {0x78, 0x9C};
// The empty last block of fixed codes that ends a deflate stream whose
// earlier blocks end in a sync flush.
constexpr std::uint8_t kLastBlock[] = {0x03, 0x00};
constexpr int kLevel = 6;
// A band's compressor starts with the 32 KB of filtered bytes before it as
// its dictionary, so the bands' stream is about as small as one compressor's.
constexpr std::size_t kWindow = std::size_t{1} << 15;
// Compressed bytes per image data chunk, at least.
constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
// Filtered bytes a band compresses at least: a compressor's state is set up
// in far less time than this takes.
constexpr std::size_t kBandBytes = std::size_t{1} << 18;
// Filtered bytes compressed between two writes: the compressed bands wait in
// memory for their turn, so a large picture is added in such groups. 16 MB
// keeps a banded result within 35 MB of its decoded map (64 MB groups took
// 85 MB at 8000²) and still gives every core a megabyte to compress; the
// file grows by under 2 %.
constexpr std::size_t kGroupBytes = std::size_t{1} << 24;
// zlib takes at most 2^32 − 1 bytes at a call; a row may be longer.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

void PutBe32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

void PutBe16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

template <typename T>
void Reserve(std::vector<T>& buffer, std::size_t size) {
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        throw Exception("Out of memory");
    }
}

std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    if (size == 0) return crc;
    return static_cast<std::uint32_t>(crc32(crc, data, static_cast<uInt>(size)));
}

Block MakeBlock(const std::uint8_t* data, std::size_t size) {
    Block block;
    Reserve(block.bytes, size);
    std::copy(data, data + size, block.bytes.begin());
    block.crc = Crc(data, size);
    return block;
}

// Row y as the file holds it: the filter type, none (a stereogram repeats
// itself along its rows, which the compressor finds as they are and a filter
// would hide: files about 3 % larger, and a third slower, with the usual
// per-row choice of filter), then red, green and blue of each pixel.
void FilteredRow(const TBitmap& bitmap, int y, std::uint8_t* to) {
    const COLORREF* palette = bitmap.Palette();
    const std::uint8_t* from = bitmap.ScanLine(y);
    *to++ = 0;
    for (int x = 0, width = bitmap.Width(); x < width; ++x, to += 3) {
        const COLORREF c = PixelColor(from, x, palette);
        to[0] = static_cast<std::uint8_t>(c);
        to[1] = static_cast<std::uint8_t>(c >> 8);
        to[2] = static_cast<std::uint8_t>(c >> 16);
    }
}

std::size_t RowBytes(const TBitmap& bitmap) { return 1 + 3 * static_cast<std::size_t>(bitmap.Width()); }

// The last 32 KB of the filtered bytes of window followed by rows
// begin … end − 1.
std::vector<std::uint8_t> LastWindow(const TBitmap& bitmap, int begin, int end, const std::vector<std::uint8_t>& window) {
    const std::size_t rowBytes = RowBytes(bitmap);
    int first = end;
    std::size_t rowsBytes = 0;
    while (first > begin && rowsBytes < kWindow) {
        --first;
        rowsBytes += rowBytes;
    }
    const std::size_t kept = std::min(window.size(), kWindow - std::min(kWindow, rowsBytes));
    std::vector<std::uint8_t> last;
    Reserve(last, kept + rowsBytes);
    std::copy(window.end() - static_cast<std::ptrdiff_t>(kept), window.end(), last.begin());
    for (int y = first; y < end; ++y) FilteredRow(bitmap, y, last.data() + kept + (y - first) * rowBytes);
    if (last.size() > kWindow) last.erase(last.begin(), last.end() - static_cast<std::ptrdiff_t>(kWindow));
    return last;
}

// One band's rows as raw deflate blocks that end in a sync flush, on a byte
// boundary: the bands' blocks in order, then the last block, make one stream.
struct CompressedBand {
    std::vector<Block> blocks;
    std::uint32_t adler = 1;  // of the band's filtered bytes
    std::size_t bytes = 0;
};

class BandCompressor {
public:
    explicit BandCompressor(const std::vector<std::uint8_t>& dictionary) {
        if (deflateInit2(&stream_, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw Exception("Out of memory");
        if (!dictionary.empty() &&
            deflateSetDictionary(&stream_, dictionary.data(), static_cast<uInt>(dictionary.size())) != Z_OK) {
            deflateEnd(&stream_);
            throw Exception("Out of memory");
        }
    }
    ~BandCompressor() { deflateEnd(&stream_); }
    BandCompressor(const BandCompressor&) = delete;
    BandCompressor& operator=(const BandCompressor&) = delete;

    void Add(const std::uint8_t* data, std::size_t size, int flush) {
        band_.adler = static_cast<std::uint32_t>(adler32(band_.adler, data, static_cast<uInt>(size)));
        band_.bytes += size;
        do {
            const std::size_t piece = std::min(size, kMaxPiece);
            stream_.next_in = const_cast<Bytef*>(data);
            stream_.avail_in = static_cast<uInt>(piece);
            const int last = piece == size ? flush : Z_NO_FLUSH;
            do {
                if (stream_.avail_out == 0) NewBlock();
                if (deflate(&stream_, last) == Z_STREAM_ERROR) throw Exception("Out of memory");
            } while (stream_.avail_in > 0 || (last != Z_NO_FLUSH && stream_.avail_out == 0));
            data += piece;
            size -= piece;
        } while (size > 0);
    }

    CompressedBand Take() {
        if (!band_.blocks.empty()) band_.blocks.back().bytes.resize(kChunkBytes - stream_.avail_out);
        for (Block& block : band_.blocks) block.crc = Crc(block.bytes.data(), block.bytes.size());
        return std::move(band_);
    }

private:
    void NewBlock() {
        band_.blocks.emplace_back();
        Reserve(band_.blocks.back().bytes, kChunkBytes);
        stream_.next_out = band_.blocks.back().bytes.data();
        stream_.avail_out = static_cast<uInt>(kChunkBytes);
    }

    z_stream stream_{};
    CompressedBand band_;
};

CompressedBand CompressRows(const TBitmap& bitmap, int begin, int end, const std::vector<std::uint8_t>& dictionary) {
    BandCompressor compressor(dictionary);
    std::vector<std::uint8_t> row;
    Reserve(row, RowBytes(bitmap));
    for (int y = begin; y < end; ++y) {
        FilteredRow(bitmap, y, row.data());
        compressor.Add(row.data(), row.size(), y + 1 == end ? Z_SYNC_FLUSH : Z_NO_FLUSH);
    }
    return compressor.Take();
}

}  // namespace

PngEncoder::PngEncoder(int width, int height, const ByteSink& sink)
    : sink_(sink), width_(width), height_(height), animated_(false) {
    sink_(kSignature, sizeof kSignature);
    std::uint8_t header[13] = {};
    PutBe32(header, static_cast<std::uint32_t>(width));
    PutBe32(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB; deflate, adaptive filtering, no interlace: zeros
    Chunk("IHDR", header, sizeof header);
}

PngEncoder::PngEncoder(int width, int height, const PngAnimation& animation, const ByteSink& sink)
    : PngEncoder(width, height, sink) {
    animated_ = true;
    frameMs_ = animation.frameMs;
    std::uint8_t control[8] = {};
    PutBe32(control, static_cast<std::uint32_t>(animation.frames));  // then plays: 0, for ever
    Chunk("acTL", control, sizeof control);
}

int PngEncoder::GroupRows(int width) {
    return static_cast<int>(std::max<std::size_t>(1, kGroupBytes / (1 + 3 * static_cast<std::size_t>(width))));
}

void PngEncoder::AddRows(const TBitmap& bitmap, int begin, int end) {
    if (!frameOpen_) BeginFrame();
    const std::size_t rowBytes = RowBytes(bitmap);
    const int groupRows = GroupRows(bitmap.Width());
    const int bandRows = static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes));
    for (int group = begin; group < end; group += groupRows) {
        const int groupEnd = group + std::min(groupRows, end - group);
        std::mutex lock;
        std::map<int, CompressedBand> bands;
        ForEachBand(groupEnd - group, bandRows, [&](int first, int last) {
            CompressedBand band = CompressRows(bitmap, group + first, group + last,
                                               LastWindow(bitmap, group, group + first, window_));
            const std::lock_guard<std::mutex> hold(lock);
            bands.emplace(first, std::move(band));
        });
        for (auto& [first, band] : bands) {
            adler_ = static_cast<std::uint32_t>(adler32_combine(adler_, band.adler, static_cast<z_off_t>(band.bytes)));
            for (Block& block : band.blocks) Put(std::move(block));
        }
        window_ = LastWindow(bitmap, group, groupEnd, window_);
    }
}

void PngEncoder::BeginFrame() {
    frameOpen_ = true;
    if (animated_) {
        std::uint8_t control[26] = {};
        PutBe32(control, sequence_++);
        PutBe32(control + 4, static_cast<std::uint32_t>(width_));
        PutBe32(control + 8, static_cast<std::uint32_t>(height_));
        // At the canvas's corner (zeros), shown frameMs_ / 1000 s; then the
        // next frame replaces it whole (dispose and blend: zeros).
        PutBe16(control + 20, static_cast<std::uint32_t>(frameMs_));
        PutBe16(control + 22, 1000);
        Chunk("fcTL", control, sizeof control);
    }
    Put(MakeBlock(kZlibHeader, sizeof kZlibHeader));
}

void PngEncoder::EndFrame() {
    if (!frameOpen_) BeginFrame();
    std::uint8_t tail[sizeof kLastBlock + 4];
    std::copy(kLastBlock, kLastBlock + sizeof kLastBlock, tail);
    PutBe32(tail + sizeof kLastBlock, adler_);
    Put(MakeBlock(tail, sizeof tail));
    EmitPending();
    frameOpen_ = false;
    adler_ = 1;
    window_.clear();
    // The first frame is the picture itself; the others follow in their own chunks.
    dataChunks_ = animated_;
}

void PngEncoder::Finish() {
    if (frameOpen_) EndFrame();
    Chunk("IEND", nullptr, 0);
}

// Small blocks (a zlib header, a band's last) join the next one: each chunk
// holds at least kChunkBytes but the frame's last.
void PngEncoder::Put(Block&& block) {
    if (pending_.bytes.empty()) {
        pending_ = std::move(block);
    } else if (pending_.bytes.size() < kChunkBytes) {
        pending_.crc = static_cast<std::uint32_t>(
            crc32_combine(pending_.crc, block.crc, static_cast<z_off_t>(block.bytes.size())));
        try {
            pending_.bytes.insert(pending_.bytes.end(), block.bytes.begin(), block.bytes.end());
        } catch (const std::bad_alloc&) {
            throw Exception("Out of memory");
        }
    } else {
        EmitPending();
        pending_ = std::move(block);
    }
}

void PngEncoder::EmitPending() {
    if (!pending_.bytes.empty()) Chunk(dataChunks_ ? "fdAT" : "IDAT", pending_, dataChunks_);
    pending_ = Block();
}

void PngEncoder::Chunk(const char* type, const std::uint8_t* data, std::size_t size) {
    Block block;
    block.crc = Crc(data, size);
    block.bytes.assign(data, data + size);
    Chunk(type, block, false);
}

// A numbered chunk (an animation's frame data) starts with the next number.
void PngEncoder::Chunk(const char* type, const Block& data, bool numbered) {
    std::uint8_t head[12];
    const std::size_t headBytes = numbered ? 12 : 8;
    PutBe32(head, static_cast<std::uint32_t>(data.bytes.size() + headBytes - 8));
    std::copy(type, type + 4, head + 4);
    if (numbered) PutBe32(head + 8, sequence_++);
    const std::uint32_t crc = static_cast<std::uint32_t>(
        crc32_combine(Crc(head + 4, headBytes - 4), data.crc, static_cast<z_off_t>(data.bytes.size())));
    std::uint8_t tail[4];
    PutBe32(tail, crc);
    sink_(head, headBytes);
    if (!data.bytes.empty()) sink_(data.bytes.data(), data.bytes.size());
    sink_(tail, sizeof tail);
}

void WritePng(const TBitmap& bitmap, const ByteSink& sink) {
    PngEncoder encoder(bitmap.Width(), bitmap.Height(), sink);
    encoder.AddRows(bitmap, 0, bitmap.Height());
    encoder.Finish();
}
