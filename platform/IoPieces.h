#pragma once
// The piece lists of one vectored read or write: where in memory each run of
// a file's bytes lies, in file order.
#include <sys/uio.h>

#include <climits>
#include <cstddef>
#include <vector>

using IoPieces = std::vector<iovec>;

// The most pieces that one call of the system takes.
constexpr std::size_t kMaxIoPieces = IOV_MAX;

// Adds a piece, joined to the last one when it starts where that one ends:
// rows that lie in one block go to the system as one piece.
inline void AppendPiece(IoPieces& pieces, const void* start, std::size_t size) {
    void* const base = const_cast<void*>(start);
    if (!pieces.empty() && static_cast<char*>(pieces.back().iov_base) + pieces.back().iov_len == base)
        pieces.back().iov_len += size;
    else
        pieces.push_back({base, size});
}
