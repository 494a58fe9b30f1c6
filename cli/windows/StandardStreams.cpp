#include "StandardStreams.h"

#include <windows.h>

#include <string>

const std::vector<std::uint8_t>& StandardInputBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> read;
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        std::uint8_t buffer[1 << 16];
        DWORD got = 0;
        while (input != INVALID_HANDLE_VALUE && input != nullptr &&
               ReadFile(input, buffer, sizeof buffer, &got, nullptr) != 0 && got != 0)
            read.insert(read.end(), buffer, buffer + got);
        return read;
    }();
    return bytes;
}

bool IsStandardInput(const AnsiString& path) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    BY_HANDLE_FILE_INFORMATION inputInfo{}, namedInfo{};
    if (path.empty() || input == INVALID_HANDLE_VALUE || input == nullptr || GetFileType(input) != FILE_TYPE_DISK ||
        GetFileInformationByHandle(input, &inputInfo) == 0)
        return false;
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    if (length <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), length);
    const HANDLE named = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(named, &namedInfo) != 0;
    CloseHandle(named);
    return known && namedInfo.dwVolumeSerialNumber == inputInfo.dwVolumeSerialNumber &&
           namedInfo.nFileIndexHigh == inputInfo.nFileIndexHigh && namedInfo.nFileIndexLow == inputInfo.nFileIndexLow;
}

// Standard output has no name that a save could open on Windows.
std::optional<AnsiString> StandardOutputName() { return std::nullopt; }
