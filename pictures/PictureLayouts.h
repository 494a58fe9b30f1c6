#pragma once
// What the PNG and JPEG readers find in a file's headers, which they hand to
// the system's decoder with the file.
#include <cstdint>
#include <vector>

// What the header and the chunks around the image data say.
struct PngLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;    // 1, 2, 4, 8 or 16, as the colour type allows
    int colourType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
    std::vector<std::uint8_t> palette;  // red, green, blue of each PLTE entry
    int Channels() const;
    // The bytes of one unfiltered row of the whole picture.
    std::uint64_t RowBytes() const;
};

// What the frame header and the markers before it say.
struct JpegLayout {
    int width = 0;
    int height = 0;
    int components = 0;  // 1 grey, 3 colour, 4 CMYK (or YCCK)
    bool progressive = false;
    bool adobe = false;  // an Adobe marker: four components are stored inverted
};
