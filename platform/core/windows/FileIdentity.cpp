#include "FileIdentity.h"

#include <windows.h>

#include <optional>

#include "SystemPath.h"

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
