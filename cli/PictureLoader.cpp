#include "PictureLoader.h"

#include <algorithm>
#include <climits>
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

std::unique_ptr<BitmapImage> DecodeWithStb(const std::uint8_t* data, std::size_t size, bool mayBeTga) {
    // The decoder takes an int length.
    if (size > static_cast<std::size_t>(INT_MAX)) return nullptr;
    const int length = static_cast<int>(size);
    static const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
    const auto startsWith = [&](const auto& signature) {
        return size >= sizeof signature && std::equal(std::begin(signature), std::end(signature), data);
    };
    if (!startsWith(png) && !startsWith(jpeg) && !mayBeTga) return nullptr;
    int width = 0, height = 0, channels = 0;
    if (stbi_is_16_bit_from_memory(data, length)) {
        // The decoder's own step to 8 bits truncates: take all 16 and round.
        const std::unique_ptr<stbi_us, StbFree> samples(stbi_load_16_from_memory(data, length, &width, &height, &channels, 0));
        return samples ? ToImage(samples.get(), width, height, channels) : nullptr;
    }
    const std::unique_ptr<stbi_uc, StbFree> samples(stbi_load_from_memory(data, length, &width, &height, &channels, 0));
    return samples ? ToImage(samples.get(), width, height, channels) : nullptr;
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
