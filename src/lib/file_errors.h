#pragma once
// The causes of failed file operations as the user reads them, in Russian: one wording for every
// reader and writer of outside files.

#include <QString>

namespace ses {

// The cause of a system error number ("на диске нет свободного места", "нет прав на запись").
QString systemErrorText(int error);

// Why path, which fileRefusal admitted, could not be opened for reading: the whole message with
// the system's cause in Russian.
QString openFailure(const QString& path);

} // namespace ses
