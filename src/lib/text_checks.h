#pragma once
// Checks of text from outside (typed, imported, read from a file) that every reader applies the
// same way: how wide a text is against a column's width, and whether a header names a column
// twice.

#include <QStringList>
#include <QStringView>

namespace ses {

// The width of a text as the tables' widths count it: in characters (Unicode code points), so
// that a character outside the Basic Multilingual Plane (an emoji, a rare CJK ideograph), kept as
// two UTF-16 units, counts once. The database engine's length() counts the same way. A lone
// surrogate unit counts as one character.
qsizetype textWidth(QStringView text);

// The first name of `names` given again: the index of its second occurrence, or -1 when every
// name is its own. `first` receives the index of the earlier one. Empty names name no column and
// are not compared.
qsizetype repeatedName(const QStringList& names, qsizetype* first = nullptr,
                       Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace ses
