// The parts of a path, read from its text alone: the same on every system.
#include "Files.h"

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
