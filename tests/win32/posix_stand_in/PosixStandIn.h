#pragma once
// Stand-ins for the POSIX calls of the platform core, so that the pages can be
// tried on Windows before the core has its Windows files. Only the window
// test program uses them (see ../CMakeLists.txt); they are as small as that
// needs, not a port: no replacing rename, no long or Cyrillic names, 32-bit
// offsets. The core's own Windows files take their place.
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Every file binary: Windows opens in text mode unless told.
#define O_CLOEXEC _O_BINARY
#define O_NONBLOCK 0

inline int fchmod(int, unsigned) { return 0; }

inline int fallocate(int, int, long long, long long) {
    errno = ENOSYS;
    return -1;
}

inline int mkdir(const char* path, int) { return _mkdir(path); }

// <windows.h> cannot meet the core's headers: the one call it needs, declared.
extern "C" __declspec(dllimport) unsigned long __stdcall GetModuleFileNameA(void* module, char* name,
                                                                          unsigned long size);

// Only the program's own path, as the core asks for it; a full buffer says "grow".
inline long readlink(const char* link, char* buffer, std::size_t capacity) {
    if (std::strcmp(link, "/proc/self/exe") != 0) return -1;
    return static_cast<long>(GetModuleFileNameA(nullptr, buffer, static_cast<unsigned long>(capacity)));
}

inline std::tm* localtime_r(const std::time_t* time, std::tm* local) {
    return localtime_s(local, time) == 0 ? local : nullptr;
}

inline long long pread(int fd, void* buffer, std::size_t size, long long offset) {
    if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    return _read(fd, buffer, static_cast<unsigned>(size));
}
