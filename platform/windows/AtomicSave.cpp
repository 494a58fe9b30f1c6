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

// The temporary file that becomes the result: removed unless committed.
class PendingFile {
public:
    PendingFile(const AnsiString& target, const AnsiString& shownPath);
    ~PendingFile();
    HANDLE Handle() const { return file_; }
    // Closes the temporary and moves it over the target.
    void Commit();

private:
    std::wstring target_;
    std::wstring temporary_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

// ".<name>.<six hex digits>" beside the target, made anew until a name is free.
PendingFile::PendingFile(const AnsiString& target, const AnsiString& shownPath) : target_(SystemPath(target)) {
    const Exception cannotCreate("Cannot create file " + shownPath);
    const DWORD attributes = GetFileAttributesW(target_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) throw cannotCreate;
    const std::size_t slash = target.find_last_of("\\:");
    const AnsiString folder = slash == AnsiString::npos ? AnsiString() : target.substr(0, slash + 1);
    const AnsiString name = slash == AnsiString::npos ? target : target.substr(slash + 1);
    if (name.empty()) throw cannotCreate;
    std::uint32_t seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount();
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 1664525u + 1013904223u;
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "%06x", static_cast<unsigned>(seed >> 8));
        const std::wstring temporary = SystemPath(folder + "." + name + "." + suffix);
        PendingNames::Instance().Add(temporary);
        file_ = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file_ != INVALID_HANDLE_VALUE) {
            temporary_ = temporary;
            return;
        }
        const DWORD error = GetLastError();
        PendingNames::Instance().Remove(temporary);
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    throw cannotCreate;
}

PendingFile::~PendingFile() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    if (!temporary_.empty()) {
        DeleteFileW(temporary_.c_str());
        PendingNames::Instance().Remove(temporary_);
    }
}

// MoveFileExW replaces an existing file, which rename does not on Windows; a
// target it cannot replace (one marked read-only, or open elsewhere) stays.
void PendingFile::Commit() {
    const bool closed = CloseHandle(file_) != 0;
    file_ = INVALID_HANDLE_VALUE;
    if (!closed || !MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING))
        throw Exception("Stream write error");
    PendingNames::Instance().Remove(temporary_);
    temporary_.clear();
}

// Writes size bytes whole at offset, which moves past them.
void WriteAt(HANDLE file, const std::uint8_t* bytes, std::size_t size, std::uint64_t& offset) {
    for (std::size_t done = 0; done < size;) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD written = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(size - done, kMostPerWrite));
        if (!WriteFile(file, bytes + done, wanted, &written, &at) || written == 0)
            throw Exception("Stream write error");
        done += written;
        offset += written;
    }
}

// Gives the file its whole length before the writing, so that a disk too
// full for the picture says so at once; where the length cannot be set for
// another reason, the writes find the space themselves.
void Reserve(HANDLE file, const IoPieces& pieces) {
    std::uint64_t bytes = 0;
    for (const iovec& piece : pieces) bytes += piece.iov_len;
    LARGE_INTEGER length;
    length.QuadPart = static_cast<LONGLONG>(bytes);
    if (SetFilePointerEx(file, length, nullptr, FILE_BEGIN) && SetEndOfFile(file)) return;
    const DWORD error = GetLastError();
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) throw Exception("Stream write error");
}

}  // namespace

void SaveAtomically(const AnsiString& path, IoPieces& pieces) {
    PendingFile file(NativePath(path), path);
    Reserve(file.Handle(), pieces);
    std::uint64_t offset = 0;
    for (const iovec& piece : pieces)
        WriteAt(file.Handle(), static_cast<const std::uint8_t*>(piece.iov_base), piece.iov_len, offset);
    file.Commit();
}

void SaveAtomically(const AnsiString& path, const std::function<void(const ByteSink& sink)>& encode) {
    PendingFile file(NativePath(path), path);
    std::uint64_t offset = 0;
    encode([&](const std::uint8_t* data, std::size_t size) { WriteAt(file.Handle(), data, size, offset); });
    file.Commit();
}
