// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/internal/system_error_text.h"

#include <cerrno>
#include <string>

namespace listoran::sheets {

// Maps an errno value to a short Russian phrase, with codes that a user would take alike sharing
// one. It works only from the number passed in and does not read errno. The phrases start in lower
// case and have no full stop, because callers such as checkFolder put them after a colon in a
// longer message.
std::string systemErrorText(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return "нет такого файла или папки";
        case EACCES:
        case EPERM:
            return "нет прав доступа";
        // A used-up quota is told as a full disk, even if the disk itself has room left.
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
        case ENAMETOOLONG:
            return "слишком длинное имя";
        case EMFILE:
        case ENFILE:
            return "открыто слишком много файлов";
        case ELOOP:
            return "слишком много символических ссылок подряд";
        case ENOMEM:
            return "не хватило памяти";
        case EEXIST:
            return "такой файл уже есть";
        case ENOTEMPTY:
            return "папка не пуста";
        case EBUSY:
        case ETXTBSY:
            return "файл занят";
        case EXDEV:
            return "файл нельзя переместить на другой диск";
        case ENXIO:
        case ENODEV:
            return "нет такого устройства";
        case EINVAL:
            return "недопустимое значение";
        // EWOULDBLOCK has the same value on Linux, so a case of its own here would not compile.
        case EAGAIN:
            return "ресурс временно недоступен";
        case EINTR:
            return "прервано сигналом";
        case EPIPE:
        case ECONNRESET:
            return "соединение разорвано";
        case ECONNREFUSED:
            return "в соединении отказано";
        case ETIMEDOUT:
            return "время ожидания истекло";
        case EHOSTUNREACH:
        case ENETUNREACH:
            return "сеть недоступна";
        case EOVERFLOW:
            return "значение слишком велико";
        // The number stays in the text so that an unlisted code can still be told from others.
        default:
            // The system's own words would be English amid Russian.
            return "системная ошибка " + std::to_string(errorNumber);
    }
}

}  // namespace listoran::sheets
