// A command ended by a signal in the middle of its save: it ends by that
// signal, leaves no file behind and the earlier result as it was, byte for
// byte. Where the file system offers unnamed files, for SIGKILL too; where it
// does not (as a filter in the child makes it seem), for the signals that a
// program can catch.
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>

#include "CommandLine.h"
#include "support/FileSafety.h"
#include "support/Pictures.h"
#include "support/ProcessLimits.h"

namespace {

namespace fs = std::filesystem;
using file_safety::Listing;
using file_safety::ReadBytes;
using file_safety::WriteBytes;

// Unnamed files refused as a file system without them refuses them: openat
// with O_TMPFILE fails with EOPNOTSUPP. For this process and its children.
bool WithoutUnnamedFiles() {
    constexpr std::uint32_t kTmpFileBit = 020000000;  // __O_TMPFILE, without O_DIRECTORY
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),  // the flags' low half
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kTmpFileBit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

// The signal that the save is to be stopped by, sent from inside the save:
// when the result grows past the file size limit, the kernel raises SIGXFSZ
// in the writing thread, and its handler sends the signal on. No code of the
// program knows of it.
int stopSignal = 0;
extern "C" void SendStopSignal(int) { raise(stopSignal); }

bool StopWhenTheFileGrowsPast(rlim_t bytes, int signal) {
    stopSignal = signal;
    struct sigaction action {};
    action.sa_handler = SendStopSignal;
    sigemptyset(&action.sa_mask);
    const rlimit limit{bytes, RLIM_INFINITY};
    return sigaction(SIGXFSZ, &action, nullptr) == 0 && setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

class InterruptedSaveTest : public file_safety::ScratchFolderTest {
protected:
    const std::string earlier = "an earlier result that must survive";

    // Runs the command in a child that the signal stops in its save, with an
    // earlier result or none: what the child's end and the folder show.
    std::string StoppedRun(int signal, bool unnamedFiles, bool earlierResult) {
        fs::remove(folder / "r.bmp");
        if (earlierResult) WriteBytes(folder / "r.bmp", earlier);
        const std::string map = (folder / "map.bmp").string(), result = (folder / "r.bmp").string();
        std::string report = file_safety::InChild([&] {
            if (!unnamedFiles && !WithoutUnnamedFiles()) return std::string("(no filter)");
            // A 120 x 30 picture is 10,854 bytes: the limit lies inside its rows.
            if (!StopWhenTheFileGrowsPast(4096, signal)) return std::string("(no limit)");
            const char* argv[] = {"stereogram", map.c_str(), result.c_str()};
            std::ostringstream out, err;
            const int status = RunCommandLine(3, argv, out, err);
            return "ran to its end: exit " + std::to_string(status) + ", " + err.str();
        });
        report += "; left: " + Listing(folder);
        if (earlierResult) report += ReadBytes(folder / "r.bmp") == earlier ? ", earlier result intact" : ", earlier result lost";
        return report;
    }
    static std::string Killed(int signal, bool earlierResult) {
        return "(child killed by signal " + std::to_string(signal) + "); left: map.bmp" +
               (earlierResult ? " r.bmp, earlier result intact" : "");
    }
};

TEST_F(InterruptedSaveTest, SignalInTheSaveLeavesNoFileAndTheEarlierResult) {
    WritePicture(folder / "map.bmp", 120, 30);
    const struct {
        const char* where;
        bool unnamedFiles;
        std::vector<int> signals;
    } systems[] = {
        {"a file system with unnamed files", true, {SIGINT, SIGTERM, SIGHUP, SIGKILL}},
        {"a file system without unnamed files", false, {SIGINT, SIGTERM, SIGHUP}},
    };
    for (const auto& system : systems) {
        for (int signal : system.signals) {
            for (bool earlierResult : {true, false}) {
                SCOPED_TRACE(std::string(system.where) + ", signal " + std::to_string(signal) +
                             (earlierResult ? ", over an earlier result" : ", a new result"));
                EXPECT_EQ(StoppedRun(signal, system.unnamedFiles, earlierResult), Killed(signal, earlierResult));
            }
        }
    }
}

// A signal that the program ignores does not end it in its save: nohup's
// SIGHUP stays ignored, and the command goes on (to the error of the full
// disk that the limit makes).
TEST_F(InterruptedSaveTest, IgnoredSignalStaysIgnored) {
    WritePicture(folder / "map.bmp", 120, 30);
    for (bool unnamedFiles : {true, false}) {
        SCOPED_TRACE(unnamedFiles ? "with unnamed files" : "without unnamed files");
        const std::string map = (folder / "map.bmp").string(), result = (folder / "r.bmp").string();
        const std::string report = file_safety::InChild([&] {
            if (!unnamedFiles && !WithoutUnnamedFiles()) return std::string("(no filter)");
            signal(SIGHUP, SIG_IGN);
            if (!StopWhenTheFileGrowsPast(4096, SIGHUP)) return std::string("(no limit)");
            const char* argv[] = {"stereogram", map.c_str(), result.c_str()};
            std::ostringstream out, err;
            const int status = RunCommandLine(3, argv, out, err);
            struct sigaction after {};
            sigaction(SIGHUP, nullptr, &after);
            return "exit " + std::to_string(status) + ", " + err.str() +
                   (after.sa_handler == SIG_IGN ? "still ignored" : "no longer ignored");
        });
        EXPECT_EQ(report, "exit 1, stereogram: Stream write error\n  " + result + ": файл больше допустимого размера\nstill ignored");
        EXPECT_EQ(Listing(folder), "map.bmp");
    }
}

// Under a file size limit (ulimit -f), with SIGXFSZ as the program found it
// (its default ends the program), a save that passes the limit is a write
// error: the command says so, and leaves no temporary and the earlier result.
TEST_F(InterruptedSaveTest, FileSizeLimitIsAWriteError) {
    WritePicture(folder / "map.bmp", 120, 30);
    for (bool unnamedFiles : {true, false}) {
        for (bool earlierResult : {true, false}) {
            SCOPED_TRACE(std::string(unnamedFiles ? "with unnamed files" : "without unnamed files") +
                         (earlierResult ? ", over an earlier result" : ", a new result"));
            fs::remove(folder / "r.bmp");
            if (earlierResult) WriteBytes(folder / "r.bmp", earlier);
            const std::string map = (folder / "map.bmp").string(), result = (folder / "r.bmp").string();
            const std::string report = file_safety::InChild([&] {
                if (!unnamedFiles && !WithoutUnnamedFiles()) return std::string("(no filter)");
                signal(SIGXFSZ, SIG_DFL);
                const rlimit limit{4096, RLIM_INFINITY};
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("(no limit)");
                const char* argv[] = {"stereogram", map.c_str(), result.c_str()};
                std::ostringstream out, err;
                const int status = RunCommandLine(3, argv, out, err);
                return "exit " + std::to_string(status) + ", " + err.str();
            });
            EXPECT_EQ(report, "exit 1, stereogram: Stream write error\n  " + result + ": файл больше допустимого размера\n");
            EXPECT_EQ(Listing(folder), earlierResult ? "map.bmp r.bmp" : "map.bmp");
            if (earlierResult) {
                EXPECT_EQ(ReadBytes(folder / "r.bmp"), earlier);
            }
        }
    }
}

}  // namespace
