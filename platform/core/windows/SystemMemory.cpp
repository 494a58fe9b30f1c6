#include "SystemMemory.h"

// Windows gives large pages only to a process holding the lock-pages
// privilege, and only for memory it reserves as such: ordinary pages here.
void AdviseHugePages(void*, std::size_t) {}
