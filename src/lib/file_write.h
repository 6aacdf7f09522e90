#pragma once
// Writing a file the user named, with one rule for every writer of the program and of the data
// tool (table and catalog exports, the hours of a year, the steps of a simulation, reports, the
// windows' CSV files):
// - the target is judged by what it is, not by the name given: links are resolved and files are
//   compared by device and inode, so a symbolic or a hard link to a protected file is that file;
// - never written: the open data directories' database, its journals and lock (by name anywhere
//   and by identity), any other SQLite database, a folder, a device, a pipe or a socket, and in a
//   data directory anything but a CSV file or a report;
// - a link the user named is replaced by the new file, never written through: the file it points
//   to stays as it was;
// - the bytes go to a temporary file beside the target and take its name only when all of them
//   are on the disk, so a full disk or a kill leaves the old file whole;
// - every failure is told in Russian by its cause (full disk, no rights, no such folder, a
//   read-only file system).

#include "lib/file_errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ses {

// Marks `dir` as a data directory whose files named `names` (the database, its journals, the
// lock) no writer of this process may write over; the names are refused in any folder. Called
// by whatever opens a data directory; may be called again for the same folder.
void protectDataFiles(const QString& dir, const QStringList& names);

// Why `path` may not be written (the whole message, naming the file), or empty when it may.
QString writeRefusal(const QString& path);

// One file written whole or not at all. open() checks the target and starts a temporary file
// beside it; write() appends; commit() puts the bytes on the disk and gives them the target's
// name. A writer destroyed before its commit leaves nothing behind. After a failure error()
// holds the message and every later call fails.
class FileWriter {
public:
    explicit FileWriter(QString path);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    bool open();
    bool write(const QByteArray& bytes);
    bool commit();
    const QString& error() const { return m_error; }

private:
    bool fail(const QString& cause);
    void discard();

    QString m_path;
    QByteArray m_temp; // the temporary file's native name while it exists
    int m_fd = -1;
    QString m_error;
};

// The bytes as `path` through a FileWriter: empty when written, else the message.
QString writeFileWhole(const QString& path, const QByteArray& bytes);

} // namespace ses
