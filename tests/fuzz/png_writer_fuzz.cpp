// Writes pictures made from arbitrary bytes as PNG and reads them back: the
// reader must find a whole file of exactly those pixels. The pictures are
// large enough to be compressed in several bands, their rows are added in
// two pieces where the input says, and every other input makes them the
// second frame of an animation, whose frames are read back one by one.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PngReader.h"
#include "PngWriter.h"

namespace {

std::uint32_t Be32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// The animation's frame `wanted` as a still PNG: its header, its data as one
// image data chunk, the end.
std::vector<std::uint8_t> FrameAlone(const std::vector<std::uint8_t>& apng, int wanted) {
    std::vector<std::uint8_t> header, data;
    int frame = -1;
    for (std::size_t at = 8; at + 12 <= apng.size();) {
        const std::uint32_t length = Be32(apng, at);
        const std::string type(apng.begin() + static_cast<std::ptrdiff_t>(at + 4), apng.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const auto body = apng.begin() + static_cast<std::ptrdiff_t>(at + 8);
        if (type == "IHDR") header.assign(apng.begin() + static_cast<std::ptrdiff_t>(at), body + length + 4);
        if (type == "fcTL") ++frame;
        if (frame == wanted && type == "IDAT") data.insert(data.end(), body, body + length);
        if (frame == wanted && type == "fdAT") data.insert(data.end(), body + 4, body + length);
        at += 12 + length;
    }
    std::vector<std::uint8_t> png(apng.begin(), apng.begin() + 8);
    png.insert(png.end(), header.begin(), header.end());
    const auto chunk = [&png](const char* type, const std::vector<std::uint8_t>& bytes) {
        const std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i) png.push_back(static_cast<std::uint8_t>(size >> (24 - 8 * i)));
        const std::size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), bytes.begin(), bytes.end());
        const uLong crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
        for (int i = 0; i < 4; ++i) png.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
    };
    chunk("IDAT", data);
    chunk("IEND", {});
    return png;
}

void ExpectPixels(const std::vector<std::uint8_t>& png, const TBitmap& bitmap) {
    const std::unique_ptr<BitmapImage> image = DecodePng(png.data(), png.size());
    if (image == nullptr || image->width != bitmap.Width() || image->height != bitmap.Height() || !image->palette.empty())
        std::abort();
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int i = 0; i < 3 * bitmap.Width(); ++i)
            if (image->Row(y)[i] != bitmap.ScanLine(y)[i]) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    // Up to 766 × 256 pixels (three bands), their bytes the input's over and over.
    const int width = 1 + 3 * data[0], height = 1 + data[1], split = data[2] % height;
    const bool animated = data[3] % 2 == 1;
    TBitmap bitmap;
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    std::size_t at = 4;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int i = 0; i < 3 * width; ++i, ++at) row[i] = data[4 + (at - 4) % (size - 4)];
    }
    TBitmap first;
    first.SetWidth(width);
    first.SetHeight(height);
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < 3 * width; ++i) first.ScanLine(y)[i] = static_cast<std::uint8_t>(i ^ y);
    std::vector<std::uint8_t> png;
    const ByteSink sink = [&png](const std::uint8_t* bytes, std::size_t count) { png.insert(png.end(), bytes, bytes + count); };
    if (animated) {
        PngEncoder encoder(width, height, PngAnimation{2, 100}, sink);
        encoder.AddRows(first, 0, height);
        encoder.EndFrame();
        encoder.AddRows(bitmap, 0, split);
        encoder.AddRows(bitmap, split, height);
        encoder.Finish();
        ExpectPixels(png, first);
        ExpectPixels(FrameAlone(png, 0), first);
        ExpectPixels(FrameAlone(png, 1), bitmap);
    } else {
        PngEncoder encoder(width, height, sink);
        encoder.AddRows(bitmap, 0, split);
        encoder.AddRows(bitmap, split, height);
        encoder.Finish();
        ExpectPixels(png, bitmap);
    }
    return 0;
}
