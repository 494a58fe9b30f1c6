/*
 * Builds small picture files in memory as byte strings, and alters finished ones so that their
 * headers or image data no longer fit together. For PNG, samples become filtered rows, the rows a
 * zlib stream, and the stream a checksummed chunk between header and end chunk. PNM, TGA and JPEG
 * have builders of their own. The functions share no state, so a test can chain them freely and
 * hand the result to WriteFile. Sample values are not range-checked.
 */
#include "support/PictureFiles.h"

#include <algorithm>
#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Appends the lowest `bytes` bytes of value, most significant first, and drops anything above
// them: 0x0102 in 2 bytes gives 01 02, in 1 byte just 02.
void PutBe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// The CRC-32 that PNG uses, worked out bit by bit, lowest bit first. The cast to an unsigned byte
// matters: a negative char would be sign-extended and flip the upper bits of crc.
std::uint32_t Crc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers type and data together. The type
// must be four characters, since it is written as it stands.
void Chunk(std::string& png, const char* type, const std::string& data) {
    PutBe(png, static_cast<std::uint32_t>(data.size()), 4);
    const std::string typed = type + data;
    png += typed;
    PutBe(png, Crc(typed), 4);
}

// A zlib stream of stored blocks.
std::string Zlib(const std::string& raw) {
    std::string out = "\x78\x01";
    // The two running sums of Adler-32. Reducing both at each byte keeps them below 65521, so that
    // they fit side by side in 32 bits at the end.
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    std::size_t at = 0;
    // A stored block holds at most 65535 bytes and its first byte is 1 on the last one: 70000
    // bytes become a block of 65535 with flag 0 and one of 4465 with flag 1. The loop tests at its
    // end so that empty input still yields one final block.
    do {
        const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
        out.push_back(at + size == raw.size() ? 1 : 0);
        // The block's length goes low byte first, followed by its complement, which a decoder
        // compares with it. The Adler sum after the blocks is in the opposite byte order.
        out.push_back(static_cast<char>(size & 0xFF));
        out.push_back(static_cast<char>(size >> 8));
        out.push_back(static_cast<char>(~size & 0xFF));
        out.push_back(static_cast<char>((~size >> 8) & 0xFF));
        out.append(raw, at, size);
        at += size;
    } while (at < raw.size());
    PutBe(out, b << 16 | a, 4);
    return out;
}

// The samples of rows y0, y0 + dy, … and columns x0, x0 + dx, … as filtered
// rows (filter none), samples packed from the high bit.
std::string Rows(const Samples& samples, int bitDepth, int x0, int y0, int dx, int dy) {
    std::string raw;
    for (int y = y0; y < samples.height; y += dy) {
        // An interlace pass without columns must add nothing, not even the filter bytes of its
        // rows.
        if (x0 >= samples.width) break;
        raw.push_back('\0');
        int bits = 0, acc = 0;
        for (int x = x0; x < samples.width; x += dx)
            for (int c = 0; c < samples.channels; ++c) {
                const std::uint16_t v = samples.values[(static_cast<std::size_t>(y) * samples.width + x) * samples.channels + c];
                if (bitDepth >= 8) {
                    PutBe(raw, v, bitDepth / 8);
                    continue;
                }
                // Samples are not masked, so each must be below 2 to the power bitDepth or it
                // spills into its neighbours. With depths 1, 2 and 4 the count meets 8 exactly, so
                // no sample straddles two bytes.
                acc = acc << bitDepth | v;
                bits += bitDepth;
                if (bits == 8) raw.push_back(static_cast<char>(acc)), bits = 0, acc = 0;
            }
        // Every row starts on a new byte, so a partly filled one is padded with zeros on the
        // right: samples 1, 2, 3 at depth 2 give 011011, stored as 01101100.
        if (bits > 0) raw.push_back(static_cast<char>(acc << (8 - bits)));
    }
    return raw;
}

std::string Png(const Samples& samples, int bitDepth, int colourType, const std::string& palette, bool interlaced) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBe(header, static_cast<std::uint32_t>(samples.width), 4);
    PutBe(header, static_cast<std::uint32_t>(samples.height), 4);
    header.push_back(static_cast<char>(bitDepth));
    header.push_back(static_cast<char>(colourType));
    header.append(2, '\0');  // deflate, adaptive filtering
    header.push_back(interlaced ? 1 : 0);
    Chunk(png, "IHDR", header);
    if (!palette.empty()) Chunk(png, "PLTE", palette);
    std::string raw;
    if (!interlaced) {
        raw = Rows(samples, bitDepth, 0, 0, 1, 1);
    } else {
        // First column, first row, column step and row step of each Adam7 pass. A picture 4 pixels
        // wide has nothing in the second pass, which starts at column 4.
        static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : passes) raw += Rows(samples, bitDepth, p[0], p[1], p[2], p[3]);
    }
    Chunk(png, "IDAT", Zlib(raw));
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace

std::string PngBytes(const Samples& samples, int bitDepth, bool interlaced) {
    // Indexed by the channel count from 1 to 4; entry 0 is only there to make the index fit.
    static const int colourTypes[] = {0, 0, 4, 2, 6};
    return Png(samples, bitDepth, colourTypes[samples.channels], "", interlaced);
}

std::string PalettePngBytes(const Samples& indices, const std::vector<std::uint8_t>& paletteRgb, int bitDepth) {
    return Png(indices, bitDepth, 3, std::string(paletteRgb.begin(), paletteRgb.end()), false);
}

std::string PngChunk(const char* type, const std::string& data) {
    std::string chunk;
    Chunk(chunk, type, data);
    return chunk;
}

// Everything from the first IDAT chunk up to the end chunk is dropped, so a chunk placed after the
// image data would go as well. The new stream is not checked, but its chunk gets a valid checksum.
std::string WithImageData(const std::string& png, const std::string& zlibStream) {
    // The image data of our own files is one chunk, before the 12-byte end chunk.
    const std::size_t at = png.find("IDAT") - 4;
    return png.substr(0, at) + PngChunk("IDAT", zlibStream) + png.substr(png.size() - 12);
}

std::string WithClaimedSize(std::string png, std::uint32_t width, std::uint32_t height) {
    // The signature (8), the header's length (4), then "IHDR" and its 13 bytes.
    std::string size;
    PutBe(size, width, 4);
    PutBe(size, height, 4);
    // Width and height sit at 16 to 23, right after the chunk type. The checksum covers the 17
    // bytes from 12 to 28, so it has to be computed after this replacement and is stored at 29.
    png.replace(16, 8, size);
    std::string crc;
    PutBe(crc, Crc(png.substr(12, 17)), 4);
    return png.replace(29, 4, crc);
}

std::string PnmBytes(const Samples& samples, int maxval) {
    std::string out = samples.channels == 1 ? "P5" : "P6";
    // A comment in the header, as many tools write one.
    out += "\n# drawn by the tests\n" + std::to_string(samples.width) + " " + std::to_string(samples.height) + "\n" +
           std::to_string(maxval) + "\n";
    // Above a maxval of 255 each sample takes two bytes, high byte first.
    for (const std::uint16_t v : samples.values) PutBe(out, v, maxval > 255 ? 2 : 1);
    return out;
}

namespace {

// The rows from the bottom up, each pixel as pixel(x, y) gives its bytes.
template <typename Pixel>
std::string TgaRows(const Samples& samples, bool runLength, const Pixel& pixel) {
    std::string out;
    for (int y = samples.height - 1; y >= 0; --y) {
        int x = 0;
        // The packet header 0x81 has the top bit set for a repeat and the count less one below it.
        // Only the first two pixels are ever merged, so one row can mix both packet kinds.
        if (runLength && samples.width >= 2 && pixel(0, y) == pixel(1, y)) {
            out.push_back(static_cast<char>(0x81));  // two pixels alike
            out += pixel(0, y);
            x = 2;
        }
        while (x < samples.width) {
            // A packet holds at most 128 pixels and none crosses a row's end: 300 pixels without a
            // repeat give raw packets of 128, 128 and 44, with headers 127, 127 and 43. Without
            // run lengths the split leaves no trace in the output.
            const int count = std::min(128, samples.width - x);
            if (runLength) out.push_back(static_cast<char>(count - 1));  // raw packet
            for (int i = 0; i < count; ++i) out += pixel(x + i, y);
            x += count;
        }
    }
    return out;
}

// Fields left at zero include the descriptor in byte 17, which puts the origin at the bottom left
// and so agrees with the row order of TgaRows. Sizes are 16 bits, low byte first.
std::string TgaHeader(const Samples& samples, int type, int bits) {
    std::string out(18, '\0');
    out[2] = static_cast<char>(type);
    out[12] = static_cast<char>(samples.width & 0xFF);
    out[13] = static_cast<char>(samples.width >> 8);
    out[14] = static_cast<char>(samples.height & 0xFF);
    out[15] = static_cast<char>(samples.height >> 8);
    out[16] = static_cast<char>(bits);
    return out;
}

}  // namespace

std::string TgaBytes(const Samples& rgb, bool runLength) {
    return TgaHeader(rgb, runLength ? 10 : 2, 24) + TgaRows(rgb, runLength, [&](int x, int y) {
               // TGA stores blue, green, red, hence the reversed order; only the low byte of each
               // sample is kept.
               const std::size_t at = (static_cast<std::size_t>(y) * rgb.width + x) * 3;
               return std::string{static_cast<char>(rgb.values[at + 2]), static_cast<char>(rgb.values[at + 1]),
                                  static_cast<char>(rgb.values[at])};
           });
}

std::string MappedTgaBytes(const Samples& indices, const std::vector<std::uint8_t>& mapRgb, int mapFirst,
                           bool runLength) {
    std::string out = TgaHeader(indices, runLength ? 9 : 1, 8);
    out[1] = 1;  // a colour map
    const std::size_t entries = mapRgb.size() / 3;
    out[3] = static_cast<char>(mapFirst & 0xFF);
    out[4] = static_cast<char>(mapFirst >> 8);
    out[5] = static_cast<char>(entries & 0xFF);
    out[6] = static_cast<char>(entries >> 8);
    out[7] = 24;
    for (std::size_t i = 0; i < entries; ++i)
        out += std::string{static_cast<char>(mapRgb[3 * i + 2]), static_cast<char>(mapRgb[3 * i + 1]),
                           static_cast<char>(mapRgb[3 * i])};
    // Indices are written unchanged, without subtracting mapFirst: with mapFirst 10 and 4 entries,
    // the indices 10 to 13 have a colour.
    return out + TgaRows(indices, runLength, [&](int x, int y) {
               return std::string(1, static_cast<char>(indices.values[static_cast<std::size_t>(y) * indices.width + x]));
           });
}

std::string JpegBytes(const Samples& rgb) {
    const std::vector<std::uint8_t> bytes(rgb.values.begin(), rgb.values.end());
    std::string jpeg;
    // The writer may hand over its output in several pieces, so the callback appends to the string
    // passed as context.
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
        &jpeg, rgb.width, rgb.height, 3, bytes.data(), 100);
    return jpeg;
}

std::string WithJpegSize(std::string jpeg, int width, int height) {
    // Takes the first FF C0 as the baseline frame marker. Height comes before width, each as two
    // bytes with the high byte first.
    const std::size_t frame = jpeg.find("\xFF\xC0") + 5;  // marker, length, precision
    jpeg[frame] = static_cast<char>(height >> 8);
    jpeg[frame + 1] = static_cast<char>(height);
    jpeg[frame + 2] = static_cast<char>(width >> 8);
    jpeg[frame + 3] = static_cast<char>(width);
    return jpeg;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
