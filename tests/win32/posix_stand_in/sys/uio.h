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

inline long long preadv(int fd, const iovec* parts, int count, long long offset) {
    if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    long long done = 0;
    for (int i = 0; i < count; ++i) {
        const int got = _read(fd, parts[i].iov_base, static_cast<unsigned>(parts[i].iov_len));
        if (got < 0) return -1;
        done += got;
        if (static_cast<std::size_t>(got) < parts[i].iov_len) break;
    }
    return done;
}

inline long long pwritev(int fd, const iovec* parts, int count, long long offset) {
    if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    long long done = 0;
    for (int i = 0; i < count; ++i) {
        const int put = _write(fd, parts[i].iov_base, static_cast<unsigned>(parts[i].iov_len));
        if (put < 0) return -1;
        done += put;
        if (static_cast<std::size_t>(put) < parts[i].iov_len) break;
    }
    return done;
}
