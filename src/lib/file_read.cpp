/*
 * Reads outside files whole, with a size limit and user-facing Russian messages. fileRefusal
 * checks the path with stat before anything is opened. readFileBytes then reads in pieces and
 * stops one byte past the limit. When QFile cannot open a file, openFailure opens it again with
 * the system call to learn the errno.
 */
#include "lib/file_read.h"

#include "lib/file_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ses {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

QString tooLargeRefusal(const QString& path, qint64 limit) {
    return QStringLiteral("Файл \"%1\" слишком велик: наибольший размер читаемого файла - %2 МБ. "
                          "Разделите его на части.")
        .arg(shown(path))
        .arg(limit / (1024 * 1024));
}

QString openFailure(const QString& path) {
    // The file is opened again only to obtain errno, which the failed QFile open does not report.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const int error = fd < 0 ? errno : 0;
    if (fd >= 0)
        ::close(fd);
    QString cause;
    switch (error) {
    // Opening now succeeds although QFile failed a moment before, so the file must have been held
    // or changed in between.
    case 0:
        cause = QStringLiteral("файл занят или изменился во время открытия");
        break;
    case EACCES:
    case EPERM:
        cause = QStringLiteral("нет прав на чтение");
        break;
    case ENOENT:
        cause = QStringLiteral("файл не найден");
        break;
    default:
        cause = systemErrorText(error);
    }
    return QStringLiteral("Файл \"%1\" не открывается: %2.").arg(shown(path), cause);
}

QString fileRefusal(const QString& path, qint64 limit) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    // An empty path, and any path stat cannot see, are reported as not found.
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0)
        return QStringLiteral("Файл \"%1\" не найден.").arg(shown(path));
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("\"%1\" - каталог, а не файл.").arg(shown(path));
    // Pipes are admitted as data; only regular files are checked against the limit by size, since
    // a pipe's size is not known in advance.
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))
        return QStringLiteral("\"%1\" - устройство, а не файл с данными.").arg(shown(path));
    if (!QFileInfo(path).isReadable())
        return QStringLiteral("Файл \"%1\" не читается: нет прав на чтение.").arg(shown(path));
    if (S_ISREG(st.st_mode) && st.st_size > limit)
        return tooLargeRefusal(path, limit);
    return QString();
}

FileBytes readFileBytes(const QString& path, qint64 limit) {
    FileBytes r;
    r.error = fileRefusal(path, limit);
    if (!r.error.isEmpty())
        return r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = openFailure(path);
        return r;
    }
    // In pieces, at most one byte past the limit: enough to tell a file that is too large,
    // also a pipe whose size is not known beforehand.
    QByteArray bytes;
    constexpr qint64 kPiece = 1 << 20;
    for (;;) {
        // Each read asks for at most one byte more than the room left. With a 3 MiB limit and 3
        // MiB already read, want is 1, and getting that byte proves the file too large.
        const qint64 want = std::min(kPiece, limit + 1 - qint64(bytes.size()));
        const QByteArray piece = f.read(want);
        if (f.error() != QFile::NoError) {
            r.error =
                QStringLiteral("Файл \"%1\" не прочитан: ошибка чтения диска.").arg(shown(path));
            return r;
        }
        // An empty piece with no error is end of file.
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > limit) {
            r.error = tooLargeRefusal(path, limit);
            return r;
        }
    }
    r.bytes = std::move(bytes);
    r.error.clear();
    return r;
}

} // namespace ses
