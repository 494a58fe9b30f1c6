#include "PngReader.h"

#include <algorithm>
#include <array>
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

// The bytes of the unfiltered rows, each with its filter byte: the seven
// passes' rows for an interlaced file, of which empty passes have none.
std::uint64_t FilteredBytes(const PngLayout& layout) {
    const std::uint64_t bitsPerPixel = static_cast<std::uint64_t>(layout.bitDepth) * layout.Channels();
    const auto rows = [&](std::uint64_t width, std::uint64_t height) {
        return width == 0 ? 0 : height * (1 + (width * bitsPerPixel + 7) / 8);
    };
    if (!layout.interlaced) return rows(layout.width, layout.height);
    static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto& p : passes) {
        const auto span = [](std::uint64_t size, int first, int step) {
            return size > static_cast<std::uint64_t>(first) ? (size - first + step - 1) / step : 0;
        };
        total += rows(span(layout.width, p[0], p[2]), span(layout.height, p[1], p[3]));
    }
    return total;
}

// True when the image data is one zlib stream that inflates to exactly
// `expected` bytes. Inflated into a small buffer and stopped as soon as it
// passes that size, so a stream made to inflate far beyond what its header
// needs costs no more than the header's own rows.
bool InflatesToExactly(const std::vector<Piece>& pieces, std::uint64_t expected) {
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
            produced += stream.next_out - out.data();
            if (produced > expected) status = Z_DATA_ERROR;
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
    if (!layout || !InflatesToExactly(imageData, FilteredBytes(*layout))) return std::nullopt;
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
