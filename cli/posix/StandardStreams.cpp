#include "StandardStreams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Files.h"

const std::vector<std::uint8_t>& StandardInputBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> read;
        std::uint8_t buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            read.insert(read.end(), buffer, buffer + got);
        }
        return read;
    }();
    return bytes;
}

bool IsStandardInput(const AnsiString& path) {
    struct stat input, named;
    return !path.empty() && fstat(STDIN_FILENO, &input) == 0 && stat(NativePath(path).c_str(), &named) == 0 &&
           input.st_dev == named.st_dev && input.st_ino == named.st_ino;
}

std::optional<AnsiString> StandardOutputName() { return AnsiString("/dev/stdout"); }
