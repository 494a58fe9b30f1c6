#include "Files.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "Exception.h"
#include "SystemPath.h"
#include "Utf16.h"

AnsiString NativePath(const AnsiString& path) {
    AnsiString native = path;
    std::replace(native.begin(), native.end(), '/', '\\');
    return native;
}

AnsiString FileNameKey(const AnsiString& name) {
    // The system's own upper-case mapping, which covers Cyrillic as the file
    // system's comparison does.
    std::wstring wide = Widen(name);
    CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return Narrow(wide.c_str(), static_cast<int>(wide.size()));
}

bool FileExists(const AnsiString& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

namespace {

// The volume and the file index of what a handle has open.
struct FileIdentity {
    DWORD volume = 0, indexHigh = 0, indexLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information;
    if (file == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file, &information)) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

// What a name leads to, opened to be looked at only; folders too.
class OpenedToLook {
public:
    explicit OpenedToLook(const AnsiString& path)
        : file_(path.empty() ? INVALID_HANDLE_VALUE
                             : CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
    ~OpenedToLook() {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
    OpenedToLook(const OpenedToLook&) = delete;
    OpenedToLook& operator=(const OpenedToLook&) = delete;
    HANDLE Handle() const { return file_; }

private:
    HANDLE file_;
};

}  // namespace

bool SameFile(const AnsiString& a, const AnsiString& b) {
    const OpenedToLook first(a), second(b);
    const std::optional<FileIdentity> one = IdentityOf(first.Handle()), other = IdentityOf(second.Handle());
    return one && other && *one == *other;
}

bool IsStream(const AnsiString& path) {
    const OpenedToLook file(path);
    if (file.Handle() == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(file.Handle());
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

bool IsStandardOutput(const AnsiString& path) {
    const OpenedToLook file(path);
    const std::optional<FileIdentity> named = IdentityOf(file.Handle());
    const std::optional<FileIdentity> output = IdentityOf(GetStdHandle(STD_OUTPUT_HANDLE));
    return named && output && *named == *output;
}

AnsiString GetCurrentDir() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return AnsiString();
    std::wstring dir(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, dir.data());
    if (length == 0 || length >= needed) return AnsiString();
    return Narrow(dir.c_str(), static_cast<int>(length));
}

bool SetCurrentDir(const AnsiString& dir) { return !dir.empty() && SetCurrentDirectoryW(SystemPath(dir).c_str()) != 0; }

bool CreateDir(const AnsiString& dir) { return !dir.empty() && CreateDirectoryW(SystemPath(dir).c_str(), nullptr) != 0; }

AnsiString ExecutablePath() {
    for (DWORD capacity = MAX_PATH; capacity <= 32768 * 2; capacity *= 2) {
        std::vector<wchar_t> buffer(capacity);
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), capacity);
        if (length == 0) return AnsiString();
        if (length < capacity) {
            std::wstring path(buffer.data(), length);
            if (path.starts_with(L"\\\\?\\")) path.erase(0, 4);  // a program started by its long name
            return Narrow(path.c_str(), static_cast<int>(path.size()));
        }
    }
    return AnsiString();
}

// Windows has no installed layout of ours (the program comes as a folder of
// its own), but the start-up asks the same questions everywhere.
AnsiString UserDataFolder(const AnsiString& name) {
    const wchar_t* appData = _wgetenv(L"LOCALAPPDATA");
    if (appData == nullptr || appData[0] == L'\0') return AnsiString();
    return Narrow(appData) + "\\" + name;
}

void MakeUserDataFolder(const AnsiString& folder, const AnsiString& samples) {
    namespace fs = std::filesystem;
    const fs::path made(Widen(NativePath(folder)));
    std::error_code error;
    fs::create_directories(made, error);
    if (!fs::is_directory(made, error)) throw Exception("Cannot create folder " + folder);
    const fs::path from(Widen(NativePath(samples)));
    if (fs::equivalent(made, from, error)) return;
    // Entry by entry, through the system: mingw's fs::copy and fs::copy_file
    // refuse new names as existing.
    const auto failed = [&](const std::string& why) {
        throw Exception("Cannot copy " + samples + " into " + folder + ": " + why);
    };
    fs::recursive_directory_iterator entry(from, error), end;
    for (; !error && entry != end; entry.increment(error)) {
        const std::wstring to = (made / entry->path().lexically_relative(from)).wstring();
        if (entry->is_directory(error)) {
            if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
                failed(Narrow(to.c_str()) + " cannot be made");
        } else if (!CopyFileW(entry->path().wstring().c_str(), to.c_str(), TRUE) &&
                   GetLastError() != ERROR_FILE_EXISTS) {
            failed(Narrow(to.c_str()) + " cannot be written");
        }
    }
    if (error) failed(error.message());
}
