#include "ImageLoader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "BmpHeaders.h"
#include "InputFile.h"
#include "IoPieces.h"
#include "ParallelBands.h"
#include "RunLengthBmp.h"

// The decoder, for BMP only, reading from our own callbacks.
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_MAX_DIMENSIONS kMaxBmpDimension
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wtype-limits"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// The format's file size and offsets are 32 bits: a longer file is none it
// describes.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 32;

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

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

// The decoder reads every file in one plain form: a 40-byte header, the masks
// when bitfields, a full palette (entries the file lacks are black, so no pixel
// index can reach past it), then the file's own pixel rows, in place. Headers
// the decoder handles poorly (V2, masks inside a V3 header, gaps before the
// pixels, a short palette) are read by it all the same.
class PlainStream {
public:
    explicit PlainStream(const BmpLayout& bmp) : pixels_(bmp.pixels), pixelBytes_(bmp.pixelBytes) {
        const std::uint32_t paletteEntries = bmp.bitsPerPixel <= 8 ? 1u << bmp.bitsPerPixel : 0;
        const std::uint32_t maskBytes = bmp.bitfields ? 12 : 0;
        head_.reserve(54 + maskBytes + 4 * paletteEntries);
        head_.push_back('B');
        head_.push_back('M');
        PutLe(head_, 0, 4);  // file size, unused
        PutLe(head_, 0, 4);  // reserved
        PutLe(head_, 54 + maskBytes + 4 * paletteEntries, 4);
        PutLe(head_, 40, 4);
        PutLe(head_, static_cast<std::uint32_t>(bmp.width), 4);
        PutLe(head_, static_cast<std::uint32_t>(bmp.height), 4);
        PutLe(head_, 1, 2);
        PutLe(head_, bmp.bitsPerPixel, 2);
        PutLe(head_, bmp.bitfields ? BmpCompression::kBitfields : BmpCompression::kRgb, 4);
        head_.resize(54, 0);  // sizes, resolutions and colour counts: 0
        if (bmp.bitfields) head_.insert(head_.end(), bmp.masks, bmp.masks + 12);
        const PaletteTable palette(bmp);
        for (std::uint32_t i = 0; i < paletteEntries; ++i) {
            head_.insert(head_.end(), palette.bgr[i], palette.bgr[i] + 3);
            head_.push_back(0);
        }
    }

    stbi_io_callbacks Callbacks() const { return {&Read, &Skip, &AtEnd}; }

private:
    std::uint64_t Size() const { return head_.size() + pixelBytes_; }

    static int Read(void* user, char* out, int size) {
        auto& s = *static_cast<PlainStream*>(user);
        const std::uint64_t count = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), s.Size() - s.position_);
        for (std::uint64_t done = 0; done < count;) {
            const std::uint8_t* from;
            std::uint64_t available;
            if (s.position_ < s.head_.size()) {
                from = s.head_.data() + s.position_;
                available = s.head_.size() - s.position_;
            } else {
                from = s.pixels_ + (s.position_ - s.head_.size());
                available = s.Size() - s.position_;
            }
            const std::uint64_t piece = std::min(available, count - done);
            std::memcpy(out + done, from, piece);
            done += piece;
            s.position_ += piece;
        }
        return static_cast<int>(count);
    }
    static void Skip(void* user, int n) {
        auto& s = *static_cast<PlainStream*>(user);
        if (n < 0) {
            s.position_ -= std::min<std::uint64_t>(s.position_, static_cast<std::uint64_t>(-std::int64_t{n}));
        } else {
            s.position_ = std::min(s.Size(), s.position_ + static_cast<std::uint64_t>(n));
        }
    }
    static int AtEnd(void* user) {
        const auto& s = *static_cast<PlainStream*>(user);
        return s.position_ >= s.Size();
    }

    std::vector<std::uint8_t> head_;
    const std::uint8_t* pixels_;
    std::uint64_t pixelBytes_;
    std::uint64_t position_ = 0;
};

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// The general decoder, for every form ParseBmp accepts but run-length ones.
HBITMAP DecodeWithStb(const BmpLayout& bmp) {
    PlainStream stream(bmp);
    const stbi_io_callbacks callbacks = stream.Callbacks();
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, StbFree> rgb(
        stbi_load_from_callbacks(&callbacks, &stream, &width, &height, &channels, 3));
    if (!rgb || width != bmp.width || height != std::abs(bmp.height)) return nullptr;

    try {
        auto image = std::make_unique<BitmapImage>(width, height);
        const std::size_t rgbRow = 3 * static_cast<std::size_t>(width);
        for (int y = 0; y < height; ++y) {
            const stbi_uc* from = rgb.get() + rgbRow * static_cast<std::size_t>(y);
            std::uint8_t* to = image->Row(y);
            for (std::size_t i = 0; i < rgbRow; i += 3) {
                to[i] = from[i + 2];
                to[i + 1] = from[i + 1];
                to[i + 2] = from[i];
            }
            std::fill(to + rgbRow, to + image->rowSize, 0);
        }
        return image.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Every form ParseBmp accepts: run-length streams through our own decoder,
// which the general one lacks.
HBITMAP DecodeGenerally(const BmpLayout& bmp) {
    if (bmp.compression != BmpCompression::kRgb) return DecodeRunLength(bmp, PaletteTable(bmp).Colours()).release();
    return DecodeWithStb(bmp);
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
    try {
        if (bmp.bitsPerPixel == 8)
            return std::make_unique<BitmapImage>(bmp.width, std::abs(bmp.height), PaletteTable(bmp).Colours());
        return std::make_unique<BitmapImage>(bmp.width, std::abs(bmp.height));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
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
    if (image) DirectDecoder(*bmp, *image).FromMemory();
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
            if (!image) return nullptr;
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
