#pragma once
// What the system is told about a large block of memory.
#include <cstddef>

// Asks for the block, which starts on a huge-page boundary and takes whole
// huge pages, to be backed by huge pages where the system does so unasked.
void AdviseHugePages(void* block, std::size_t bytes);
