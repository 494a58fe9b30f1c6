#include "SystemMemory.h"

#include <sys/mman.h>

// Transparent huge pages: a hint, which the kernel may ignore.
void AdviseHugePages(void* block, std::size_t bytes) { madvise(block, bytes, MADV_HUGEPAGE); }
