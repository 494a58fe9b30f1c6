#include "Dialogs.h"

#include <filesystem>
#include <system_error>

#include "FileDialogs.h"
#include "WidgetSet.h"

namespace {

struct DialogType {
    BoxKind kind;
    const char* caption;  // the library's own title for the type
};

DialogType TypeOf(TMsgDlgType type) {
    switch (type) {
        case mtWarning: return {BoxKind::Warning, "Warning"};
        case mtError: return {BoxKind::Error, "Error"};
        case mtInformation: return {BoxKind::Information, "Information"};
        case mtConfirmation: break;
    }
    return {BoxKind::Confirmation, "Confirm"};
}

}  // namespace

int MessageDlg(const AnsiString& message, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    // The buttons in the library's order, left to right.
    static constexpr struct {
        TMsgDlgBtn button;
        int result;
    } order[] = {{mbYes, mrYes}, {mbNo, mrNo}, {mbOK, mrOk}, {mbCancel, mrCancel}};
    const DialogType dialog = TypeOf(type);
    MessageBoxRequest request{.kind = dialog.kind, .caption = dialog.caption, .text = message,
                              .buttons = {}, .defaultButton = mrNone};
    for (const auto& entry : order) {
        if (buttons & entry.button) request.buttons.push_back(entry.result);
    }
    if (!request.buttons.empty()) request.defaultButton = request.buttons.front();
    return CurrentWidgetSet().ShowMessageBox(request);
}

int MessageBoxA(void* owner, const char* text, const char* caption, unsigned type) {
    return CurrentWidgetSet().ShowMessageBox({.kind = (type & MB_ICONERROR) ? BoxKind::Error : BoxKind::Information,
                                              .caption = caption,
                                              .text = text,
                                              .buttons = {IDOK},
                                              .defaultButton = IDOK,
                                              .disablesWindows = owner != nullptr});
}

FileNameVerdict JudgeFileName(const FileDialogRequest& request, const AnsiString& given) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto isFile = [&error](const fs::path& path) { return fs::exists(path, error) && !fs::is_directory(path, error); };
    fs::path path(given);
    // The open dialog takes a name without extension as it is when that file exists.
    if (!request.defaultExt.empty() && !path.has_extension() && (request.save || !isFile(path)))
        path += "." + request.defaultExt;
    const AnsiString name = path.filename().string();
    const bool exists = isFile(path);
    if ((request.options & ofPathMustExist) && !fs::is_directory(path.parent_path(), error))
        return {FileNameVerdict::Refuse, path.string(), path.string() + "\nПуть не существует.\nПроверьте правильность пути."};
    if ((request.options & ofFileMustExist) && !exists)
        return {FileNameVerdict::Refuse, path.string(), name + "\nФайл не найден.\nПроверьте правильность имени файла."};
    if (request.save && exists && (request.options & ofOverwritePrompt))
        return {FileNameVerdict::Ask, path.string(), name + " уже существует.\nЗаменить его?"};
    if (request.save && !exists && (request.options & ofCreatePrompt))
        return {FileNameVerdict::Ask, path.string(), name + "\nЭтот файл не существует.\nСоздать его?"};
    return {FileNameVerdict::Accept, path.string(), ""};
}
