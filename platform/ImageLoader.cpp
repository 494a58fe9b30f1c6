#include "ImageLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "Files.h"
#include "IoParts.h"
#include "ParallelBands.h"

// The decoder, for BMP only, reading from our own callbacks.
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_MAX_DIMENSIONS (1 << 24)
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

// Larger files cannot hold a picture that the decoder accepts (3 × width ×
// height must stay below 2^31, offsets are 32 bits).
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 32;

constexpr std::uint32_t kRgb = 0;             // BI_RGB: no compression
constexpr std::uint32_t kBitfields = 3;       // BI_BITFIELDS: red, green, blue masks
constexpr std::uint32_t kAlphaBitfields = 6;  // BI_ALPHABITFIELDS: the same and an alpha mask

std::uint32_t Le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// What the headers say, checked against the file's length.
struct BmpLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: the rows are stored from the top down
    std::uint32_t bitsPerPixel = 0;
    bool bitfields = false;
    std::uint8_t masks[12] = {};  // red, green, blue, as stored, when bitfields
    const std::uint8_t* palette = nullptr;
    std::uint32_t paletteEntries = 0;
    std::uint32_t paletteEntrySize = 4;  // 3 in the old 12-byte header
    std::uint64_t pixelOffset = 0;
    std::uint64_t rowBytes = 0;  // a stored row, padded to 4 bytes
    std::uint64_t pixelBytes = 0;
    const std::uint8_t* pixels = nullptr;  // null when the rows are not in memory
};

// data holds the first `size` bytes of a file of fileSize bytes: either all of
// it or at least kHeadBytes, which covers every header and mask, so that the
// verdict is the same as with the whole file. The palette is in data when
// pixelOffset <= size.
constexpr std::size_t kHeadBytes = 1 << 16;
std::optional<BmpLayout> ParseBmp(const std::uint8_t* data, std::size_t size, std::uint64_t fileSize) {
    constexpr std::size_t kFileHeader = 14;
    if (size < kFileHeader + 4 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
    const std::uint64_t pixelOffset = Le32(data + 10);
    const std::uint32_t headerSize = Le32(data + 14);
    // Core (12), info (40), V2 (52), V3 (56), V4 (108) and V5 (124) headers.
    switch (headerSize) {
        case 12: case 40: case 52: case 56: case 108: case 124: break;
        default: return std::nullopt;
    }
    if (size < kFileHeader + headerSize) return std::nullopt;
    const std::uint8_t* info = data + kFileHeader;

    BmpLayout bmp;
    std::uint32_t planes, compression = kRgb, coloursUsed = 0;
    if (headerSize == 12) {
        bmp.width = static_cast<std::int32_t>(Le16(info + 4));   // unsigned 16 bits
        bmp.height = static_cast<std::int32_t>(Le16(info + 6));  // always bottom-up
        planes = Le16(info + 8);
        bmp.bitsPerPixel = Le16(info + 10);
        bmp.paletteEntrySize = 3;
    } else {
        bmp.width = static_cast<std::int32_t>(Le32(info + 4));
        bmp.height = static_cast<std::int32_t>(Le32(info + 8));
        planes = Le16(info + 12);
        bmp.bitsPerPixel = Le16(info + 14);
        compression = Le32(info + 16);
        coloursUsed = Le32(info + 32);
    }
    if (bmp.width <= 0 || bmp.width > STBI_MAX_DIMENSIONS) return std::nullopt;
    if (bmp.height == 0 || bmp.height < -STBI_MAX_DIMENSIONS || bmp.height > STBI_MAX_DIMENSIONS)
        return std::nullopt;
    if (planes != 1) return std::nullopt;
    switch (bmp.bitsPerPixel) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return std::nullopt;
    }

    std::uint64_t headerEnd = kFileHeader + headerSize;
    // RLE, JPEG and PNG compressions are not read; bitfields only at 16 and 32
    // bits. The alpha mask of BI_ALPHABITFIELDS is ignored, like all alpha.
    if (compression == kBitfields || compression == kAlphaBitfields) {
        if (bmp.bitsPerPixel != 16 && bmp.bitsPerPixel != 32) return std::nullopt;
        bmp.bitfields = true;
        if (headerSize >= 52) {
            std::memcpy(bmp.masks, info + 40, 12);  // the masks are part of the header
        } else {
            // After a 40-byte header the masks follow it.
            const std::uint32_t maskBytes = compression == kAlphaBitfields ? 16 : 12;
            if (size < headerEnd + maskBytes) return std::nullopt;
            std::memcpy(bmp.masks, data + headerEnd, 12);
            headerEnd += maskBytes;
        }
    } else if (compression != kRgb) {
        return std::nullopt;
    }

    if (bmp.bitsPerPixel <= 8) {
        const std::uint32_t maxEntries = 1u << bmp.bitsPerPixel;
        bmp.paletteEntries = coloursUsed == 0 ? maxEntries : coloursUsed;
        if (bmp.paletteEntries > maxEntries) return std::nullopt;
        // The palette lies between the header and the pixels.
        if (headerEnd + std::uint64_t{bmp.paletteEntries} * bmp.paletteEntrySize > pixelOffset)
            return std::nullopt;
        bmp.palette = data + headerEnd;
    }
    if (pixelOffset < headerEnd) return std::nullopt;

    // Width and height are below 2^25, so none of this can overflow.
    bmp.rowBytes = (std::uint64_t{bmp.bitsPerPixel} * bmp.width + 31) / 32 * 4;
    const std::uint64_t rows = bmp.height < 0 ? -std::int64_t{bmp.height} : bmp.height;
    bmp.pixelOffset = pixelOffset;
    bmp.pixelBytes = bmp.rowBytes * rows;
    if (pixelOffset > fileSize || bmp.pixelBytes > fileSize - pixelOffset) return std::nullopt;
    if (pixelOffset + bmp.pixelBytes <= size) bmp.pixels = data + pixelOffset;
    return bmp;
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
        PutLe(head_, bmp.bitfields ? kBitfields : kRgb, 4);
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

// The general decoder, for every form ParseBmp accepts.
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

// The forms that make up nearly every depth map and texture, 8-bit palette and
// 24-bit uncompressed, are read here directly, band by band on every core:
// their rows are stored as the image keeps them, 8-bit ones as palette
// indices, with the general decoder's colours. Once the headers pass ParseBmp
// nothing in the rows can make these forms fail, except a size the general
// decoder refuses (3 × width × height beyond the int range).
bool IsDirectForm(const BmpLayout& bmp) {
    if (bmp.bitfields || (bmp.bitsPerPixel != 8 && bmp.bitsPerPixel != 24)) return false;
    const std::uint64_t rows = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(bmp.height)));
    return 3 * static_cast<std::uint64_t>(bmp.width) * rows <= static_cast<std::uint64_t>(INT_MAX);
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
        ForEachBand(image_.height, RowsPerBand(), [this](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                std::memcpy(image_.Row(y), bmp_.pixels + FileRow(y) * image_.rowSize, image_.rowSize);
                ClearPadding(y);
            }
        });
    }

    // False when the file yielded fewer bytes than its length promised.
    bool FromFile(int fd) const {
        std::atomic<bool> whole{true};
        ForEachBand(image_.height, RowsPerBand(), [&](int begin, int end) {
            if (!ReadRows(fd, begin, end)) whole = false;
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

    // Rows per band: a megabyte, enough to be worth a thread; a small
    // texture is read by one alone, and its check starts no workers.
    int RowsPerBand() const {
        return static_cast<int>(std::max<std::size_t>(1, (std::size_t{1} << 20) / image_.rowSize));
    }

    bool ReadRows(int fd, int begin, int end) const {
        const int rowsPerCall = static_cast<int>(
            std::clamp<std::size_t>((std::size_t{1} << 20) / image_.rowSize, 1, IOV_MAX));
        std::vector<iovec> parts;
        for (int first = begin; first < end; first += rowsPerCall) {
            const int last = std::min(end, first + rowsPerCall);
            // In file order: for bottom-up rows one block, as the image keeps them.
            parts.clear();
            for (int i = 0; i < last - first; ++i)
                AppendPart(parts, image_.Row(bmp_.height < 0 ? first + i : last - 1 - i), image_.rowSize);
            const std::size_t lowest = std::min(FileRow(first), FileRow(last - 1));
            if (!ReadFully(fd, parts.data(), static_cast<int>(parts.size()), bmp_.pixelOffset + lowest * image_.rowSize))
                return false;
            for (int y = first; y < last; ++y) ClearPadding(y);
        }
        return true;
    }

    // One call reads a regular file's range whole unless the file ends early,
    // which is the only short read counted on: anything short is a failure.
    static bool ReadFully(int fd, const iovec* parts, int count, std::uint64_t offset) {
        std::size_t wanted = 0;
        for (int i = 0; i < count; ++i) wanted += parts[i].iov_len;
        ssize_t got;
        do {
            got = preadv(fd, parts, count, static_cast<off_t>(offset));
        } while (got < 0 && errno == EINTR);
        return got >= 0 && static_cast<std::size_t>(got) == wanted;
    }

    const BmpLayout& bmp_;
    BitmapImage& image_;
};

class OpenFile {
public:
    // Non-blocking, so that a named pipe cannot hold the open; reads of a
    // regular file are not affected.
    explicit OpenFile(const char* name)
        : fd_(open(NativePath(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~OpenFile() {
        if (fd_ >= 0) close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Fd() const { return fd_; }

    // The length of a regular file the decoder could take; nothing otherwise.
    std::optional<std::uint64_t> Length() const {
        struct stat info;
        if (fd_ < 0 || fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) ||
            static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes)
            return std::nullopt;
        return static_cast<std::uint64_t>(info.st_size);
    }

    // Up to `length` bytes from the start; fewer when the file got shorter.
    std::vector<std::uint8_t> ReadHead(std::uint64_t length) const {
        std::vector<std::uint8_t> bytes;
        try {
            bytes.resize(static_cast<std::size_t>(length));
            std::size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t got = pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) break;  // an error, or the file got shorter
                done += static_cast<std::size_t>(got);
            }
            bytes.resize(done);
        } catch (const std::bad_alloc&) {
            bytes.clear();
        }
        return bytes;
    }

private:
    int fd_;
};

// The headers of an open file, when its first bytes could be read.
struct FileHead {
    std::uint64_t length = 0;
    std::vector<std::uint8_t> bytes;  // the whole file, or its first kHeadBytes
    std::optional<BmpLayout> bmp;
};

std::optional<FileHead> ReadFileHead(const OpenFile& file) {
    const std::optional<std::uint64_t> length = file.Length();
    if (!length) return std::nullopt;
    FileHead head;
    head.length = *length;
    head.bytes = file.ReadHead(std::min<std::uint64_t>(*length, kHeadBytes));
    if (head.bytes.size() != std::min<std::uint64_t>(*length, kHeadBytes)) return std::nullopt;
    head.bmp = ParseBmp(head.bytes.data(), head.bytes.size(), head.length);
    return head;
}

}  // namespace

HBITMAP DecodeBmp(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return nullptr;
    const std::optional<BmpLayout> bmp = ParseBmp(data, size, size);
    if (!bmp) return nullptr;
    if (!IsDirectForm(*bmp)) return DecodeWithStb(*bmp);
    std::unique_ptr<BitmapImage> image = NewImage(*bmp);
    if (image) DirectDecoder(*bmp, *image).FromMemory();
    return image.release();
}

HBITMAP DecodeBmpGenerally(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return nullptr;
    const std::optional<BmpLayout> bmp = ParseBmp(data, size, size);
    return bmp ? DecodeWithStb(*bmp) : nullptr;
}

HBITMAP LoadImageA(void* /*instance*/, const char* name, unsigned type, int cx, int cy, unsigned flags) {
    // Only files, at their own size: there are no resources and no scaling here.
    if (name == nullptr || type != IMAGE_BITMAP || (flags & LR_LOADFROMFILE) == 0 || cx != 0 || cy != 0)
        return nullptr;
    const OpenFile file(name);
    if (file.Fd() < 0) return nullptr;
    if (const std::optional<FileHead> head = ReadFileHead(file)) {
        if (head->bytes.size() == head->length) return DecodeBmp(head->bytes.data(), head->bytes.size());
        // The head holds every header: refused there, the whole file is refused.
        if (!head->bmp) return nullptr;
        const BmpLayout& bmp = *head->bmp;
        if (IsDirectForm(bmp) && bmp.pixelOffset <= head->bytes.size()) {
            std::unique_ptr<BitmapImage> image = NewImage(bmp);
            if (!image) return nullptr;
            if (DirectDecoder(bmp, *image).FromFile(file.Fd())) return image.release();
        }
    }
    // Every other form, a damaged file, or one that changed while being read:
    // the whole file as it is now.
    const std::optional<std::uint64_t> length = file.Length();
    if (!length) return nullptr;
    const std::vector<std::uint8_t> bytes = file.ReadHead(*length);
    return DecodeBmp(bytes.data(), bytes.size());
}

bool ProbeBmpSize(const char* name, int& width, int& height) {
    if (name == nullptr) return false;
    const OpenFile file(name);
    const std::optional<FileHead> head = ReadFileHead(file);
    if (!head || !head->bmp || !IsDirectForm(*head->bmp)) return false;
    width = head->bmp->width;
    height = std::abs(head->bmp->height);
    return true;
}
