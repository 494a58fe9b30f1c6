#include "Files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "Exception.h"

namespace {

namespace fs = std::filesystem;

// Reads a path of unknown length from a call that fills a buffer of a given size.
template <typename Fill>
AnsiString GrowingRead(Fill fill) {
    for (std::size_t capacity = 256; capacity <= (std::size_t{1} << 20); capacity *= 2) {
        AnsiString buffer(capacity, '\0');
        const long length = fill(buffer.data(), capacity);
        if (length < 0) return AnsiString();
        if (static_cast<std::size_t>(length) < capacity) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
    }
    return AnsiString();
}

}  // namespace

AnsiString NativePath(const AnsiString& path) {
    AnsiString native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool FileExists(const AnsiString& path) {
    struct stat info;
    return stat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool SameFile(const AnsiString& a, const AnsiString& b) {
    struct stat first, second;
    return !a.empty() && !b.empty() && stat(NativePath(a).c_str(), &first) == 0 &&
           stat(NativePath(b).c_str(), &second) == 0 && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsStream(const AnsiString& path) {
    struct stat info;
    return !path.empty() && stat(NativePath(path).c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode));
}

bool IsStandardOutput(const AnsiString& path) {
    struct stat output, named;
    return !path.empty() && fstat(STDOUT_FILENO, &output) == 0 && stat(NativePath(path).c_str(), &named) == 0 &&
           output.st_dev == named.st_dev && output.st_ino == named.st_ino;
}

AnsiString GetCurrentDir() {
    return GrowingRead([](char* buffer, std::size_t capacity) -> long {
        if (getcwd(buffer, capacity) != nullptr) return static_cast<long>(AnsiString(buffer).size());
        return errno == ERANGE ? static_cast<long>(capacity) : -1;
    });
}

AnsiString FileNameKey(const AnsiString& name) { return name; }

bool SetCurrentDir(const AnsiString& dir) { return chdir(NativePath(dir).c_str()) == 0; }

bool CreateDir(const AnsiString& dir) { return mkdir(NativePath(dir).c_str(), 0777) == 0; }

AnsiString ExecutablePath() {
    return GrowingRead([](char* buffer, std::size_t capacity) -> long {
        return static_cast<long>(readlink("/proc/self/exe", buffer, capacity));
    });
}

AnsiString UserDataFolder(const AnsiString& name) {
    // A relative $XDG_DATA_HOME is to be ignored, as an unset one.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') return AnsiString(dataHome) + "/" + name;
    AnsiString home;
    if (const char* fromEnvironment = std::getenv("HOME"); fromEnvironment != nullptr && fromEnvironment[0] != '\0')
        home = fromEnvironment;
    else if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
        home = user->pw_dir;
    if (home.empty() || home[0] != '/') return AnsiString();
    return home + "/.local/share/" + name;
}

void MakeUserDataFolder(const AnsiString& folder, const AnsiString& samples) {
    // One level at a time: what is made here, ~/.local/share among it, is the
    // user's alone.
    fs::path made;
    for (const fs::path& part : fs::path(folder)) {
        made /= part;
        if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) throw Exception("Cannot create folder " + made.string());
    }
    std::error_code error;
    if (!fs::is_directory(made, error)) throw Exception("Cannot create folder " + made.string());
    // Installed into the user's own ~/.local, the samples are already there.
    if (fs::equivalent(made, samples.c_str(), error)) return;
    fs::copy(samples, made, fs::copy_options::recursive | fs::copy_options::skip_existing, error);
    if (error) throw Exception("Cannot copy " + samples + " into " + folder + ": " + error.message());
}
