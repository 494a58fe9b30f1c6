// The layout that tells an installed program: the same on every system.
#include "InstalledLayout.h"

#include <filesystem>
#include <system_error>

#include "Files.h"

namespace {

namespace fs = std::filesystem;

// Paths are UTF-8 inside the program on every system.
fs::path PathOf(const AnsiString& text) { return fs::path(std::u8string(text.begin(), text.end())); }

AnsiString TextOf(const fs::path& path) {
    const std::u8string text = path.u8string();
    return AnsiString(text.begin(), text.end());
}

}  // namespace

AnsiString InstalledDataFolder(const AnsiString& executable, const AnsiString& name) {
    const fs::path bin = PathOf(NativePath(executable)).parent_path();
    if (bin.filename() != "bin") return AnsiString();
    const fs::path data = bin.parent_path() / "share" / PathOf(name);
    std::error_code error;
    return fs::is_directory(data, error) ? TextOf(data) : AnsiString();
}
