#include "AtomicSave.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "Exception.h"
#include "Files.h"
#include "SystemPath.h"
#include "Utf16.h"

namespace {

// Pieces are written in parts of at most 64 MB: WriteFile takes a 32-bit
// count, and under Wine a Ctrl+C waits for the call in progress.
constexpr std::size_t kMostPerWrite = std::size_t{64} << 20;

// The temporary files being written now. Ctrl+C, Ctrl+Break and closing the
// console end the process from a thread of the system's own: that thread
// removes them first. A killed process may leave one behind.
class PendingNames {
public:
    static PendingNames& Instance() {
        static auto* pending = new PendingNames;  // never destroyed: the handler may run during exit
        return *pending;
    }
    void Add(const std::wstring& name) {
        std::call_once(handlerInstalled_, [] { SetConsoleCtrlHandler(RemoveAllOnExit, TRUE); });
        const std::lock_guard<std::mutex> lock(mutex_);
        names_.insert(name);
    }
    void Remove(const std::wstring& name) {
        const std::lock_guard<std::mutex> lock(mutex_);
        names_.erase(name);
    }

private:
    // The files are open for sharing deletion, so they go while still open.
    // FALSE: the next handler, finally the system's, ends the process.
    static BOOL WINAPI RemoveAllOnExit(DWORD) {
        PendingNames& pending = Instance();
        const std::lock_guard<std::mutex> lock(pending.mutex_);
        for (const std::wstring& name : pending.names_) DeleteFileW(name.c_str());
        return FALSE;
    }

    std::once_flag handlerInstalled_;
    std::mutex mutex_;
    std::set<std::wstring> names_;
};

// The longest name of a file that Windows' file systems take (NTFS, FAT's
// long names, exFAT, ReFS), in UTF-16 units. Asking the volume instead needs
// its root opened, which Wine refuses for its drives with a warning.
constexpr std::size_t kLongestName = 255;

void Close(HANDLE& file) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
}

}  // namespace

// The file that the bytes go to: a temporary beside the result, removed
// unless committed; the result itself, for a file of several names or in a
// folder that takes no new file; or a device or a pipe, as a stream.
class AtomicSave::Target {
public:
    explicit Target(const AnsiString& path);
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    const AnsiString& Path() const { return shown_; }
    HANDLE Handle() const { return file_; }
    bool Positioned() const { return mode_ != Mode::kStream; }
    // Empties a file written in place and gives it its whole length first.
    void Prepare(std::uint64_t length);
    // Closes the file and, for a temporary, moves it over the target.
    void Commit();

private:
    enum class Mode { kTemporary, kInPlace, kStream };
    bool MakeTemporary(const AnsiString& folder);

    AnsiString shown_;
    std::wstring target_;
    Mode mode_ = Mode::kTemporary;
    std::wstring temporary_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

AtomicSave::Target::Target(const AnsiString& path) : shown_(path) {
    const EStreamError cannotCreate("Cannot create file " + path);
    const AnsiString native = NativePath(path);
    const std::size_t slash = native.find_last_of("\\:");
    const AnsiString folder = slash == AnsiString::npos ? AnsiString() : native.substr(0, slash + 1);
    const AnsiString name = slash == AnsiString::npos ? native : native.substr(slash + 1);
    if (name.empty()) throw cannotCreate.Because(static_cast<int>(ERROR_PATH_NOT_FOUND));
    target_ = SystemPath(native);

    const DWORD attributes = GetFileAttributesW(target_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // A rename may replace a read-only file (Wine's does): the attribute
        // is what the user set to keep it.
        if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
            throw cannotCreate.Because(static_cast<int>(ERROR_ACCESS_DENIED));
    }
    HANDLE existing = CreateFileW(target_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        const DWORD type = GetFileType(existing);
        BY_HANDLE_FILE_INFORMATION information{};
        const bool disk = type == FILE_TYPE_DISK && GetFileInformationByHandle(existing, &information) != 0;
        if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE || (disk && information.nNumberOfLinks > 1)) {
            // A device (NUL, CON) or a pipe as a stream; every name of a
            // file of several must show the new picture.
            file_ = existing;
            mode_ = type == FILE_TYPE_DISK ? Mode::kInPlace : Mode::kStream;
            return;
        }
        if (!disk) {
            CloseHandle(existing);
            throw cannotCreate.Because(static_cast<int>(ERROR_ACCESS_DENIED));
        }
    } else {
        const DWORD error = GetLastError();
        // Not writable, or its folder is missing.
        if (error != ERROR_FILE_NOT_FOUND) throw cannotCreate.Because(static_cast<int>(error));
        if (Widen(name).size() > kLongestName) throw cannotCreate.Because(static_cast<int>(ERROR_FILENAME_EXCED_RANGE));
    }
    if (MakeTemporary(folder)) {
        Close(existing);
        return;
    }
    // No file can be made beside it, but the result itself may be written.
    if (existing == INVALID_HANDLE_VALUE) throw cannotCreate.Because(static_cast<int>(GetLastError()));
    file_ = existing;
    mode_ = Mode::kInPlace;
}

// ".stereogram.<six hex digits>" beside the target, made anew until a name is
// free: short enough for any folder that holds the target's name.
bool AtomicSave::Target::MakeTemporary(const AnsiString& folder) {
    std::uint32_t seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount();
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 1664525u + 1013904223u;
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "%06x", static_cast<unsigned>(seed >> 8));
        const std::wstring temporary = SystemPath(folder + ".stereogram." + suffix);
        PendingNames::Instance().Add(temporary);
        file_ = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file_ != INVALID_HANDLE_VALUE) {
            temporary_ = temporary;
            return true;
        }
        const DWORD error = GetLastError();
        PendingNames::Instance().Remove(temporary);
        SetLastError(error);  // why, for the caller's error
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return false;
}

AtomicSave::Target::~Target() {
    Close(file_);
    if (!temporary_.empty()) {
        DeleteFileW(temporary_.c_str());
        PendingNames::Instance().Remove(temporary_);
    }
}

// Gives the file its whole length before the writing, so that a disk too
// full for the picture says so at once; where the length cannot be set for
// another reason, the writes find the space themselves.
void AtomicSave::Target::Prepare(std::uint64_t length) {
    if (file_ == INVALID_HANDLE_VALUE)  // written once already
        throw WriteError(static_cast<int>(ERROR_INVALID_HANDLE));
    if (mode_ == Mode::kStream) return;
    LARGE_INTEGER at;
    at.QuadPart = 0;
    if (mode_ == Mode::kInPlace && (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) || !SetEndOfFile(file_)))
        throw WriteError(static_cast<int>(GetLastError()));
    if (length == 0) return;
    at.QuadPart = static_cast<LONGLONG>(length);
    if (SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) && SetEndOfFile(file_)) return;
    const DWORD error = GetLastError();
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        throw WriteError(static_cast<int>(error));
}

// MoveFileExW replaces an existing file, which rename does not on Windows; a
// target it cannot replace (one open elsewhere) stays.
void AtomicSave::Target::Commit() {
    const bool closed = CloseHandle(file_) != 0;
    file_ = INVALID_HANDLE_VALUE;
    if (!closed) throw WriteError(static_cast<int>(GetLastError()));
    if (mode_ != Mode::kTemporary) return;
    if (!MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING))
        throw WriteError(static_cast<int>(GetLastError()));
    PendingNames::Instance().Remove(temporary_);
    temporary_.clear();
}

namespace {

// Writes size bytes whole at offset, which moves past them; a stream takes
// them where it stands.
void WriteAt(HANDLE file, bool positioned, const std::uint8_t* bytes, std::size_t size, std::uint64_t& offset) {
    for (std::size_t done = 0; done < size;) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD written = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(size - done, kMostPerWrite));
        if (!WriteFile(file, bytes + done, wanted, &written, positioned ? &at : nullptr) || written == 0)
            throw WriteError(static_cast<int>(written == 0 ? DWORD{ERROR_HANDLE_DISK_FULL} : GetLastError()));
        done += written;
        offset += written;
    }
}

}  // namespace

AtomicSave::AtomicSave(const AnsiString& path) : target_(std::make_unique<Target>(path)) {}

AtomicSave::~AtomicSave() = default;

const AnsiString& AtomicSave::Path() const { return target_->Path(); }

void AtomicSave::Write(IoPieces& pieces) {
    std::uint64_t bytes = 0;
    for (const iovec& piece : pieces) bytes += piece.iov_len;
    target_->Prepare(bytes);
    std::uint64_t offset = 0;
    for (const iovec& piece : pieces)
        WriteAt(target_->Handle(), target_->Positioned(), static_cast<const std::uint8_t*>(piece.iov_base),
                piece.iov_len, offset);
    target_->Commit();
}

void AtomicSave::Write(const std::function<void(const ByteSink& sink)>& encode, std::uint64_t size) {
    target_->Prepare(size);
    std::uint64_t offset = 0;
    encode([&](const std::uint8_t* data, std::size_t size) {
        WriteAt(target_->Handle(), target_->Positioned(), data, size, offset);
    });
    target_->Commit();
}
