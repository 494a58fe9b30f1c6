#pragma once
// Huge pages are a Linux matter: the advice is dropped.
#define MADV_HUGEPAGE 14
inline int madvise(void*, unsigned long long, int) { return 0; }
