#include "GreyBitmapFile.h"

#include <fstream>
#include <stdexcept>

namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeGreyBmp(const GreyPicture& picture) {
    const std::uint32_t rowSize = (std::uint32_t(picture.width) + 3) / 4 * 4;
    const std::uint32_t paletteSize = 256 * 4;
    const std::uint32_t dataOffset = 14 + 40 + paletteSize;
    const std::uint32_t imageSize = rowSize * std::uint32_t(picture.height);

    std::vector<std::uint8_t> out;
    out.reserve(dataOffset + imageSize);
    // File header.
    out.push_back('B');
    out.push_back('M');
    PutU32(out, dataOffset + imageSize);  // file size
    PutU32(out, 0);                       // two reserved words
    PutU32(out, dataOffset);              // where the rows start
    // Info header.
    PutU32(out, 40);                      // its own size
    PutU32(out, std::uint32_t(picture.width));
    PutU32(out, std::uint32_t(picture.height));  // positive: bottom-up rows
    PutU16(out, 1);                       // planes
    PutU16(out, 8);                       // bits per pixel
    PutU32(out, 0);                       // no compression
    PutU32(out, imageSize);
    PutU32(out, 2835);                    // 72 dots per inch, as pixels per metre
    PutU32(out, 2835);
    PutU32(out, 256);                     // palette entries used
    PutU32(out, 0);                       // all of them important
    // Palette: blue, green, red, reserved.
    for (std::uint32_t g = 0; g < 256; ++g) {
        out.insert(out.end(), {std::uint8_t(g), std::uint8_t(g), std::uint8_t(g), 0});
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        const auto row = picture.pixels.begin() + std::ptrdiff_t(y) * picture.width;
        out.insert(out.end(), row, row + picture.width);
        out.resize(out.size() + (rowSize - std::uint32_t(picture.width)), 0);
    }
    return out;
}

void SaveGreyBmp(const GreyPicture& picture, const std::string& path) {
    const std::vector<std::uint8_t> bytes = EncodeGreyBmp(picture);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path);
}
