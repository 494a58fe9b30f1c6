#include "LargeBlock.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "SystemMemory.h"

namespace {

// Far beyond any picture this program makes; keeps absurd sizes away from the
// allocator, which under the sanitizers would abort instead of failing. A
// 32-bit address space (WebAssembly's) holds no such size: its largest stands.
constexpr std::size_t kMaxBlockBytes =
    static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t{1} << 40, SIZE_MAX));

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

LargeBlock AllocateLargeBlock(std::size_t bytes) {
    if (bytes > kMaxBlockBytes) throw std::bad_alloc();
    if (bytes < kHugePage / 2)
        return LargeBlock(static_cast<std::uint8_t*>(::operator new[](bytes)), LargeBlockRelease{});
    const std::size_t whole = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    LargeBlock block(static_cast<std::uint8_t*>(::operator new[](whole, std::align_val_t{kHugePage})),
                     LargeBlockRelease{kHugePage});
    AdviseHugePages(block.get(), whole);
    return block;
}

void LargeBlockRelease::operator()(std::uint8_t* block) const {
    if (alignment == 0)
        ::operator delete[](block);
    else
        ::operator delete[](block, std::align_val_t{alignment});
}
