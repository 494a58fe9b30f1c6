/*
 * Words failed system calls for the user: common errno values get fixed Russian texts, others the
 * C library's. The folder check asks the system beforehand and words its refusal through the same
 * table.
 */
#include "SystemError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

AnsiString SystemErrorText(int code) {
    switch (code) {
    case ENOENT:
        return "нет такой папки или файла";
    case ENOTDIR:
        return "часть пути не является папкой";
    case EISDIR:
        return "это папка";
    case EACCES:
    case EPERM:
        return "нет прав доступа";
    case EROFS:
        return "файловая система только для чтения";
    case ENOSPC:
        return "на диске нет места";
    case EDQUOT:
        return "превышена дисковая квота";
    case EFBIG:
        return "файл больше допустимого размера";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case ELOOP:
        return "ссылки зациклены";
    case EPIPE:
        return "канал закрыт читающей стороной";
    case EIO:
        return "ошибка ввода-вывода";
    default:
        return std::strerror(code);
    }
}

std::optional<AnsiString> FolderWriteRefusal(const AnsiString& folder) {
    // A new file needs both write and search permission on its folder. AT_EACCESS tests the
    // effective user, by whose rights a later open is judged.
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return std::nullopt;
    return SystemErrorText(errno);
}
