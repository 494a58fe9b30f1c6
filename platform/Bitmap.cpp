#include "Bitmap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>
#include <vector>

#include "Exception.h"
#include "Files.h"
#include "IoParts.h"
#include "ParallelBands.h"

namespace {

// Far beyond any picture this program makes; keeps absurd sizes away from the
// allocator, which under the sanitizers would abort instead of failing.
constexpr std::size_t kMaxBlockBytes = std::size_t{1} << 40;

constexpr std::size_t kHugePage = std::size_t{2} << 20;

void PutLE(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The temporary file that becomes the result: removed unless committed.
class PendingFile {
public:
    PendingFile(const AnsiString& target, const AnsiString& shownPath);
    ~PendingFile();
    int Fd() const { return fd_; }
    // Closes and renames the temporary over the target.
    void Commit();

private:
    AnsiString target_;
    AnsiString temporary_;
    int fd_ = -1;
};

// existing: the target's stat, or null when there is none.
mode_t ModeForNewFile(const struct stat* existing) {
    if (existing != nullptr) return existing->st_mode & 0777;
    // umask can only be read by setting it; the workers that share the
    // process never create files, so nothing sees the moment it is 0.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

PendingFile::PendingFile(const AnsiString& target, const AnsiString& shownPath) : target_(target) {
    const Exception cannotCreate("Cannot create file " + shownPath);
    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) throw cannotCreate;
    const std::size_t slash = target.rfind('/');
    const AnsiString folder = slash == AnsiString::npos ? AnsiString() : target.substr(0, slash + 1);
    const AnsiString name = slash == AnsiString::npos ? target : target.substr(slash + 1);
    if (name.empty()) throw cannotCreate;
    temporary_ = folder + "." + name + ".XXXXXX";
    const int fd = mkstemp(temporary_.data());
    if (fd < 0) {
        temporary_.clear();
        throw cannotCreate;
    }
    if (fchmod(fd, ModeForNewFile(exists ? &existing : nullptr)) != 0) {
        close(fd);
        unlink(temporary_.c_str());
        throw cannotCreate;
    }
    fd_ = fd;
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) close(fd_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

// No fsync: ext4 writes out a file's data when it is renamed over another
// (auto_da_alloc) and, in its default ordered mode, commits the rename only
// after that data, so a crash leaves the old file or the new one whole. A
// sync would only make every run wait for the disk.
void PendingFile::Commit() {
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (!closed || std::rename(temporary_.c_str(), target_.c_str()) != 0) throw Exception("Stream write error");
    temporary_.clear();
}

// Writes the parts, none of them empty, whole at offset, continuing after a
// short write; raises "Stream write error" when the file takes no more.
void WriteAt(int fd, iovec* parts, std::size_t count, std::uint64_t offset) {
    while (count > 0) {
        const ssize_t done = pwritev(fd, parts, static_cast<int>(std::min<std::size_t>(count, IOV_MAX)), static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) throw Exception("Stream write error");
        offset += static_cast<std::uint64_t>(done);
        for (std::size_t left = static_cast<std::size_t>(done); left > 0;) {
            const std::size_t used = std::min(left, parts->iov_len);
            parts->iov_base = static_cast<std::uint8_t*>(parts->iov_base) + used;
            parts->iov_len -= used;
            left -= used;
            if (parts->iov_len == 0) {
                ++parts;
                --count;
            }
        }
    }
}

// Gives the file all its blocks before the writing: the writes then have no
// space to reserve block by block (a 48 MB picture is saved in four fifths of
// the time), and a disk too full for the picture says so at once. Where the
// file system cannot reserve, the writes find the space themselves.
void Reserve(int fd, const std::vector<iovec>& parts) {
    std::uint64_t bytes = 0;
    for (const iovec& part : parts) bytes += part.iov_len;
    int done;
    do {
        done = fallocate(fd, 0, 0, static_cast<off_t>(bytes));
    } while (done != 0 && errno == EINTR);
    if (done != 0 && errno != EOPNOTSUPP && errno != ENOSYS) throw Exception("Stream write error");
}

// The file's bytes in order: the header, then the rows from the bottom one up,
// each followed by its padding from zeros. Rows of no pixels take no bytes, so
// no part is empty; rows without padding make one part, as they lie in memory.
std::vector<iovec> FileParts(const TBitmap& bitmap, const std::uint8_t (&header)[54]) {
    static const std::uint8_t zeros[3] = {};
    const int height = bitmap.Width() > 0 ? bitmap.Height() : 0;
    const std::size_t rowSize = BitmapImage::RowSizeFor(bitmap.Width());
    const std::size_t pixelRowBytes = 3 * static_cast<std::size_t>(bitmap.Width());
    std::vector<iovec> parts;
    AppendPart(parts, header, sizeof header);
    for (int y = height - 1; y >= 0; --y) {
        AppendPart(parts, bitmap.ScanLine(y), pixelRowBytes);
        if (rowSize > pixelRowBytes) AppendPart(parts, zeros, rowSize - pixelRowBytes);
    }
    return parts;
}

// The image's 24-bit form; raises "Out of memory" when there is no room for it.
std::unique_ptr<BitmapImage> In24Bits(const BitmapImage& image) {
    try {
        return image.To24Bits();
    } catch (const std::bad_alloc&) {
        throw Exception("Out of memory");
    }
}

}  // namespace

std::size_t BitmapImage::RowSizeFor(int w, int bytesPerPixel) {
    return w <= 0 ? 0 : (static_cast<std::size_t>(w) * static_cast<std::size_t>(bytesPerPixel) + 3) & ~std::size_t{3};
}

BitmapImage::BitmapImage(int w, int h) : width(std::max(w, 0)), height(std::max(h, 0)) { Allocate(); }

BitmapImage::BitmapImage(int w, int h, const std::array<COLORREF, kPaletteSize>& colours)
    : width(std::max(w, 0)), height(std::max(h, 0)), palette(colours.begin(), colours.end()) {
    Allocate();
}

void BitmapImage::Allocate() {
    rowSize = RowSizeFor(width, BytesPerPixel());
    // rowSize < 2^33 and height < 2^31: the product fits in 64 bits.
    const std::size_t bytes = rowSize * static_cast<std::size_t>(height);
    // Not zero-filled: every pixel of a new image gets written by its maker.
    pixels = AllocateLargeBlock(bytes);
}

std::unique_ptr<BitmapImage> BitmapImage::To24Bits() const {
    auto image = std::make_unique<BitmapImage>(width, height);
    // Enough bytes in a band to be worth a thread.
    const int rowsPerBand =
        static_cast<int>(std::max<std::size_t>(1, (std::size_t{1} << 18) / std::max<std::size_t>(1, image->rowSize)));
    ForEachBand(height, rowsPerBand, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* from = Row(y);
            std::uint8_t* const row = image->Row(y);
            std::uint8_t* to = row;
            for (int x = 0; x < width; ++x, to += 3) {
                const COLORREF c = PixelColor(from, x, palette.empty() ? nullptr : palette.data());
                to[0] = static_cast<std::uint8_t>(c >> 16);
                to[1] = static_cast<std::uint8_t>(c >> 8);
                to[2] = static_cast<std::uint8_t>(c);
            }
            std::fill(to, row + image->rowSize, 0);
        }
    });
    return image;
}

LargeBlock AllocateLargeBlock(std::size_t bytes) {
    if (bytes > kMaxBlockBytes) throw std::bad_alloc();
    if (bytes < kHugePage / 2)
        return LargeBlock(static_cast<std::uint8_t*>(::operator new[](bytes)), LargeBlockRelease{});
    const std::size_t whole = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    LargeBlock block(static_cast<std::uint8_t*>(::operator new[](whole, std::align_val_t{kHugePage})),
                     LargeBlockRelease{kHugePage});
    madvise(block.get(), whole, MADV_HUGEPAGE);
    return block;
}

void LargeBlockRelease::operator()(std::uint8_t* block) const {
    if (alignment == 0)
        ::operator delete[](block);
    else
        ::operator delete[](block, std::align_val_t{alignment});
}

COLORREF TCanvas::Pixels(int x, int y) const {
    if (x < 0 || y < 0 || x >= bitmap_.Width() || y >= bitmap_.Height()) return 0xFFFFFFFF;
    return PixelColor(bitmap_.ScanLine(y), x, bitmap_.Palette());
}

TBitmap::TBitmap() : canvas_(*this) {}
TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return image_ ? image_->width : 0; }
int TBitmap::Height() const { return image_ ? image_->height : 0; }
void TBitmap::SetWidth(int width) { Resize(width, Height()); }
void TBitmap::SetHeight(int height) { Resize(Width(), height); }

void TBitmap::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height()) return;
    try {
        image_ = std::make_unique<BitmapImage>(width, height);
    } catch (const std::bad_alloc&) {
        throw Exception("Out of memory");
    }
}

TPixelFormat TBitmap::PixelFormat() const { return Palette() != nullptr ? pf8bit : pixelFormat_; }

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == pf8bit) {
        if (Palette() == nullptr) throw Exception("Invalid pixel format");
        return;
    }
    if (Palette() != nullptr) image_ = In24Bits(*image_);
    pixelFormat_ = format;
}

const COLORREF* TBitmap::Palette() const {
    return image_ && !image_->palette.empty() ? image_->palette.data() : nullptr;
}

std::unique_ptr<TBitmap> TBitmap::With24BitRows() const {
    auto copy = std::make_unique<TBitmap>();
    copy->SetHandle(In24Bits(*image_).release());
    return copy;
}

std::uint8_t* TBitmap::ScanLine(int y) {
    return const_cast<std::uint8_t*>(static_cast<const TBitmap*>(this)->ScanLine(y));
}

const std::uint8_t* TBitmap::ScanLine(int y) const {
    if (y < 0 || y >= Height()) throw Exception("Scan line index out of range");
    return image_->Row(y);
}

void TBitmap::SetHandle(HBITMAP image) {
    if (image != nullptr && image != image_.get()) image_.reset(image);
}

void TBitmap::FileHeader(std::uint8_t (&header)[54]) const {
    const int width = Width();
    const int height = Height();
    const std::size_t pixelBytes = BitmapImage::RowSizeFor(width) * static_cast<std::size_t>(height);
    // The file's size fields are 32 bits wide; larger pictures cannot be written.
    if (54 + pixelBytes > 0xFFFFFFFFu) throw Exception("Stream write error");
    std::fill(std::begin(header), std::end(header), 0);
    header[0] = 'B';
    header[1] = 'M';
    PutLE(header + 2, static_cast<std::uint32_t>(54 + pixelBytes), 4);  // file size
    PutLE(header + 10, 54, 4);                                          // pixel data offset
    PutLE(header + 14, 40, 4);                                          // info header size
    PutLE(header + 18, static_cast<std::uint32_t>(width), 4);
    PutLE(header + 22, static_cast<std::uint32_t>(height), 4);          // positive: bottom-up
    PutLE(header + 26, 1, 2);                                           // planes
    PutLE(header + 28, 24, 2);                                          // bits per pixel
    PutLE(header + 34, static_cast<std::uint32_t>(pixelBytes), 4);
    // Compression, resolutions and colour counts stay 0.
}

void TBitmap::WriteBmp(const ByteSink& sink) const {
    if (Palette() != nullptr) return With24BitRows()->WriteBmp(sink);
    std::uint8_t header[54];
    FileHeader(header);
    for (const iovec& part : FileParts(*this, header)) sink(static_cast<const std::uint8_t*>(part.iov_base), part.iov_len);
}

// The bytes of WriteBmp, written from the rows themselves. One thread writes:
// ext4 takes a file's writes one at a time, and threads queued on it made the
// save slower, not faster.
void TBitmap::SaveToFile(const AnsiString& path) const {
    if (Palette() != nullptr) return With24BitRows()->SaveToFile(path);
    PendingFile file(NativePath(path), path);
    std::uint8_t header[54];
    FileHeader(header);
    std::vector<iovec> parts = FileParts(*this, header);
    Reserve(file.Fd(), parts);
    WriteAt(file.Fd(), parts.data(), parts.size(), 0);
    file.Commit();
}
