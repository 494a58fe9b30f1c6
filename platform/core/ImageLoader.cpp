#include "ImageLoader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "BmpHeaders.h"
#include "InputFile.h"
#include "IoPieces.h"
#include "ParallelBands.h"
#include "RunLengthBmp.h"
#include "UncompressedBmp.h"

namespace {

// The format's file size and offsets are 32 bits: a longer file is none it
// describes.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 32;

// Blue, green, red of every palette index; indices past the file's palette are black.
struct PaletteTable {
    std::uint8_t bgr[BitmapImage::kPaletteSize][3] = {};
    explicit PaletteTable(const BmpLayout& bmp) {
        for (std::uint32_t i = 0; i < bmp.paletteEntries; ++i)
            std::memcpy(bgr[i], bmp.palette + std::size_t{i} * bmp.paletteEntrySize, 3);
    }
    std::array<COLORREF, BitmapImage::kPaletteSize> Colours() const {
        std::array<COLORREF, BitmapImage::kPaletteSize> colours;
        for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = PixelColor(bgr[i], 0);
        return colours;
    }
};

// Every form ParseBmp accepts, as 24-bit rows but for run-length files,
// whose pixels are palette indices.
HBITMAP DecodeGenerally(const BmpLayout& bmp) {
    if (bmp.compression != BmpCompression::kRgb) return DecodeRunLength(bmp, PaletteTable(bmp).Colours()).release();
    return DecodeUncompressed(bmp, PaletteTable(bmp).Colours()).release();
}

// The forms that make up nearly every depth map and texture, 8-bit palette and
// 24-bit uncompressed, are read here directly, band by band on every core:
// their rows are stored as the image keeps them, 8-bit ones as palette
// indices, with the general decoder's colours. Once the headers pass ParseBmp
// nothing in the rows can make these forms fail but a lack of memory: they
// are read at any size the file holds, also beyond the general decoder's
// limit of 2^31 bytes of 24-bit rows.
bool IsDirectForm(const BmpLayout& bmp) {
    return !bmp.bitfields && bmp.compression == BmpCompression::kRgb &&
           (bmp.bitsPerPixel == 8 || bmp.bitsPerPixel == 24);
}

// The image a direct form is read into: a palette image for 8 bits.
std::unique_ptr<BitmapImage> NewImage(const BmpLayout& bmp) {
    if (bmp.bitsPerPixel == 8)
        return std::make_unique<BitmapImage>(bmp.width, std::abs(bmp.height), PaletteTable(bmp).Colours());
    return std::make_unique<BitmapImage>(bmp.width, std::abs(bmp.height));
}

// A file row of a direct form is laid out as the image's row, padding
// included: rows are copied or read straight into the image.
class DirectDecoder {
public:
    DirectDecoder(const BmpLayout& bmp, BitmapImage& image) : bmp_(bmp), image_(image) {}

    void FromMemory() const {
        ForEachBand(image_.height, RowsPerReadBand(image_.rowSize), [this](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                std::memcpy(image_.Row(y), bmp_.pixels + FileRow(y) * image_.rowSize, image_.rowSize);
                ClearPadding(y);
            }
        });
    }

    // False when the file yielded fewer bytes than its length promised.
    bool FromFile(const InputFile& file) const {
        std::atomic<bool> whole{true};
        ForEachBand(image_.height, RowsPerReadBand(image_.rowSize), [&](int begin, int end) {
            if (!ReadRows(file, begin, end)) whole = false;
        });
        return whole;
    }

private:
    // File row of image row y (0 the top row).
    std::size_t FileRow(int y) const { return bmp_.height < 0 ? y : image_.height - 1 - y; }

    // The padding is the file's; the image's is zeros.
    void ClearPadding(int y) const {
        const std::size_t used = static_cast<std::size_t>(image_.BytesPerPixel()) * static_cast<std::size_t>(image_.width);
        std::fill(image_.Row(y) + used, image_.Row(y) + image_.rowSize, 0);
    }

    bool ReadRows(const InputFile& file, int begin, int end) const {
        const int rowsPerCall = static_cast<int>(
            std::clamp<std::size_t>((std::size_t{1} << 20) / image_.rowSize, 1, kMaxIoPieces));
        IoPieces pieces;
        for (int first = begin; first < end; first += rowsPerCall) {
            const int last = std::min(end, first + rowsPerCall);
            // In file order: for bottom-up rows one block, as the image keeps them.
            pieces.clear();
            for (int i = 0; i < last - first; ++i)
                AppendPiece(pieces, image_.Row(bmp_.height < 0 ? first + i : last - 1 - i), image_.rowSize);
            const std::size_t lowest = std::min(FileRow(first), FileRow(last - 1));
            if (!file.ReadPieces(pieces, bmp_.pixelOffset + lowest * image_.rowSize)) return false;
            for (int y = first; y < last; ++y) ClearPadding(y);
        }
        return true;
    }

    const BmpLayout& bmp_;
    BitmapImage& image_;
};

// The length of a regular file the decoder could take; nothing otherwise.
std::optional<std::uint64_t> DecodableLength(const InputFile& file) {
    const std::optional<std::uint64_t> length = file.Length();
    if (!length || *length > kMaxFileBytes) return std::nullopt;
    return length;
}

// The headers of an open file, when its first bytes could be read.
struct FileHead {
    std::uint64_t length = 0;
    std::vector<std::uint8_t> bytes;  // the whole file, or its first kBmpHeadBytes
    std::optional<BmpLayout> bmp;
};

std::optional<FileHead> ReadFileHead(const InputFile& file) {
    const std::optional<std::uint64_t> length = DecodableLength(file);
    if (!length) return std::nullopt;
    FileHead head;
    head.length = *length;
    head.bytes = file.ReadHead(std::min<std::uint64_t>(*length, kBmpHeadBytes));
    if (head.bytes.size() != std::min<std::uint64_t>(*length, kBmpHeadBytes)) return std::nullopt;
    head.bmp = ParseBmp(head.bytes.data(), head.bytes.size(), head.length);
    return head;
}

}  // namespace

HBITMAP DecodeBmp(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return nullptr;
    const std::optional<BmpLayout> bmp = ParseBmp(data, size, size);
    if (!bmp) return nullptr;
    if (!IsDirectForm(*bmp)) return DecodeGenerally(*bmp);
    std::unique_ptr<BitmapImage> image = NewImage(*bmp);
    DirectDecoder(*bmp, *image).FromMemory();
    return image.release();
}

HBITMAP DecodeBmpGenerally(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return nullptr;
    const std::optional<BmpLayout> bmp = ParseBmp(data, size, size);
    return bmp ? DecodeGenerally(*bmp) : nullptr;
}

HBITMAP LoadImageA(void* /*instance*/, const char* name, unsigned type, int cx, int cy, unsigned flags) {
    // Only files, at their own size: there are no resources and no scaling here.
    if (name == nullptr || type != IMAGE_BITMAP || (flags & LR_LOADFROMFILE) == 0 || cx != 0 || cy != 0)
        return nullptr;
    const InputFile file(name);
    if (!file.Open()) return nullptr;
    if (const std::optional<FileHead> head = ReadFileHead(file)) {
        if (head->bytes.size() == head->length) return DecodeBmp(head->bytes.data(), head->bytes.size());
        // The head holds every header: refused there, the whole file is refused.
        if (!head->bmp) return nullptr;
        const BmpLayout& bmp = *head->bmp;
        if (IsDirectForm(bmp) && bmp.pixelOffset <= head->bytes.size()) {
            std::unique_ptr<BitmapImage> image = NewImage(bmp);
            if (DirectDecoder(bmp, *image).FromFile(file)) return image.release();
        }
    }
    // Every other form, a damaged file, or one that changed while being read:
    // the whole file as it is now.
    const std::optional<std::uint64_t> length = DecodableLength(file);
    if (!length) return nullptr;
    const std::vector<std::uint8_t> bytes = file.ReadHead(*length);
    return DecodeBmp(bytes.data(), bytes.size());
}

bool ProbeBmpSize(const char* name, int& width, int& height) {
    if (name == nullptr) return false;
    const InputFile file(name);
    const std::optional<FileHead> head = ReadFileHead(file);
    if (!head || !head->bmp || !IsDirectForm(*head->bmp)) return false;
    width = head->bmp->width;
    height = std::abs(head->bmp->height);
    return true;
}
