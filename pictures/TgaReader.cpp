#include "TgaReader.h"

#include <algorithm>

#include "PnmReader.h"

namespace {

std::uint32_t Le16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }

// What the 18-byte header says, and where the map and the pixels lie.
struct Header {
    int width = 0, height = 0;
    bool mapped = false, grey = false, runLength = false;
    bool topDown = false, rightToLeft = false;
    int pixelBytes = 0;     // bytes of one stored pixel (or index)
    int colourBits = 0;     // bits of the colour a pixel or map entry holds: 8, 15, 16, 24 or 32
    std::uint32_t mapFirst = 0, mapLength = 0;
    const std::uint8_t* map = nullptr;
    std::size_t pixelsAt = 0;
};

int ColourBytes(int bits) { return (bits + 7) / 8; }

std::optional<Header> ReadHeader(const std::uint8_t* data, std::size_t size) {
    if (size < 18) return std::nullopt;
    Header h;
    const int mapType = data[1], type = data[2];
    h.runLength = type >= 9;
    const int form = h.runLength ? type - 8 : type;  // 1 colour-mapped, 2 true colour, 3 grey
    if (mapType > 1 || form < 1 || form > 3 || (form == 1) != (mapType == 1)) return std::nullopt;
    h.mapped = form == 1;
    h.grey = form == 3;
    h.width = static_cast<int>(Le16(data + 12));
    h.height = static_cast<int>(Le16(data + 14));
    const int bits = data[16];
    h.topDown = (data[17] & 0x20) != 0;
    h.rightToLeft = (data[17] & 0x10) != 0;
    if (h.width == 0 || h.height == 0) return std::nullopt;
    std::size_t at = 18 + std::size_t{data[0]};  // after the image's name
    if (h.mapped) {
        h.mapFirst = Le16(data + 3);
        h.mapLength = Le16(data + 5);
        h.colourBits = data[7];
        if (bits != 8 && bits != 16) return std::nullopt;
        h.pixelBytes = bits / 8;
        if (h.mapLength == 0) return std::nullopt;
        h.map = data + at;
        at += std::size_t{h.mapLength} * ColourBytes(h.colourBits);
    } else {
        h.colourBits = bits;
        h.pixelBytes = ColourBytes(bits);
        if (h.grey ? bits != 8 && bits != 16 : bits != 15 && bits != 16 && bits != 24 && bits != 32)
            return std::nullopt;
    }
    if (h.colourBits != 8 && h.colourBits != 15 && h.colourBits != 16 && h.colourBits != 24 && h.colourBits != 32)
        return std::nullopt;
    if (at > size) return std::nullopt;
    h.pixelsAt = at;
    return h;
}

// Calls take(stored pixel) for each of the picture's pixels in file order;
// false when the file ends first.
template <typename Take>
bool ForEachStoredPixel(const Header& h, const std::uint8_t* data, std::size_t size, const Take& take) {
    const std::uint64_t count = static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.height);
    const std::size_t bytes = static_cast<std::size_t>(h.pixelBytes);
    std::size_t at = h.pixelsAt;
    if (!h.runLength) {
        if (count * bytes > size - at) return false;
        for (std::uint64_t i = 0; i < count; ++i, at += bytes) take(data + at, 1);
        return true;
    }
    for (std::uint64_t done = 0; done < count;) {
        if (at >= size) return false;
        const std::uint8_t packet = data[at++];
        const std::uint64_t run = std::min<std::uint64_t>(1 + (packet & 0x7F), count - done);
        if (packet & 0x80) {  // one pixel, repeated
            if (bytes > size - at) return false;
            take(data + at, run);
            at += bytes;
        } else {  // pixels stored as they are
            if (run * bytes > size - at) return false;
            for (std::uint64_t i = 0; i < run; ++i, at += bytes) take(data + at, 1);
        }
        done += run;
    }
    return true;
}

// The colour of a stored pixel or map entry: blue, green, red, or a grey in
// the first byte.
struct Colour {
    std::uint8_t bgr[3];
};

Colour ColourOf(const std::uint8_t* p, int bits) {
    if (bits == 8) return {{p[0], p[0], p[0]}};
    if (bits == 15 || bits == 16) {
        const std::uint32_t v = Le16(p);
        const auto level = [v](int shift) { return static_cast<std::uint8_t>(((v >> shift) & 31) * 255 / 31); };
        return {{level(0), level(5), level(10)}};
    }
    return {{p[0], p[1], p[2]}};
}

// The map entry of a stored index, or null for an index outside the map.
const std::uint8_t* MapEntry(const Header& h, const std::uint8_t* stored) {
    const std::uint32_t index = h.pixelBytes == 1 ? stored[0] : Le16(stored);
    if (index < h.mapFirst || index - h.mapFirst >= h.mapLength) return nullptr;
    return h.map + (index - h.mapFirst) * ColourBytes(h.colourBits);
}

// The header of a file that holds every pixel, each index inside the map.
std::optional<Header> ReadWholeHeader(const std::uint8_t* data, std::size_t size) {
    const std::optional<Header> h = ReadHeader(data, size);
    if (!h) return std::nullopt;
    bool inMap = true;
    if (!ForEachStoredPixel(*h, data, size, [&](const std::uint8_t* stored, std::uint64_t) {
            if (h->mapped && MapEntry(*h, stored) == nullptr) inMap = false;
        }) ||
        !inMap)
        return std::nullopt;
    return h;
}

}  // namespace

std::optional<TgaLayout> ReadTgaLayout(const std::uint8_t* data, std::size_t size) {
    const std::optional<Header> h = ReadWholeHeader(data, size);
    if (!h) return std::nullopt;
    return TgaLayout{h->width, h->height};
}

std::unique_ptr<BitmapImage> DecodeTga(const std::uint8_t* data, std::size_t size) {
    // Checked whole before anything is reserved.
    const std::optional<Header> h = ReadWholeHeader(data, size);
    if (!h) return nullptr;
    // Grey from a grey picture, or from a map of grey entries.
    const bool grey = h->grey || (h->mapped && h->colourBits == 8);
    std::unique_ptr<BitmapImage> image = grey ? std::make_unique<BitmapImage>(h->width, h->height, GreyPalette())
                                              : std::make_unique<BitmapImage>(h->width, h->height);
    const int step = grey ? 1 : 3;
    std::uint64_t index = 0;
    ForEachStoredPixel(*h, data, size, [&](const std::uint8_t* stored, std::uint64_t run) {
        const Colour colour = h->mapped ? ColourOf(MapEntry(*h, stored), h->colourBits)
                                        : ColourOf(stored, h->grey ? 8 : h->colourBits);
        for (std::uint64_t i = 0; i < run; ++i, ++index) {
            const int x = static_cast<int>(index % static_cast<std::uint64_t>(h->width));
            const int y = static_cast<int>(index / static_cast<std::uint64_t>(h->width));
            std::uint8_t* const to = image->Row(h->topDown ? y : h->height - 1 - y) +
                                     static_cast<std::size_t>(step) * (h->rightToLeft ? h->width - 1 - x : x);
            std::copy(colour.bgr, colour.bgr + step, to);
        }
    });
    const std::size_t used = static_cast<std::size_t>(step) * static_cast<std::size_t>(h->width);
    for (int y = 0; y < h->height; ++y) std::fill(image->Row(y) + used, image->Row(y) + image->rowSize, 0);
    return image;
}
