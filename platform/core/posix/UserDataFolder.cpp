#include "InstalledLayout.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "Exception.h"

namespace fs = std::filesystem;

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
