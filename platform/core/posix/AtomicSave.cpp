#include "AtomicSave.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "Exception.h"
#include "Files.h"

namespace {

// The folder part of a path, with its final '/', and the name after it.
struct PathParts {
    AnsiString folder;
    AnsiString name;
};
PathParts Split(const AnsiString& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == AnsiString::npos) return {AnsiString(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The file that a path names once its symbolic links are followed: the last
// link's target, which need not exist (a dangling link's target is created,
// as opening the link for writing would). Nothing for a loop of links.
std::optional<AnsiString> FollowLinks(AnsiString path) {
    constexpr int kMaxLinks = 40;  // the kernel's own limit
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) == sizeof target) return std::nullopt;
        const AnsiString next(target, static_cast<std::size_t>(length));
        path = next[0] == '/' ? next : Split(path).folder + next;
    }
    return std::nullopt;
}

// The named temporary of the save under way, if any, for the signal handler:
// its folder, a plain buffer and a lock-free flag, which a handler may read.
std::atomic<int> pendingFolder{-1};
char pendingName[NAME_MAX + 1];
std::atomic<bool> pendingNamed{false};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[std::size(kEndingSignals)];

struct sigaction& PreviousAction(int signal) {
    std::size_t i = 0;
    while (kEndingSignals[i] != signal) ++i;
    return previousActions[i];
}

// Removes the named temporary, then lets the signal do what it did before
// the save: end the program, as a rule.
extern "C" void RemovePendingFile(int signal) {
    if (pendingNamed.load()) unlinkat(pendingFolder.load(), pendingName, 0);
    sigaction(signal, &PreviousAction(signal), nullptr);
    raise(signal);  // delivered once the handler returns, to the earlier action
}

// While it lives, a signal that ends programs (Ctrl-C, a logout, a plain
// kill) removes the temporary file named in it before ending the program.
// Signals that the program ignores stay ignored. One named temporary at a
// time.
class SignalCleanup {
public:
    SignalCleanup() : lock_(mutex_) {
        for (int signal : kEndingSignals) {
            struct sigaction& previous = PreviousAction(signal);
            sigaction(signal, nullptr, &previous);
            if (previous.sa_handler == SIG_IGN) continue;
            struct sigaction action {};
            action.sa_handler = RemovePendingFile;
            sigemptyset(&action.sa_mask);
            for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
            sigaction(signal, &action, nullptr);
        }
    }
    ~SignalCleanup() {
        Forget();
        for (int signal : kEndingSignals) sigaction(signal, &PreviousAction(signal), nullptr);
    }
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

    // The name is copied whole before the handler may read it.
    void Remember(int folder, const AnsiString& name) {
        Forget();
        if (name.size() >= sizeof pendingName) return;
        std::memcpy(pendingName, name.c_str(), name.size() + 1);
        pendingFolder = folder;
        pendingNamed = true;
    }
    void Forget() { pendingNamed = false; }

private:
    static std::mutex mutex_;
    std::lock_guard<std::mutex> lock_;
};
std::mutex SignalCleanup::mutex_;

// While it lives, a write past the file size limit (ulimit -f) fails with
// EFBIG, a write error, instead of ending the program by SIGXFSZ and leaving
// a named temporary behind. A handler of the program's own stays.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        sigaction(SIGXFSZ, nullptr, &previous_);
        if (previous_.sa_handler != SIG_DFL || (previous_.sa_flags & SA_SIGINFO) != 0) return;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        changed_ = sigaction(SIGXFSZ, &ignore, nullptr) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (changed_) sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ {};
    bool changed_ = false;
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

// A name for a temporary: ".stereogram.XXXXXX", short enough for any folder
// that holds the result's name, however long that is.
AnsiString TemporaryName() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    AnsiString name = ".stereogram.";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

AnsiString SelfLink(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Writes the pieces, none of them empty, whole, continuing after a short
// write: at *offset, which moves past them, or where the stream stands when
// offset is null. Raises "Stream write error" when the file takes no more.
void WriteAll(int fd, iovec* pieces, std::size_t count, std::uint64_t* offset) {
    while (count > 0) {
        const int batch = static_cast<int>(std::min(count, kMaxIoPieces));
        const ssize_t done = offset != nullptr ? pwritev(fd, pieces, batch, static_cast<off_t>(*offset))
                                               : writev(fd, pieces, batch);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) throw WriteError(done < 0 ? errno : ENOSPC);
        if (offset != nullptr) *offset += static_cast<std::uint64_t>(done);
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
void Reserve(int fd, std::uint64_t bytes) {
    int done;
    do {
        done = fallocate(fd, 0, 0, static_cast<off_t>(bytes));
    } while (done != 0 && errno == EINTR);
    if (done != 0 && errno != EOPNOTSUPP && errno != ENOSYS) throw WriteError(errno);
}

void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

// The file that the bytes go to, chosen as the header says, and open from
// the start: a temporary beside the result (unnamed where the file system
// offers it, O_TMPFILE, so that nothing is left behind by any end of the
// program, SIGKILL included; elsewhere named, and removed unless committed,
// by a signal that ends the program too), the result itself, or a stream.
class AtomicSave::Target {
public:
    explicit Target(const AnsiString& path);
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    const AnsiString& Path() const { return shown_; }
    // write puts the bytes into the open file from its start, at offsets
    // when it is given a non-null one, else as a stream; then the file is
    // made the result.
    // reserved bytes (0: none) are given blocks before the writing.
    void Write(const std::function<void(int fd, std::uint64_t* offset)>& write, std::uint64_t reserved);

private:
    enum class Mode { kTemporary, kInPlace, kStream };

    // A temporary beside the result with the result's mode, owner and group;
    // false when none can be made or those cannot be kept.
    bool MakeTemporary(const struct stat* existing);
    bool MakeUnnamed();
    bool MakeNamed();
    bool KeepsOwnerAndMode(const struct stat* existing);
    // Links the unnamed file to a fresh name beside the target.
    bool LinkToTemporaryName();
    // Gives the temporary the result's name, the old file's going with it.
    void Commit();

    FileSizeSignalIgnored fileSizeSignal_;
    AnsiString shown_;
    Mode mode_ = Mode::kTemporary;
    bool targetExists_ = false;
    int folder_ = -1;  // the folder of the target, for the temporary and the rename
    AnsiString name_;  // the target's name in it
    int fd_ = -1;      // what the bytes go to
    bool unnamed_ = false;
    AnsiString temporary_;  // the temporary's name while it has one of its own
    std::optional<SignalCleanup> cleanup_;
};

AtomicSave::Target::Target(const AnsiString& path) : shown_(path) {
    const EStreamError cannotCreate("Cannot create file " + path);
    const AnsiString native = NativePath(path);
    if (native.empty()) throw cannotCreate.Because(ENOENT);
    struct stat existing;
    targetExists_ = stat(native.c_str(), &existing) == 0;
    // A loop of links, a file where a folder should be, a folder not searched.
    if (!targetExists_ && errno != ENOENT) throw cannotCreate.Because(errno);
    if (targetExists_ && (S_ISFIFO(existing.st_mode) || S_ISCHR(existing.st_mode))) {
        // Opening a FIFO waits for its reader.
        fd_ = open(native.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw cannotCreate.Because(errno);
        mode_ = Mode::kStream;
        return;
    }
    if (targetExists_ && !S_ISREG(existing.st_mode))
        throw cannotCreate.Because(S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
    const std::optional<AnsiString> target = FollowLinks(native);
    if (!target) throw cannotCreate.Because(errno);
    const PathParts parts = Split(*target);
    name_ = parts.name;
    if (name_.empty()) throw cannotCreate.Because(EISDIR);
    folder_ = open(parts.folder.empty() ? "." : parts.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) throw cannotCreate.Because(errno);

    int existingFd = -1;
    if (targetExists_) {
        // One the user may not write is not replaced either.
        existingFd = openat(folder_, name_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (existingFd < 0) throw cannotCreate.Because(errno);
        if (existing.st_nlink > 1) {  // every name of the file must show the new picture
            fd_ = existingFd;
            mode_ = Mode::kInPlace;
            return;
        }
    } else {
        struct statfs system;
        if (fstatfs(folder_, &system) == 0 && name_.size() > static_cast<std::size_t>(system.f_namelen))
            throw cannotCreate.Because(ENAMETOOLONG);
    }
    if (MakeTemporary(targetExists_ ? &existing : nullptr)) {
        Close(existingFd);
        return;
    }
    // No file can be made beside it, or not one of its owner, but the result
    // itself may be written.
    if (existingFd < 0) throw cannotCreate.Because(errno);
    fd_ = existingFd;
    mode_ = Mode::kInPlace;
}

AtomicSave::Target::~Target() {
    Close(fd_);
    if (!temporary_.empty()) unlinkat(folder_, temporary_.c_str(), 0);
    cleanup_.reset();
    Close(folder_);
}

bool AtomicSave::Target::MakeTemporary(const struct stat* existing) {
    if (!MakeUnnamed() && !MakeNamed()) return false;
    if (KeepsOwnerAndMode(existing)) return true;
    Close(fd_);
    if (!temporary_.empty()) unlinkat(folder_, temporary_.c_str(), 0);
    temporary_.clear();
    cleanup_.reset();
    unnamed_ = false;
    return false;
}

bool AtomicSave::Target::MakeUnnamed() {
    // The unnamed file gets its name through /proc, which must be there.
    const int fd = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (access(SelfLink(fd).c_str(), F_OK) != 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    unnamed_ = true;
    return true;
}

bool AtomicSave::Target::MakeNamed() {
    cleanup_.emplace();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const AnsiString name = TemporaryName();
        // Known to the handler before the file exists: a signal removes it
        // whenever it comes.
        cleanup_->Remember(folder_, name);
        const int fd = openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            temporary_ = name;
            fd_ = fd;
            return true;
        }
        if (errno != EEXIST) break;
    }
    const int error = errno;  // why, for the caller's error
    cleanup_.reset();
    errno = error;
    return false;
}

// A file made by another user keeps that user and group where this process
// may give them (root may; a user may give a file a group of its own); the
// mode is set after them, since a change of owner clears some of its bits.
bool AtomicSave::Target::KeepsOwnerAndMode(const struct stat* existing) {
    if (existing != nullptr) {
        struct stat made;
        if (fstat(fd_, &made) != 0) return false;
        if ((made.st_uid != existing->st_uid || made.st_gid != existing->st_gid) &&
            fchown(fd_, existing->st_uid, existing->st_gid) != 0)
            return false;
    }
    return fchmod(fd_, ModeForNewFile(existing)) == 0;
}

bool AtomicSave::Target::LinkToTemporaryName() {
    cleanup_.emplace();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const AnsiString name = TemporaryName();
        cleanup_->Remember(folder_, name);
        if (linkat(AT_FDCWD, SelfLink(fd_).c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = name;
            return true;
        }
        if (errno != EEXIST) break;
    }
    const int error = errno;  // why, for the caller's error
    cleanup_.reset();
    errno = error;
    return false;
}

// No fsync: ext4 writes out a file's data when it is renamed over another
// (auto_da_alloc) and, in its default ordered mode, commits the rename only
// after that data, so a crash leaves the old file or the new one whole. A
// sync would only make every run wait for the disk.
void AtomicSave::Target::Commit() {
    if (unnamed_) {
        // A new result takes its name at once; an existing one is replaced by
        // a rename, which needs a name of the file's own first.
        const bool named = !targetExists_ &&
                           linkat(AT_FDCWD, SelfLink(fd_).c_str(), folder_, name_.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (!named && !LinkToTemporaryName()) throw WriteError(errno);
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        if (!closed) throw WriteError(errno);
        if (named) return;
    } else {
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        if (!closed) throw WriteError(errno);
    }
    if (renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) throw WriteError(errno);
    temporary_.clear();
    cleanup_.reset();
}

void AtomicSave::Target::Write(const std::function<void(int fd, std::uint64_t* offset)>& write,
                               std::uint64_t reserved) {
    if (fd_ < 0) throw WriteError(EBADF);  // written once already
    if (mode_ == Mode::kStream) {
        write(fd_, nullptr);
        if (close(std::exchange(fd_, -1)) != 0) throw WriteError(errno);
        return;
    }
    // In place, as the file layer of the platform saves: the file emptied,
    // written and closed. A failure part-way leaves it incomplete.
    if (mode_ == Mode::kInPlace && ftruncate(fd_, 0) != 0) throw WriteError(errno);
    if (reserved != 0) Reserve(fd_, reserved);
    std::uint64_t offset = 0;
    write(fd_, &offset);
    if (mode_ == Mode::kTemporary) return Commit();
    if (close(std::exchange(fd_, -1)) != 0) throw WriteError(errno);
}

AtomicSave::AtomicSave(const AnsiString& path) : target_(std::make_unique<Target>(path)) {}

AtomicSave::~AtomicSave() = default;

const AnsiString& AtomicSave::Path() const { return target_->Path(); }

// One thread writes: ext4 takes a file's writes one at a time, and threads
// queued on it made the save slower, not faster.
void AtomicSave::Write(IoPieces& pieces) {
    std::uint64_t bytes = 0;
    for (const iovec& piece : pieces) bytes += piece.iov_len;
    target_->Write([&](int fd, std::uint64_t* offset) { WriteAll(fd, pieces.data(), pieces.size(), offset); },
                   bytes);
}

void AtomicSave::Write(const std::function<void(const ByteSink& sink)>& encode, std::uint64_t size) {
    target_->Write(
        [&](int fd, std::uint64_t* offset) {
            encode([&](const std::uint8_t* data, std::size_t size) {
                if (size == 0) return;
                iovec piece{const_cast<std::uint8_t*>(data), size};
                WriteAll(fd, &piece, 1, offset);
            });
        },
        size);
}
