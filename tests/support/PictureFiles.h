#pragma once
// Pictures written by the tests in the forms the command line reads beyond
// BMP, byte by byte from their formats' own rules, so that no encoder under
// test writes what it then reads.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Samples of one picture, top row first, channels interleaved; each sample
// 8 or 16 bits as the form says.
struct Samples {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
    std::vector<std::uint16_t> values;
    std::uint16_t& At(int x, int y, int c) {
        return values[(static_cast<std::size_t>(y) * width + x) * channels + c];
    }
};

// A PNG of the samples at bitDepth 1, 2, 4 (grey only), 8 or 16: colour type
// from the channels, the image data in stored (uncompressed) deflate blocks;
// interlaced, its rows in the seven passes of Adam7.
std::string PngBytes(const Samples& samples, int bitDepth, bool interlaced = false);
// A palette PNG (colour type 3, 8 bits or fewer): indices one sample each,
// palette entries red, green, blue.
std::string PalettePngBytes(const Samples& indices, const std::vector<std::uint8_t>& paletteRgb, int bitDepth = 8);
// The chunk of that type and data, its checksum made.
std::string PngChunk(const char* type, const std::string& data);
// The PNG with its image data chunks replaced by one holding zlibStream.
std::string WithImageData(const std::string& png, const std::string& zlibStream);
// The same PNG with its header claiming another size (the header's check
// sum made anew), its image data left as it was.
std::string WithClaimedSize(std::string png, std::uint32_t width, std::uint32_t height);
// Binary PGM (1 channel) or PPM (3 channels) with the given maxval.
std::string PnmBytes(const Samples& samples, int maxval);
// A 24-bit TGA, bottom row first as its header says: uncompressed, or run-
// length encoded (type 10), each row a repeat packet of its first two pixels
// when they are alike and raw packets for the rest.
std::string TgaBytes(const Samples& rgb, bool runLength = false);
// A colour-mapped TGA (type 1, or 9 run-length encoded as TgaBytes does):
// 8-bit indices as stored, bottom row first, into a map of 24-bit entries
// given red, green, blue, whose first entry has the index mapFirst.
std::string MappedTgaBytes(const Samples& indices, const std::vector<std::uint8_t>& mapRgb, int mapFirst,
                           bool runLength = false);

// A baseline JPEG of 8-bit RGB samples at quality 100, written by
// stb_image_write, a coder independent of the decoders under test.
std::string JpegBytes(const Samples& rgb);
// The same JPEG with its frame header claiming another size.
std::string WithJpegSize(std::string jpeg, int width, int height);

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
