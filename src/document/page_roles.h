#pragma once
// What a report document says about its pages beyond what Qt's layout reads: which paragraphs
// turn the pages to landscape and back, which are the reports' titles the contents list, which
// lines keep with what follows, which tables stay whole. The writer marks them in the formats (user
// properties, so that blocks of different roles never share a format nor an ODF style); the ODF
// repairs, the DOCX writer and the PDF pages read them through the one walk below.

#include <QTextBlock>
#include <QTextFormat>

#include <vector>

class QTextDocument;
class QTextTable;

namespace ses {

enum class PageTurn { None, Landscape, Portrait };

// An A4 page with equal margins, as the three formats set it; a landscape page swaps the sides.
struct PageGeometry {
    qreal widthMm = 210;
    qreal heightMm = 297;
    qreal marginMm = 20; // on every side

    qreal pageWidthMm(bool landscape) const { return landscape ? heightMm : widthMm; }
    qreal pageHeightMm(bool landscape) const { return landscape ? widthMm : heightMm; }
    qreal textWidthMm(bool landscape) const { return pageWidthMm(landscape) - 2 * marginMm; }
    qreal textHeightMm(bool landscape) const { return pageHeightMm(landscape) - 2 * marginMm; }
};

struct BlockRole {
    int outlineLevel = 0;           // 1: a report's title, listed in the contents; 2: a heading
    PageTurn turn = PageTurn::None; // the paragraph begins pages turned so
    bool keepWithNext = false;      // a heading, a line of a note but its last
    bool contentsEntry = false;     // a line of the contents: title, tab, page number
};

// The line a title (outline level 1) is listed by in the contents: its own text unless it was
// given another.
QString contentsText(const QTextBlock& block);
void setContentsText(QTextBlockFormat& format, const QString& text);

BlockRole blockRole(const QTextBlockFormat& format);
void setBlockRole(QTextBlockFormat& format, const BlockRole& role);

// A table of this many rows or fewer is kept on one page; a longer one keeps its last
// kTailRows rows together.
constexpr int kShortTableRows = 20;
constexpr int kTailRows = 4;

struct TableRole {
    int headerRows = 0;        // repeated on every page the table runs onto
    bool keepWhole = false;    // a short table
    bool keepWithNext = false; // a note follows it
};

TableRole tableRole(const QTextTable& table);
// Each table gets an ordinal of its own, so that no two tables share a format (the ODF writer
// names a table's style after its format).
void numberTable(QTextTable& table, int ordinal);
// A table followed by its note.
void keepTableWithNext(QTextTable& table);

// The blocks and tables of the root frame in order, each with the orientation of its page.
struct BodyItem {
    QTextBlock block; // a paragraph, or invalid for a table
    QTextTable* table = nullptr;
    bool landscape = false;
};

std::vector<BodyItem> bodyItems(const QTextDocument& document);

} // namespace ses
