#pragma once
// The piece lists of one vectored read or write: where in memory each run of
// a file's bytes lies, in file order.
#include <cstddef>
#include <vector>

#include "IoVector.h"  // iovec and kMaxIoPieces, as this system has them

using IoPieces = std::vector<iovec>;

// Adds a piece, joined to the last one when it starts where that one ends:
// rows that lie in one block go to the system as one piece.
inline void AppendPiece(IoPieces& pieces, const void* start, std::size_t size) {
    void* const base = const_cast<void*>(start);
    if (!pieces.empty() && static_cast<char*>(pieces.back().iov_base) + pieces.back().iov_len == base)
        pieces.back().iov_len += size;
    else
        pieces.push_back({base, size});
}
