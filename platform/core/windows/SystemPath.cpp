#include "SystemPath.h"

#include <windows.h>

#include <algorithm>

#include "Utf16.h"

namespace {

// Folders are held to MAX_PATH less the 12 characters of an 8.3 name; files
// to MAX_PATH with the terminating zero.
constexpr std::size_t kLongerThanTheSystemTakes = MAX_PATH - 12;

}  // namespace

std::wstring SystemPath(const AnsiString& path) {
    std::wstring wide = Widen(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    if (wide.size() < kLongerThanTheSystemTakes || wide.starts_with(L"\\\\?\\")) return wide;
    // The prefix takes only a whole path: the system resolves ".", ".." and a
    // relative name here, as it would have done itself.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return wide;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return wide;
    full.resize(length);
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\…
    return L"\\\\?\\" + full;
}
