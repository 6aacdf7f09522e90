#include "document/document_report_writer.h"

#include "document/docx_package.h"
#include "document/odf_package.h"
#include "document/paged_document.h"
#include "lib/file_write.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <numeric>

namespace ses {

namespace {

// The word processor names the font; where it is missing the serif fallbacks render it.
const QString kFontFamily = QStringLiteral("Times New Roman");
const QStringList kFontFamilies = {kFontFamily, QStringLiteral("Liberation Serif"),
                                   QStringLiteral("DejaVu Serif")};
constexpr qreal kTextPoints = 12;
constexpr qreal kCellPoints = 10;
constexpr qreal kCellPadding = 2;    // document pixels
constexpr qreal kBorderWidth = 1;    // document pixels
constexpr qreal kPixelsPerInch = 96; // document pixels, as the text layout and the ODF writer
constexpr PageGeometry kPage{210, 297, 20};
constexpr int kMaxTitleChars = 80;
// A picture of this resolution or more is a print rendering set at its real size; below it, one
// image pixel is a screen pixel.
constexpr qreal kPrintDotsPerInch = 120;

QTextCharFormat charFormat(qreal points, bool bold = false, bool italic = false) {
    QTextCharFormat format;
    format.setFontFamilies(kFontFamilies);
    // The ODF writer takes the family from the single-family property.
    format.setProperty(QTextFormat::OldFontFamily, kFontFamily);
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    return format;
}

QTextBlockFormat blockFormat(Qt::Alignment alignment) {
    QTextBlockFormat format;
    format.setAlignment(alignment);
    return format;
}

// "\r" ends a paragraph; a "\n" or "\r\n" the same.
QStringList paragraphsOf(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(u'\n', u'\r');
    return text.split(u'\r');
}

// Lines in a table cell: a cell may hold several lines, broken within its one paragraph (a
// paragraph break would make the ODF writer split the cell in two), but never a tab-stop jump out
// of it.
QString cellText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', QChar::LineSeparator);
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

// The empty paragraph right below a table.
bool rightBelowTable(const QTextBlock& block) {
    return block.length() == 1 && block.previous().isValid() &&
           QTextCursor(block.previous()).currentTable() && !QTextCursor(block).currentTable();
}

void setUpPdf(QPdfWriter& pdf) {
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // The pages paint their header and number in the margins themselves.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// A number as the program writes it: "12", "-0,5", "1 250,75" (digits grouped by spaces).
bool isNumber(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^[+\\-\u2212]?\\d[\\d \u00A0\u202F]*(,\\d+)?$"));
    return number.match(text.trimmed()).hasMatch();
}

struct FittedColumns {
    qreal fontPoints;
    std::vector<qreal> widths; // points, padding and border included
};

// Each column as wide as its widest line. Where the table would overrun the text width of the
// page, each column is at least as wide as its widest word (a word broken inside reads badly:
// "автоматиче-ский") and the rest of the width is shared in proportion to what the columns lack
// of their widest lines; where even the widest words overrun it (the fourteen columns of the
// monthly table), the table is set a point or two smaller first.
FittedColumns fittedColumns(const std::vector<QStringList>& rows, int columns,
                            qreal textWidthPoints) {
    QImage pointDevice(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(72 / 0.0254);
    pointDevice.setDotsPerMeterX(dotsPerMeter);
    pointDevice.setDotsPerMeterY(dotsPerMeter);
    // Padding and border, and two points to spare.
    const qreal extra = (2 * kCellPadding + kBorderWidth) * 72 / kPixelsPerInch + 2;
    const auto sum = [](const std::vector<qreal>& widths) {
        return std::accumulate(widths.begin(), widths.end(), qreal(0));
    };

    std::vector<qreal> least;
    for (const qreal points : {kCellPoints, kCellPoints - 1, kCellPoints - 2}) {
        const QFontMetricsF metrics(charFormat(points).font(), &pointDevice);
        // The word processor sets the same font about one per cent wider than Qt measures it (a
        // label measured to fit its column broke before its last word).
        const auto width = [&metrics, extra](const QString& text) {
            return metrics.horizontalAdvance(text) * 1.015 + extra;
        };
        std::vector<qreal> wanted(columns, extra);
        least.assign(columns, extra);
        for (const QStringList& row : rows) {
            for (int c = 0; c < std::min<int>(columns, row.size()); ++c) {
                for (const QString& line : cellText(row[c]).split(QChar::LineSeparator)) {
                    wanted[c] = std::max(wanted[c], width(line));
                    for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
                        least[c] = std::max(least[c], width(word));
                }
            }
        }
        const qreal wantedTotal = sum(wanted);
        const qreal leastTotal = sum(least);
        if (wantedTotal <= textWidthPoints)
            return {points, wanted};
        if (leastTotal <= textWidthPoints) {
            const qreal share = (textWidthPoints - leastTotal) / (wantedTotal - leastTotal);
            for (int c = 0; c < columns; ++c)
                least[c] += (wanted[c] - least[c]) * share;
            return {points, least};
        }
    }
    // Too many columns for the page at any size: the smallest, words broken where they must.
    const qreal scale = textWidthPoints / sum(least);
    for (qreal& w : least)
        w *= scale;
    return {kCellPoints - 2, least};
}

QString sanitizedFileName(QString name) {
    static const QString invalid = QStringLiteral("<>:\"/\\|?*");
    name = name.simplified(); // the title's paragraph breaks and tabs
    for (QChar& ch : name) {
        if (ch.unicode() < 0x20 || invalid.contains(ch))
            ch = u'_';
    }
    name = name.trimmed().left(kMaxTitleChars).trimmed();
    // The title's closing full stop would stand before the time; it is dropped.
    while (name.endsWith(u'.'))
        name.chop(1);
    return name.trimmed();
}

} // namespace

DocumentReportWriter::DocumentReportWriter(QString reportsDir, Format format)
    : m_reportsDir(std::move(reportsDir)), m_format(format),
      m_clock([] { return QDateTime::currentDateTime(); }) {
    startDocument();
}

DocumentReportWriter::~DocumentReportWriter() = default;

QString DocumentReportWriter::defaultReportsDir() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
           QStringLiteral("/Отчеты Tovrel SES");
}

void DocumentReportWriter::startDocument() {
    m_tables.clear();
    m_document = std::make_unique<QTextDocument>();
    m_document->setUndoRedoEnabled(false);
    m_document->setDefaultFont(charFormat(kTextPoints).font());
    m_cursor = QTextCursor(m_document.get());
    m_cursor.setBlockFormat(blockFormat(Qt::AlignLeft));
    m_cursor.setBlockCharFormat(charFormat(kTextPoints));
    m_firstTitle.clear();
    m_hasTitle = false;
    m_pictureCount = 0;
    m_landscape = false;
    m_pendingTurn = PageTurn::None;
    m_titlePending = false;
    m_contentsAt = -1;
    m_contentsLines = 0;
}

qreal DocumentReportWriter::textWidthPixels() const {
    return kPage.textWidthMm(m_landscape) / 25.4 * kPixelsPerInch;
}

void DocumentReportWriter::openReport() {
    m_titlePending = true;
    // A report opened on a document nothing was written into (the writer's own, or one whose
    // reports wrote nothing) simply starts it.
    if (m_document->isEmpty())
        return;
    // The earlier report's last paragraph stays as it is: the new report starts with a
    // paragraph of its own.
    if (m_cursor.block().length() > 1 || QTextCursor(m_cursor.block()).currentTable())
        m_cursor.insertBlock(blockFormat(Qt::AlignLeft), charFormat(kTextPoints));
    m_newPagePending = true;
    breakPageIfStarting();
}

void DocumentReportWriter::beginLandscape() {
    startPart(PageTurn::Landscape);
}

void DocumentReportWriter::endLandscape() {
    startPart(PageTurn::Portrait);
}

void DocumentReportWriter::startPart(PageTurn turn) {
    const bool landscape = turn == PageTurn::Landscape;
    if (landscape == m_landscape)
        return; // turned so already
    m_landscape = landscape;
    if (m_cursor.block().length() > 1 || QTextCursor(m_cursor.block()).currentTable())
        m_cursor.insertBlock(blockFormat(Qt::AlignLeft), charFormat(kTextPoints));
    // A document that begins with a landscape part has no page to break.
    m_newPagePending = !m_document->isEmpty() || m_pendingTurn != PageTurn::None;
    m_pendingTurn = turn;
    breakPageIfStarting();
}

void DocumentReportWriter::breakPageIfStarting() {
    if (!m_newPagePending && m_pendingTurn == PageTurn::None)
        return;
    QTextBlockFormat format = m_cursor.blockFormat();
    if (m_newPagePending)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    BlockRole role = blockRole(format);
    role.turn = m_pendingTurn;
    setBlockRole(format, role);
    m_cursor.setBlockFormat(format);
}

void DocumentReportWriter::setRole(const QTextBlock& block,
                                   const std::function<void(BlockRole&)>& change) {
    QTextBlockFormat format = block.blockFormat();
    BlockRole role = blockRole(format);
    change(role);
    setBlockRole(format, role);
    QTextCursor(block).setBlockFormat(format);
}

void DocumentReportWriter::writeContents() {
    if (m_contentsAt >= 0)
        return;
    writeParagraphs(QStringLiteral("Содержание\r"), blockFormat(Qt::AlignHCenter),
                    charFormat(kTextPoints, true));
    // One line to begin with, filled in when the document is saved.
    QTextBlockFormat line = blockFormat(Qt::AlignLeft);
    line.setTabPositions({QTextOption::Tab(textWidthPixels() - 1, QTextOption::RightTab)});
    setBlockRole(line, {0, PageTurn::None, false, true});
    m_cursor.setBlockFormat(line);
    m_cursor.setBlockCharFormat(charFormat(kTextPoints));
    m_contentsAt = m_cursor.block().position();
    m_contentsLines = 1;
    m_cursor.insertBlock(blockFormat(Qt::AlignLeft), charFormat(kTextPoints));
}

QStringList DocumentReportWriter::contentsTitles() const {
    QStringList titles;
    for (const BodyItem& item : bodyItems(*m_document)) {
        if (item.block.isValid() && item.block.position() > m_contentsAt &&
            blockRole(item.block.blockFormat()).outlineLevel == 1)
            titles << contentsText(item.block);
    }
    return titles;
}

void DocumentReportWriter::writeContentsLines(const QStringList& titles,
                                              const std::vector<int>& pages) {
    QTextCursor cursor(m_document.get());
    cursor.setPosition(m_contentsAt);
    const QTextBlock last =
        m_document->findBlockByNumber(cursor.block().blockNumber() + m_contentsLines - 1);
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    const QTextBlockFormat line = cursor.blockFormat();
    const QTextCharFormat chars = charFormat(kTextPoints);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(line, chars);
        cursor.insertText(titles[i] + u'\t' + QString::number(pages[i]), chars);
    }
    m_contentsLines = std::max<int>(1, static_cast<int>(titles.size()));
}

// The page numbers come from the PDF's layout, the contents' own lines included: laid out with the
// numbers of the previous pass until they no longer change.
void DocumentReportWriter::fillContents() {
    if (m_contentsAt < 0)
        return;
    const QStringList titles = contentsTitles();
    std::vector<int> pages(titles.size(), 0);
    for (int pass = 0; pass < 4; ++pass) {
        writeContentsLines(titles, pages);
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&sink);
        setUpPdf(pdf);
        std::vector<int> laid = PagedDocument(*m_document, pdf, kPage).titlePages();
        // The titles before the contents (a title page's) are not listed.
        laid.erase(laid.begin(), laid.end() - std::min(laid.size(), pages.size()));
        if (laid == pages)
            return;
        pages = std::move(laid);
    }
}

void DocumentReportWriter::writeTitle(const QString& text) {
    if (!m_hasTitle) {
        m_hasTitle = true;
        m_firstTitle = text;
    }
    const int from = m_cursor.blockNumber();
    writeParagraphs(text, blockFormat(Qt::AlignHCenter), charFormat(kTextPoints, true));
    // The report's title proper, listed in the contents: the first paragraph of its first title.
    for (QTextBlock block = m_document->findBlockByNumber(from);
         m_titlePending && block.isValid() && block.blockNumber() <= m_cursor.blockNumber();
         block = block.next()) {
        if (!block.text().trimmed().isEmpty()) {
            setRole(block, [](BlockRole& role) { role.outlineLevel = 1; });
            if (!m_contentsEntry.isEmpty()) {
                QTextBlockFormat format = block.blockFormat();
                setContentsText(format, m_contentsEntry);
                QTextCursor(block).setBlockFormat(format);
                m_contentsEntry.clear();
            }
            m_titlePending = false;
        }
    }
}

void DocumentReportWriter::writeHeading(const QString& text) {
    // A heading right below a table would sit on its bottom border: it keeps a line's room above
    // it, as the headings that begin with "\r" leave themselves. (A note below a table, written as
    // text, stays close to it.)
    const QTextBlock block = m_cursor.block();
    const bool belowTable = !m_newPagePending && !text.startsWith(u'\r') && rightBelowTable(block);
    // Lines kept together mark a heading for the package repair, which keeps it with what follows
    // (keepHeadingsWithNext).
    QTextBlockFormat heading = blockFormat(Qt::AlignLeft);
    heading.setNonBreakableLines(true);
    setBlockRole(heading, {2, PageTurn::None, true, false});
    writeParagraphs(text, heading, charFormat(kTextPoints, true, true));
    if (belowTable) {
        QTextBlockFormat room;
        room.setTopMargin(kTextPoints * kPixelsPerInch / 72);
        QTextCursor(block).mergeBlockFormat(room);
    }
}

void DocumentReportWriter::writeText(const QString& text) {
    const QTextBlock block = m_cursor.block();
    const bool note =
        !m_newPagePending && rightBelowTable(block) && !paragraphsOf(text)[0].isEmpty();
    writeParagraphs(text, blockFormat(Qt::AlignLeft), charFormat(kTextPoints));
    if (!note)
        return;
    // A note right below a table keeps with it, its lines with one another.
    if (QTextTable* table = QTextCursor(block.previous()).currentTable())
        keepTableWithNext(*table);
    for (QTextBlock line = block;
         line.next().isValid() && !line.next().text().isEmpty() && line != m_cursor.block();
         line = line.next())
        setRole(line, [](BlockRole& role) { role.keepWithNext = true; });
}

void DocumentReportWriter::writeParagraphs(const QString& text, const QTextBlockFormat& block,
                                           const QTextCharFormat& chars) {
    const QStringList paragraphs = paragraphsOf(text);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) {
            m_cursor.insertBlock(block, chars);
        } else if (m_cursor.block().length() == 1) {
            // A paragraph nothing was written into yet takes this text's layout; text written
            // after an unfinished paragraph continues it as it is.
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(chars);
            breakPageIfStarting();
            m_newPagePending = false;
            m_pendingTurn = PageTurn::None;
        }
        if (!paragraphs[i].isEmpty())
            m_cursor.insertText(paragraphs[i], chars);
    }
}

void DocumentReportWriter::writeGridTable(const std::vector<QStringList>& rows) {
    writeTable(rows, 1);
}

void DocumentReportWriter::writePairsTable(const std::vector<std::pair<QString, QString>>& pairs) {
    std::vector<QStringList> rows;
    rows.reserve(pairs.size());
    for (const auto& [label, value] : pairs)
        rows.push_back({label, value});
    writeTable(rows, 0);
}

void DocumentReportWriter::writeTable(const std::vector<QStringList>& rows, int headerRows) {
    int columns = 0;
    for (const QStringList& row : rows)
        columns = std::max<int>(columns, row.size());
    if (rows.empty() || columns == 0)
        return;

    QTextTableFormat format;
    format.setBorder(kBorderWidth);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(kCellPadding);
    format.setAlignment(Qt::AlignLeft);
    format.setHeaderRowCount(headerRows);
    // No width constraints: the layout fits the columns to their contents.

    // The table takes the place of the paragraph nothing was written into yet, so it follows
    // the previous paragraph directly; after another table that paragraph keeps them apart.
    // A report that begins with a table keeps that paragraph: it carries the page break.
    const QTextBlock current = m_cursor.block();
    if (!m_newPagePending && current.length() == 1 && current.previous().isValid() &&
        !QTextCursor(current.previous()).currentTable()) {
        m_cursor.deletePreviousChar();
    }
    m_newPagePending = false;
    m_pendingTurn = PageTurn::None;
    QTextTable* table = m_cursor.insertTable(static_cast<int>(rows.size()), columns, format);
    numberTable(*table, static_cast<int>(m_tables.size()) + 1);

    FittedColumns fitted = fittedColumns(rows, columns, kPage.textWidthMm(m_landscape) / 25.4 * 72);
    const QTextCharFormat chars = charFormat(fitted.fontPoints);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < columns; ++c) {
            // Every cell carries its own borders as well: the ODF writer exports cell borders
            // only, so a table-level border alone opens borderless in a word processor.
            QTextTableCell tableCell = table->cellAt(r, c);
            QTextTableCellFormat cellFormat = tableCell.format().toTableCellFormat();
            cellFormat.setBorder(kBorderWidth);
            cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            cellFormat.setBorderBrush(Qt::black);
            tableCell.setFormat(cellFormat);
            QTextCursor cell = tableCell.firstCursorPosition();
            const QString text = c < rows[r].size() ? rows[r][c] : QString();
            Qt::Alignment alignment = c == 0 ? Qt::AlignLeft : Qt::AlignHCenter;
            if (r >= headerRows && isNumber(text))
                alignment = Qt::AlignRight;
            cell.setBlockFormat(blockFormat(alignment));
            cell.setBlockCharFormat(chars);
            if (!text.isEmpty())
                cell.insertText(cellText(text), chars);
        }
    }
    m_tables.push_back({table, std::move(fitted.widths)});

    m_cursor.movePosition(QTextCursor::End);
}

void DocumentReportWriter::insertPicture(const QImage& picture) {
    if (m_cursor.block().length() == 1) {
        m_cursor.setBlockFormat(blockFormat(Qt::AlignLeft));
        m_cursor.setBlockCharFormat(charFormat(kTextPoints));
        breakPageIfStarting();
    }
    m_newPagePending = false;
    m_pendingTurn = PageTurn::None;
    if (!picture.isNull()) {
        const QString name = QStringLiteral("report-picture-%1.png").arg(++m_pictureCount);
        m_document->addResource(QTextDocument::ImageResource, QUrl(name), picture);
        QTextImageFormat image;
        image.setName(name);
        // Document pixels (96 an inch) of an image pixel.
        const auto pixels = [](int dotsPerMeter) {
            const qreal dotsPerInch = dotsPerMeter * 0.0254;
            return dotsPerInch >= kPrintDotsPerInch ? kPixelsPerInch / dotsPerInch : qreal(1);
        };
        const qreal width = picture.width() * pixels(picture.dotsPerMeterX());
        const qreal height = picture.height() * pixels(picture.dotsPerMeterY());
        // Larger pictures are scaled down to the text of the page.
        const qreal textHeight = kPage.textHeightMm(m_landscape) / 25.4 * kPixelsPerInch;
        const qreal scale = std::min<qreal>({1, textWidthPixels() / width, textHeight / height});
        image.setWidth(width * scale);
        image.setHeight(height * scale);
        m_cursor.insertImage(image);
    }
    m_cursor.insertBlock(blockFormat(Qt::AlignLeft), charFormat(kTextPoints));
}

QString DocumentReportWriter::fileBaseName() const {
    QString title = m_hasTitle ? sanitizedFileName(m_firstTitle) : QString();
    if (title.isEmpty())
        title = QStringLiteral("Отчет");
    return title + u' ' + m_clock().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}

QString DocumentReportWriter::freePath(const QString& baseName, const QString& suffix) const {
    const QDir dir(m_reportsDir);
    QString path = dir.absoluteFilePath(baseName + suffix);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.absoluteFilePath(QStringLiteral("%1 (%2)%3").arg(baseName).arg(n).arg(suffix));
    return path;
}

QString DocumentReportWriter::proposedPath() const {
    QString suffix = QStringLiteral(".odt");
    if (m_format == Format::Pdf)
        suffix = QStringLiteral(".pdf");
    else if (m_format == Format::Docx)
        suffix = QStringLiteral(".docx");
    return freePath(fileBaseName(), suffix);
}

QString DocumentReportWriter::closeReport() {
    return m_appending ? QString() : saveDocument();
}

QString DocumentReportWriter::closeReport(const QString& path) {
    return saveDocument(path);
}

QString DocumentReportWriter::saveDocument() {
    return save(proposedPath(), m_format);
}

QString DocumentReportWriter::saveDocument(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return save(path, Format::Pdf);
    if (suffix == QLatin1String("docx"))
        return save(path, Format::Docx);
    return save(suffix == QLatin1String("odt") ? path : path + QStringLiteral(".odt"), Format::Odf);
}

QString DocumentReportWriter::save(const QString& path, Format format) {
    auto failure = [&path](const QString& reason) {
        return ReportError(
            QStringLiteral("Не удалось записать отчет \"%1\": %2.").arg(path, reason));
    };
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        const int error = errno;
        throw ReportError(
            QStringLiteral("Не удалось создать папку отчетов \"%1\": %2.")
                .arg(QDir::toNativeSeparators(folder), QFileInfo::exists(folder)
                                                           ? QStringLiteral("это файл, а не папка")
                                                           : systemErrorText(error)));
    }
    // A target that may not be written is told before the document is built.
    if (const QString refusal = writeRefusal(path); !refusal.isEmpty())
        throw ReportError(refusal);
    // The document is built in memory (the writers close their device when done), then goes
    // to a temporary file and takes its name only when completely written.
    fillContents();
    // A report or part opened last that wrote nothing would leave an empty page at the end: its
    // paragraph breaks no page until something is written into it.
    const QTextBlockFormat pending = m_cursor.blockFormat();
    const bool emptyEnd = m_newPagePending && m_cursor.block().length() == 1;
    if (emptyEnd)
        m_cursor.setBlockFormat(blockFormat(Qt::AlignLeft));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool written = false;
    switch (format) {
    case Format::Odf:
        written = writeOdf(buffer);
        break;
    case Format::Docx:
        written = writeDocx(buffer);
        break;
    case Format::Pdf:
        written = writePdf(buffer);
        break;
    }
    if (emptyEnd)
        m_cursor.setBlockFormat(pending);
    if (!written)
        throw failure(QStringLiteral("документ не сформирован"));

    const QString problem = writeFileWhole(path, buffer.data());
    if (!problem.isEmpty())
        throw ReportError(problem);
    return path;
}

bool DocumentReportWriter::writeOdf(QIODevice& device) {
    // The ODF table columns carry the fitted widths (in points, as the writer stores them);
    // the document itself keeps its variable widths.
    std::vector<std::pair<QTextTable*, QTextTableFormat>> saved;
    for (const Table& entry : m_tables) {
        if (!entry.table)
            continue;
        QTextTableFormat format = entry.table->format();
        saved.emplace_back(entry.table, format);
        QList<QTextLength> widths;
        qreal total = 0;
        for (qreal w : entry.columnPoints) {
            widths.append(QTextLength(QTextLength::FixedLength, w));
            total += w;
        }
        format.setColumnWidthConstraints(widths);
        format.setWidth(QTextLength(QTextLength::FixedLength, total));
        entry.table->setFormat(format);
    }
    QBuffer package;
    package.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&package, "odf");
    const bool ok = writer.write(m_document.get());
    // The styles the writer named after the formats, read before the formats change back.
    const OdfPages pages = odfPages(*m_document, m_pageHeader, kPage);
    for (auto& [table, format] : saved)
        table->setFormat(format);
    if (!ok)
        return false;
    const QByteArray fixed = repairedPackage(package.data(), pages);
    return device.write(fixed) == fixed.size();
}

bool DocumentReportWriter::writeDocx(QIODevice& device) {
    std::vector<DocxTableLayout> tables;
    for (const Table& entry : m_tables) {
        if (entry.table)
            tables.push_back({entry.table, entry.columnPoints});
    }
    const QByteArray package =
        docxPackage(*m_document, tables, {m_firstTitle.simplified(), m_pageHeader}, kPage);
    return device.write(package) == package.size();
}

bool DocumentReportWriter::writePdf(QIODevice& device) {
    QPdfWriter pdf(&device);
    setUpPdf(pdf);
    pdf.setTitle(m_firstTitle.simplified());
    pdf.setCreator(QStringLiteral("Tovrel SES"));
    const PagedDocument pages(*m_document, pdf, kPage);
    return pages.print(pdf, m_pageHeader) && device.size() > 0;
}

} // namespace ses
