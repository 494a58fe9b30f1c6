#include "FileDialog.h"

#include <windows.h>

#include <commdlg.h>

#include "FileDialogs.h"
#include "Utf16.h"

namespace {

// The library's options are the dialog's own flags.
constexpr struct {
    unsigned option;
    DWORD flag;
} OptionFlags[] = {
    {ofHideReadOnly, OFN_HIDEREADONLY},       {ofPathMustExist, OFN_PATHMUSTEXIST},
    {ofFileMustExist, OFN_FILEMUSTEXIST},     {ofEnableSizing, OFN_ENABLESIZING},
    {ofDontAddToRecent, OFN_DONTADDTORECENT}, {ofOverwritePrompt, OFN_OVERWRITEPROMPT},
    {ofCreatePrompt, OFN_CREATEPROMPT},
};

// The library's "description|mask|…" as the dialog's "description\0mask\0…\0".
std::wstring DialogFilter(const AnsiString& filter) {
    if (filter.empty()) return {};
    std::wstring result = Widen(filter);
    for (wchar_t& c : result)
        if (c == L'|') c = L'\0';
    result.push_back(L'\0');
    return result;
}

}  // namespace

bool RunWin32FileDialog(FileDialogRequest& request) {
    // Room for the longest path the system takes.
    std::wstring file(32768, L'\0');
    const std::wstring seed = Widen(request.fileName);
    seed.copy(file.data(), std::min(seed.size(), file.size() - 1));
    const std::wstring filter = DialogFilter(request.filter);
    const std::wstring title = Widen(request.title);
    const std::wstring defaultExt = Widen(request.defaultExt);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    // The current folder stays the program's, as on Linux, so that the other
    // relative names on the page keep their meaning.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
    for (const auto& entry : OptionFlags)
        if (request.options & entry.option) dialog.Flags |= entry.flag;

    if (!(request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return false;
    request.fileName = Narrow(file.c_str());
    return true;
}
