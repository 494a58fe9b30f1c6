#pragma once
// Vectored reads and writes as one call per part.
#include <io.h>
#include <stdio.h>

#include <cstddef>

struct iovec {
    void* iov_base;
    std::size_t iov_len;
};
#define IOV_MAX 1024

// Moves the parts in order from offset on with transfer (_read or _write),
// stopping at the first part it cannot move whole; the bytes moved, or -1.
template <class Transfer>
long long TransferParts(int fd, const iovec* parts, int count, long long offset, Transfer transfer) {
    if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    long long done = 0;
    for (int i = 0; i < count; ++i) {
        const int moved = transfer(fd, parts[i].iov_base, static_cast<unsigned>(parts[i].iov_len));
        if (moved < 0) return -1;
        done += moved;
        if (static_cast<std::size_t>(moved) < parts[i].iov_len) break;
    }
    return done;
}

inline long long preadv(int fd, const iovec* parts, int count, long long offset) {
    return TransferParts(fd, parts, count, offset, _read);
}

inline long long pwritev(int fd, const iovec* parts, int count, long long offset) {
    return TransferParts(fd, parts, count, offset,
                         [](int f, void* data, unsigned size) { return _write(f, data, size); });
}
