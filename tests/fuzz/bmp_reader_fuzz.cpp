// Feeds arbitrary bytes to the BMP reader: it must refuse or decode, never
// read outside the data, and a decoded image must be whole. The direct reader
// of 8-bit palette and 24-bit files must agree with the general decoder on
// every input, and run-length files read from a file with the same files read
// from memory: both refuse, or both give the same pixels.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ImageLoader.h"

namespace {

// Past the reader's first read of a file, so that the rest of the rows come
// from the file in bands: the path the memory decoder never takes.
constexpr std::size_t kFileBytes = (std::size_t{1} << 16) + 1;

void CheckWhole(const BitmapImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rowSize != BitmapImage::RowSizeFor(image.width, image.BytesPerPixel()) ||
        (!image.palette.empty() && image.palette.size() != BitmapImage::kPaletteSize))
        std::abort();
    // Touch the last byte of the last row, so that a short buffer shows.
    volatile std::uint8_t last = image.pixels[image.rowSize * static_cast<std::size_t>(image.height) - 1];
    (void)last;
}

// Both refused, or both decoded to the same size and the same bytes, padding
// included: two palette images (run-length files, read by one decoder) their
// palettes and indices; otherwise the 24-bit bytes, a palette image (8-bit
// files) through its palette. Run-length files set up to 256 pixels a byte,
// so their indices are compared as they are: their 24-bit form would cost
// the fuzzer most of its time.
void CheckSame(HBITMAP reader, HBITMAP general) {
    std::unique_ptr<BitmapImage> a(reader);
    std::unique_ptr<BitmapImage> b(general);
    if ((a == nullptr) != (b == nullptr)) std::abort();
    if (a == nullptr) return;
    CheckWhole(*a);
    CheckWhole(*b);
    if (a->palette.empty() || b->palette != a->palette) {
        if (!a->palette.empty()) a = a->To24Bits();
        if (!b->palette.empty()) b = b->To24Bits();
    }
    if (a->width != b->width || a->height != b->height || a->rowSize != b->rowSize) std::abort();
    if (std::memcmp(a->pixels.get(), b->pixels.get(), a->rowSize * static_cast<std::size_t>(a->height)) != 0)
        std::abort();
}

// The bytes as a file of at least kFileBytes: zeros after the data, which a
// BMP's rows may take up or leave unread.
const std::string& FileWith(const std::vector<std::uint8_t>& bytes) {
    static const int fd = memfd_create("bmp", 0);
    static const std::string name = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckSame(DecodeBmp(data, size), DecodeBmpGenerally(data, size));

    std::vector<std::uint8_t> file(data, data + size);
    if (file.size() < kFileBytes) file.resize(kFileBytes, 0);
    const std::string& name = FileWith(file);
    CheckSame(LoadImageA(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              DecodeBmpGenerally(file.data(), file.size()));
    return 0;
}
