// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/internal/system_error_text.h"

#include <cerrno>
#include <cstring>

namespace listoran::sheets {

std::string systemErrorText(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return "нет такого файла или папки";
        case EACCES:
        case EPERM:
            return "нет прав доступа";
        case ENOSPC:
        case EDQUOT:
            return "на диске нет места";
        case EROFS:
            return "файловая система только для чтения";
        case EFBIG:
            return "файл слишком большой";
        case EISDIR:
            return "это папка";
        case ENOTDIR:
            return "часть пути — не папка";
        case EIO:
            return "ошибка ввода-вывода";
        default:
            return std::strerror(errorNumber);
    }
}

}  // namespace listoran::sheets
