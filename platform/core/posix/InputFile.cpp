/*
 * Reads a file through one descriptor, at explicit offsets, so no read depends on or moves a
 * shared file position. A failed open leaves fd_ negative, which Length reports as no length, as
 * it does for anything but a regular file.
 */
#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Files.h"

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
InputFile::InputFile(const char* name) : fd_(open(NativePath(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}

InputFile::~InputFile() {
    if (fd_ >= 0) close(fd_);
}

std::optional<std::uint64_t> InputFile::Length() const {
    struct stat info;
    if (fd_ < 0 || fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::vector<std::uint8_t> InputFile::ReadHead(std::uint64_t length) const {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // an error, or the file got shorter
        done += static_cast<std::size_t>(got);
    }
    // The caller may get fewer bytes than asked for and must check the size.
    bytes.resize(done);
    return bytes;
}

// A short read counts as failure and is not continued; only an interrupted call is repeated.
bool InputFile::ReadPieces(const IoPieces& pieces, std::uint64_t offset) const {
    std::size_t wanted = 0;
    for (const iovec& piece : pieces) wanted += piece.iov_len;
    ssize_t got;
    do {
        got = preadv(fd_, pieces.data(), static_cast<int>(pieces.size()), static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got >= 0 && static_cast<std::size_t>(got) == wanted;
}
