/*
 * Turns an errno value into text. A linear search of a fixed table finds the English string to
 * translate, and a number that is not in the table falls back to strerror.
 */
#include "systemerrortext.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace {

struct Reason
{
    int error;
    const char *text; // as the C library says it in English
};

// clang-format off
const Reason kReasons[] = {
    {ENOSPC, QT_TRANSLATE_NOOP("SystemError", "No space left on device")},
    {EDQUOT, QT_TRANSLATE_NOOP("SystemError", "Disk quota exceeded")},
    {EFBIG, QT_TRANSLATE_NOOP("SystemError", "File too large")},
    {EACCES, QT_TRANSLATE_NOOP("SystemError", "Permission denied")},
    {EPERM, QT_TRANSLATE_NOOP("SystemError", "Operation not permitted")},
    {EROFS, QT_TRANSLATE_NOOP("SystemError", "Read-only file system")},
    {ENOENT, QT_TRANSLATE_NOOP("SystemError", "No such file or directory")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemError", "Not a directory")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemError", "Is a directory")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SystemError", "File name too long")},
    {EIO, QT_TRANSLATE_NOOP("SystemError", "Input/output error")},
    {EAGAIN, QT_TRANSLATE_NOOP("SystemError", "Resource temporarily unavailable")},
    {ENOMEM, QT_TRANSLATE_NOOP("SystemError", "Cannot allocate memory")},
};
// clang-format on

} // namespace

// The context passed to translate must equal the one in the QT_TRANSLATE_NOOP entries, which only
// mark the strings for extraction; otherwise the lookup finds nothing and the English text comes
// back.
QString systemErrorText(int error)
{
    for (const Reason &reason : kReasons) {
        if (reason.error == error)
            return QCoreApplication::translate("SystemError", reason.text);
    }
    // strerror answers in the locale's encoding and may reuse its buffer, so the text is decoded
    // and copied at once.
    return QString::fromLocal8Bit(std::strerror(error));
}
