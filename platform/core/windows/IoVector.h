#pragma once
// One piece of a vectored read or write. Windows has no vectored calls for
// files that are not opened unbuffered: the pieces are read or written one
// call each, in order, so the layout is POSIX's for the code that fills them.
#include <cstddef>

struct iovec {
    void* iov_base;
    std::size_t iov_len;
};

// The most pieces that one call takes: one read fills this many in turn.
constexpr std::size_t kMaxIoPieces = 1024;
