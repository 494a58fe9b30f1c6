/*
 * Turns a picture file, or bytes already in memory, into a bitmap, or finds its size without
 * building one. The content picks the form: BMP is tried first, then the signatures of PNM, PNG
 * and JPEG, and TGA last. Loading by path and by bytes both fall back on DecodePicture once BMP
 * fails, and hand its image to the slot's bitmap. The size probe keeps the same order with the
 * layout readers, so the two chains must change together.
 */
#include "PictureLoader.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "Data.h"
#include "Files.h"
#include "ImageLoader.h"
#include "InputFile.h"
#include "JpegReader.h"
#include "PngReader.h"
#include "PnmReader.h"
#include "TgaReader.h"

namespace {

// A PGM or PPM header with comments of a few kilobytes fits; a longer one is
// judged when the file is read.
constexpr std::uint64_t kPnmHeadBytes = 1 << 16;

// The whole file, when it is a regular file of at most 2 GB that could be read.
std::optional<std::vector<std::uint8_t>> ReadWhole(const AnsiString& path) {
    const InputFile file(path.c_str());
    if (!file.Open()) return std::nullopt;
    const std::optional<std::uint64_t> length = file.Length();
    if (!length || *length > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
    std::vector<std::uint8_t> bytes = file.ReadHead(*length);
    // A read that stops short is a failure, so no decoder is given part of a file as the whole.
    if (bytes.size() != *length) return std::nullopt;
    return bytes;
}

}  // namespace

std::unique_ptr<BitmapImage> DecodePicture(const std::uint8_t* data, std::size_t size, bool mayBeTga) {
    if (data == nullptr) return nullptr;
    // A signature settles the form: a damaged PNG named ".tga" yields null and is not retried as
    // TGA.
    if (LooksLikePnm(data, size)) return DecodePnm(data, size);
    if (LooksLikePng(data, size)) return DecodePng(data, size);
    if (LooksLikeJpeg(data, size)) return DecodeJpeg(data, size);
    if (mayBeTga) return DecodeTga(data, size);
    return nullptr;
}

bool LoadAnyPicture(const AnsiString& path, std::unique_ptr<TBitmap>& slot) {
    if (LoadBitmapFile(path, slot)) return true;
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWhole(path);
    if (!bytes) return false;
    std::unique_ptr<BitmapImage> image = DecodePicture(bytes->data(), bytes->size(), HasExtension(path, ".tga"));
    // The slot holds the bitmap that LoadBitmapFile stored before failing. release() gives null
    // when nothing was decoded, and the next line then returns false.
    slot->SetHandle(image.release());
    return slot->Handle() != nullptr;
}

bool LoadPictureBytes(const std::vector<std::uint8_t>& bytes, std::unique_ptr<TBitmap>& slot) {
    slot = std::make_unique<TBitmap>();
    HBITMAP image = DecodeBmp(bytes.data(), bytes.size());
    if (image == nullptr) image = DecodePicture(bytes.data(), bytes.size(), false).release();
    slot->SetHandle(image);
    return image != nullptr;
}

bool ProbeAnyPicture(const AnsiString& path, int& width, int& height) {
    if (ProbeBmpSize(path.c_str(), width, height)) return true;
    // A PGM or PPM by its header and its length alone; the other forms'
    // structure runs through the whole file.
    {
        const InputFile file(path.c_str());
        const std::optional<std::uint64_t> length = file.Open() ? file.Length() : std::nullopt;
        if (!length) return false;
        // A 500-byte file is read whole, a 3 MB one only to byte 65536; ReadPnmSize gets the full
        // length besides.
        const std::vector<std::uint8_t> head = file.ReadHead(std::min<std::uint64_t>(*length, kPnmHeadBytes));
        if (LooksLikePnm(head.data(), head.size()))
            return *length <= static_cast<std::uint64_t>(INT_MAX) &&
                   ReadPnmSize(head.data(), head.size(), *length, width, height);
    }
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWhole(path);
    if (!bytes) return false;
    const std::uint8_t* data = bytes->data();
    const std::size_t size = bytes->size();
    std::optional<std::pair<int, int>> found;
    if (LooksLikePng(data, size)) {
        // The image data is inflated for checking, but no pixels are kept. Sides above 0x7FFFFFFF
        // were refused, so the casts keep their values.
        if (const std::optional<PngLayout> png = ReadPngLayout(data, size))
            found = {{static_cast<int>(png->width), static_cast<int>(png->height)}};
    } else if (LooksLikeJpeg(data, size)) {
        if (const std::optional<JpegLayout> jpeg = ReadCheckedJpegLayout(data, size)) found = {{jpeg->width, jpeg->height}};
    } else if (HasExtension(path, ".tga")) {
        if (const std::optional<TgaLayout> tga = ReadTgaLayout(data, size)) found = {{tga->width, tga->height}};
    }
    if (!found) return false;
    width = found->first;
    height = found->second;
    return true;
}
