/*
 * Reads standard input to its end on the first call and keeps the bytes, since a pipe cannot be
 * read twice; later calls get the same vector.
 */
#include "StandardStreams.h"

#include <unistd.h>

#include <cerrno>

const std::vector<std::uint8_t>& StandardInputBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> read;
        std::uint8_t buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            // A signal may interrupt a read before any byte has come: that is not the end.
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            read.insert(read.end(), buffer, buffer + got);
        }
        return read;
    }();
    return bytes;
}

std::optional<AnsiString> StandardOutputName() { return AnsiString("/dev/stdout"); }
