#pragma once
// Lists of memory parts for one vectored read or write.
#include <sys/uio.h>

#include <cstddef>
#include <vector>

// Adds a part, joined to the last one when it starts where that one ends:
// rows that lie in one block go to the system as one piece.
inline void AppendPart(std::vector<iovec>& parts, const void* start, std::size_t size) {
    void* const base = const_cast<void*>(start);
    if (!parts.empty() && static_cast<char*>(parts.back().iov_base) + parts.back().iov_len == base)
        parts.back().iov_len += size;
    else
        parts.push_back({base, size});
}
