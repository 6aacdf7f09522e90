#pragma once
// The files of a data directory that no writer may write over.

#include <QString>

namespace ses {

// Marks the data directory's database, its journals and its lock as files that no writer of this
// process may write over (lib/file_write.h). Called wherever a data directory is opened.
void protectDataDirectory(const QString& dir);

} // namespace ses
