#include "InstalledLayout.h"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "Exception.h"
#include "Files.h"
#include "Utf16.h"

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
