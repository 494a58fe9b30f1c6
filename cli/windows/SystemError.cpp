/*
 * Words Windows error codes for the user, several codes sharing one text where the reason is the
 * same to them; the folder check leaves any refusal to the save itself.
 */
#include "SystemError.h"

#include <windows.h>

#include <string>

AnsiString SystemErrorText(int code) {
    const auto error = static_cast<DWORD>(code);
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "нет такой папки или файла";
    case ERROR_ACCESS_DENIED:
        return "нет прав доступа или файл только для чтения";
    case ERROR_WRITE_PROTECT:
        return "носитель защищён от записи";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "на диске нет места";
    case ERROR_FILENAME_EXCED_RANGE:
        return "слишком длинное имя";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return "канал закрыт читающей стороной";
    default:
        // Codes without a text of their own are given by number: 32 ends the line as 32.
        return "системная ошибка " + std::to_string(error);
    }
}

// Windows tells what a folder takes only when a file is made in it.
std::optional<AnsiString> FolderWriteRefusal(const AnsiString&) { return std::nullopt; }
