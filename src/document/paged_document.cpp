#include "document/paged_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace ses {

namespace {

constexpr qreal kHeaderPoints = 10;
constexpr qreal kHeaderGapMm = 5; // between the header or the page number and the text
constexpr int kMaxKeepPasses = 40;

// The picture resources of the document by name, for the copies of its parts.
void copyPictures(const QTextDocument& from, QTextDocument& to) {
    for (QTextBlock block = from.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            to.addResource(QTextDocument::ImageResource, name,
                           from.resource(QTextDocument::ImageResource, name));
        }
    }
}

// The top of the block's first (or last) line in the document.
qreal lineTop(const QTextDocument& document, const QTextBlock& block, bool last) {
    const QRectF rect = document.documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return last ? rect.bottom() : rect.top();
    // The lines' places are kept from the layout's own position, and the rectangle begins there:
    // a line the layout moved to the next page (it did not fit) is below the rectangle's top.
    const QTextLine line = layout->lineAt(last ? layout->lineCount() - 1 : 0);
    return rect.top() + line.y();
}

} // namespace

PagedDocument::PagedDocument(const QTextDocument& document, QPdfWriter& pdf,
                             const PageGeometry& page)
    : m_page(page), m_dotsPerMm(pdf.resolution() / 25.4),
      m_deviceScale(pdf.logicalDpiY() / qreal(96)) {
    // Where each run of pages of one orientation begins.
    std::vector<std::pair<int, bool>> starts;
    for (const BodyItem& item : bodyItems(document)) {
        if (!starts.empty() && starts.back().second == item.landscape)
            continue;
        const int at = item.block.isValid() ? item.block.position() : 0;
        starts.emplace_back(starts.empty() ? 0 : at, item.landscape);
    }
    if (starts.empty())
        starts.emplace_back(0, false);

    QTextCursor cursor(
        const_cast<QTextDocument*>(&document)); // a selection only: read, not changed
    int firstPage = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        cursor.setPosition(starts[i].first);
        if (i + 1 < starts.size())
            cursor.setPosition(starts[i + 1].first, QTextCursor::KeepAnchor);
        else
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        auto part = std::make_unique<QTextDocument>();
        part->setUndoRedoEnabled(false);
        part->setDefaultFont(document.defaultFont());
        copyPictures(document, *part);
        QTextCursor(part.get()).insertFragment(cursor.selection());
        // The part begins pages of its own: a break before its first paragraph would leave one
        // empty. Its last paragraph, empty, took the format of the next part's first. A fragment
        // inserted into an empty document leaves its first paragraph in the document's format:
        // the source paragraph's (a report's title, listed in the contents) is given back.
        QTextCursor first(part.get());
        QTextBlockFormat firstFormat = document.findBlock(starts[i].first).blockFormat();
        firstFormat.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        first.setBlockFormat(firstFormat);
        QTextCursor last(part.get());
        last.movePosition(QTextCursor::End);
        if (i + 1 < starts.size() && last.block().length() == 1 && !last.currentTable())
            last.setBlockFormat(QTextBlockFormat());

        QTextFrameFormat root = part->rootFrame()->frameFormat();
        root.setMargin(0);
        part->rootFrame()->setFrameFormat(root);
        part->documentLayout()->setPaintDevice(&pdf);
        const bool landscape = starts[i].second;
        part->setPageSize(QSizeF(m_page.textWidthMm(landscape) * m_dotsPerMm,
                                 m_page.textHeightMm(landscape) * m_dotsPerMm));
        keepTogether(*part);
        const int pages = part->pageCount();
        m_parts.push_back({std::move(part), landscape, firstPage, pages});
        firstPage += pages;
    }
}

PagedDocument::~PagedDocument() = default;

int PagedDocument::pageCount() const {
    return m_parts.empty() ? 0 : m_parts.back().firstPage + m_parts.back().pages;
}

std::vector<int> PagedDocument::titlePages() const {
    std::vector<int> pages;
    for (const Part& part : m_parts) {
        const qreal pageHeight = part.document->pageSize().height();
        for (const BodyItem& item : bodyItems(*part.document)) {
            if (item.block.isValid() && blockRole(item.block.blockFormat()).outlineLevel == 1) {
                const qreal top = lineTop(*part.document, item.block, false);
                pages.push_back(part.firstPage + int(std::floor((top + 0.5) / pageHeight)) + 1);
            }
        }
    }
    return pages;
}

// Qt's layout keeps nothing with what follows it and never moves a table as a whole: the part is
// laid out, the first place where something stands apart is mended with a page break (or, inside
// a long table, by letting the row before the last rows reach down to the page's end, as the
// layout itself does with a row that does not fit), and the part is laid out again.
void PagedDocument::keepTogether(QTextDocument& part) const {
    const qreal pageHeight = part.pageSize().height();
    const auto pageOf = [pageHeight](qreal y) { return int(std::floor((y + 0.5) / pageHeight)); };
    const auto rowTop = [&part](const QTextTable& table, int row) {
        return lineTop(part, table.cellAt(row, 0).firstCursorPosition().block(), false);
    };
    // Row `row` and those after it go to the next page.
    const auto pushRows = [&](QTextTable& table, int row) {
        if (row <= table.format().headerRowCount())
            return false;
        const qreal top = rowTop(table, row);
        const qreal gap = ((pageOf(top) + 1) * pageHeight - top) / m_deviceScale + 1;
        for (int c = 0; c < table.columns(); ++c) {
            QTextTableCell cell = table.cellAt(row - 1, c);
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            const qreal padding = format.hasProperty(QTextFormat::TableCellBottomPadding)
                                      ? format.bottomPadding()
                                      : table.format().cellPadding();
            format.setBottomPadding(padding + gap);
            cell.setFormat(format);
        }
        return true;
    };

    for (int pass = 0; pass < kMaxKeepPasses; ++pass) {
        part.pageCount(); // lays the whole part out
        const std::vector<BodyItem> items = bodyItems(part);
        const int count = static_cast<int>(items.size());
        std::vector<int> first(count), last(count);
        for (int i = 0; i < count; ++i) {
            if (const QTextTable* table = items[i].table) {
                first[i] = pageOf(rowTop(*table, 0));
                last[i] = pageOf(rowTop(*table, table->rows() - 1));
            } else {
                first[i] = pageOf(lineTop(part, items[i].block, false));
                last[i] = pageOf(lineTop(part, items[i].block, true));
            }
        }
        const auto keeps = [&items](int i) {
            return items[i].table ? tableRole(*items[i].table).keepWithNext
                                  : blockRole(items[i].block.blockFormat()).keepWithNext;
        };
        // The items that keep with one another up to item i go to the next page together.
        const auto moveRun = [&](int i) {
            int j = i;
            while (j > 0 && keeps(j - 1))
                --j;
            if (QTextTable* table = items[j].table; table && table->rows() > kShortTableRows)
                return pushRows(*table, table->rows() - kTailRows);
            if (j == 0 || last[j - 1] < first[j])
                return false; // at the top of its page already
            if (QTextTable* table = items[j].table) {
                QTextTableFormat format = table->format();
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                table->setFormat(format);
            } else {
                QTextBlockFormat format;
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(items[j].block).mergeBlockFormat(format);
            }
            return true;
        };

        bool changed = false;
        for (int i = 0; i + 1 < count && !changed; ++i) {
            if (keeps(i) && first[i + 1] > last[i])
                changed = moveRun(i);
        }
        for (int i = 0; i < count && !changed; ++i) {
            QTextTable* table = items[i].table;
            if (!table || first[i] == last[i])
                continue;
            const int rows = table->rows();
            if (rows <= kShortTableRows) {
                changed = moveRun(i);
                continue;
            }
            int onLastPage = 1;
            while (onLastPage < rows && pageOf(rowTop(*table, rows - onLastPage - 1)) == last[i])
                ++onLastPage;
            if (onLastPage < kTailRows)
                changed = pushRows(*table, rows - kTailRows);
        }
        if (!changed)
            return;
    }
}

bool PagedDocument::print(QPdfWriter& pdf, const QString& header) const {
    QPainter painter;
    bool begun = false;
    QFont font = m_parts.empty() ? QFont() : m_parts.front().document->defaultFont();
    font.setPointSizeF(kHeaderPoints);
    const qreal margin = m_page.marginMm * m_dotsPerMm;
    const qreal gap = kHeaderGapMm * m_dotsPerMm;
    for (const Part& part : m_parts) {
        const QSizeF body = part.document->pageSize();
        const qreal pageHeight = m_page.pageHeightMm(part.landscape) * m_dotsPerMm;
        for (int page = 0; page < part.pages; ++page) {
            pdf.setPageOrientation(part.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            if (begun) {
                pdf.newPage();
            } else {
                if (!painter.begin(&pdf))
                    return false;
                begun = true;
            }
            painter.save();
            painter.translate(margin, margin - page * body.height());
            QAbstractTextDocumentLayout::PaintContext context;
            // The clip of the layout a little shorter than the page: a block that begins the next
            // page is not drawn (hidden by the painter's clip, but still in the page's text).
            context.clip = QRectF(0, page * body.height(), body.width(), body.height() - 1);
            context.palette.setColor(QPalette::Text, Qt::black);
            painter.setClipRect(QRectF(QPointF(0, page * body.height()), body));
            part.document->documentLayout()->draw(&painter, context);
            painter.restore();

            painter.setFont(font);
            painter.setPen(Qt::black);
            if (!header.isEmpty()) {
                painter.drawText(QRectF(margin, 0, body.width(), margin - gap),
                                 Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, header);
            }
            painter.drawText(QRectF(margin, pageHeight - margin + gap, body.width(), margin - gap),
                             Qt::AlignHCenter | Qt::AlignTop,
                             QString::number(part.firstPage + page + 1));
        }
    }
    return !begun || painter.end();
}

} // namespace ses
