#pragma once
// Small text helpers the windows use when they fill a report.

#include <QString>
#include <QStringList>

namespace ses {

// A check box in a label-and-value table.
inline QString plusMinus(bool checked) {
    return checked ? QStringLiteral("+") : QStringLiteral("-");
}

// Column titles for a report's header row: without the padding spaces that align them in the
// window, which the word processor keeps and breaks the title after ("Рсп" over ", Вт"); a
// narrow column then breaks a title between its words only ("Рсп," over "Вт").
inline QStringList reportColumnTitles(const QStringList& titles) {
    QStringList cells;
    cells.reserve(titles.size());
    for (const QString& t : titles)
        cells << t.simplified();
    return cells;
}

// An interval of hours for a report cell: "8‑12" with a non-breaking hyphen, so that the word
// processor does not break it after the hyphen.
inline QString reportInterval(const QString& from, const QString& to) {
    return from + QChar(0x2011) + to;
}

} // namespace ses
