#include "lib/file_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ses {

namespace {

// Shared by every writer and thread, and guarded by `lock`; it only grows through
// protectDataFiles.
struct Protected {
    QMutex lock;
    std::set<QString> dirs;  // canonical paths of the data directories
    std::set<QString> names; // their own files' names, refused in any folder
};

Protected& registry() {
    // Built on first use; C++ makes a function-local static's initialisation thread-safe.
    static Protected p;
    return p;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The file a chain of symbolic links ends at (absolute; it may not exist). A loop or a chain of
// more than 40 links, as the system itself allows, gives an empty path.
QString linkEnd(const QString& path) {
    QString at = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        // A path that does not exist, or that is no link, ends the chain, so the last name reached
        // is returned.
        if (::lstat(native(at).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        char buffer[4096];
        // One byte is kept back from the buffer. A failed or empty readlink gives an empty path,
        // which writeRefusal reports as a loop.
        const ssize_t n = ::readlink(native(at).constData(), buffer, sizeof buffer - 1);
        if (n <= 0)
            return {};
        const QString target = QFile::decodeName(QByteArray(buffer, int(n)));
        // A relative target is taken from the folder of the link that holds it, not from the
        // working directory.
        at = QDir::cleanPath(QDir::isAbsolutePath(target)
                                 ? target
                                 : QFileInfo(at).absolutePath() + QLatin1Char('/') + target);
    }
    return {};
}

// The folder of `file` with its own links resolved, or its absolute path when it is not there.
QString canonicalFolder(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? folder : canonical;
}

bool sameFile(const struct stat& a, const QString& other) {
    struct stat b {};
    return ::stat(native(other).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool isSqliteDatabase(const QString& path) {
    QFile f(path);
    // The first 16 bytes of every SQLite file are this header, including its terminating zero.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// The suffixes a writer may leave in a data directory: table exports and reports.
bool writtenIntoDataDir(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("odt") ||
           suffix == QLatin1String("docx") || suffix == QLatin1String("pdf");
}

} // namespace

void protectDataFiles(const QString& dir, const QStringList& names) {
    Protected& p = registry();
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    QMutexLocker locker(&p.lock);
    // A directory that does not exist yet is kept by its absolute path, since it has no canonical
    // one.
    p.dirs.insert(canonical.isEmpty() ? QFileInfo(dir).absoluteFilePath() : canonical);
    for (const QString& n : names)
        p.names.insert(n);
}

QString systemErrorText(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("на диске нет свободного места");
    case EFBIG:
        return QStringLiteral("на диске нет места: превышен наибольший размер файла");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись");
    case ENOENT:
        return QStringLiteral("такой папки нет");
    case ENOTDIR:
        return QStringLiteral("часть пути - не папка");
    case EROFS:
        return QStringLiteral("файловая система доступна только для чтения");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода диска");
    case ELOOP:
        return QStringLiteral("ссылки образуют петлю");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят другой программой");
    case EXDEV:
        return QStringLiteral("файл на другом диске");
    default:
        return QStringLiteral("системная ошибка %1 (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString writeRefusal(const QString& path) {
    const auto refused = [&path](const QString& why) {
        return QStringLiteral("Файл \"%1\" не записан: %2.").arg(shown(path), why);
    };
    if (path.isEmpty())
        return QStringLiteral("Не указано имя файла для записи.");
    // The name must come back unchanged from the file system's encoding, or the file would be
    // created under a different name.
    if (QFile::decodeName(native(path)) != path)
        return refused(QStringLiteral("имя файла нельзя записать в кодировке файловой системы"));
    const QString end = linkEnd(path);
    if (end.isEmpty())
        return refused(QStringLiteral("ссылки образуют петлю"));
    // Both the folder the link sits in and the folder of its target are checked, so a link cannot
    // carry a write into or out of a data directory unnoticed.
    const QString endFolder = canonicalFolder(end);
    const QString endName = QFileInfo(end).fileName();
    const QString ownFolder = canonicalFolder(path);
    {
        Protected& p = registry();
        QMutexLocker locker(&p.lock);
        // The name itself or the file its links end at: either is one of a data directory's own.
        for (const QString& name : {QFileInfo(path).fileName(), endName})
            if (p.names.count(name))
                return refused(QStringLiteral("это файл базы данных программы, он не будет "
                                              "перезаписан; укажите другое имя"));
        for (const QString& dir : p.dirs) {
            // A hard link elsewhere to one of them is the same file.
            struct stat st {};
            // Files are compared by device and inode, so a hard link under another name or folder
            // is still recognised.
            if (::stat(native(end).constData(), &st) == 0)
                for (const QString& name : p.names)
                    if (sameFile(st, QDir(dir).filePath(name)))
                        return refused(QStringLiteral("это файл базы данных программы, он не "
                                                      "будет перезаписан; укажите другое имя"));
            // In a data directory only CSV and report files may be written, judged by the name's
            // suffix.
            if ((dir == endFolder && !writtenIntoDataDir(endName)) ||
                (dir == ownFolder && !writtenIntoDataDir(QFileInfo(path).fileName())))
                return refused(QStringLiteral("в каталог данных программы записываются только "
                                              "файлы CSV и отчеты (.csv, .odt, .docx, .pdf)"));
        }
    }
    struct stat st {};
    if (::stat(native(end).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return refused(QStringLiteral("это папка; укажите имя файла"));
        if (S_ISFIFO(st.st_mode))
            return refused(QStringLiteral("это канал (pipe), а не файл"));
        if (S_ISSOCK(st.st_mode))
            return refused(QStringLiteral("это сокет, а не файл"));
        if (!S_ISREG(st.st_mode))
            return refused(QStringLiteral("это устройство, а не файл"));
        if (isSqliteDatabase(end))
            return refused(QStringLiteral("это файл базы данных, он не будет перезаписан"));
        // errno comes from access, so the message gives its cause, such as a read-only file
        // system.
        if (::access(native(end).constData(), W_OK) != 0)
            return refused(systemErrorText(errno));
    }
    struct stat folder {};
    const QString parent = QFileInfo(path).absolutePath();
    // A new file needs an existing parent folder; the message names that folder.
    if (::stat(native(parent).constData(), &folder) != 0)
        return QStringLiteral("Файл \"%1\" не записан: папки \"%2\" нет.")
            .arg(shown(path), shown(parent));
    if (!S_ISDIR(folder.st_mode))
        return QStringLiteral("Файл \"%1\" не записан: \"%2\" - не папка.")
            .arg(shown(path), shown(parent));
    return {};
}

FileWriter::FileWriter(QString path) : m_path(std::move(path)) {}

FileWriter::~FileWriter() {
    discard();
}

void FileWriter::discard() {
    // Can be called any number of times: the descriptor and the temporary name are reset, so
    // nothing is closed or deleted twice.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.isEmpty())
        ::unlink(m_temp.constData());
    m_temp.clear();
}

bool FileWriter::fail(const QString& cause) {
    // errno is saved before discard's close and unlink can overwrite it.
    const int saved = errno;
    discard();
    m_error = QStringLiteral("Не удалось записать файл \"%1\": %2. Прежний файл не изменен.")
                  .arg(shown(m_path), cause);
    errno = saved;
    return false;
}

bool FileWriter::open() {
    // A writer that has failed stays failed, and m_error keeps the first message.
    if (!m_error.isEmpty())
        return false;
    m_error = writeRefusal(m_path);
    if (!m_error.isEmpty())
        return false;
    // Beside the name given (a link's own folder, not its target's): the rename then replaces
    // the name itself.
    const QFileInfo info(m_path);
    const QString folder = info.absolutePath();
    struct stat old {};
    const bool existed = ::stat(native(m_path).constData(), &old) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The temporary name is hidden, beside the target and random, such as
        // ".report.pdf.0a1b2c3d.tmp". O_EXCL makes a name already taken fail with EEXIST, and the
        // loop then tries another.
        const QString name =
            QStringLiteral(".%1.%2.tmp")
                .arg(info.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        m_temp = native(QDir(folder).filePath(name));
        m_fd = ::open(m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            break;
        const int why = errno;
        m_temp.clear();
        if (why != EEXIST) {
            errno = why;
            return fail(systemErrorText(why));
        }
    }
    // All 100 names were taken, so the writer fails with the EEXIST message.
    if (m_fd < 0)
        return fail(systemErrorText(EEXIST));
    // The file replaced keeps its permissions.
    if (existed)
        ::fchmod(m_fd, old.st_mode & 07777);
    return true;
}

bool FileWriter::write(const QByteArray& bytes) {
    if (m_fd < 0)
        return false;
    const char* at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // write may take only part of the buffer, so the loop resumes from the bytes not yet
        // written; EINTR is retried.
        const ssize_t n = ::write(m_fd, at, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(systemErrorText(errno));
        }
        at += n;
        left -= n;
    }
    return true;
}

bool FileWriter::commit() {
    if (m_fd < 0)
        return false;
    // The bytes are flushed to disk before the rename, so the name never points to a file whose
    // data is still only in memory.
    if (::fsync(m_fd) != 0)
        return fail(systemErrorText(errno));
    const int fd = m_fd;
    // m_fd is cleared before the close, so a fail() after it cannot close the descriptor a second
    // time.
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(systemErrorText(errno));
    // The target is judged again: it may have become something else while the bytes were going.
    const QString refusal = writeRefusal(m_path);
    if (!refusal.isEmpty()) {
        // The temporary file is removed, and the refusal replaces the failure message, which would
        // otherwise say the old file was kept.
        discard();
        m_error = refusal;
        return false;
    }
    // The temporary file sits in the target's folder, so rename replaces the target in a single
    // step, on the same file system.
    if (::rename(m_temp.constData(), native(m_path).constData()) != 0)
        return fail(systemErrorText(errno));
    // Clearing the temporary name keeps the destructor's discard() from unlinking the file just
    // renamed into place.
    m_temp.clear();
    return true;
}

QString writeFileWhole(const QString& path, const QByteArray& bytes) {
    FileWriter f(path);
    // The calls stop at the first failure, and error() gives that step's message.
    if (f.open() && f.write(bytes) && f.commit())
        return {};
    return f.error();
}

} // namespace ses
