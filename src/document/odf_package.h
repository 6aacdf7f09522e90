#pragma once
// Small repairs of the ODF text packages the document writer produces: the package is read,
// content.xml is amended and the package is written again (entries stored, mimetype first).

#include "document/page_roles.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class QTextDocument;

namespace ses {

using ZipEntries = std::vector<std::pair<QByteArray, QByteArray>>; // name, data

// The entries of a zip archive (stored or deflated); nullopt for a damaged archive.
std::optional<ZipEntries> readZip(const QByteArray& zip);
QByteArray writeZip(const ZipEntries& entries);

// The writer names a style for every table cell but never defines it, so word processors show
// its tables without borders. Defines each missing cell style with a thin black border.
QByteArray defineCellStyles(const QByteArray& contentXml);

// Nor does it say which rows head a table, nor keep a row on one page: in the k-th table the first
// tables[k].headerRows rows become header rows (a word processor repeats them on every page the
// table runs onto), and every row is kept from breaking between pages; a short table is kept from
// breaking between its rows, a table followed by its note keeps with it. (The last rows of a long
// table have no way of keeping together in ODF.)
QByteArray markTableRows(const QByteArray& contentXml, const std::vector<TableRole>& tables);

// The document marks its headings' paragraphs as lines not to break apart, which the writer
// exports as fo:keep-together="true" (not a value word processors read). Those paragraphs are
// kept together and with the next paragraph or table: a heading never ends a page.
QByteArray keepHeadingsWithNext(const QByteArray& contentXml);

// A line break the writer sets as a tab and a line break: the line break alone.
QByteArray joinLineBreaks(const QByteArray& contentXml);

// What the package's pages need beyond content.xml as the writer leaves it.
struct OdfPages {
    std::vector<TableRole> tables;                // of the tables of the document, in order
    std::map<QString, BlockRole> paragraphStyles; // the writer's paragraph styles with a role
    QString header;                               // a line at the top of every page
    PageGeometry page;
};

// One walk over the document: its tables' roles and the writer's names of the paragraph styles
// of the blocks that carry a role.
OdfPages odfPages(const QTextDocument& document, const QString& header, const PageGeometry& page);

// The paragraph styles' roles: a turn to landscape pages or back gives the paragraph the master
// page of that orientation, an outline level makes the paragraph a heading of that level, a line
// kept with the next one keeps so, and the run of contents lines becomes an index of the outline's
// first level, its lines as they are (the word processor updates them).
QByteArray applyParagraphRoles(const QByteArray& contentXml,
                               const std::map<QString, BlockRole>& styles);

// styles.xml: the portrait master page ("Standard") and the landscape one, A4 with equal margins,
// the header line at the top and the page number at the bottom of every page, and the contents'
// paragraph style.
QByteArray pageStyles(const OdfPages& pages);

// readZip + the repairs of content.xml above + styles.xml (named in the manifest) + writeZip; the
// package unchanged when unreadable.
QByteArray repairedPackage(const QByteArray& odt, const OdfPages& pages);

} // namespace ses
