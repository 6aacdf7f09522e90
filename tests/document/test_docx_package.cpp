// Reports saved as DOCX, read back part by part: the package is complete and consistent, the body
// carries the tables, header rows, pictures and paragraph layout, and a word processor lays it out
// on as many pages as the ODF text of the same report.

#include "document/document_report_writer.h"
#include "document/odf_package.h"
#include "kit_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace ses {
namespace {

// Writes reports through DocumentReportWriter as DOCX, unzips each result and compares what it
// holds with what was written. checkedPackage checks the package as a whole and returns its parts
// together with the ids of word/document.xml's relationships. readBody then reduces
// word/document.xml to a Body summary, which the parameterised test compares with each DocxCase:
// table rows, header rows, right-aligned cells, paragraph texts and picture extents. Further tests
// check appended reports, the title, heading and page layout, and, when soffice and pdfinfo are
// found, that a PDF of the DOCX has the same pages as a PDF of the ODF text. The fixed kTime is
// handed to the writer's clock so that the generated file name can be predicted.
const QDateTime kTime(QDate(2024, 3, 5), QTime(14, 7, 9));
// A 200 pixel wide picture is thus expected to be 1 905 000 EMU wide, with one pixel's worth of
// EMU as the tolerance.
constexpr qint64 kEmuPerPixel = 9525; // 914400 EMU an inch, 96 document pixels an inch

// Fills the whole image with an ellipse on white, so each picture has a known pixel size whose
// extent in the document can be checked.
QImage chart(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setBrush(Qt::darkGreen);
    painter.drawEllipse(QRect(0, 0, width, height));
    return image;
}

// Returns the header row plus `count` data rows, so arrays(90) gives 91 rows. Each data row has
// two numeric cells, the count and "12,5", which is where the expected 2 * 90 right-aligned cells
// come from.
std::vector<QStringList> arrays(int count) {
    std::vector<QStringList> rows = {{QStringLiteral("Наименование массива"),
                                      QStringLiteral("Сборок, шт."), QStringLiteral("dPсп, Вт")}};
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("Массив %1").arg(i), QString::number(i), "12,5"});
    return rows;
}

// A report of every kind of block, its grid longer than a page.
void writeLongReport(ReportWriter& w) {
    w.openReport();
    // The carriage returns split the text into paragraphs: the title is later looked up as a
    // paragraph of its own, without them.
    w.writeTitle(QStringLiteral("Выбор солнечных панелей и формирование массивов.\r\r"));
    w.writeHeading(QStringLiteral("Исходные данные.\r"));
    // "1 250" is the extra right-aligned cell, and the tab in the second value must stay a w:tab
    // inside its cell.
    w.writePairsTable({{QStringLiteral("Расчетная мощность солнечной батареи, Вт"), "1 250"},
                       {QStringLiteral("Тип солнечной панели"), QStringLiteral("СП-100\tмоно")}});
    w.writeHeading(QStringLiteral("Таблица массивов солнечных панелей."));
    w.writeGridTable(arrays(90));
    // "Примечание." and the sentence after it are expected as separate paragraphs.
    w.writeText(QStringLiteral("Примечание.\rКоличество панелей указано в штуках.\r\r"));
    w.writeHeading(QStringLiteral("Схема массивов.\r"));
    // 1000 pixels is wider than the text width, so this picture is expected scaled down to 643 ×
    // 257.
    w.insertPicture(chart(1000, 400));
}

// What word/document.xml says.
struct Body {
    // One w:p. Its text joins the character data of all its runs. A w:tab element adds nothing to
    // it, so "СП-100\tмоно" reads back as "СП-100моно".
    struct Paragraph {
        QString text, style, alignment;
        bool bold = false, italic = false;
        bool newPage = false; // w:pageBreakBefore or a w:br of type "page"
    };
    std::vector<Paragraph> paragraphs;
    std::vector<int> tableHeaderRows; // w:tblHeader rows of each table
    // The w:tr count of each table in document order. A row is counted against the table opened
    // most recently, even after that table has closed.
    std::vector<int> tableRows;
    std::vector<std::pair<qint64, qint64>> extents; // of the pictures, EMU
    QStringList references;                         // r:embed and r:id
    // Paragraphs inside a table whose w:jc inside w:pPr is "right".
    int rightCells = 0;
    bool pageField = false;
};

// Reads the XML in a single pass. The flags remember whether the reader is inside w:pPr or w:rPr,
// so a w:jc in table properties is never taken as a paragraph's alignment.
Body readBody(const QByteArray& xml) {
    Body body;
    QXmlStreamReader reader(xml);
    int tableDepth = 0;
    bool inRunProperties = false;
    bool inParagraphProperties = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const auto name = reader.qualifiedName();
        if (reader.isEndElement()) {
            if (name == u"w:rPr")
                inRunProperties = false;
            if (name == u"w:pPr")
                inParagraphProperties = false;
            if (name == u"w:tbl")
                --tableDepth;
            continue;
        }
        // Text that comes before the first w:p is dropped. All later text goes to the paragraph
        // opened most recently.
        if (reader.isCharacters() && !body.paragraphs.empty()) {
            body.paragraphs.back().text += reader.text();
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const auto attributes = reader.attributes();
        // Empty when w:val is absent, so a bare <w:b/> or <w:pageBreakBefore/> counts as on, and
        // only "0" turns it off.
        const QString value = attributes.value(QStringLiteral("w:val")).toString();
        // Every start element is checked, so both a picture's r:embed and, for example, a footer
        // reference's r:id are collected for the relationship check.
        for (const char* ref : {"r:embed", "r:id"}) {
            if (attributes.hasAttribute(QLatin1String(ref)))
                body.references << attributes.value(QLatin1String(ref)).toString();
        }
        if (name == u"w:p") {
            body.paragraphs.emplace_back();
        } else if ((name == u"w:pageBreakBefore" && value != u"0") ||
                   (name == u"w:br" && attributes.value(QStringLiteral("w:type")) == u"page")) {
            body.paragraphs.back().newPage = true;
        } else if (name == u"w:pStyle") {
            body.paragraphs.back().style = value;
        } else if (name == u"w:pPr") {
            inParagraphProperties = true;
        } else if (name == u"w:jc" && inParagraphProperties) {
            body.paragraphs.back().alignment = value;
            // The comparison adds 1 or 0.
            body.rightCells += tableDepth > 0 && value == u"right";
        } else if (name == u"w:rPr") {
            inRunProperties = true;
        } else if (inRunProperties && (name == u"w:b" || name == u"w:i") &&
                   !body.paragraphs.empty()) {
            (name == u"w:b" ? body.paragraphs.back().bold : body.paragraphs.back().italic) =
                value != u"0";
        } else if (name == u"w:tbl") {
            ++tableDepth;
            // Each new table starts with zero rows and zero header rows, so a table with no header
            // still shows up as 0.
            body.tableHeaderRows.push_back(0);
            body.tableRows.push_back(0);
        } else if (name == u"w:tr") {
            ++body.tableRows.back();
        } else if (name == u"w:tblHeader") {
            // One w:tblHeader per repeated header row, so the long grid should show 1 here.
            ++body.tableHeaderRows.back();
        } else if (name == u"wp:extent") {
            body.extents.emplace_back(attributes.value(QStringLiteral("cx")).toLongLong(),
                                      attributes.value(QStringLiteral("cy")).toLongLong());
        }
    }
    // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions that
    // return void.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return body;
}

// Returns the first paragraph whose whole text matches exactly, or nullptr. The pointer points
// into body's vector and stays valid only while that vector is not changed.
const Body::Paragraph* findParagraph(const Body& body, const QString& text) {
    for (const Body::Paragraph& p : body.paragraphs) {
        if (p.text == text)
            return &p;
    }
    return nullptr;
}

QString partOfTarget(const QString& relsPart, const QString& target) {
    // "word/_rels/document.xml.rels" speaks for "word/document.xml": targets are relative to
    // "word/"; "_rels/.rels" to the package root.
    const QString source = relsPart.section(u'/', 0, -3);
    // A leading slash means the target is relative to the package root, so only the slash is
    // dropped.
    if (target.startsWith(u'/'))
        return target.mid(1);
    // For example, "media/image1.png" from the document's rels becomes "word/media/image1.png",
    // and "../customXml/item.xml" is cleaned to "customXml/item.xml".
    return QDir::cleanPath(source.isEmpty() ? target : source + u'/' + target);
}

// The package's parts by name; every XML part parses, every part has its content type and every
// part [Content_Types].xml names is there, as is every relationship's target. Returns the ids
// of word/document.xml's relationships.
std::map<QString, QByteArray> checkedPackage(const QString& path, QStringList& documentIds) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // The entries keep the order of the archive, which the front() check below relies on.
    const auto entries = readZip(file.readAll());
    EXPECT_TRUE(entries.has_value());
    std::map<QString, QByteArray> parts;
    // If the file cannot be read as a zip, the map comes back empty, so the caller's ASSERT on
    // word/document.xml stops the test.
    if (!entries)
        return parts;
    for (const auto& [name, data] : *entries)
        parts[QString::fromUtf8(name)] = data;
    // [Content_Types].xml must be the first entry of the archive.
    EXPECT_EQ(entries->front().first, "[Content_Types].xml");

    // Extensions are kept in lower case, and part names lose their leading slash, so both can be
    // compared directly with the names in the zip.
    std::set<QString> extensions, overrides;
    for (const auto& [name, data] : parts) {
        // Only XML and relationship parts are parsed; media parts are checked further down,
        // against their content types.
        if (!name.endsWith(u".xml") && !name.endsWith(u".rels"))
            continue;
        SCOPED_TRACE(name.toStdString());
        QXmlStreamReader reader(data);
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = reader.attributes();
            if (name == u"[Content_Types].xml" && reader.name() == u"Default")
                extensions.insert(a.value(QStringLiteral("Extension")).toString().toLower());
            if (name == u"[Content_Types].xml" && reader.name() == u"Override")
                overrides.insert(a.value(QStringLiteral("PartName")).toString().mid(1));
            if (name.endsWith(u".rels") && reader.name() == u"Relationship" &&
                a.value(QStringLiteral("TargetMode")) != u"External") {
                const QString target =
                    partOfTarget(name, a.value(QStringLiteral("Target")).toString());
                EXPECT_TRUE(parts.count(target)) << "no part " << target.toStdString();
                // Only the document's own relationship ids are kept, since r:embed and r:id in
                // word/document.xml must resolve against this file.
                if (name == u"word/_rels/document.xml.rels")
                    documentIds << a.value(QStringLiteral("Id")).toString();
            }
        }
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    }
    for (const QString& part : overrides)
        EXPECT_TRUE(parts.count(part)) << "no part " << part.toStdString();
    for (const auto& [name, data] : parts) {
        if (name == u"[Content_Types].xml")
            continue;
        // "word/media/image1.png", for example, passes through a "png" Default, and every .rels
        // part needs a "rels" Default or an Override of its own.
        EXPECT_TRUE(overrides.count(name) || extensions.count(QFileInfo(name).suffix().toLower()))
            << "no content type for " << name.toStdString();
    }
    for (const char* required :
         {"_rels/.rels", "word/document.xml", "word/styles.xml", "word/_rels/document.xml.rels"})
        EXPECT_TRUE(parts.count(QString::fromLatin1(required))) << required;
    return parts;
}

// One parameterised case: the blocks it writes, and what word/document.xml must then hold. The
// rows and header rows are listed per table, and the pictures in document order.
struct DocxCase {
    const char* name;
    std::function<void(ReportWriter&)> write;
    std::vector<int> tableRows;
    std::vector<int> headerRows;
    std::vector<QSize> pictures; // document pixels
    int rightCells;              // cells holding a number
    QStringList texts;           // paragraphs that must be there
};

// gtest uses this to print the parameter by its name instead of dumping its bytes.
void PrintTo(const DocxCase& c, std::ostream* os) {
    *os << c.name;
}

// In the first case the pairs table has 2 rows and the grid 91, one of them a header. 170 mm at 96
// pixels an inch is 642.5 pixels, rounded to 643, and 400 × 643 / 1000 gives a height of 257.
const DocxCase kCases[] = {
    {"EveryBlockAndALongTable",
     writeLongReport,
     {2, 91},
     {0, 1},
     {QSize(643, 257)}, // the 1000 pixel chart scaled to the 170 mm text width
     1 + 2 * 90,
     {QStringLiteral("Выбор солнечных панелей и формирование массивов."),
      QStringLiteral("Таблица массивов солнечных панелей."), QStringLiteral("Массив 90"),
      QStringLiteral("Количество панелей указано в штуках.")}},
    {"Pictures",
     [](ReportWriter& w) {
         w.openReport();
         w.insertPicture(chart(200, 100));
         // The text between the two pictures must survive as a paragraph of its own.
         w.writeText(QStringLiteral("Между рисунками.\r"));
         w.insertPicture(chart(120, 300));
         // A null image must add neither an extent nor a media part, which is why two pictures are
         // expected.
         w.insertPicture(QImage()); // nothing to show: no picture, no part
     },
     {},
     {},
     {QSize(200, 100), QSize(120, 300)},
     0,
     {QStringLiteral("Между рисунками.")}},
    {"ParagraphsOnly",
     [](ReportWriter& w) {
         w.openReport();
         w.writeTitle(QStringLiteral("Отчет\r"));
         // "\r\r" leaves an empty paragraph between the first and the third. The quotes, ampersand
         // and angle brackets must be escaped in the XML and read back whole.
         w.writeText(QStringLiteral("Первый\tабзац.\r\rТретий абзац, \"кавычки\" & <угловые>."));
     },
     {},
     {},
     {},
     0,
     {QStringLiteral("Отчет"), QStringLiteral("Третий абзац, \"кавычки\" & <угловые>.")}},
    {"Empty", [](ReportWriter& w) { w.openReport(); }, {}, {}, {}, 0, {}},
};

// Each test gets a fresh temporary directory, which is removed together with the fixture.
class DocxReports : public ::testing::TestWithParam<DocxCase> {
protected:
    void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }
    QTemporaryDir m_tmp;
};

TEST_P(DocxReports, AreCompletePackagesWithTheirBlocks) {
    const DocxCase& c = GetParam();
    DocumentReportWriter writer(m_tmp.path(), DocumentReportWriter::Format::Docx);
    // With the clock fixed, the file name closeReport chooses ends in a known timestamp.
    writer.setClock([] { return kTime; });
    c.write(writer);
    const QString path = writer.closeReport();
    EXPECT_TRUE(path.endsWith(QStringLiteral(" 2024-03-05 14-07-09.docx"))) << path.toStdString();

    QStringList ids;
    const auto parts = checkedPackage(path, ids);
    ASSERT_TRUE(parts.count(QStringLiteral("word/document.xml")));
    const Body body = readBody(parts.at(QStringLiteral("word/document.xml")));
    // Every picture or footer reference in the body must name a relationship of word/document.xml.
    for (const QString& id : body.references)
        EXPECT_TRUE(ids.contains(id)) << "no relationship " << id.toStdString();

    EXPECT_EQ(body.tableRows, c.tableRows);
    EXPECT_EQ(body.tableHeaderRows, c.headerRows);
    EXPECT_EQ(body.rightCells, c.rightCells);
    for (const QString& text : c.texts)
        EXPECT_TRUE(findParagraph(body, text)) << text.toStdString();

    // ASSERT here, because the loop further down indexes body.extents by the expected pictures.
    ASSERT_EQ(body.extents.size(), c.pictures.size());
    int media = 0;
    for (const auto& [name, data] : parts) {
        if (!name.startsWith(u"word/media/"))
            continue;
        ++media;
        EXPECT_TRUE(name.endsWith(u".png"));
        // Each media part must also decode as a PNG, not just be named like one.
        EXPECT_FALSE(QImage::fromData(data, "PNG").isNull()) << name.toStdString();
    }
    EXPECT_EQ(media, static_cast<int>(c.pictures.size()));
    for (std::size_t i = 0; i < c.pictures.size(); ++i) {
        // The allowed error is one pixel, 9525 EMU, either way.
        EXPECT_NEAR(body.extents[i].first, c.pictures[i].width() * kEmuPerPixel, kEmuPerPixel);
        EXPECT_NEAR(body.extents[i].second, c.pictures[i].height() * kEmuPerPixel, kEmuPerPixel);
    }
}

// Each case is named after DocxCase::name, e.g.
// DocumentReportWriter/DocxReports.AreCompletePackagesWithTheirBlocks/Pictures.
INSTANTIATE_TEST_SUITE_P(DocumentReportWriter, DocxReports, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two reports appended into one document: the package holds both, the second from a new page.
TEST(DocxReport, KeepsEveryAppendedReportEachFromANewPage) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    DocumentReportWriter writer(tmp.path());
    // With appending on, both reports end up in one package, which saveDocument stores under the
    // given name and whose path it returns.
    writer.appendReports(true);
    writeLongReport(writer);
    writer.closeReport();
    writer.openReport();
    writer.writeTitle(QStringLiteral("Выбор аккумуляторной батареи.\r"));
    writer.writeGridTable(arrays(2));
    writer.insertPicture(chart(300, 200));
    writer.closeReport();
    QStringList ids;
    const auto parts =
        checkedPackage(writer.saveDocument(tmp.filePath(QStringLiteral("вместе.docx"))), ids);
    ASSERT_TRUE(parts.count(QStringLiteral("word/document.xml")));
    const Body body = readBody(parts.at(QStringLiteral("word/document.xml")));

    QStringList titles, newPages;
    for (const Body::Paragraph& p : body.paragraphs) {
        // Empty Heading1 paragraphs, such as those left by a title's trailing carriage returns,
        // are skipped.
        if (p.style == u"Heading1" && !p.text.isEmpty())
            titles << p.text;
        if (p.newPage)
            newPages << p.text;
    }
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Выбор солнечных панелей и формирование массивов."),
                           QStringLiteral("Выбор аккумуляторной батареи.")}));
    // Only the second title may begin a new page; the first report must not start with a break.
    EXPECT_EQ(newPages, QStringList{QStringLiteral("Выбор аккумуляторной батареи.")});
    // The pairs table and the 91-row grid of the first report, followed by the 3 rows of
    // arrays(2).
    EXPECT_EQ(body.tableRows, (std::vector<int>{2, 91, 3}));
    EXPECT_EQ(body.extents.size(), 2u);
    int media = 0;
    for (const auto& [name, data] : parts)
        media += name.startsWith(u"word/media/");
    EXPECT_EQ(media, 2);
    for (const QString& id : body.references)
        EXPECT_TRUE(ids.contains(id)) << "no relationship " << id.toStdString();
}

// The title and the headings keep their layout; the page is A4 with 20 mm margins and its number
// in the footer.
TEST(DocxReport, KeepsTheLayoutOfTitlesHeadingsAndPage) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    DocumentReportWriter writer(tmp.path());
    writeLongReport(writer);
    QStringList ids;
    const auto parts =
        checkedPackage(writer.closeReport(tmp.filePath(QStringLiteral("отчет.docx"))), ids);
    ASSERT_TRUE(parts.count(QStringLiteral("word/document.xml")));
    const QByteArray xml = parts.at(QStringLiteral("word/document.xml"));
    const Body body = readBody(xml);

    struct Expected {
        QString text, style, alignment;
        bool bold, italic;
    };
    // The title is a centred bold Heading1, and the heading a bold italic Heading2. In the grid,
    // the first column header is left-aligned and the count header centred, while the pairs
    // table's value is right-aligned.
    const Expected expected[] = {
        {QStringLiteral("Выбор солнечных панелей и формирование массивов."),
         QStringLiteral("Heading1"), QStringLiteral("center"), true, false},
        {QStringLiteral("Исходные данные."), QStringLiteral("Heading2"), QStringLiteral("left"),
         true, true},
        {QStringLiteral("Примечание."), QString(), QStringLiteral("left"), false, false},
        {QStringLiteral("Наименование массива"), QString(), QStringLiteral("left"), false, false},
        {QStringLiteral("Сборок, шт."), QString(), QStringLiteral("center"), false, false},
        {QStringLiteral("1 250"), QString(), QStringLiteral("right"), false, false},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.text.toStdString());
        const Body::Paragraph* p = findParagraph(body, e.text);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->style, e.style);
        EXPECT_EQ(p->alignment, e.alignment);
        EXPECT_EQ(p->bold, e.bold);
        EXPECT_EQ(p->italic, e.italic);
    }
    // The tab stays inside its cell.
    EXPECT_TRUE(xml.contains("СП-100</w:t><w:tab/><w:t xml:space=\"preserve\">моно"));

    // Second pass: every attribute of pgSz and pgMar is stored under its local name, e.g.
    // "pgSz.w", without the w: prefix.
    QXmlStreamReader reader(xml);
    std::map<QString, QString> page;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            (reader.name() == u"pgSz" || reader.name() == u"pgMar")) {
            for (const auto& a : reader.attributes())
                page[reader.name().toString() + u'.' + a.name().toString()] = a.value().toString();
        }
    }
    // The sizes are in twentieths of a point. A4's 210 mm is 210 / 25.4 × 1440 = 11905.5, rounded
    // to 11906, and 297 mm gives 16838.
    EXPECT_EQ(page[QStringLiteral("pgSz.w")], QStringLiteral("11906"));
    EXPECT_EQ(page[QStringLiteral("pgSz.h")], QStringLiteral("16838"));
    // A 20 mm margin is 20 / 25.4 × 1440 = 1133.9, rounded to 1134.
    for (const char* side : {"pgMar.top", "pgMar.bottom", "pgMar.left", "pgMar.right"})
        EXPECT_EQ(page[QString::fromLatin1(side)], QStringLiteral("1134")) << side;

    ASSERT_TRUE(parts.count(QStringLiteral("word/footer1.xml")));
    // The footer must carry a PAGE field so that the page number appears.
    EXPECT_TRUE(parts.at(QStringLiteral("word/footer1.xml")).contains(" PAGE "));
    const QByteArray styles = parts.at(QStringLiteral("word/styles.xml"));
    for (const char* style :
         {"w:styleId=\"Normal\"", "w:styleId=\"Title\"", "w:styleId=\"Heading1\"",
          "w:styleId=\"Heading2\"", "w:styleId=\"TOC1\""})
        EXPECT_TRUE(styles.contains(style)) << style;
}

// Whether each page is landscape, from pdfinfo.
std::vector<bool> pageTurns(const QString& pdfinfo, const QString& pdf) {
    QProcess info;
    // -f 1 -l 999 makes pdfinfo print a size line for each page, up to 999 pages, rather than one
    // size for the whole document.
    info.start(pdfinfo, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                         QStringLiteral("999"), pdf});
    // The result of the wait is not checked; if pdfinfo prints nothing in time, the list of pages
    // comes back empty and the comparisons that follow fail.
    info.waitForFinished(60000);
    static const QRegularExpression size(
        QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    std::vector<bool> pages;
    for (auto it = size.globalMatch(QString::fromUtf8(info.readAllStandardOutput()));
         it.hasNext();) {
        const auto match = it.next();
        // A page is landscape when its width is greater than its height; for example, "595.276 x
        // 841.89 pts" is upright.
        pages.push_back(match.captured(1).toDouble() > match.captured(2).toDouble());
    }
    return pages;
}

// The word processor converts `document` into `format` in `outDir`; the converted file's path.
QString converted(const QString& soffice, const QTemporaryDir& tmp, const QString& document,
                  const QString& format, const QString& outDir) {
    QProcess convert;
    // The word processor gets its own user profile inside the temporary directory, so every run
    // starts from the same settings.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") +
                                tmp.filePath(QStringLiteral("profile")),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                            QStringLiteral("--outdir"), outDir, document});
    EXPECT_TRUE(convert.waitForFinished(180000));
    // The word processor names its output after the document, e.g. "отчет.docx" becomes
    // outDir/"отчет.pdf". completeBaseName drops only the last suffix.
    const QString path = outDir + u'/' + QFileInfo(document).completeBaseName() + u'.' + format;
    EXPECT_TRUE(QFileInfo::exists(path)) << convert.readAllStandardError().toStdString();
    return path;
}

// The ODF text and the DOCX of the same document, converted by a word processor: as many pages,
// turned the same way, and as many tables.
TEST(DocxReport, ConvertsToPdfOnAsManyPagesAsTheOdfText) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // The test needs both tools on the PATH; without them it is skipped rather than failed.
    if (soffice.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "LibreOffice or pdfinfo is not installed";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::pair<const char*, std::function<QString(const QString&)>> documents[] = {
        {"отчет",
         [](const QString& path) {
             DocumentReportWriter writer(QFileInfo(path).absolutePath());
             writeLongReport(writer);
             return writer.closeReport(path);
         }},
        {"вариант", kit::writeDocument},
    };
    for (const auto& [name, write] : documents) {
        SCOPED_TRACE(name);
        std::vector<std::vector<bool>> turns;
        std::vector<int> tables;
        for (const char* suffix : {".odt", ".docx"}) {
            const QString document = write(tmp.filePath(QString::fromUtf8(name) + suffix));
            // One conversion at a time into a folder of its own: both would write the same name.
            const QString outDir = tmp.filePath(QFileInfo(document).suffix());
            turns.push_back(pageTurns(
                pdfinfo, converted(soffice, tmp, document, QStringLiteral("pdf"), outDir)));
            // The tables as the word processor reads them, saved as ODF text again.
            const QString odt = converted(soffice, tmp, document, QStringLiteral("odt"),
                                          outDir + QStringLiteral("-odt"));
            QFile file(odt);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            int count = 0;
            for (const auto& [part, data] : readZip(file.readAll()).value_or(ZipEntries{}))
                count += part == "content.xml" ? int(data.count("<table:table ")) : 0;
            tables.push_back(count);
        }
        // More than one page is needed for the page comparison to mean anything.
        EXPECT_GT(turns[0].size(), 1u);
        EXPECT_EQ(turns[1], turns[0]) << "pages of the ODF text and the DOCX";
        EXPECT_GT(tables[0], 0);
        EXPECT_EQ(tables[1], tables[0]) << "tables of the ODF text and the DOCX";
    }
}

} // namespace
} // namespace ses
