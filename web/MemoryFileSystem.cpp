// What the module's memory file system (emscripten 3.1.6) lacks or gets
// wrong for the core's save, put right for the page's build.
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

// No fallocate: the answer of a file system that cannot reserve a file's
// blocks, after which the writes find the space themselves.
extern "C" int fallocate(int, int, off_t, off_t) {
    errno = EOPNOTSUPP;
    return -1;
}

// Its pwritev writes every piece at the same offset, each over the one
// before: here each piece goes after the last, a short write ending the call.
extern "C" ssize_t pwritev(int fd, const iovec* pieces, int count, off_t offset) {
    ssize_t written = 0;
    for (int i = 0; i < count; ++i) {
        const ssize_t done = pwrite(fd, pieces[i].iov_base, pieces[i].iov_len, offset + written);
        if (done < 0) return written > 0 ? written : done;
        written += done;
        if (static_cast<std::size_t>(done) < pieces[i].iov_len) break;
    }
    return written;
}
