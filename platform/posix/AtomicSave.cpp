#include "AtomicSave.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <string>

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
// a plain buffer and a lock-free flag, which a handler may read.
char pendingName[PATH_MAX];
std::atomic<bool> pendingNamed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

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
    if (pendingNamed.load()) unlink(pendingName);
    sigaction(signal, &PreviousAction(signal), nullptr);
    raise(signal);  // delivered once the handler returns, to the earlier action
}

// While it lives, a signal that ends programs (Ctrl-C, a logout, a plain
// kill) removes the temporary file named in it before ending the program.
// Signals that the program ignores stay ignored. One save at a time.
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
    void Remember(const AnsiString& name) {
        Forget();
        if (name.size() >= sizeof pendingName) return;
        std::memcpy(pendingName, name.c_str(), name.size() + 1);
        pendingNamed = true;
    }
    void Forget() { pendingNamed = false; }

private:
    static std::mutex mutex_;
    std::lock_guard<std::mutex> lock_;
};
std::mutex SignalCleanup::mutex_;

// existing: the target's stat, or null when there is none.
mode_t ModeForNewFile(const struct stat* existing) {
    if (existing != nullptr) return existing->st_mode & 0777;
    // umask can only be read by setting it; the workers that share the
    // process never create files, so nothing sees the moment it is 0.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A name beside the target for its temporary: ".NAME.XXXXXX".
AnsiString TemporaryName(const PathParts& target) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    AnsiString name = target.folder + "." + target.name + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// The temporary file that becomes the result, beside it: unnamed where the
// file system offers it (O_TMPFILE), so that nothing is left behind by any
// end of the program, SIGKILL included; elsewhere named, and removed unless
// committed, by a signal that ends the program too.
class PendingFile {
public:
    // Nothing is made when no file can be created beside the target.
    PendingFile(const AnsiString& target, const struct stat* existing);
    ~PendingFile();
    bool Made() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // Gives the file the target's name, the old file's going with it.
    void Commit(bool targetExists);

private:
    bool MakeUnnamed(mode_t mode);
    bool MakeNamed(mode_t mode);
    // Links the unnamed file to a fresh name beside the target.
    bool LinkToTemporaryName();

    PathParts target_;
    AnsiString path_;
    AnsiString temporary_;  // the name while the file has one of its own
    int fd_ = -1;
    bool unnamed_ = false;
    SignalCleanup cleanup_;
};

PendingFile::PendingFile(const AnsiString& target, const struct stat* existing)
    : target_(Split(target)), path_(target) {
    if (target_.name.empty()) return;
    const mode_t mode = ModeForNewFile(existing);
    if (!MakeUnnamed(mode) && !MakeNamed(mode) && fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

bool PendingFile::MakeUnnamed(mode_t mode) {
    // The unnamed file gets its name through /proc, which must be there.
    const AnsiString folder = target_.folder.empty() ? AnsiString(".") : target_.folder;
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (fchmod(fd, mode) != 0 || access(("/proc/self/fd/" + std::to_string(fd)).c_str(), F_OK) != 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    unnamed_ = true;
    return true;
}

bool PendingFile::MakeNamed(mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const AnsiString name = TemporaryName(target_);
        // Known to the handler before the file exists: a signal removes it
        // whenever it comes.
        cleanup_.Remember(name);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            cleanup_.Forget();
            if (errno == EEXIST) continue;
            return false;
        }
        temporary_ = name;
        fd_ = fd;
        return fchmod(fd, mode) == 0;
    }
    return false;
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) close(fd_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool PendingFile::LinkToTemporaryName() {
    const AnsiString self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const AnsiString name = TemporaryName(target_);
        cleanup_.Remember(name);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = name;
            return true;
        }
        if (errno != EEXIST) break;
    }
    cleanup_.Forget();
    return false;
}

// No fsync: ext4 writes out a file's data when it is renamed over another
// (auto_da_alloc) and, in its default ordered mode, commits the rename only
// after that data, so a crash leaves the old file or the new one whole. A
// sync would only make every run wait for the disk.
void PendingFile::Commit(bool targetExists) {
    const Exception writeError("Stream write error");
    if (unnamed_) {
        // A new result takes its name at once; an existing one is replaced by
        // a rename, which needs a name of the file's own first.
        const AnsiString self = "/proc/self/fd/" + std::to_string(fd_);
        const bool named =
            !targetExists && linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (!named && !LinkToTemporaryName()) throw writeError;
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        if (!closed) throw writeError;
        if (named) return;
    } else {
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        if (!closed) throw writeError;
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) throw writeError;
    temporary_.clear();
    cleanup_.Forget();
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

// An existing result, open for writing: one the user may not write is not
// replaced either.
class ExistingFile {
public:
    explicit ExistingFile(const AnsiString& path) : fd_(open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~ExistingFile() {
        if (fd_ >= 0) close(fd_);
    }
    ExistingFile(const ExistingFile&) = delete;
    ExistingFile& operator=(const ExistingFile&) = delete;
    bool Writable() const { return fd_ >= 0; }

    // As the file layer of the platform saves: the file emptied, written and
    // closed. A failure part-way leaves it incomplete.
    void WriteInPlace(const std::function<void(int fd)>& write) {
        if (ftruncate(fd_, 0) != 0) throw Exception("Stream write error");
        write(fd_);
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        if (!closed) throw Exception("Stream write error");
    }

private:
    int fd_;
};

// The file that the bytes go to, chosen as the header says; write puts them
// into the open file from its start.
void Save(const AnsiString& path, const std::function<void(int fd)>& write) {
    const Exception cannotCreate("Cannot create file " + path);
    const std::optional<AnsiString> target = FollowLinks(NativePath(path));
    if (!target) throw cannotCreate;
    struct stat existing;
    const bool exists = stat(target->c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) throw cannotCreate;

    std::optional<ExistingFile> file;
    if (exists && S_ISREG(existing.st_mode)) {
        file.emplace(*target);
        if (!file->Writable()) throw cannotCreate;
        // Every name of the file must show the new picture.
        if (existing.st_nlink > 1) return file->WriteInPlace(write);
    }
    PendingFile pending(*target, exists ? &existing : nullptr);
    if (!pending.Made()) {
        // No file can be made beside it, but the result itself may be written.
        if (!file) throw cannotCreate;
        return file->WriteInPlace(write);
    }
    file.reset();
    write(pending.Fd());
    pending.Commit(exists);
}

}  // namespace

// One thread writes: ext4 takes a file's writes one at a time, and threads
// queued on it made the save slower, not faster.
void SaveAtomically(const AnsiString& path, IoPieces& pieces) {
    Save(path, [&](int fd) {
        Reserve(fd, pieces);
        WriteAt(fd, pieces.data(), pieces.size(), 0);
    });
}

void SaveAtomically(const AnsiString& path, const std::function<void(const ByteSink& sink)>& encode) {
    Save(path, [&](int fd) {
        std::uint64_t offset = 0;
        encode([&](const std::uint8_t* data, std::size_t size) {
            if (size == 0) return;
            iovec piece{const_cast<std::uint8_t*>(data), size};
            WriteAt(fd, &piece, 1, offset);
            offset += size;
        });
    });
}
