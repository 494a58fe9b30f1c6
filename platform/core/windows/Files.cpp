/*
 * Answers questions about files, folders and the running program through the system's UTF-16
 * calls, while callers see only UTF-8. Paths handed to the system go through SystemPath first, and
 * text that comes back goes through Narrow. A failed call shows as false or an empty string.
 */
#include "Files.h"

#include <windows.h>

#include <algorithm>
#include <vector>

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
    // Works in place on exactly this many units, so the length stays the same and no terminating
    // zero is needed.
    CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return Narrow(wide.c_str(), static_cast<int>(wide.size()));
}

bool FileExists(const AnsiString& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

AnsiString GetCurrentDir() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return AnsiString();
    std::wstring dir(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, dir.data());
    // The first call counts the terminating zero, a successful second one does not: a length of
    // needed or more means that the folder became a longer one in between.
    if (length == 0 || length >= needed) return AnsiString();
    return Narrow(dir.c_str(), static_cast<int>(length));
}

bool SetCurrentDir(const AnsiString& dir) { return !dir.empty() && SetCurrentDirectoryW(SystemPath(dir).c_str()) != 0; }

bool CreateDir(const AnsiString& dir) { return !dir.empty() && CreateDirectoryW(SystemPath(dir).c_str(), nullptr) != 0; }

AnsiString ExecutablePath() {
    // A length equal to the capacity means a name cut short, so the buffer doubles, from 260 up to
    // 33280, the last size within the bound.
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
