#include "PngReader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

#include <zlib.h>

#include "PnmReader.h"
#include "SampleScaling.h"
#include "SystemDecoders.h"

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kMaxSide = 0x7FFFFFFF;

std::uint32_t Be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

bool IsChunkType(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Bit depths each colour type allows.
bool DepthFitsColourType(int depth, int colourType) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2: case 4: case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

// Where the image data lies: the data of each of its chunks, in order.
struct Piece {
    const std::uint8_t* data;
    std::size_t size;
};

std::optional<PngLayout> Walk(const std::uint8_t* data, std::size_t size, std::vector<Piece>* imageData) {
    if (!LooksLikePng(data, size)) return std::nullopt;
    PngLayout layout;
    std::size_t at = sizeof kSignature;
    bool header = false, palette = false, inImageData = false, afterImageData = false;
    while (true) {
        if (size - at < 12) return std::nullopt;  // cut before the end chunk
        const std::uint32_t length = Be32(data + at);
        const std::uint8_t* type = data + at + 4;
        if (length > 0x7FFFFFFF || length > size - at - 12) return std::nullopt;
        const std::uint8_t* body = type + 4;
        for (int i = 0; i < 4; ++i)
            if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z'))) return std::nullopt;
        const uLong crc = crc32(crc32(0, nullptr, 0), type, 4 + length);
        if (crc != Be32(body + length)) return std::nullopt;
        at += 12 + std::size_t{length};

        const bool isImageData = IsChunkType(type, "IDAT");
        if (!header) {
            // The header first, and only once.
            if (!IsChunkType(type, "IHDR") || length != 13) return std::nullopt;
            layout.width = Be32(body);
            layout.height = Be32(body + 4);
            layout.bitDepth = body[8];
            layout.colourType = body[9];
            if (layout.width == 0 || layout.width > kMaxSide || layout.height == 0 || layout.height > kMaxSide ||
                !DepthFitsColourType(layout.bitDepth, layout.colourType) || body[10] != 0 || body[11] != 0 ||
                body[12] > 1)
                return std::nullopt;
            layout.interlaced = body[12] == 1;
            header = true;
            continue;
        }
        if (inImageData && !isImageData) afterImageData = true;
        if (isImageData) {
            // One run of chunks, after the palette that the colour type needs.
            if (afterImageData || (layout.colourType == 3 && !palette)) return std::nullopt;
            inImageData = true;
            if (imageData != nullptr && length > 0) imageData->push_back({body, length});
        } else if (IsChunkType(type, "PLTE")) {
            // One palette, before the image data; none in a grey picture.
            if (palette || inImageData || length == 0 || length % 3 != 0 || length > 3 * 256 ||
                layout.colourType == 0 || layout.colourType == 4)
                return std::nullopt;
            palette = true;
            if (layout.colourType == 3) layout.palette.assign(body, body + length);
        } else if (IsChunkType(type, "IEND")) {
            if (length != 0 || !inImageData) return std::nullopt;
            return layout;
        } else if (IsChunkType(type, "IHDR") || (type[0] & 0x20) == 0) {
            return std::nullopt;  // a second header, or a critical chunk that is not read
        }
    }
}

// The passes of the rows: one, or Adam7's seven: first column and row, steps.
struct Pass {
    std::uint64_t columns, rows;
};

std::vector<Pass> Passes(const PngLayout& layout) {
    if (!layout.interlaced) return {{layout.width, layout.height}};
    static const int adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const auto span = [](std::uint64_t size, int first, int step) {
        return size > static_cast<std::uint64_t>(first) ? (size - first + step - 1) / step : 0;
    };
    std::vector<Pass> passes;
    for (const auto& p : adam7) {
        const Pass pass{span(layout.width, p[0], p[2]), span(layout.height, p[1], p[3])};
        if (pass.columns > 0 && pass.rows > 0) passes.push_back(pass);
    }
    return passes;
}

std::uint64_t PassRowBytes(const PngLayout& layout, const Pass& pass) {
    return (pass.columns * static_cast<std::uint64_t>(layout.bitDepth) * layout.Channels() + 7) / 8;
}

// The bytes of the filtered rows, each with its filter byte.
std::uint64_t FilteredBytes(const PngLayout& layout) {
    std::uint64_t total = 0;
    for (const Pass& pass : Passes(layout)) total += pass.rows * (1 + PassRowBytes(layout, pass));
    return total;
}

// Follows the inflated rows of a palette picture, unfiltering them, and
// finds whether an index passes the palette: the one fault that only the
// pixels show, found before anything is reserved for them.
class IndexCheck {
public:
    explicit IndexCheck(const PngLayout& layout)
        : layout_(layout), passes_(Passes(layout)), entries_(layout.palette.size() / 3) {
        StartPass();
    }
    // False once a row holds an index past the palette or a filter that is none of the five.
    bool Take(const std::uint8_t* data, std::size_t size) {
        for (std::size_t i = 0; i < size && ok_ && pass_ < passes_.size(); ++i) {
            if (at_ == 0) {
                filter_ = data[i];
                if (filter_ > 4) ok_ = false;
                ++at_;
                continue;
            }
            const std::size_t k = at_ - 1;
            const int a = k >= 1 ? row_[k - 1] : 0, b = previous_[k], c = k >= 1 ? previous_[k - 1] : 0;
            int predicted = 0;
            switch (filter_) {
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: {
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default: break;
            }
            row_[k] = static_cast<std::uint8_t>(data[i] + predicted);
            if (++at_ == row_.size() + 1) EndRow();
        }
        return ok_;
    }

private:
    void StartPass() {
        if (pass_ >= passes_.size()) return;
        const std::size_t bytes = static_cast<std::size_t>(PassRowBytes(layout_, passes_[pass_]));
        row_.assign(bytes, 0);
        previous_.assign(bytes, 0);
        rowsLeft_ = passes_[pass_].rows;
    }
    void EndRow() {
        const int depth = layout_.bitDepth;
        for (std::uint64_t x = 0; x < passes_[pass_].columns; ++x) {
            const std::uint64_t bit = x * static_cast<std::uint64_t>(depth);
            const unsigned index = (row_[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
            if (index >= entries_) ok_ = false;
        }
        previous_.swap(row_);
        at_ = 0;
        if (--rowsLeft_ == 0) {
            ++pass_;
            StartPass();
        }
    }

    const PngLayout& layout_;
    std::vector<Pass> passes_;
    std::size_t entries_;
    std::size_t pass_ = 0;
    std::uint64_t rowsLeft_ = 0;
    std::vector<std::uint8_t> row_, previous_;
    std::size_t at_ = 0;  // bytes of the current row taken, its filter byte first
    int filter_ = 0;
    bool ok_ = true;
};

// True when the image data is one zlib stream that inflates to exactly
// `expected` bytes, and the rows pass the index check if there is one. Inflated into a small buffer and stopped as soon as it
// passes that size, so a stream made to inflate far beyond what its header
// needs costs no more than the header's own rows.
bool InflatesToExactly(const std::vector<Piece>& pieces, std::uint64_t expected, IndexCheck* indices) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw std::bad_alloc();
    std::array<std::uint8_t, 1 << 16> out;
    std::uint64_t produced = 0;
    int status = Z_OK;
    for (std::size_t i = 0; i < pieces.size() && status == Z_OK; ++i) {
        std::size_t left = pieces[i].size;
        const std::uint8_t* next = pieces[i].data;
        while (status == Z_OK && (left > 0 || stream.avail_in > 0)) {
            if (stream.avail_in == 0) {
                const std::size_t piece = std::min<std::size_t>(left, 1u << 30);
                stream.next_in = const_cast<Bytef*>(next);
                stream.avail_in = static_cast<uInt>(piece);
                next += piece;
                left -= piece;
            }
            // Never room for more than one byte past what the rows need.
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(std::min<std::uint64_t>(out.size(), expected - produced + 1));
            status = inflate(&stream, Z_NO_FLUSH);
            const std::size_t made = static_cast<std::size_t>(stream.next_out - out.data());
            produced += made;
            if (produced > expected || (indices != nullptr && !indices->Take(out.data(), made))) status = Z_DATA_ERROR;
            if (status == Z_BUF_ERROR && stream.avail_in == 0) status = Z_OK;  // wants the next chunk
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && produced == expected;
}

// Sample i of a row of packed samples of `depth` bits.
unsigned SampleAt(const std::uint8_t* row, std::size_t i, int depth) {
    switch (depth) {
        case 16: return static_cast<unsigned>(row[2 * i] << 8 | row[2 * i + 1]);
        case 8: return row[i];
        default: {
            const std::size_t bit = i * static_cast<std::size_t>(depth);
            return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
        }
    }
}

// A sample of `depth` bits to 8: low depths by the exact scale (their levels
// spread evenly over 0 … 255), 16 bits rounded to nearest.
std::uint8_t To8Bits(unsigned v, int depth) {
    if (depth == 16) return RoundTo8Bits(static_cast<std::uint16_t>(v));
    return static_cast<std::uint8_t>(v * 255 / ((1u << depth) - 1));
}

}  // namespace

int PngLayout::Channels() const {
    static const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    return channels[colourType];
}

std::uint64_t PngLayout::RowBytes() const {
    return (static_cast<std::uint64_t>(width) * Channels() * bitDepth + 7) / 8;
}

bool LooksLikePng(const std::uint8_t* data, std::size_t size) {
    return size >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), data);
}

std::optional<PngLayout> ReadPngLayout(const std::uint8_t* data, std::size_t size) {
    std::vector<Piece> imageData;
    std::optional<PngLayout> layout = Walk(data, size, &imageData);
    if (!layout) return std::nullopt;
    std::optional<IndexCheck> indices;
    if (layout->colourType == 3) indices.emplace(*layout);
    if (!InflatesToExactly(imageData, FilteredBytes(*layout), indices ? &*indices : nullptr)) return std::nullopt;
    return layout;
}

std::unique_ptr<BitmapImage> DecodePng(const std::uint8_t* data, std::size_t size) {
    const std::optional<PngLayout> layout = ReadPngLayout(data, size);
    if (!layout) return nullptr;

    const int width = static_cast<int>(layout->width), height = static_cast<int>(layout->height);
    const bool grey = layout->colourType == 0 || layout->colourType == 4;
    std::unique_ptr<BitmapImage> image = grey ? std::make_unique<BitmapImage>(width, height, GreyPalette())
                                              : std::make_unique<BitmapImage>(width, height);
    const int channels = layout->Channels(), depth = layout->bitDepth;
    const std::size_t paletteEntries = layout->palette.size() / 3;
    const bool whole = DecodePngRows(data, size, *layout, [&](int y, const std::uint8_t* samples) {
        std::uint8_t* const row = image->Row(y);
        std::uint8_t* to = row;
        for (std::size_t x = 0, i = 0; x < layout->width; ++x, i += channels) {
            if (grey) {
                *to++ = To8Bits(SampleAt(samples, i, depth), depth);
            } else if (layout->colourType == 3) {
                const unsigned index = SampleAt(samples, i, depth);
                if (index >= paletteEntries) return false;  // a colour the file does not have
                const std::uint8_t* rgb = layout->palette.data() + 3 * index;
                *to++ = rgb[2];
                *to++ = rgb[1];
                *to++ = rgb[0];
            } else {
                *to++ = To8Bits(SampleAt(samples, i + 2, depth), depth);
                *to++ = To8Bits(SampleAt(samples, i + 1, depth), depth);
                *to++ = To8Bits(SampleAt(samples, i, depth), depth);
            }
        }
        std::fill(to, row + image->rowSize, 0);
        return true;
    });
    return whole ? std::move(image) : nullptr;
}
