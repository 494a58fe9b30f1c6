#pragma once
// A file opened for reading: its length, and its bytes read at an offset.
#include <cstdint>
#include <optional>
#include <vector>

#include "IoPieces.h"

class InputFile {
public:
    // Non-blocking, so that a named pipe cannot hold the open; reads of a
    // regular file are not affected. A file that cannot be opened is not Open.
    explicit InputFile(const char* name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    bool Open() const { return fd_ >= 0; }

    // The length of a regular file; nothing for anything else.
    std::optional<std::uint64_t> Length() const;

    // Up to `length` bytes from the start; fewer when the file got shorter.
    // Raises std::bad_alloc when there is no memory for them.
    std::vector<std::uint8_t> ReadHead(std::uint64_t length) const;

    // Fills the pieces, at most kMaxIoPieces of them, with the file's bytes
    // from offset on, in one call: a regular file's range comes whole unless
    // the file ends early, which is the only short read counted on, so
    // anything short is a failure. True when every piece was filled.
    bool ReadPieces(const IoPieces& pieces, std::uint64_t offset) const;

private:
    int fd_;
};
