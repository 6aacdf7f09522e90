// The pages of one document with every page feature (kit_document.h), read back from each format:
// the landscape part, the header line and the page numbers, the contents with the titles' pages,
// the pictures at their real size, the line break within a cell, what keeps together.

#include "kit_document.h"

#include "document/document_report_writer.h"
#include "document/odf_package.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>

namespace ses {
namespace {

// Unzips the written document into a map from each entry's name to its bytes. A file that does not
// open records a failure but goes on; when readZip yields nothing the map stays empty, so the
// callers' ASSERTs on named parts stop the test.
std::map<QString, QByteArray> partsOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::map<QString, QByteArray> parts;
    if (const auto entries = readZip(file.readAll())) {
        for (const auto& [name, data] : *entries)
            parts[QString::fromUtf8(name)] = data;
    }
    return parts;
}

// "Title\tN" -> N; 0 when it does not end in a number.
int pageOfLine(const QString& line) {
    // The first group is greedy, so only the text after the last tab counts: "A\tB\t12" gives 12,
    // while "A\t12 " or "A\t12a" gives 0.
    static const QRegularExpression number(QStringLiteral("^(.*)\\t(\\d+)$"));
    const auto match = number.match(line);
    return match.hasMatch() ? match.captured(2).toInt() : 0;
}

// The contents: each title with its page number, in order, the numbers rising from page 2.
void expectContents(const QStringList& lines) {
    // ASSERT rather than EXPECT, because the loop below indexes kit::kTitles by the line index and
    // must not run past it.
    ASSERT_EQ(lines.size(), kit::kTitles.size()) << lines.join(u'|').toStdString();
    // Starting from 1 with a strict comparison means the first title must be on page 2 or later
    // and each later one on a higher page: 2, 3, 5 passes; 2, 2 fails on the second line; a line
    // with no number gives 0 and fails.
    int previous = 1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].startsWith(kit::kTitles[i] + u'\t')) << lines[i].toStdString();
        EXPECT_GT(pageOfLine(lines[i]), previous) << lines[i].toStdString();
        previous = pageOfLine(lines[i]);
    }
}

// The name is decoded as UTF-8, so the Cyrillic file names used by the tests reach the file system
// intact.
QString tempPath(const QTemporaryDir& tmp, const char* name) {
    return tmp.filePath(QString::fromUtf8(name));
}

// One pass over content.xml fills this. Each per-table vector and tableKeeps gains one entry at
// every table:table start, in document order, so index 0 is the first table in the body.
struct OdfBody {
    QStringList outlineTitles;          // text:h of level 1
    QStringList contents;               // the lines of the index body
    QStringList masters;                // master pages the body's paragraphs turn to, in order
    std::vector<int> headerRows, rows;  // per table
    std::vector<int> lineBreaks;        // per table
    std::vector<int> firstRowCells;     // per table
    QStringList tableKeeps;             // per table: "whole", "next" or ""
    std::vector<qreal> pictureWidthsPt; // draw:frame
};

// Reads content.xml as a stream. Style names are mapped to their master page and keep when
// style:style is met, and paragraphs and tables look these maps up later. A style that is
// referenced before it was read therefore counts as having no master page and no keep.
OdfBody readOdfBody(const QByteArray& xml) {
    OdfBody body;
    std::map<QString, QString> masters, tableKeeps;
    QString style;
    // Non-null only between the start and end of a text:p or text:h. Characters outside such a
    // paragraph are ignored, and text in nested spans still lands in the line.
    QString* text = nullptr; // the line being read
    QString line;
    bool inIndex = false, inHeader = false, heading = false;
    int row = 0;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        const auto name = reader.qualifiedName();
        if (reader.isCharacters() && text) {
            *text += reader.text();
            continue;
        }
        if (reader.isEndElement()) {
            // At a paragraph's end, lines inside the index body go to the contents and level-1
            // headings go to the outline. Any other paragraph is read and dropped.
            if ((name == u"text:p" || name == u"text:h") && text) {
                if (inIndex)
                    body.contents << line;
                else if (heading)
                    body.outlineTitles << line.trimmed();
                text = nullptr;
            }
            // &= clears each flag only at its own closing element and leaves it as it was at every
            // other end tag.
            inIndex &= name != u"text:index-body";
            inHeader &= name != u"table:table-header-rows";
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const auto a = reader.attributes();
        const auto attribute = [&a](const char* n) { return a.value(QLatin1String(n)).toString(); };
        if (name == u"style:style") {
            // Remembered so that the style:table-properties child read next is filed under this
            // style's name.
            style = attribute("style:name");
            if (a.hasAttribute(QStringLiteral("style:master-page-name")))
                masters[style] = attribute("style:master-page-name");
        } else if (name == u"style:table-properties") {
            // Not breaking between rows takes precedence over keep-with-next, so a style with both
            // reads "whole". A style with neither reads "".
            tableKeeps[style] =
                attribute("style:may-break-between-rows") == u"false" ? QStringLiteral("whole")
                : attribute("fo:keep-with-next") == u"always"         ? QStringLiteral("next")
                                                                      : QString();
        } else if (name == u"text:p" || name == u"text:h") {
            const QString paragraphStyle = attribute("text:style-name");
            // Only paragraphs whose style names a master page add an entry, so the list records
            // page turns rather than every paragraph.
            if (masters.count(paragraphStyle))
                body.masters << masters[paragraphStyle];
            // Recomputed for every paragraph, so a text:p after a heading is not taken for a
            // title.
            heading = name == u"text:h" && attribute("text:outline-level") == u"1";
            line.clear();
            text = &line;
        } else if (name == u"text:tab" && text) {
            line += u'\t';
        } else if (name == u"text:index-body") {
            inIndex = true;
        } else if (name == u"table:table") {
            body.headerRows.push_back(0);
            body.rows.push_back(0);
            body.lineBreaks.push_back(0);
            body.firstRowCells.push_back(0);
            // operator[] gives "" for a table style with no recorded properties, and for a table
            // with no style name.
            body.tableKeeps << tableKeeps[attribute("table:style-name")];
            // Reset per table, so each table's first row is row 1 for the first-row cell count.
            row = 0;
        } else if (name == u"table:table-header-rows") {
            inHeader = true;
        } else if (name == u"table:table-row") {
            ++row;
            ++body.rows.back();
            // The bool adds 1 only for rows inside table:table-header-rows. For example, a grid
            // with one header row and kit::kGridRows body rows reads 1 header row and kGridRows +
            // 1 rows.
            body.headerRows.back() += inHeader;
        } else if (name == u"table:table-cell" && row == 1) {
            ++body.firstRowCells.back();
        } else if (name == u"text:line-break" && !body.lineBreaks.empty()) {
            ++body.lineBreaks.back();
        } else if (name == u"draw:frame") {
            // The last two characters, the unit, are cut off, so "225pt" reads 225.
            body.pictureWidthsPt.push_back(attribute("svg:width").chopped(2).toDouble());
        }
    }
    // A parse error makes atEnd true and ends the loop. It is recorded without aborting, and the
    // partial body is still returned.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return body;
}

TEST(PageFeatures, OdfTextHasMasterPagesContentsAndRealSizedPictures) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The Cyrillic name checks that writing and reading back work with a non-ASCII path.
    const auto parts = partsOf(kit::writeDocument(tempPath(tmp, "вариант.odt")));
    ASSERT_TRUE(parts.count(QStringLiteral("content.xml")));
    ASSERT_TRUE(parts.count(QStringLiteral("styles.xml")));
    // The manifest has to list styles.xml, where the master pages are defined.
    EXPECT_TRUE(parts.at(QStringLiteral("META-INF/manifest.xml")).contains("\"styles.xml\""));

    const OdfBody body = readOdfBody(parts.at(QStringLiteral("content.xml")));
    // The document's own title comes first at level 1, followed by every title that the contents
    // list.
    EXPECT_EQ(body.outlineTitles,
              QStringList{QStringLiteral("Сводный отчет по варианту")} + kit::kTitles);
    expectContents(body.contents);
    // The scheme's paragraph turns to the landscape master page, the text after it back.
    EXPECT_EQ(body.masters, (QStringList{QStringLiteral("Landscape"), QStringLiteral("Standard")}));
    // The grid: its header row, kept with its note; the pairs: whole, the line break in its cell.
    EXPECT_EQ(body.rows, (std::vector<int>{kit::kGridRows + 1, 2}));
    EXPECT_EQ(body.headerRows, (std::vector<int>{1, 0}));
    // Both tables have two cells in their first row: the grid's header row and the pairs' first
    // pair.
    EXPECT_EQ(body.firstRowCells, (std::vector<int>{2, 2}));
    EXPECT_EQ(body.lineBreaks, (std::vector<int>{0, 1}));
    EXPECT_EQ(body.tableKeeps, (QStringList{QStringLiteral("next"), QStringLiteral("whole")}));
    // 300 pixels at 96 dpi; 100 mm and 254 mm at 300 dpi.
    ASSERT_EQ(body.pictureWidthsPt.size(), 3u);
    // 300 px at 96 dpi is 300 / 96 × 72 = 225 pt. 100 mm is 100 / 25.4 × 72 ≈ 283.5 pt, and 254 mm
    // is 10 inches, or 720 pt. A tolerance of 1 pt allows for rounding in the written width.
    EXPECT_NEAR(body.pictureWidthsPt[0], 225, 1);
    EXPECT_NEAR(body.pictureWidthsPt[1], 100 / 25.4 * 72, 1);
    EXPECT_NEAR(body.pictureWidthsPt[2], 254 / 25.4 * 72, 1);

    // Both master pages: A4 turned their way, the header line and the page number.
    const QString styles = QString::fromUtf8(parts.at(QStringLiteral("styles.xml")));
    for (const char* master : {"Standard", "Landscape"}) {
        // Finds the master page by its style:name and takes the text up to the next closing
        // master-page tag, so each page's header and page number are checked separately.
        const qsizetype at = styles.indexOf(QStringLiteral("style:name=\"%1\"").arg(master));
        ASSERT_GE(at, 0) << master;
        const QString page = styles.mid(at, styles.indexOf(u"</style:master-page>", at) - at);
        EXPECT_TRUE(page.contains(kit::kHeader)) << master;
        EXPECT_TRUE(page.contains(u"<text:page-number")) << master;
    }
    // The attributes are matched as one string, so both their values and their order must be as
    // written.
    EXPECT_TRUE(styles.contains(u"fo:page-width=\"297.0mm\" fo:page-height=\"210.0mm\" "
                                u"style:print-orientation=\"landscape\""));
    EXPECT_TRUE(styles.contains(u"fo:page-width=\"210.0mm\" fo:page-height=\"297.0mm\" "
                                u"style:print-orientation=\"portrait\""));
}

struct DocxBody {
    // An absent w:orient reads as "", which is why portrait sections appear as empty strings.
    QStringList sections;        // w:orient of each w:sectPr ("" for portrait)
    int sectionsWithHeader = 0;  // w:sectPr with a header and a footer reference
    QStringList outlineTitles;   // Heading1 paragraphs
    QStringList contents;        // TOC1 paragraphs
    QString fieldCode;           // instrText
    QStringList fieldChars;      // fldCharType in order, PAGE fields of other parts aside
    std::vector<int> headerRows; // per table
    int breaksInTables = 0;      // w:br
    std::vector<qint64> extents; // cx of the pictures, EMU
};

// Reads word/document.xml in one pass. Every character node is added to the current paragraph,
// which is cleared at each w:p start, and the paragraph's style decides at its end whether it is a
// title or a contents line.
DocxBody readDocxBody(const QByteArray& xml) {
    DocxBody body;
    QXmlStreamReader reader(xml);
    QString paragraph, style;
    // Counted up and down, so a break inside any table, nested or not, counts.
    int tableDepth = 0;
    bool inSection = false, header = false, footer = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const auto name = reader.qualifiedName();
        if (reader.isCharacters()) {
            paragraph += reader.text();
            continue;
        }
        if (reader.isEndElement()) {
            if (name == u"w:tbl")
                --tableDepth;
            if (name == u"w:sectPr") {
                inSection = false;
                // A section counts only when it has both a header reference and a footer
                // reference.
                body.sectionsWithHeader += header && footer;
            }
            // The text gathered so far is moved into the field code and then cleared, so the
            // instruction text does not stay in the paragraph's visible text.
            if (name == u"w:instrText")
                body.fieldCode += paragraph, paragraph.clear();
            if (name == u"w:p" && style == u"Heading1")
                body.outlineTitles << paragraph.trimmed();
            if (name == u"w:p" && style == u"TOC1")
                body.contents << paragraph;
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const auto a = reader.attributes();
        if (name == u"w:p") {
            paragraph.clear();
            style.clear();
        } else if (name == u"w:pStyle") {
            style = a.value(QStringLiteral("w:val")).toString();
        } else if (name == u"w:tab" && !inSection && style == u"TOC1") {
            paragraph += u'\t';
        } else if (name == u"w:sectPr") {
            inSection = true;
            header = footer = false;
        } else if (name == u"w:headerReference") {
            header = true;
        } else if (name == u"w:footerReference") {
            footer = true;
        } else if (name == u"w:pgSz" && inSection) {
            // Only page sizes inside a w:sectPr are counted, one entry per section, in order.
            body.sections << a.value(QStringLiteral("w:orient")).toString();
        } else if (name == u"w:fldChar") {
            // Every fldChar in document.xml is recorded, so the expected begin/separate/end below
            // means exactly one field in the body.
            body.fieldChars << a.value(QStringLiteral("w:fldCharType")).toString();
        } else if (name == u"w:tbl") {
            ++tableDepth;
            body.headerRows.push_back(0);
        } else if (name == u"w:tblHeader") {
            // Counts w:tblHeader marks against the most recently started table.
            ++body.headerRows.back();
        } else if (name == u"w:br" && tableDepth > 0) {
            ++body.breaksInTables;
        } else if (name == u"wp:extent") {
            // The width of each picture in EMU, in the order the pictures appear.
            body.extents.push_back(a.value(QStringLiteral("cx")).toLongLong());
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return body;
}

TEST(PageFeatures, DocxHasSectionsHeaderContentsFieldAndRealSizedPictures) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const auto parts = partsOf(kit::writeDocument(tempPath(tmp, "вариант.docx")));
    // Every part parses, every relationship's target is there.
    for (const auto& [name, data] : parts) {
        // Only XML and .rels parts are parsed. The pictures are skipped.
        if (!name.endsWith(u".xml") && !name.endsWith(u".rels"))
            continue;
        QXmlStreamReader reader(data);
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement && name.endsWith(u".rels") &&
                reader.name() == u"Relationship") {
                const QString target =
                    reader.attributes().value(QStringLiteral("Target")).toString();
                // A target is resolved against the folder above _rels:
                // "word/_rels/document.xml.rels" gives "word", so "header1.xml" becomes
                // "word/header1.xml". The root "_rels/.rels" gives "", so its target is used as it
                // stands.
                const QString folder = name.section(u'/', 0, -3);
                const QString part = folder.isEmpty() ? target : folder + u'/' + target;
                EXPECT_TRUE(parts.count(part))
                    << name.toStdString() << " -> " << part.toStdString();
            }
        }
        EXPECT_FALSE(reader.hasError()) << name.toStdString();
    }
    ASSERT_TRUE(parts.count(QStringLiteral("word/header1.xml")));
    EXPECT_TRUE(
        QString::fromUtf8(parts.at(QStringLiteral("word/header1.xml"))).contains(kit::kHeader));
    ASSERT_TRUE(parts.count(QStringLiteral("word/settings.xml")));
    // w:updateFields asks the word processor to refresh the fields when the document is opened,
    // which fills in the contents' page numbers.
    EXPECT_TRUE(parts.at(QStringLiteral("word/settings.xml")).contains("w:updateFields"));

    const DocxBody body = readDocxBody(parts.at(QStringLiteral("word/document.xml")));
    // A portrait section, the landscape one, and then portrait again, one per w:sectPr.
    EXPECT_EQ(body.sections, (QStringList{QString(), QStringLiteral("landscape"), QString()}));
    EXPECT_EQ(body.sectionsWithHeader, 3);
    EXPECT_EQ(body.outlineTitles,
              QStringList{QStringLiteral("Сводный отчет по варианту")} + kit::kTitles);
    // The contents field is limited to outline level 1, which matches the Heading1 titles.
    EXPECT_TRUE(body.fieldCode.contains(u"TOC \\o \"1-1\"")) << body.fieldCode.toStdString();
    EXPECT_EQ(body.fieldChars, (QStringList{QStringLiteral("begin"), QStringLiteral("separate"),
                                            QStringLiteral("end")}));
    QStringList contents = body.contents;
    if (!contents.isEmpty())
        contents.front().remove(body.fieldCode);
    expectContents(contents);
    EXPECT_EQ(body.headerRows, (std::vector<int>{1, 0}));
    EXPECT_EQ(body.breaksInTables, 1);
    ASSERT_EQ(body.extents.size(), 3u);
    // 9525 EMU make one pixel at 96 dpi, so 300 px is 2,857,500 EMU. 914,400 EMU make an inch: 100
    // mm ≈ 3,600,000 and 254 mm = 9,144,000. The tolerance is one pixel.
    EXPECT_NEAR(body.extents[0], 300 * 9525, 9525);
    EXPECT_NEAR(body.extents[1], 100 / 25.4 * 914400, 9525);
    EXPECT_NEAR(body.extents[2], 254 / 25.4 * 914400, 9525);
}

// Waits up to three minutes. A program that fails to start, times out or exits non-zero gives an
// empty string, which leaves the callers with no pages, so their ASSERTs fail.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(180000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Whether each page is landscape, from pdfinfo.
std::vector<bool> landscapePages(const QString& pdf) {
    // "-f 1 -l 999" makes pdfinfo print one size line per page, for up to 999 pages.
    const QString info =
        run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("999"), pdf});
    // One match per page line. The width being greater than the height means landscape: "842 x 595
    // pts" gives true and "595 x 842 pts" gives false.
    static const QRegularExpression size(
        QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    std::vector<bool> pages;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto match = it.next();
        pages.push_back(match.captured(1).toDouble() > match.captured(2).toDouble());
    }
    return pages;
}

TEST(PageFeatures, PdfTurnsTheLandscapePageAndNumbersEveryPage) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdfinfo or pdftotext is not installed";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = kit::writeDocument(tempPath(tmp, "вариант.pdf"));
    const std::vector<bool> landscape = landscapePages(path);
    const QStringList pages =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
            .split(u'\f');
    // pdftotext ends each page with a form feed, so the split gives at least one piece per page,
    // plus a trailing one.
    ASSERT_GE(landscape.size(), 5u);
    ASSERT_GE(pages.size(), qsizetype(landscape.size()));

    // Each page: the header line at the top, its number at the bottom.
    for (std::size_t i = 0; i < landscape.size(); ++i) {
        // Blank layout lines are skipped, so the first remaining line is the header and the last
        // is the page number, counting from 1.
        const QStringList lines = pages[qsizetype(i)].split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.front().trimmed(), kit::kHeader) << "page " << i + 1;
        EXPECT_EQ(lines.back().trimmed(), QString::number(i + 1)) << "page " << i + 1;
    }
    // The contents name the pages the titles are on.
    QStringList contents;
    // The first page that contains the contents heading. value(0) gives "" when there is none, and
    // the ASSERT on each title then fails.
    const QString contentsPage = pages.filter(QStringLiteral("Содержание")).value(0);
    for (const QString& title : kit::kTitles) {
        static const QRegularExpression spaces(QStringLiteral("\\s{2,}"));
        const qsizetype at = contentsPage.indexOf(title);
        ASSERT_GE(at, 0) << title.toStdString();
        // Takes the title's line from the title onward and turns each run of two or more spaces
        // into a tab: "Title      5" becomes "Title\t5", the form pageOfLine reads.
        contents << contentsPage.mid(at).section(u'\n', 0, 0).replace(spaces, QStringLiteral("\t"));
    }
    expectContents(contents);
    for (qsizetype i = 0; i < contents.size(); ++i)
        EXPECT_TRUE(pages[pageOfLine(contents[i]) - 1].contains(kit::kTitles[i])) << i;
    // The scheme alone on the one landscape page, right after its title's.
    const int schemeTitle = pageOfLine(contents[1]);
    for (std::size_t i = 0; i < landscape.size(); ++i)
        EXPECT_EQ(landscape[i], int(i) == schemeTitle) << "page " << i + 1;
    // The grid's last rows stay together and with its note.
    for (const QString& page : pages) {
        // The page holding the grid's last row must also hold the row three before it and the
        // note. So at least the last four rows stay together with the note.
        if (page.contains(QStringLiteral("Массив %1").arg(kit::kGridRows))) {
            EXPECT_TRUE(page.contains(QStringLiteral("Массив %1").arg(kit::kGridRows - 3)));
            EXPECT_TRUE(page.contains(QStringLiteral("Примечание.")));
        }
    }
}

// A heading never ends a page: with no room left for the picture below it, it goes to the next
// page with the picture, in our PDF as in the word processors.
TEST(PageFeatures, PdfMovesAHeadingWithThePictureBelowIt) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Thirty lines of text come before the heading. The checks below require the last of them to
    // be on the first page, so that the 600×600 picture has no room beneath the heading there.
    DocumentReportWriter w(tmp.path());
    w.openReport();
    w.writeTitle(QStringLiteral("Отчет.\r"));
    for (int i = 1; i <= 30; ++i)
        w.writeText(QStringLiteral("Строка %1.\r").arg(i));
    w.writeHeading(QStringLiteral("\rСхема.\r"));
    QImage picture(600, 600, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    w.insertPicture(picture);
    // Given a .pdf name, closeReport returns the path of the written file, and pdftotext then
    // reads that file.
    const QString path = w.closeReport(tempPath(tmp, "схема.pdf"));
    const QStringList pages =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
            .split(u'\f');
    // value gives "" for a missing page, so the ASSERT fails rather than the index going out of
    // range.
    const QString first = pages.value(0);
    ASSERT_TRUE(first.contains(QStringLiteral("Строка 30.")));
    EXPECT_FALSE(first.contains(QStringLiteral("Схема."))) << first.toStdString();
    EXPECT_TRUE(pages.value(1).contains(QStringLiteral("Схема.")));
}

} // namespace
} // namespace ses
