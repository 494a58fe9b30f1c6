/*
 * Wraps the system's path and folder calls. Names that callers pass in go through NativePath
 * before a system call sees them, so both kinds of slash work, and the two calls that return a
 * path share GrowingRead.
 */
#include "Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Reads a path of unknown length from a call that fills a buffer of a given size.
template <typename Fill>
AnsiString GrowingRead(Fill fill) {
    for (std::size_t capacity = 256; capacity <= (std::size_t{1} << 20); capacity *= 2) {
        AnsiString buffer(capacity, '\0');
        const long length = fill(buffer.data(), capacity);
        if (length < 0) return AnsiString();
        // A result that fills the buffer may have been cut short, as readlink does silently, so it
        // is read again into one twice the size.
        if (static_cast<std::size_t>(length) < capacity) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
    }
    return AnsiString();
}

}  // namespace

AnsiString NativePath(const AnsiString& path) {
    AnsiString native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

// Folders and devices give false.
bool FileExists(const AnsiString& path) {
    struct stat info;
    return stat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

AnsiString GetCurrentDir() {
    return GrowingRead([](char* buffer, std::size_t capacity) -> long {
        if (getcwd(buffer, capacity) != nullptr) return static_cast<long>(AnsiString(buffer).size());
        // Reporting the full capacity makes GrowingRead try a larger buffer; -1 ends it with an
        // empty string.
        return errno == ERANGE ? static_cast<long>(capacity) : -1;
    });
}

// Names that differ only in case keep different keys.
AnsiString FileNameKey(const AnsiString& name) { return name; }

bool SetCurrentDir(const AnsiString& dir) { return chdir(NativePath(dir).c_str()) == 0; }

bool CreateDir(const AnsiString& dir) { return mkdir(NativePath(dir).c_str(), 0777) == 0; }

AnsiString ExecutablePath() {
    return GrowingRead([](char* buffer, std::size_t capacity) -> long {
        return static_cast<long>(readlink("/proc/self/exe", buffer, capacity));
    });
}
