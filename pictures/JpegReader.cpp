#include "JpegReader.h"

#include <algorithm>

#include "JpegScans.h"
#include "PnmReader.h"
#include "SystemDecoders.h"

namespace {

std::uint32_t Be16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] << 8 | p[1]); }

// The markers, after 0xFF.
constexpr std::uint8_t kStartOfImage = 0xD8, kEndOfImage = 0xD9, kStartOfScan = 0xDA;
bool IsRestart(std::uint8_t m) { return m >= 0xD0 && m <= 0xD7; }
// Baseline, extended and progressive frames with Huffman coding.
bool IsReadFrame(std::uint8_t m) { return m == 0xC0 || m == 0xC1 || m == 0xC2; }
// The other frames, arithmetic coding's tables, JPEG's reserved marker and a
// later count of lines: forms that are not read.
bool IsRefused(std::uint8_t m) { return (m >= 0xC3 && m <= 0xCF && m != 0xC4) || m == 0xDC || m == 0x01; }

// Encoders write a few scans, a progressive one a dozen or so; the decoder
// visits every block at each, so thousands of tiny scans would cost it
// seconds for a few kilobytes.
constexpr int kMaxScans = 500;

struct Sampling {
    int h = 0, v = 0;
};

// Blocks of 8 × 8 samples that a component of the given sampling holds.
std::uint64_t Blocks(const JpegLayout& layout, Sampling s, Sampling max) {
    const auto blocks = [](std::uint64_t size, int factor, int maxFactor) {
        const std::uint64_t samples = (size * factor + maxFactor - 1) / maxFactor;
        return (samples + 7) / 8;
    };
    return blocks(layout.width, s.h, max.h) * blocks(layout.height, s.v, max.v);
}

bool LooksLikeJpegStart(const std::uint8_t* data, std::size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == kStartOfImage && data[2] == 0xFF;
}

// x × y / 255 to nearest, for x and y from 0 to 255.
std::uint8_t Product(unsigned x, unsigned y) {
    const unsigned t = x * y + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// The layout, each segment handed to scans when there is somewhere to hand it.
std::optional<JpegLayout> Walk(const std::uint8_t* data, std::size_t size, BaselineScans* scans) {
    if (!LooksLikeJpegStart(data, size)) return std::nullopt;
    JpegLayout layout;
    std::uint64_t blocks = 0, codedBytes = 0;
    int scanCount = 0;
    bool frame = false;
    std::size_t at = 2;
    while (true) {
        // A marker: 0xFF, any fill bytes 0xFF, then its code.
        if (at >= size || data[at] != 0xFF) return std::nullopt;
        while (at < size && data[at] == 0xFF) ++at;
        if (at >= size) return std::nullopt;
        const std::uint8_t marker = data[at++];
        if (marker == kEndOfImage) {
            if (!frame || blocks == 0 || codedBytes * 8 < blocks) return std::nullopt;
            return layout;
        }
        if (marker == kStartOfImage || IsRestart(marker) || marker == 0 || IsRefused(marker)) return std::nullopt;
        if (size - at < 2) return std::nullopt;
        const std::size_t length = Be16(data + at);
        if (length < 2 || length > size - at) return std::nullopt;
        const std::uint8_t* segment = data + at + 2;
        at += length;
        if (IsReadFrame(marker)) {
            if (frame || length < 8) return std::nullopt;
            layout.progressive = marker == 0xC2;
            layout.height = static_cast<int>(Be16(segment + 1));
            layout.width = static_cast<int>(Be16(segment + 3));
            layout.components = segment[5];
            if (segment[0] != 8 || layout.width == 0 || layout.height == 0 ||
                (layout.components != 1 && layout.components != 3 && layout.components != 4) ||
                length != 8 + 3 * static_cast<std::size_t>(layout.components))
                return std::nullopt;
            Sampling factors[4], max;
            for (int c = 0; c < layout.components; ++c) {
                factors[c] = {segment[7 + 3 * c] >> 4, segment[7 + 3 * c] & 15};
                if (factors[c].h < 1 || factors[c].h > 4 || factors[c].v < 1 || factors[c].v > 4) return std::nullopt;
                max.h = std::max(max.h, factors[c].h);
                max.v = std::max(max.v, factors[c].v);
            }
            for (int c = 0; c < layout.components; ++c) blocks += Blocks(layout, factors[c], max);
            frame = true;
            if (scans != nullptr) scans->Frame(segment, length - 2, layout.progressive);
        } else if (marker == 0xC4) {
            if (scans != nullptr) scans->Tables(segment, length - 2);
        } else if (marker == 0xDD) {
            if (scans != nullptr) scans->RestartInterval(segment, length - 2);
        } else if (marker == 0xEE && length >= 7 && std::equal(segment, segment + 5, "Adobe")) {
            layout.adobe = true;
        } else if (marker == kStartOfScan) {
            if (!frame || ++scanCount > kMaxScans) return std::nullopt;
            // The coded data runs to the next marker that is no restart;
            // 0xFF 0x00 is a coded 0xFF.
            const std::size_t start = at;
            while (at + 1 < size && !(data[at] == 0xFF && data[at + 1] != 0 && !IsRestart(data[at + 1]))) ++at;
            if (at + 1 >= size) return std::nullopt;
            codedBytes += at - start;
            if (scans != nullptr) scans->Scan(segment, length - 2, data + start, at - start);
        }
    }
}

// The layout of a file whose sequential scans are whole.
std::optional<JpegLayout> ReadWholeLayout(const std::uint8_t* data, std::size_t size) {
    BaselineScans scans;
    std::optional<JpegLayout> layout = Walk(data, size, &scans);
    if (!layout || !scans.Whole()) return std::nullopt;
    return layout;
}

}  // namespace

std::optional<JpegLayout> ReadJpegLayout(const std::uint8_t* data, std::size_t size) { return Walk(data, size, nullptr); }

bool LooksLikeJpeg(const std::uint8_t* data, std::size_t size) { return LooksLikeJpegStart(data, size); }

std::optional<JpegLayout> ReadCheckedJpegLayout(const std::uint8_t* data, std::size_t size) {
    std::optional<JpegLayout> layout = ReadWholeLayout(data, size);
    if (!layout || !CheckJpegData(data, size, *layout)) return std::nullopt;
    return layout;
}

std::unique_ptr<BitmapImage> DecodeJpeg(const std::uint8_t* data, std::size_t size) {
    const std::optional<JpegLayout> layout = ReadWholeLayout(data, size);
    if (!layout) return nullptr;
    const int width = layout->width, components = layout->components;
    std::unique_ptr<BitmapImage> image = components == 1
                                             ? std::make_unique<BitmapImage>(width, layout->height, GreyPalette())
                                             : std::make_unique<BitmapImage>(width, layout->height);
    const bool whole = DecodeJpegRows(data, size, *layout, [&](int y, const std::uint8_t* samples) {
        std::uint8_t* const row = image->Row(y);
        std::uint8_t* to = row;
        for (int x = 0; x < width; ++x, samples += components) {
            if (components == 1) {
                *to++ = samples[0];
            } else if (components == 3) {
                *to++ = samples[2];
                *to++ = samples[1];
                *to++ = samples[0];
            } else {
                *to++ = Product(samples[2], samples[3]);
                *to++ = Product(samples[1], samples[3]);
                *to++ = Product(samples[0], samples[3]);
            }
        }
        std::fill(to, row + image->rowSize, 0);
        return true;
    });
    return whole ? std::move(image) : nullptr;
}
