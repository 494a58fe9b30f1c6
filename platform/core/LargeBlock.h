#pragma once
// Memory for pictures and other large tables.
#include <cstddef>
#include <cstdint>
#include <memory>

// Frees a block of AllocateLargeBlock.
struct LargeBlockRelease {
    std::size_t alignment = 0;
    void operator()(std::uint8_t* block) const;
};
using LargeBlock = std::unique_ptr<std::uint8_t[], LargeBlockRelease>;

// Memory for a picture or another large table, contents unspecified. A block
// of half a huge page or more starts on a huge-page boundary, takes whole
// huge pages and asks the system for them: it is faulted in, and given back,
// 2 MB at a time instead of 4 KB. Raises std::bad_alloc.
LargeBlock AllocateLargeBlock(std::size_t bytes);
