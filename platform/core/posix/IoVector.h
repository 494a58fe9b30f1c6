#pragma once
// One piece of a vectored read or write, the system's own.
#include <sys/uio.h>

#include <climits>
#include <cstddef>

// The most pieces that one call of the system takes.
constexpr std::size_t kMaxIoPieces = IOV_MAX;
