#include "PnmReader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "ParallelBands.h"

namespace {

struct PnmHeader {
    bool colour = false;  // P6; else P5
    int width = 0;
    int height = 0;
    int maxval = 0;
    std::size_t pixelOffset = 0;
};

// Reads the header's fields: whitespace and comments (from '#' to the end of
// the line) between them, one whitespace byte (or a comment and its line end)
// after maxval.
class HeaderReader {
public:
    HeaderReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // A decimal number from 1 to limit.
    std::optional<int> Number(int limit) {
        SkipSpaceAndComments();
        std::int64_t value = 0;
        const std::size_t start = at_;
        while (at_ < size_ && data_[at_] >= '0' && data_[at_] <= '9') {
            value = value * 10 + (data_[at_++] - '0');
            if (value > limit) return std::nullopt;
        }
        if (at_ == start || value < 1) return std::nullopt;
        return static_cast<int>(value);
    }
    // The single byte that ends the header, a whitespace byte, read as
    // Netpbm reads it: a comment there is skipped to the end of its line,
    // whose line feed (or carriage return) is that byte.
    bool EndOfHeader() {
        if (at_ < size_ && data_[at_] == '#') {
            while (at_ < size_ && data_[at_] != '\n' && data_[at_] != '\r') ++at_;
        } else if (at_ < size_ && !IsSpace(data_[at_])) {
            return false;
        }
        if (at_ >= size_) return false;
        ++at_;
        return true;
    }
    std::size_t Offset() const { return at_; }

private:
    static bool IsSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    void SkipSpaceAndComments() {
        while (at_ < size_) {
            if (IsSpace(data_[at_])) {
                ++at_;
            } else if (data_[at_] == '#') {
                while (at_ < size_ && data_[at_] != '\n' && data_[at_] != '\r') ++at_;
            } else {
                break;
            }
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 2;  // after the magic
};

// Pictures as wide and as tall as the BMP header allows.
constexpr int kMaxSide = 0x7FFFFFFF;

// The header, in the first `size` bytes of a file of fileSize bytes that
// holds every sample it promises.
std::optional<PnmHeader> ReadHeader(const std::uint8_t* data, std::size_t size, std::uint64_t fileSize) {
    if (size < 2 || data[0] != 'P' || (data[1] != '5' && data[1] != '6')) return std::nullopt;
    PnmHeader header;
    header.colour = data[1] == '6';
    HeaderReader reader(data, size);
    const std::optional<int> width = reader.Number(kMaxSide);
    const std::optional<int> height = width ? reader.Number(kMaxSide) : std::nullopt;
    const std::optional<int> maxval = height ? reader.Number(65535) : std::nullopt;
    if (!maxval || !reader.EndOfHeader()) return std::nullopt;
    header.width = *width;
    header.height = *height;
    header.maxval = *maxval;
    header.pixelOffset = reader.Offset();
    const std::uint64_t sampleBytes = header.maxval > 255 ? 2 : 1;
    const std::uint64_t channels = header.colour ? 3 : 1;
    // Both sides are below 2^31, so their product fits; times 6 it might not.
    const std::uint64_t pixels = static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height);
    if (pixels > (fileSize - header.pixelOffset) / (sampleBytes * channels)) return std::nullopt;
    return header;
}

// The 8-bit value of every sample value 0 … maxval, to nearest with halves up.
std::vector<std::uint8_t> ScaleTable(int maxval) {
    std::vector<std::uint8_t> table(static_cast<std::size_t>(maxval) + 1);
    for (int v = 0; v <= maxval; ++v) table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>((510 * v + maxval) / (2 * maxval));
    return table;
}

}  // namespace

std::array<COLORREF, BitmapImage::kPaletteSize> GreyPalette() {
    std::array<COLORREF, BitmapImage::kPaletteSize> grey;
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<COLORREF>(i * 0x010101);
    return grey;
}

bool LooksLikePnm(const std::uint8_t* data, std::size_t size) {
    return size >= 2 && data[0] == 'P' && data[1] >= '1' && data[1] <= '7';
}

bool ReadPnmSize(const std::uint8_t* data, std::size_t size, std::uint64_t fileSize, int& width, int& height) {
    const std::optional<PnmHeader> header = ReadHeader(data, size, fileSize);
    if (!header) return false;
    width = header->width;
    height = header->height;
    return true;
}

std::unique_ptr<BitmapImage> DecodePnm(const std::uint8_t* data, std::size_t size) {
    const std::optional<PnmHeader> header = ReadHeader(data, size, size);
    if (!header) return nullptr;
    const std::uint64_t sampleBytes = header->maxval > 255 ? 2 : 1;
    const std::uint64_t channels = header->colour ? 3 : 1;
    const std::uint64_t rowBytes = sampleBytes * channels * static_cast<std::uint64_t>(header->width);

    std::unique_ptr<BitmapImage> image = header->colour
                                             ? std::make_unique<BitmapImage>(header->width, header->height)
                                             : std::make_unique<BitmapImage>(header->width, header->height, GreyPalette());
    const std::vector<std::uint8_t> scale = ScaleTable(header->maxval);
    const std::uint8_t* const pixels = data + header->pixelOffset;
    const std::size_t samplesPerRow = static_cast<std::size_t>(channels) * static_cast<std::size_t>(header->width);
    ForEachBand(header->height, RowsPerConversionBand(image->rowSize), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* from = pixels + rowBytes * static_cast<std::uint64_t>(y);
            std::uint8_t* const row = image->Row(y);
            for (std::size_t i = 0; i < samplesPerRow; ++i) {
                const int v = sampleBytes == 2 ? from[2 * i] << 8 | from[2 * i + 1] : from[i];
                // A sample above maxval counts as maxval.
                const std::uint8_t value = scale[static_cast<std::size_t>(std::min(v, header->maxval))];
                // PPM holds red, green, blue; the rows blue, green, red.
                row[channels == 3 ? i + 2 - 2 * (i % 3) : i] = value;
            }
            std::fill(row + samplesPerRow, row + image->rowSize, 0);
        }
    });
    return image;
}
