/*
 * Runs the file dialogs through the widget set and judges the names typed into them. Execute
 * copies the component's properties into a request and takes back only the file name;
 * JudgeFileName works from such a request and the disk, and changes neither.
 */
#include "FileDialogs.h"

#include <filesystem>
#include <system_error>

#include "WidgetSet.h"

bool TOpenDialog::Execute() {
    FileDialogRequest request{.save = Saving(), .title = Title, .fileName = FileName, .filter = Filter,
                              .defaultExt = DefaultExt, .options = Options};
    // On a cancelled dialog FileName keeps its earlier value.
    if (!CurrentWidgetSet().RunFileDialog(request)) return false;
    FileName = request.fileName;
    return true;
}

FileNameVerdict JudgeFileName(const FileDialogRequest& request, const AnsiString& given) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overloads do not throw; a failed query counts as no file. So does a folder,
    // which ofFileMustExist therefore refuses.
    const auto isFile = [&error](const fs::path& path) { return fs::exists(path, error) && !fs::is_directory(path, error); };
    // When saving with defaultExt "txt", "report" becomes "report.txt", but "report.v2" already
    // has an extension and stays.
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
