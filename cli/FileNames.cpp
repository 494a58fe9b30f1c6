/*
 * Takes file names apart as plain text, without touching the disk.
 */
#include "FileNames.h"

#include <algorithm>
#include <cctype>
#include <cstring>

bool HasExtension(const AnsiString& path, const char* extension) {
    const std::size_t length = std::strlen(extension);
    // A shorter path would put the comparison's start before its first character.
    if (path.size() < length) return false;
    return std::equal(path.end() - static_cast<std::ptrdiff_t>(length), path.end(), extension,
                      [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

AnsiString BaseName(const AnsiString& path) {
    const std::size_t slash = path.find_last_of("/\\");
    AnsiString name = slash == AnsiString::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot belongs to the name: ".png" stays whole, while "a.b.png" gives "a.b".
    if (dot != AnsiString::npos && dot > 0) name.erase(dot);
    return name;
}
