#pragma once
// Writes 8-bit grey BMP files: a 256-entry palette of greys, so that a depth
// map's pixel value is its brightness.
#include <cstdint>
#include <string>
#include <vector>

// A grey picture held top row first, one byte per pixel.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width × height, row y at y × width

    GreyPicture(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h, 0) {}
    std::uint8_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// The whole file: a 14-byte file header, the 40-byte info header, the palette
// and the rows bottom-up, each padded to a multiple of 4 bytes.
std::vector<std::uint8_t> EncodeGreyBmp(const GreyPicture& picture);

// Throws std::runtime_error naming the path when the file cannot be written.
void SaveGreyBmp(const GreyPicture& picture, const std::string& path);
