/*
 * Builds small picture files in memory as byte strings, so that a reader can be given known pixels
 * in several formats. The PNG path nests its layers: samples become rows, each behind a filter
 * byte, the rows go into a zlib stream, and that stream into a chunk with length and checksum. PNM
 * and TGA need no such wrapping and are written straight from the samples. No state is kept
 * between calls; only the last function touches the disk.
 */
#include "PictureFiles.h"

#include <algorithm>
#include <fstream>

namespace {

void PutBe(std::string& out, std::uint32_t value, int bytes) {
    // Highest byte first: 0x0102 in 2 bytes gives 01 02. Bits above the requested bytes are
    // dropped.
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i)));
}

std::uint32_t Crc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        // The cast keeps a byte of 0x80 or more from being sign-extended into the upper bits of
        // the CRC.
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

void Chunk(std::string& png, const char* type, const std::string& data) {
    PutBe(png, static_cast<std::uint32_t>(data.size()), 4);
    // The checksum covers the type and the data but not the length, so the two are joined first.
    const std::string typed = type + data;
    png += typed;
    PutBe(png, Crc(typed), 4);
}

// A zlib stream of stored blocks.
std::string Zlib(const std::string& raw) {
    std::string out = "\x78\x01";
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        // Adler-32: a sums the bytes from 1, b sums the successive values of a. Both stay below
        // 65521, so they fit the two 16-bit halves of the trailer.
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    std::size_t at = 0;
    // The body runs at least once, so empty input still gets a final block. For 70000 bytes the
    // blocks hold 65535 and 4465, and only the second carries the final flag.
    do {
        const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
        out.push_back(at + size == raw.size() ? 1 : 0);
        out.push_back(static_cast<char>(size & 0xFF));
        out.push_back(static_cast<char>(size >> 8));
        // A stored block repeats its length as the ones' complement, low byte first like the
        // length itself.
        out.push_back(static_cast<char>(~size & 0xFF));
        out.push_back(static_cast<char>((~size >> 8) & 0xFF));
        out.append(raw, at, size);
        at += size;
    } while (at < raw.size());
    PutBe(out, b << 16 | a, 4);
    return out;
}

std::string Png(const Samples& samples, int bitDepth, int colourType, const std::string& palette) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBe(header, static_cast<std::uint32_t>(samples.width), 4);
    PutBe(header, static_cast<std::uint32_t>(samples.height), 4);
    header.push_back(static_cast<char>(bitDepth));
    header.push_back(static_cast<char>(colourType));
    header.append(3, '\0');  // deflate, adaptive filtering, no interlace
    Chunk(png, "IHDR", header);
    if (!palette.empty()) Chunk(png, "PLTE", palette);
    std::string raw;
    std::size_t i = 0;
    for (int y = 0; y < samples.height; ++y) {
        raw.push_back('\0');  // filter: none
        for (int k = 0; k < samples.width * samples.channels; ++k) PutBe(raw, samples.values[i++], bitDepth / 8);
    }
    Chunk(png, "IDAT", Zlib(raw));
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace

std::string PngBytes(const Samples& samples, int bitDepth) {
    // Indexed by channel count: 1 grey, 2 grey with alpha, 3 RGB, 4 RGBA. Entry 0 only fills the
    // place.
    static const int colourTypes[] = {0, 0, 4, 2, 6};
    return Png(samples, bitDepth, colourTypes[samples.channels], "");
}

std::string PalettePngBytes(const Samples& indices, const std::vector<std::uint8_t>& paletteRgb) {
    return Png(indices, 8, 3, std::string(paletteRgb.begin(), paletteRgb.end()));
}

std::string WithClaimedSize(std::string png, std::uint32_t width, std::uint32_t height) {
    // The signature (8), the header's length (4), then "IHDR" and its 13 bytes.
    std::string size;
    PutBe(size, width, 4);
    PutBe(size, height, 4);
    png.replace(16, 8, size);
    std::string crc;
    // The 17 bytes from offset 12 are the type and the header data. Renewing their CRC leaves the
    // claimed size as the only thing that disagrees with the image data.
    PutBe(crc, Crc(png.substr(12, 17)), 4);
    return png.replace(29, 4, crc);
}

std::string PnmBytes(const Samples& samples, int maxval) {
    std::string out = samples.channels == 1 ? "P5" : "P6";
    // A comment in the header, as many tools write one.
    out += "\n# drawn by the tests\n" + std::to_string(samples.width) + " " + std::to_string(samples.height) + "\n" +
           std::to_string(maxval) + "\n";
    for (const std::uint16_t v : samples.values) PutBe(out, v, maxval > 255 ? 2 : 1);
    return out;
}

std::string TgaBytes(const Samples& rgb, bool runLength) {
    std::string out(18, '\0');
    out[2] = runLength ? 10 : 2;  // true colour
    out[12] = static_cast<char>(rgb.width & 0xFF);
    out[13] = static_cast<char>(rgb.width >> 8);
    out[14] = static_cast<char>(rgb.height & 0xFF);
    out[15] = static_cast<char>(rgb.height >> 8);
    out[16] = 24;
    const auto pixel = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * rgb.width + x) * 3;
        // TGA stores blue, green, red, while the samples run red, green, blue.
        return std::string{static_cast<char>(rgb.values[at + 2]), static_cast<char>(rgb.values[at + 1]),
                           static_cast<char>(rgb.values[at])};
    };
    // The header's descriptor byte stays 0, which puts the origin at the bottom left, so the last
    // row goes first.
    for (int y = rgb.height - 1; y >= 0; --y) {
        int x = 0;
        if (runLength && rgb.width >= 2 && pixel(0, y) == pixel(1, y)) {
            out.push_back(static_cast<char>(0x81));  // two pixels alike
            out += pixel(0, y);
            x = 2;
        }
        while (x < rgb.width) {
            // A packet holds at most 128 pixels: 300 pixels become 128, 128 and 44, with count
            // bytes 127, 127 and 43. Without run lengths the split leaves no trace in the output.
            const int count = std::min(128, rgb.width - x);
            if (runLength) out.push_back(static_cast<char>(count - 1));  // raw packet
            for (int i = 0; i < count; ++i) out += pixel(x + i, y);
            x += count;
        }
    }
    return out;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
