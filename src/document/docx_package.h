#pragma once
// A WordprocessingML (DOCX) package written straight from the report's QTextDocument: its
// paragraphs with their alignment, bold and italic, its tables with borders and repeated header
// rows, its pictures as PNG media, on A4 pages with page numbers in the footer.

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
    int headerRows = 0;              // the first rows repeated on every page the table runs onto
};

struct DocxPage {
    qreal widthMm = 210;
    qreal heightMm = 297;
    qreal marginMm = 20; // on every side
};

// The package's bytes (a zip archive). `title` goes into the document's properties.
QByteArray docxPackage(const QTextDocument& document, const std::vector<DocxTableLayout>& tables,
                       const QString& title, const DocxPage& page = {});

} // namespace ses
