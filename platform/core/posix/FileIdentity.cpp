/*
 * Tells whether names lead to the same file by comparing device and inode numbers, so different
 * spellings, symbolic links and hard links of one file all match. An empty path, or one that stat
 * cannot reach, gives false.
 */
#include "FileIdentity.h"

#include <sys/stat.h>
#include <unistd.h>

#include "Files.h"

bool SameFile(const AnsiString& a, const AnsiString& b) {
    struct stat first, second;
    return !a.empty() && !b.empty() && stat(NativePath(a).c_str(), &first) == 0 &&
           stat(NativePath(b).c_str(), &second) == 0 && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// True for FIFOs and character devices, such as a terminal; links are followed, so a link to one
// counts too.
bool IsStream(const AnsiString& path) {
    struct stat info;
    return !path.empty() && stat(NativePath(path).c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode));
}

namespace {

// True when the name leads to the file that descriptor fd has open.
bool IsFileOf(int fd, const AnsiString& path) {
    struct stat open, named;
    return !path.empty() && fstat(fd, &open) == 0 && stat(NativePath(path).c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

bool IsStandardOutput(const AnsiString& path) { return IsFileOf(STDOUT_FILENO, path); }

bool IsStandardInput(const AnsiString& path) { return IsFileOf(STDIN_FILENO, path); }
