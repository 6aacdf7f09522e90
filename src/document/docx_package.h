#pragma once
// A WordprocessingML (DOCX) package written straight from the report's QTextDocument: its
// paragraphs with their alignment, bold and italic, its tables with borders and repeated header
// rows, its pictures as PNG media, on A4 pages with the header line at the top and the page number
// at the bottom; a landscape part is a section of its own, the contents a TOC field filled in
// already, the reports' titles of outline level 1 ("heading 1").

#include "document/page_roles.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QTextDocument;
class QTextTable;

namespace ses {

// What the document alone does not say about one of its tables.
struct DocxTableLayout {
    const QTextTable* table = nullptr;
    std::vector<qreal> columnPoints; // column widths, points; empty: the text width shared evenly
};

struct DocxText {
    QString title;      // goes into the document's properties
    QString pageHeader; // a line at the top of every page; none when empty
};

// The package's bytes (a zip archive).
QByteArray docxPackage(const QTextDocument& document, const std::vector<DocxTableLayout>& tables,
                       const DocxText& text, const PageGeometry& page = {});

} // namespace ses
