#include "FileIdentity.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#include "SystemPath.h"

namespace {

// The volume and the file's number of what a handle has open. Wine gives a
// handle that a Unix process passed on (standard input from a file) its
// file's number but no volume (0): such an identity is taken for that of
// the file of its number on any volume, since telling it apart from the
// file would let a result destroy it.
struct FileIdentity {
    ULONGLONG volume = 0;
    FILE_ID_128 file{};
    bool Matches(const FileIdentity& other) const {
        return std::memcmp(&file, &other.file, sizeof file) == 0 &&
               (volume == other.volume || volume == 0 || other.volume == 0);
    }
};

std::optional<FileIdentity> IdentityOf(HANDLE file) {
    if (file == INVALID_HANDLE_VALUE || file == nullptr) return std::nullopt;
    FILE_ID_INFO id;
    if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
        if (std::all_of(std::begin(id.FileId.Identifier), std::end(id.FileId.Identifier),
                        [](BYTE b) { return b == 0; }))
            return std::nullopt;  // no file's number: not a file
        return FileIdentity{id.VolumeSerialNumber, id.FileId};
    }
    // Before Windows 8: the 64-bit index, as the low half of the number.
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information)) return std::nullopt;
    FileIdentity identity{information.dwVolumeSerialNumber};
    const ULONGLONG index = ULONGLONG{information.nFileIndexHigh} << 32 | information.nFileIndexLow;
    std::memcpy(identity.file.Identifier, &index, sizeof index);
    return identity;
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

// True when the name leads to the file that handle has open.
bool IsFileOf(HANDLE handle, const AnsiString& path) {
    const OpenedToLook file(path);
    const std::optional<FileIdentity> named = IdentityOf(file.Handle()), open = IdentityOf(handle);
    return named && open && named->Matches(*open);
}

}  // namespace

bool SameFile(const AnsiString& a, const AnsiString& b) {
    const OpenedToLook first(a), second(b);
    const std::optional<FileIdentity> one = IdentityOf(first.Handle()), other = IdentityOf(second.Handle());
    return one && other && one->Matches(*other);
}

bool IsStream(const AnsiString& path) {
    const OpenedToLook file(path);
    if (file.Handle() == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(file.Handle());
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

bool IsStandardOutput(const AnsiString& path) { return IsFileOf(GetStdHandle(STD_OUTPUT_HANDLE), path); }

bool IsStandardInput(const AnsiString& path) { return IsFileOf(GetStdHandle(STD_INPUT_HANDLE), path); }
