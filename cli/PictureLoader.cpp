#include "PictureLoader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <optional>
#include <new>
#include <vector>

#include "Data.h"
#include "FileNames.h"
#include "InputFile.h"
#include "ParallelBands.h"
#include "PnmReader.h"

// The decoder for PNG, JPEG and TGA, from memory only.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

struct StbFree {
    void operator()(void* pixels) const { stbi_image_free(pixels); }
};

// A 16-bit sample to 8 bits, to nearest: 65535 is odd, so no value lies
// half way.
constexpr std::uint8_t RoundTo8Bits(std::uint16_t v) { return static_cast<std::uint8_t>((v * 255u + 32767u) / 65535u); }

std::uint8_t To8Bits(std::uint8_t v) { return v; }
std::uint8_t To8Bits(std::uint16_t v) { return RoundTo8Bits(v); }

// The decoder's pixels (grey, grey and alpha, RGB or RGBA, top row first) as
// an image: palette indices for grey, blue-green-red rows otherwise.
template <typename Sample>
std::unique_ptr<BitmapImage> ToImage(const Sample* samples, int width, int height, int channels) {
    const bool grey = channels <= 2;
    std::unique_ptr<BitmapImage> image = grey ? std::make_unique<BitmapImage>(width, height, GreyPalette())
                                              : std::make_unique<BitmapImage>(width, height);
    const std::size_t perRow = static_cast<std::size_t>(channels) * static_cast<std::size_t>(width);
    ForEachBand(height, RowsPerConversionBand(image->rowSize), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const Sample* from = samples + perRow * static_cast<std::size_t>(y);
            std::uint8_t* const row = image->Row(y);
            std::uint8_t* to = row;
            for (int x = 0; x < width; ++x, from += channels) {
                if (grey) {
                    *to++ = To8Bits(from[0]);
                } else {
                    *to++ = To8Bits(from[2]);
                    *to++ = To8Bits(from[1]);
                    *to++ = To8Bits(from[0]);
                }
            }
            std::fill(to, row + image->rowSize, 0);
        }
    });
    return image;
}

// The file's bytes as the decoder reads them. Asked for bytes past the end,
// the decoder makes them up as zeros and goes on (a cut TGA would come out
// black at the bottom): a file it ran out of is refused as cut short.
class ByteStream {
public:
    ByteStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    const stbi_io_callbacks* Callbacks() const {
        static const stbi_io_callbacks callbacks = {&Read, &Skip, &AtEnd};
        return &callbacks;
    }
    bool RanOut() const { return ranOut_; }

private:
    static int Read(void* user, char* out, int size) {
        auto& s = *static_cast<ByteStream*>(user);
        const std::size_t count = std::min(static_cast<std::size_t>(std::max(size, 0)), s.size_ - s.position_);
        if (count == 0 && size > 0) s.ranOut_ = true;
        std::memcpy(out, s.data_ + s.position_, count);
        s.position_ += count;
        return static_cast<int>(count);
    }
    static void Skip(void* user, int n) {
        auto& s = *static_cast<ByteStream*>(user);
        if (n < 0) {
            s.position_ -= std::min(s.position_, static_cast<std::size_t>(-static_cast<std::int64_t>(n)));
            return;
        }
        if (static_cast<std::size_t>(n) > s.size_ - s.position_) s.ranOut_ = true;
        s.position_ += std::min(static_cast<std::size_t>(n), s.size_ - s.position_);
    }
    static int AtEnd(void* user) {
        const auto& s = *static_cast<ByteStream*>(user);
        return s.position_ >= s.size_;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool ranOut_ = false;
};

// An uncompressed TGA (types 1 to 3) whose file holds all its pixels. The
// decoder reads their rows without looking whether they came whole, so a cut
// file is caught here; run-length encoded ones read byte by byte, and
// running out of them shows in the stream.
bool TgaHoldsItsPixels(const std::uint8_t* data, std::size_t size) {
    if (size < 18) return false;
    const std::uint8_t type = data[2];
    if (type < 1 || type > 3) return true;
    const auto le16 = [data](int at) { return static_cast<std::uint64_t>(data[at] | data[at + 1] << 8); };
    const std::uint64_t paletteBytes = data[1] != 0 ? le16(5) * ((data[7] + 7u) / 8) : 0;
    const std::uint64_t pixelBytes = le16(12) * le16(14) * ((data[16] + 7u) / 8);
    return 18 + std::uint64_t{data[0]} + paletteBytes + pixelBytes <= size;
}

// Decodes with one of the decoder's loaders, 8- or 16-bit; null for a file
// that it refuses or that it ran out of.
template <typename Sample, typename Load>
std::unique_ptr<BitmapImage> LoadWith(const std::uint8_t* data, std::size_t size, const Load& load) {
    ByteStream stream(data, size);
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<Sample, StbFree> samples(load(stream.Callbacks(), &stream, &width, &height, &channels, 0));
    if (!samples || stream.RanOut()) return nullptr;
    return ToImage(samples.get(), width, height, channels);
}

std::unique_ptr<BitmapImage> DecodeWithStb(const std::uint8_t* data, std::size_t size, bool mayBeTga) {
    static const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
    const auto startsWith = [&](const auto& signature) {
        return size >= sizeof signature && std::equal(std::begin(signature), std::end(signature), data);
    };
    if (!startsWith(png) && !startsWith(jpeg) && (!mayBeTga || !TgaHoldsItsPixels(data, size))) return nullptr;
    ByteStream header(data, size);
    // The decoder's own step to 8 bits truncates: take all 16 and round.
    if (stbi_is_16_bit_from_callbacks(header.Callbacks(), &header)) return LoadWith<stbi_us>(data, size, stbi_load_16_from_callbacks);
    return LoadWith<stbi_uc>(data, size, stbi_load_from_callbacks);
}

}  // namespace

std::unique_ptr<BitmapImage> DecodePicture(const std::uint8_t* data, std::size_t size, bool mayBeTga) {
    if (data == nullptr) return nullptr;
    try {
        if (LooksLikePnm(data, size)) return DecodePnm(data, size);
        return DecodeWithStb(data, size, mayBeTga);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool LoadAnyPicture(const AnsiString& path, std::unique_ptr<TBitmap>& slot) {
    if (LoadBitmapFile(path, slot)) return true;
    const InputFile file(path.c_str());
    if (!file.Open()) return false;
    const std::optional<std::uint64_t> length = file.Length();
    if (!length || *length > static_cast<std::uint64_t>(INT_MAX)) return false;
    const std::vector<std::uint8_t> bytes = file.ReadHead(*length);
    if (bytes.size() != *length) return false;
    std::unique_ptr<BitmapImage> image = DecodePicture(bytes.data(), bytes.size(), HasExtension(path, ".tga"));
    slot->SetHandle(image.release());
    return slot->Handle() != nullptr;
}
