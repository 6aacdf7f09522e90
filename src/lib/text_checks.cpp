#include "lib/text_checks.h"

#include <QHash>

namespace ses {

qsizetype textWidth(QStringView text) {
    qsizetype width = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --width;
            ++i;
        }
    return width;
}

qsizetype repeatedName(const QStringList& names, qsizetype* first, Qt::CaseSensitivity cs) {
    // A hash, not a pairwise comparison: a hostile header may hold a million names.
    QHash<QString, qsizetype> seen;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        const QString key = cs == Qt::CaseSensitive ? names[i] : names[i].toCaseFolded();
        if (const auto it = seen.constFind(key); it != seen.constEnd()) {
            if (first)
                *first = *it;
            return i;
        }
        seen.insert(key, i);
    }
    return -1;
}

} // namespace ses
