#pragma once
// A FIFO of a test's own and its reader, for results written as a stream.
// Small writes only: what the pipe's buffer (64 KB) holds, since the reader
// reads once the writer is done. A writer that never comes gives an empty
// read instead of a test that waits for ever.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace file_safety {

class FifoReader {
public:
    // Makes the FIFO at path and opens it for reading; a writer of its own
    // keeps it open until Read.
    explicit FifoReader(const std::filesystem::path& path) {
        if (mkfifo(path.c_str(), 0666) != 0) return;
        read_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (read_ >= 0) keep_ = open(path.c_str(), O_WRONLY);
        if (read_ >= 0) fcntl(read_, F_SETFL, fcntl(read_, F_GETFL) & ~O_NONBLOCK);
    }
    ~FifoReader() {
        if (keep_ >= 0) close(keep_);
        if (read_ >= 0) close(read_);
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    bool Ready() const { return read_ >= 0 && keep_ >= 0; }
    // Everything written into the FIFO so far, once its other writers are gone.
    std::string Read() {
        if (keep_ >= 0) close(keep_);
        keep_ = -1;
        std::string bytes;
        char buffer[4096];
        for (ssize_t got; read_ >= 0 && (got = ::read(read_, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<std::size_t>(got));
        return bytes;
    }

private:
    int read_ = -1;
    int keep_ = -1;
};

}  // namespace file_safety
