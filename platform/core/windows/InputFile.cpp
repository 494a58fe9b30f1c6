#include "InputFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>

#include "SystemPath.h"

namespace {

// ReadFile takes a 32-bit count: larger pieces are read in parts of this size.
constexpr std::size_t kMostPerRead = std::size_t{1} << 30;

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// Reads size bytes at offset; fewer only where the file ends or a read fails.
std::size_t ReadAt(HANDLE file, std::uint8_t* into, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset + done);
        at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(size - done, kMostPerRead));
        if (!ReadFile(file, into + done, wanted, &got, &at) || got == 0) break;
        done += got;
    }
    return done;
}

}  // namespace

// Binary, so that no byte is taken for the end of a text file; not inherited
// by programs that this one starts.
InputFile::InputFile(const char* name)
    : fd_(_wopen(SystemPath(name).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT)) {}

InputFile::~InputFile() {
    if (fd_ >= 0) _close(fd_);
}

std::optional<std::uint64_t> InputFile::Length() const {
    if (fd_ < 0) return std::nullopt;
    const HANDLE file = HandleOf(fd_);
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
}

std::vector<std::uint8_t> InputFile::ReadHead(std::uint64_t length) const {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    bytes.resize(ReadAt(HandleOf(fd_), bytes.data(), bytes.size(), 0));
    return bytes;
}

bool InputFile::ReadPieces(const IoPieces& pieces, std::uint64_t offset) const {
    const HANDLE file = HandleOf(fd_);
    for (const iovec& piece : pieces) {
        if (ReadAt(file, static_cast<std::uint8_t*>(piece.iov_base), piece.iov_len, offset) != piece.iov_len)
            return false;
        offset += piece.iov_len;
    }
    return true;
}
