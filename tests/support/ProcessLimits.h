#pragma once
// What a failed run needs of the process on POSIX: a body run in a child
// process (for limits that must not reach the test itself), a full disk,
// whether this process can write through a folder's permissions, and
// whether it can make device nodes where a test needs them.
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace file_safety {

namespace fs = std::filesystem;

// Runs body in a forked child and returns what it returned, with a line saying
// how the child ended when it did not end well. The body must not use gtest
// assertions: they would be lost with the child, so it reports what it saw.
inline std::string InChild(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) return "(no pipe)";
    const pid_t child = fork();
    if (child < 0) return "(no fork)";
    if (child == 0) {
        close(channel[0]);
        // Nothing may leave the body: the child would go on with the test program.
        std::string report;
        try {
            report = body();
        } catch (const std::exception& error) {
            report = std::string("(child threw: ") + error.what() + ")";
        } catch (...) {
            report = "(child threw)";
        }
        for (std::size_t done = 0; done < report.size();) {
            const ssize_t written = write(channel[1], report.data() + done, report.size() - done);
            if (written <= 0) _exit(3);
            done += static_cast<std::size_t>(written);
        }
        _exit(0);  // no exit handlers: they belong to the test process
    }
    close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        report.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) report += "(child killed by signal " + std::to_string(WTERMSIG(status)) + ")";
    else if (WEXITSTATUS(status) != 0) report += "(child exited with " + std::to_string(WEXITSTATUS(status)) + ")";
    return report;
}

// A full disk for the calling process: files cannot grow beyond bytes, and a
// write past that fails with EFBIG instead of raising SIGXFSZ.
inline bool LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Frees the space again: the soft limit back up to the hard one.
inline bool LiftFileSizeLimit() {
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// The process's address space now, from /proc/self/statm.
inline std::size_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages)) pages = 0;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Too little memory for the calling process: its address space may grow by
// bytes more. The soft limit only, so that it can be lifted again.
inline bool LimitAddressSpace(std::size_t bytes) {
    const rlimit limit{AddressSpaceInUse() + bytes, RLIM_INFINITY};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

inline bool LiftAddressSpaceLimit() {
    const rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// True when a folder without write permission still takes new files, as it
// does for root or with CAP_DAC_OVERRIDE: read-only folders then prove nothing.
inline bool PermissionsDoNotStopWrites(const fs::path& scratch) {
    const fs::path folder = scratch / "permission-probe";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path probe = folder / "probe";
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) close(fd);
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
    return fd >= 0;
}

// Root writes through any folder's permissions. While this lives, the
// capabilities that override them are out of the calling thread's effective
// set (they stay permitted and come back at the end), so that read-only
// folders hold for the test as they do for a user.
class PermissionsEnforced {
public:
    PermissionsEnforced() {
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PermissionsEnforced() {
        if (lowered_) syscall(SYS_capset, &header_, saved_);
    }
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// Why a device node made in folder cannot be written there, or empty when
// it can: only root (with CAP_MKNOD) makes them, and a file system mounted
// nodev opens none. Probed with a node of the null device's numbers.
inline std::string NoDevicesIn(const fs::path& folder) {
    if (geteuid() != 0) return "only root makes device nodes";
    const fs::path probe = folder / ".device-probe";
    if (mknod(probe.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        return std::string("no device node can be made here: ") + std::strerror(errno);
    const int fd = open(probe.c_str(), O_WRONLY);
    const std::string why = fd >= 0 ? "" : std::string("a device node here cannot be opened: ") + std::strerror(errno);
    if (fd >= 0) close(fd);
    unlink(probe.c_str());
    return why;
}

// Makes the calling process, a child of the test, an ordinary user, so that
// permissions hold as they do for any user: as root, the user nobody, who is
// given the folder and everything in it first. False when that fails.
inline bool BecomeOrdinaryUser(const fs::path& folder) {
    if (geteuid() != 0) return true;
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return false;
    const auto give = [&](const fs::path& path) { return lchown(path.c_str(), nobody->pw_uid, nobody->pw_gid) == 0; };
    if (!give(folder)) return false;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (!give(entry.path())) return false;
    return !error && setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0;
}

}  // namespace file_safety
