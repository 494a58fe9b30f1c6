/*
 * Wraps the Windows file calls for paths held as AnsiString, widening them on the way in and
 * narrowing results on the way out. Failures come back as false or an empty string, except in
 * MakeUserDataFolder, which throws. The process's current directory is shared state: SetCurrentDir
 * changes it, and AbsolutePath resolves relative names against it through GetCurrentDir.
 */
#include "Files.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Exception.h"
#include "SystemPath.h"
#include "Utf16.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

AnsiString NativePath(const AnsiString& path) {
    AnsiString native = path;
    std::replace(native.begin(), native.end(), '/', '\\');
    return native;
}

bool FileExists(const AnsiString& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

AnsiString GetCurrentDir() {
    // Asked with no buffer, the call returns the size including the closing null; the second call
    // returns the length without it. A length of needed or more means the directory grew longer in
    // between.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return AnsiString();
    std::wstring dir(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, dir.data());
    if (length == 0 || length >= needed) return AnsiString();
    return Narrow(dir.c_str(), static_cast<int>(length));
}

// Absolute: "C:\…" and "C:…" (a drive letter), "\\server\share\…" (UNC) and
// "\…" or "/…", which is rooted on the drive of the current directory.
AnsiString AbsolutePath(const AnsiString& path) {
    const AnsiString native = NativePath(path);
    // Returning on an empty path here also makes native[0] below valid.
    if (native.empty() || (native.size() >= 2 && native[1] == ':')) return native;
    const AnsiString current = GetCurrentDir();
    if (IsSeparator(native[0])) {
        if (native.size() >= 2 && IsSeparator(native[1])) return native;
        // The root of the current directory: "C:" or "\\server\share".
        std::size_t root = 2;
        // For a current directory of "\\server\share\dir" the finds give 8 and then 14, so "\x"
        // becomes "\\server\share\x".
        if (current.starts_with("\\\\")) {
            root = current.find('\\', 2);
            root = root == AnsiString::npos ? current.size() : current.find('\\', root + 1);
            if (root == AnsiString::npos) root = current.size();
        }
        return current.substr(0, root) + native;
    }
    // A drive's root already ends in a backslash: "C:\" gives "C:\a", while "C:\work" needs one
    // added.
    return current + (current.ends_with('\\') ? "" : "\\") + native;
}

bool SetCurrentDir(const AnsiString& dir) { return !dir.empty() && SetCurrentDirectoryW(SystemPath(dir).c_str()) != 0; }

// Makes the last level only, and returns false when the folder already exists.
bool CreateDir(const AnsiString& dir) { return !dir.empty() && CreateDirectoryW(SystemPath(dir).c_str(), nullptr) != 0; }

AnsiString ExecutablePath() {
    for (DWORD capacity = MAX_PATH; capacity <= 32768 * 2; capacity *= 2) {
        std::vector<wchar_t> buffer(capacity);
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), capacity);
        if (length == 0) return AnsiString();
        // A name that does not fit is cut and the capacity itself returned, so only a smaller
        // length is complete. Doubling from 260 ends at 33280, above the longest path Windows
        // allows.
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
    // Tests the outcome, so a folder that already existed passes.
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
        // A folder is visited before its contents, so its copy exists when they arrive. Existing
        // folders and files are accepted and never overwritten, so a repeated call only adds what
        // is absent.
        if (entry->is_directory(error)) {
            if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
                failed(Narrow(to.c_str()) + " cannot be made");
        } else if (!CopyFileW(entry->path().wstring().c_str(), to.c_str(), TRUE) &&
                   GetLastError() != ERROR_FILE_EXISTS) {
            failed(Narrow(to.c_str()) + " cannot be written");
        }
    }
    // A samples folder that cannot be opened skips the loop and is reported here.
    if (error) failed(error.message());
}
