// The parts of a path, read from its text alone: the same on every system.
#include "Files.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

AnsiString ExtractFileDir(const AnsiString& path) {
    const std::size_t last = path.find_last_of("\\/:");
    if (last == AnsiString::npos) return AnsiString();
    std::size_t end = last + 1;
    // "dir\file" gives "dir", but "\file", "C:\file" and "a\\file" keep the separator.
    if (last > 0 && IsSeparator(path[last]) && !IsSeparator(path[last - 1]) && path[last - 1] != ':')
        end = last;
    return path.substr(0, end);
}

bool HasExtension(const AnsiString& path, const char* extension) {
    const std::size_t length = std::strlen(extension);
    if (path.size() < length) return false;
    return std::equal(path.end() - static_cast<std::ptrdiff_t>(length), path.end(), extension,
                      [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

AnsiString BaseName(const AnsiString& path) {
    const std::size_t slash = path.find_last_of("/\\");
    AnsiString name = slash == AnsiString::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != AnsiString::npos && dot > 0) name.erase(dot);
    return name;
}
