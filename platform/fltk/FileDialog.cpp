/*
 * Shows the native open or save dialog for a request and writes the chosen path back into it. The
 * request's filter is first rewritten in the chooser's syntax, and its file name is split into a
 * starting folder and a preset name. The caller waits until the dialog is closed.
 */
#include "FileDialog.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <FL/Fl_Native_File_Chooser.H>

#include "FileDialogs.h"
#include "Files.h"

namespace {

// Empty parts are kept, so that fields stay in their places: "a||b" gives "a", "" and "b", and
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The library's "description|mask|…" filter, masks separated by ';', as the
// chooser's "description\tpattern\n…".
std::string ChooserFilter(const AnsiString& filter) {
    if (filter.empty()) return {};
    const std::vector<std::string> fields = Split(filter, '|');
    std::string result;
    // Fields go in pairs, and a last description without masks is dropped. "Images|*.png;*.bmp"
    // becomes "Images\t{*.png,*.bmp}\n"; a single mask gets no braces.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        const std::vector<std::string> masks = Split(fields[i + 1], ';');
        std::string pattern;
        for (const std::string& mask : masks) pattern += (pattern.empty() ? "" : ",") + mask;
        if (masks.size() > 1) pattern = "{" + pattern + "}";
        result += fields[i] + "\t" + pattern + "\n";
    }
    return result;
}

}  // namespace

bool RunFileDialog(FileDialogRequest& request) {
    Fl_Native_File_Chooser chooser;
    chooser.type(request.save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE : Fl_Native_File_Chooser::BROWSE_FILE);
    chooser.title(request.title.c_str());
    const std::string filter = ChooserFilter(request.filter);
    if (!filter.empty()) chooser.filter(filter.c_str());
    if (request.options & ofOverwritePrompt) chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM);

    // The seed may use either separator and be relative to the current folder.
    const std::filesystem::path seedPath(NativePath(request.fileName));
    std::error_code error;
    // A bare name such as "a.png" has no parent path, so "." stands in and gives the current
    // folder.
    const std::filesystem::path folder = std::filesystem::absolute(
        seedPath.has_parent_path() ? seedPath.parent_path() : std::filesystem::path("."), error);
    if (!error) chooser.directory(folder.lexically_normal().c_str());
    const std::string name = seedPath.filename().string();
    if (!name.empty()) chooser.preset_file(name.c_str());

    // show gives 0 only for a choice; after a cancel or an error the request keeps its old file
    // name.
    if (chooser.show() != 0 || !chooser.filename() || !*chooser.filename()) return false;
    std::filesystem::path chosen(chooser.filename());
    // With the default "png", "a" becomes "a.png", while "a.b" stays as it is.
    if (!request.defaultExt.empty() && !chosen.has_extension()) chosen += "." + request.defaultExt;
    request.fileName = chosen.string();
    return true;
}
