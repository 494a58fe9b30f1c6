/*
 * Reads standard input to its end once and keeps the bytes for later calls; a save gets no name
 * for standard output here.
 */
#include "StandardStreams.h"

#include <windows.h>

const std::vector<std::uint8_t>& StandardInputBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> read;
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        std::uint8_t buffer[1 << 16];
        DWORD got = 0;
        // A process without standard input has a null handle. A failed read ends the loop as the
        // end does: a pipe whose writer has closed reports an error, not zero bytes.
        while (input != INVALID_HANDLE_VALUE && input != nullptr &&
               ReadFile(input, buffer, sizeof buffer, &got, nullptr) != 0 && got != 0)
            read.insert(read.end(), buffer, buffer + got);
        return read;
    }();
    return bytes;
}

// Standard output has no name that a save could open on Windows.
std::optional<AnsiString> StandardOutputName() { return std::nullopt; }
