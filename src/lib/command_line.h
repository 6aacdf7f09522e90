#pragma once
// The raw arguments of a program, checked before the toolkit decodes them: an argument that is
// not valid in the file system's encoding would come out with U+FFFD in place of its bad bytes,
// a path to a file that is not there (or, worse, to another one).

#include <QByteArray>
#include <QString>

namespace ses {

// The argument's bytes written so that a person can read them: valid text as it is, every byte
// that is no part of it as \xNN.
QString shownArgument(const QByteArray& bytes);

// Why arguments 1..argc-1 cannot be taken: the first one that does not read back to its own bytes
// through QFile::decodeName and QFile::encodeName, named by its number and its bytes; empty when
// every one does.
QString argumentRefusal(int argc, const char* const* argv);

} // namespace ses
