#include "AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Exception.h"
#include "Files.h"

namespace {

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

// Writes the pieces, none of them empty, whole at offset, continuing after a
// short write; raises "Stream write error" when the file takes no more.
void WriteAt(int fd, iovec* pieces, std::size_t count, std::uint64_t offset) {
    while (count > 0) {
        const ssize_t done = pwritev(fd, pieces, static_cast<int>(std::min(count, kMaxIoPieces)), static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) throw Exception("Stream write error");
        offset += static_cast<std::uint64_t>(done);
        for (std::size_t left = static_cast<std::size_t>(done); left > 0;) {
            const std::size_t used = std::min(left, pieces->iov_len);
            pieces->iov_base = static_cast<std::uint8_t*>(pieces->iov_base) + used;
            pieces->iov_len -= used;
            left -= used;
            if (pieces->iov_len == 0) {
                ++pieces;
                --count;
            }
        }
    }
}

// Gives the file all its blocks before the writing: the writes then have no
// space to reserve block by block, which makes the save faster, and a disk
// too full for the picture says so at once. Where the file system cannot
// reserve, the writes find the space themselves.
void Reserve(int fd, const IoPieces& pieces) {
    std::uint64_t bytes = 0;
    for (const iovec& piece : pieces) bytes += piece.iov_len;
    int done;
    do {
        done = fallocate(fd, 0, 0, static_cast<off_t>(bytes));
    } while (done != 0 && errno == EINTR);
    if (done != 0 && errno != EOPNOTSUPP && errno != ENOSYS) throw Exception("Stream write error");
}

}  // namespace

// One thread writes: ext4 takes a file's writes one at a time, and threads
// queued on it made the save slower, not faster.
void SaveAtomically(const AnsiString& path, IoPieces& pieces) {
    PendingFile file(NativePath(path), path);
    Reserve(file.Fd(), pieces);
    WriteAt(file.Fd(), pieces.data(), pieces.size(), 0);
    file.Commit();
}
