/*
 * Tests DocumentReportWriter: how titles, headings, text and tables land in the QTextDocument it
 * builds, how reports are named and saved as ODF, DOCX or PDF, and how appended reports share one
 * document. Most tests make a writer through makeWriter, whose fixed clock makes file names
 * predictable, write one of the sample reports, and then inspect either the in-memory document
 * through the block and frame helpers or the saved file. Saved ODF files are opened with the unzip
 * tool, and readContent parses content.xml into tables, column widths, picture widths and
 * page-breaking paragraphs. Tests that need unzip, LibreOffice or pdftoppm skip themselves when
 * the tool is not found. Each fixture test works in its own temporary folder, and the reports
 * folder inside it is expected to appear only when a report is saved there.
 */
#include "document/document_report_writer.h"
#include "lib/qt_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace ses {
namespace {

// Fixed time returned by the writers' clock, so every saved name ends in the same stamp, written
// with dashes in place of colons.
const QDateTime kTime(QDate(2024, 3, 5), QTime(14, 7, 9));

// Hidden and system files are listed too, so a leftover temporary file would show up; names are
// sorted so lists compare in a fixed order.
QStringList fileNames(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The paragraphs of the document outside tables.
QStringList bodyParagraphs(QTextDocument& document) {
    // Blocks inside table cells are skipped, so the expected lists hold only the text written
    // outside tables.
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // currentTable() is non-null exactly when the block sits in a table cell.
        if (!QTextCursor(block).currentTable())
            paragraphs << block.text();
    }
    return paragraphs;
}

// A white picture with a blue rectangle of half its size in the middle; no resolution is set,
// unlike the kit pictures.
QImage chart(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setBrush(Qt::blue);
    painter.drawRect(width / 4, height / 4, width / 2, height / 2);
    return image;
}

// Every kind of block: a title, headings and text ending their paragraphs with "\r", a grid, a
// pairs table with a tab and a line break inside values, a picture wider than the page.
void writeSample(ReportWriter& writer) {
    // Opens its own report, so callers that already opened one exercise a second openReport() on
    // an untouched document.
    writer.openReport();
    writer.writeTitle(QStringLiteral("Выбор солнечных панелей и формирование массивов.\r\r"));
    writer.writeHeading(QStringLiteral("Исходные данные.\r"));
    writer.writePairsTable({
        {QStringLiteral("Оптимальный угол наклона солнечных панелей, град."), "45"},
        {QStringLiteral("Расчетная мощность солнечной батареи, Вт"), "1 250"},
        {QStringLiteral("Тип солнечной панели"), QStringLiteral("СП-М-100-12\tмоно")},
        {QStringLiteral("Примечание"), QStringLiteral("строка 1\nстрока 2")},
    });
    // A lone break after the pairs table leaves an empty line before the next heading.
    writer.writeText(QStringLiteral("\r"));
    writer.writeHeading(QStringLiteral("Таблица массивов солнечных панелей.\r"));
    writer.writeGridTable({
        {QStringLiteral(" Наименование массива"), QStringLiteral(" Сборок, шт."),
         QStringLiteral(" dPсп, Вт")},
        {QStringLiteral("Массив 1"), "2", "12,5"},
        {QStringLiteral("Массив 2"), "3", "0"},
    });
    writer.writeText(QStringLiteral("Примечание.\rКоличество панелей указано в штуках.\r\r"));
    writer.writeHeading(QStringLiteral("Схемы массивов.\r"));
    // 1000 pixels is wider than the page text width; the ODF test expects it scaled down to that
    // width.
    writer.insertPicture(chart(1000, 400));
    writer.writeText(QStringLiteral("\r"));
}

class DocumentReportWriterTest : public ::testing::Test {
protected:
    // Every fixture test needs the temporary folder; without it no path below would be writable.
    void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }

    std::unique_ptr<DocumentReportWriter>
    makeWriter(DocumentReportWriter::Format format = DocumentReportWriter::Format::Odf) {
        // The reports folder is passed but not created here; tests check it stays missing until
        // something is saved into it.
        auto writer = std::make_unique<DocumentReportWriter>(reportsDir(), format);
        // Replaces the real clock so the time part of file names is known in advance.
        writer->setClock([] { return kTime; });
        return writer;
    }
    // A subfolder with a Cyrillic name, so saving also goes through a non-ASCII path.
    QString reportsDir() const { return m_tmp.filePath(QStringLiteral("Отчеты")); }

    QTemporaryDir m_tmp;
};

struct ParagraphCase {
    const char* name;
    // Each entry is one writeText call, so texts without a trailing break must continue the same
    // paragraph.
    std::vector<QString> texts; // written one after another with writeText
    // Expected result of bodyParagraphs, for example {"a\r\r", "b"} gives "a", "" and "b".
    QStringList paragraphs;
};

// Lets gtest print the case by its name instead of dumping the struct's bytes.
void PrintTo(const ParagraphCase& c, std::ostream* os) {
    *os << c.name;
}

class ParagraphBreaks : public ::testing::TestWithParam<ParagraphCase> {};

TEST_P(ParagraphBreaks, EndParagraphsWhereTheTextSays) {
    // Nothing is saved in these tests, so the system temporary folder serves as the reports
    // folder.
    DocumentReportWriter writer(QDir::tempPath());
    writer.openReport();
    for (const QString& text : GetParam().texts)
        writer.writeText(text);
    EXPECT_EQ(bodyParagraphs(writer.document()), GetParam().paragraphs);
}

// The lambda makes each case's name the test name, so failures read as the case, not an index.
INSTANTIATE_TEST_SUITE_P(
    DocumentReportWriter, ParagraphBreaks,
    ::testing::Values(ParagraphCase{"TrailingBreakOpensNextParagraph", {"a\r"}, {"a", ""}},
                      ParagraphCase{"DoubleBreakLeavesEmptyLine", {"a\r\r", "b"}, {"a", "", "b"}},
                      ParagraphCase{"LeadingBreakLeavesEmptyLine", {"\ra\r"}, {"", "a", ""}},
                      ParagraphCase{"TextWithoutBreakIsContinued", {"a", "b\r", "c"}, {"ab", "c"}},
                      ParagraphCase{"NewlinesCountAsBreaks", {"a\r\nb\nc"}, {"a", "b", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of the three kinds keeps its own alignment and style, all in 12 pt Times New Roman.
TEST(DocumentReportWriter, TitleHeadingAndTextKeepTheirOwnLayout) {
    DocumentReportWriter writer(QDir::tempPath());
    writer.openReport();
    writer.writeTitle(QStringLiteral("Заголовок\r"));
    writer.writeHeading(QStringLiteral("Раздел\r"));
    writer.writeText(QStringLiteral("Текст"));

    struct Expected {
        QString text;
        Qt::Alignment alignment;
        bool bold;
        bool italic;
    };
    const std::vector<Expected> expected = {
        {QStringLiteral("Заголовок"), Qt::AlignHCenter, true, false},
        {QStringLiteral("Раздел"), Qt::AlignLeft, true, true},
        {QStringLiteral("Текст"), Qt::AlignLeft, false, false},
    };
    // The blocks are walked in order, so each written paragraph must land in its own block with
    // nothing between them.
    QTextBlock block = writer.document().begin();
    for (const Expected& e : expected) {
        ASSERT_TRUE(block.isValid());
        SCOPED_TRACE(e.text.toStdString());
        EXPECT_EQ(block.text(), e.text);
        // Only the horizontal bits are compared, so any vertical alignment in the format does not
        // matter.
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, e.alignment);
        const QTextCharFormat chars = block.begin().fragment().charFormat();
        // Bold is taken as a weight equal to QFont::Bold, not any heavier weight.
        EXPECT_EQ(chars.fontWeight() == QFont::Bold, e.bold);
        EXPECT_EQ(chars.fontItalic(), e.italic);
        EXPECT_EQ(chars.fontPointSize(), 12);
        EXPECT_EQ(chars.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
        block = block.next();
    }
}

TEST(DocumentReportWriter, TablesHoldTheirCellsAndTextContinuesBelow) {
    DocumentReportWriter writer(QDir::tempPath());
    writer.openReport();
    writer.writeText(QStringLiteral("до"));
    writer.writePairsTable({{QStringLiteral("Тип"), QStringLiteral("a\tb")},
                            {QStringLiteral("Примечание"), QStringLiteral("1\n2")}});
    writer.writeText(QStringLiteral("после\r"));

    // The one child frame of the root is the pairs table; the text before and after it lives in
    // ordinary blocks.
    const QList<QTextFrame*> frames = writer.document().rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 1);
    auto* table = qobject_cast<QTextTable*>(frames.front());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);

    // Selects a cell from its first to its last cursor position; selectedText gives paragraph ends
    // as QChar::ParagraphSeparator, turned into '\n' here, while a line break stays
    // QChar::LineSeparator.
    auto cellText = [table](int row, int column) {
        QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
        cursor.setPosition(table->cellAt(row, column).lastCursorPosition().position(),
                           QTextCursor::KeepAnchor);
        return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    };
    // The tab stays in the cell as it was written.
    EXPECT_EQ(cellText(0, 1), QStringLiteral("a\tb"));
    // A line break within the cell's one paragraph.
    EXPECT_EQ(cellText(1, 1), QStringLiteral("1") + QChar::LineSeparator + u'2');

    const QTextBlock label = table->cellAt(0, 0).firstCursorPosition().block();
    const QTextBlock value = table->cellAt(0, 1).firstCursorPosition().block();
    // Labels are left aligned and values centred, and values are set at 10 pt rather than the
    // body's 12.
    EXPECT_EQ(label.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(value.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(value.begin().fragment().charFormat().fontPointSize(), 10);

    // The text before the table keeps its paragraph; the text after it goes below.
    EXPECT_EQ(bodyParagraphs(writer.document()),
              QStringList({QStringLiteral("до"), QStringLiteral("после"), QString()}));
    // Positions confirm the order in the document: "до" before the table's first position, "после"
    // after its last.
    EXPECT_LT(writer.document().find(QStringLiteral("до")).position(), table->firstPosition());
    EXPECT_GT(writer.document().find(QStringLiteral("после")).position(), table->lastPosition());
}

TEST(DocumentReportWriter, TableWhoseWordsOverrunThePageIsSetSmaller) {
    // Ten columns headed as the monthly table's widest, about 49 pt each at 10 pt.
    const QStringList header(10, QStringLiteral("Wмакс.бс, Вт*ч"));
    // Each case gives the grid rows and the point size every cell is expected to get.
    const struct {
        const char* name;
        std::vector<QStringList> rows;
        qreal points;
    } cases[] = {
        {"fits", {header.mid(0, 4), QStringList(4, "1")}, 10},
        {"overruns", {header, QStringList(10, "1")}, 9},
    };
    // Four columns of about 49 pt take about 196 pt and fit, keeping 10 pt; ten take about 490 pt,
    // over the roughly 482 pt text width, so the table drops to 9 pt.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentReportWriter writer(QDir::tempPath());
        writer.openReport();
        writer.writeGridTable(c.rows);
        auto* table =
            qobject_cast<QTextTable*>(writer.document().rootFrame()->childFrames().value(0));
        ASSERT_NE(table, nullptr);
        // Checks a header cell and a body cell, so the whole table, not only the header, is set
        // smaller.
        for (const auto& [row, column] : {std::pair{0, 0}, std::pair{1, 3}}) {
            const QTextBlock cell = table->cellAt(row, column).firstCursorPosition().block();
            EXPECT_EQ(cell.begin().fragment().charFormat().fontPointSize(), c.points);
        }
    }
}

// A grid written where the open paragraph is still empty goes there instead of leaving an extra
// empty line above it.
TEST(DocumentReportWriter, TableTakesTheParagraphNothingWasWrittenInto) {
    const std::vector<QStringList> grid = {{"A", "B"}, {"1", "2"}};
    // Each case writes after openReport and lists the paragraphs expected outside tables.
    struct Case {
        const char* name;
        std::function<void(ReportWriter&)> write;
        QStringList paragraphs; // outside tables
    };
    const std::vector<Case> cases = {
        {"after a finished paragraph",
         [&](ReportWriter& w) {
             // The heading's break opens an empty paragraph that the table takes, so only the
             // heading and "b" remain outside it.
             w.writeHeading(QStringLiteral("Раздел\r"));
             w.writeGridTable(grid);
             w.writeText(QStringLiteral("b"));
         },
         {QStringLiteral("Раздел"), "b"}},
        {"after an empty line",
         [&](ReportWriter& w) {
             // "a\r\r" leaves "a", an empty line, and an open empty paragraph; the table takes the
             // open one, and an empty paragraph follows the table.
             w.writeText(QStringLiteral("a\r\r"));
             w.writeGridTable(grid);
         },
         {"a", "", ""}},
        {"after another table",
         [&](ReportWriter& w) {
             // The first table takes the paragraph opened by "a\r"; the test expects one empty
             // paragraph kept between the two tables and one after the second.
             w.writeText(QStringLiteral("a\r"));
             w.writeGridTable(grid);
             w.writeGridTable(grid);
         },
         {"a", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentReportWriter writer(QDir::tempPath());
        writer.openReport();
        c.write(writer);
        EXPECT_EQ(bodyParagraphs(writer.document()), c.paragraphs);
    }
}

// A heading right after a table gets a top margin, while one after text, or one that brings its
// own empty line, gets none.
TEST(DocumentReportWriter, HeadingBelowATableKeepsALineApart) {
    const std::vector<QStringList> grid = {{"A", "B"}, {"1", "2"}};
    const struct {
        const char* name;
        std::function<void(ReportWriter&)> before;
        QString heading;
        bool apart;
    } cases[] = {
        {"below a table", [&](ReportWriter& w) { w.writeGridTable(grid); }, "Раздел\r", true},
        {"below text", [](ReportWriter& w) { w.writeText("Примечание.\r"); }, "Раздел\r", false},
        {"leaving its own empty line", [&](ReportWriter& w) { w.writeGridTable(grid); },
         "\rРаздел\r", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentReportWriter writer(QDir::tempPath());
        writer.openReport();
        // A title first, so each case starts from the same layout before its own block.
        writer.writeTitle(QStringLiteral("Отчет\r"));
        c.before(writer);
        writer.writeHeading(c.heading);
        // Found by its text, since the heading's block index differs between the cases.
        const QTextBlock heading = writer.document().find(QStringLiteral("Раздел")).block();
        ASSERT_TRUE(heading.isValid());
        // Any positive margin counts as the line apart; its size is not checked.
        EXPECT_EQ(heading.blockFormat().topMargin() > 0, c.apart);
    }
}

struct NameCase {
    const char* name;
    std::vector<QString> titles;
    QString fileName;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportFileNames : public DocumentReportWriterTest,
                        public ::testing::WithParamInterface<NameCase> {};

// Only the first title names the file; a heading before it does not, and later titles are ignored.
TEST_P(ReportFileNames, ComeFromTheFirstTitleAndTheTime) {
    auto writer = makeWriter();
    writer->openReport();
    writer->writeHeading(QStringLiteral("Раздел\r"));
    for (const QString& title : GetParam().titles)
        writer->writeTitle(title);
    // closeReport without a path saves into the reports folder and returns the saved path.
    const QString path = writer->closeReport();
    EXPECT_EQ(QFileInfo(path).fileName(), GetParam().fileName);
    // Exactly one file is expected in the folder, so no temporary file remains beside it.
    EXPECT_EQ(fileNames(reportsDir()), QStringList({GetParam().fileName}));
}

// Cases: the first title loses its trailing "." and breaks; no title or a blank one gives "Отчет";
// characters not allowed in file names become "_" and a tab a space, with the leading break
// dropped; a title of 83 characters is cut to 80, keeping 79 "Я" and one "Ж".
INSTANTIATE_TEST_SUITE_P(
    DocumentReportWriter, ReportFileNames,
    ::testing::Values(
        NameCase{"FirstTitle",
                 {QStringLiteral("Выбор контроллеров заряда СЭ.\r\r"), QStringLiteral("Другой\r")},
                 QStringLiteral("Выбор контроллеров заряда СЭ 2024-03-05 14-07-09.odt")},
        NameCase{"NoTitle", {}, QStringLiteral("Отчет 2024-03-05 14-07-09.odt")},
        NameCase{"BlankTitle",
                 {QStringLiteral(" \r\r")},
                 QStringLiteral("Отчет 2024-03-05 14-07-09.odt")},
        NameCase{"InvalidCharacters",
                 {QStringLiteral("\rA/B: \"C\" <D>|E?*\\F\tG\r")},
                 QStringLiteral("A_B_ _C_ _D__E___F G 2024-03-05 14-07-09.odt")},
        NameCase{"LongTitle",
                 {QString(79, u'Я') + QStringLiteral("ЖЖЖЖ")},
                 QString(79, u'Я') + QStringLiteral("Ж 2024-03-05 14-07-09.odt")}),
    [](const auto& info) { return std::string(info.param.name); });

// Three writers with the same fixed clock and title would produce one name, so the later ones get
// " (2)" and " (3)" before the suffix.
TEST_F(DocumentReportWriterTest, ReportsOfTheSameSecondNeverReplaceEachOther) {
    QStringList paths;
    // A new writer each time, so the numbering comes from the files already in the folder, not
    // from state kept by a writer.
    for (int i = 0; i < 3; ++i) {
        auto writer = makeWriter();
        writer->openReport();
        writer->writeTitle(QStringLiteral("Спецификация.\r"));
        writer->writeText(QString::number(i));
        paths << QFileInfo(writer->closeReport()).fileName();
    }
    const QStringList expected = {
        QStringLiteral("Спецификация 2024-03-05 14-07-09.odt"),
        QStringLiteral("Спецификация 2024-03-05 14-07-09 (2).odt"),
        QStringLiteral("Спецификация 2024-03-05 14-07-09 (3).odt"),
    };
    EXPECT_EQ(paths, expected);
    // Nothing else is left behind in the folder (no temporary files).
    QStringList sorted = expected;
    // fileNames returns names sorted, so the expected list is sorted the same way before
    // comparing.
    sorted.sort();
    EXPECT_EQ(fileNames(reportsDir()), sorted);
}

// A path the user chose: its folder is made when missing, its ending decides the format (".odt"
// added to a name without a known one), a file of that name is replaced, and the reports folder
// stays untouched.
TEST_F(DocumentReportWriterTest, AChosenPathDecidesTheFolderAndTheFormat) {
    // The folder does not exist yet; the first case has closeReport create it.
    const QString folder = m_tmp.filePath(QStringLiteral("Выбранная папка"));
    const struct {
        const char* chosen;
        const char* saved;
        // Bytes expected near the file's start: a PDF header, or the name of a zip's first entry,
        // which follows its 30-byte local header, so "[Content_Types].xml" ends by byte 49, within
        // the first 64.
        QByteArray magic;
    } cases[] = {
        {"отчет.pdf", "отчет.pdf", "%PDF"},
        {"отчет.PDF", "отчет.PDF", "%PDF"},
        {"отчет", "отчет.odt", "mimetype"},
        {"отчет 1.5 кВт", "отчет 1.5 кВт.odt", "mimetype"},
        {"отчет.odt", "отчет.odt", "mimetype"},
        {"отчет.docx", "отчет.docx", "[Content_Types].xml"},
        {"отчет.DOCX", "отчет.DOCX", "[Content_Types].xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        const QString saved = QDir(folder).filePath(QString::fromUtf8(c.saved));
        QFile old(saved);
        // From the second case on the folder exists, so an "old" file is written first to prove
        // the save replaces it.
        if (QFileInfo(folder).isDir()) {
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
        }
        auto writer = makeWriter();
        writeSample(*writer);
        // The returned path carries the suffix the format was chosen by, with ".odt" added where
        // the name has no known one, as in "отчет 1.5 кВт" whose ".5 кВт" is not taken as a
        // suffix.
        EXPECT_EQ(writer->closeReport(QDir(folder).filePath(QString::fromUtf8(c.chosen))), saved);
        // Opened afresh, so what is read is the saved file, not the "old" bytes written earlier.
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        // The first bytes: a PDF's signature, a zip's first entry.
        EXPECT_TRUE(old.readAll().left(64).contains(c.magic));
    }
    // A chosen path bypasses the reports folder, which is never created.
    EXPECT_FALSE(QFileInfo::exists(reportsDir()));
}

TEST_F(DocumentReportWriterTest, UnwritableFolderThrowsAndLeavesNoFile) {
    // A folder that cannot be created (its parent is a file) and one where no file can be made.
    QFile blocker(m_tmp.filePath(QStringLiteral("файл")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder under a plain file cannot be created.
    QStringList dirs = {blocker.fileName() + QStringLiteral("/Отчеты")};
    // /proc exists on Linux and accepts no new files; it is checked only where /proc/self shows it
    // is there.
    if (QFileInfo(QStringLiteral("/proc/self")).isDir())
        dirs << QStringLiteral("/proc");

    for (const QString& dir : dirs) {
        SCOPED_TRACE(dir.toStdString());
        // The parent's listing before the attempt, compared afterwards to prove nothing was left
        // behind.
        const QStringList before = fileNames(QFileInfo(dir).absolutePath());
        DocumentReportWriter writer(dir);
        writer.openReport();
        writer.writeTitle(QStringLiteral("Отчет о проверке.\r"));
        // closeReport is expected to throw ReportError; returning normally is a failure.
        try {
            writer.closeReport();
            ADD_FAILURE() << "no ReportError";
        } catch (const ReportError& error) {
            // The message is expected to start with "Не удалось " and to name the folder, so the
            // user sees what failed and where.
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Не удалось "))) << error.what();
            EXPECT_TRUE(error.message().contains(dir)) << error.what();
        }
        EXPECT_EQ(fileNames(QFileInfo(dir).absolutePath()), before);
    }
}

// unzip -p <archive> <entry>; empty when the entry is missing.
QByteArray zipEntry(const QString& archive, const QString& entry) {
    // Entry bytes come from standard output; a 30 s limit keeps a stuck unzip from hanging the
    // test.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, entry});
    // A missing entry makes unzip exit non-zero, which turns into an empty result that callers
    // check.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

// Entry names, one per line as -Z1 prints them, empty lines dropped.
QStringList zipEntries(const QString& archive) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    unzip.waitForFinished(30000);
    return QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

qreal points(QStringView length) {
    // A length such as "12.5pt" gives 12.5; one in other units, such as "2cm", gives -1 so a
    // mismatch shows up in comparisons.
    return length.endsWith(u"pt") ? length.chopped(2).toDouble() : -1;
}

// What content.xml says about the tables and pictures.
struct OdfContent {
    struct Table {
        // One width per table:table-column element, -1 where its style has no width in points.
        std::vector<qreal> columnPoints;
        int rows = 0;
    };
    QString text;
    std::vector<Table> tables;
    // svg:width of each draw:frame, in points.
    std::vector<qreal> pictureWidths; // points
    QStringList pictureLinks;
    // Set when any text properties name Times New Roman.
    bool namesFont = false;
    QStringList newPageParagraphs; // texts of the paragraphs that break the page before them
};

OdfContent readContent(const QByteArray& xml) {
    OdfContent content;
    // Column widths by style name, filled from automatic styles, which precede the body in
    // content.xml, so they are known when columns refer to them.
    std::map<QString, qreal> columnStyles;
    // Names of paragraph styles with a page break before; paragraphs are matched against them by
    // style name.
    std::set<QString> newPageStyles;
    // Name of the most recent style:style; the property elements nested in it belong to that
    // style.
    QString style;
    int newPageParagraph = -1; // depth of the open paragraph that breaks the page, if any
    // Depth of the current element; start elements increase it and end elements decrease it.
    int depth = 0;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        // Every text node counts toward the document text, and also toward the page-breaking
        // paragraph while one is open, including text inside its nested spans.
        if (reader.readNext() == QXmlStreamReader::Characters) {
            content.text += reader.text();
            if (newPageParagraph >= 0)
                content.newPageParagraphs.back() += reader.text();
            continue;
        }
        // The comparison uses the depth before the decrement, so the end of the paragraph opened
        // at depth 3 matches when depth is still 3, then depth becomes 2.
        if (reader.isEndElement() && depth-- == newPageParagraph)
            newPageParagraph = -1;
        if (!reader.isStartElement())
            continue;
        // Depth is raised before the checks below, so a paragraph records the depth its end
        // element will see.
        ++depth;
        const auto attributes = reader.attributes();
        auto attribute = [&attributes](const char* name) {
            return attributes.value(QLatin1String(name));
        };
        const auto name = reader.qualifiedName();
        if (name == u"style:style") {
            style = attribute("style:name").toString();
        } else if (name == u"style:table-column-properties") {
            // A width not given in points is stored as -1.
            columnStyles[style] = points(attribute("style:column-width"));
        } else if (name == u"style:paragraph-properties") {
            if (attribute("fo:break-before") == u"page")
                newPageStyles.insert(style);
        } else if ((name == u"text:p" || name == u"text:h") &&
                   newPageStyles.count(attribute("text:style-name").toString())) {
            newPageParagraph = depth;
            content.newPageParagraphs << QString();
        } else if (name == u"style:text-properties") {
            content.namesFont |= attribute("fo:font-family") == u"Times New Roman";
        } else if (name == u"table:table") {
            content.tables.emplace_back();
        } else if (name == u"table:table-column") {
            const QString column = attribute("table:style-name").toString();
            // Column styles not found in the map give -1, which the width checks then reject.
            content.tables.back().columnPoints.push_back(
                columnStyles.count(column) ? columnStyles[column] : -1);
        } else if (name == u"table:table-row") {
            // Each row element, header rows included, adds to the last table opened.
            ++content.tables.back().rows;
        } else if (name == u"draw:frame") {
            content.pictureWidths.push_back(points(attribute("svg:width")));
        } else if (name == u"draw:image") {
            content.pictureLinks << attribute("xlink:href").toString();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return content;
}

// Writes the sample as ODF and reads back content.xml: both tables, their column widths, the font
// and the embedded picture.
TEST_F(DocumentReportWriterTest, OdfDocumentHoldsTextTablesAndEmbeddedPicture) {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    auto writer = makeWriter();
    writeSample(*writer);
    const QString path = writer->closeReport();

    // An empty or missing content.xml would give an empty OdfContent, so the checks below fail
    // instead of crashing.
    const OdfContent content = readContent(zipEntry(path, QStringLiteral("content.xml")));
    EXPECT_TRUE(
        content.text.contains(QStringLiteral("Выбор солнечных панелей и формирование массивов.")));
    EXPECT_TRUE(content.text.contains(QStringLiteral("Количество панелей указано в штуках.")));
    EXPECT_TRUE(content.namesFont);

    // The pairs table is written first in writeSample, so it is the first table in content.xml.
    ASSERT_EQ(content.tables.size(), 2u);
    const auto& pairs = content.tables[0];
    const auto& grid = content.tables[1];
    EXPECT_EQ(pairs.rows, 4); // the tab and the line break stay inside their cells
    EXPECT_EQ(grid.rows, 3);
    ASSERT_EQ(pairs.columnPoints.size(), 2u);
    ASSERT_EQ(grid.columnPoints.size(), 3u);
    // Columns fit their contents: long labels, short values, all within the page text width.
    EXPECT_GT(pairs.columnPoints[0], 2 * pairs.columnPoints[1]);
    for (const auto* table : {&pairs, &grid}) {
        qreal total = 0;
        for (qreal w : table->columnPoints) {
            EXPECT_GT(w, 0);
            total += w;
        }
        // 482 pt is about 170 mm, the text width of an A4 page with 20 mm margins (170 / 25.4 * 72
        // is about 481.9).
        EXPECT_LE(total, 482);
    }

    ASSERT_EQ(content.pictureLinks.size(), 1);
    // The image link must name an entry actually stored in the archive, not an outside file.
    EXPECT_TRUE(zipEntries(path).contains(content.pictureLinks.front()));
    EXPECT_FALSE(zipEntry(path, content.pictureLinks.front()).isEmpty());
    // The 1000 pixel chart is scaled to the text width of an A4 page with 20 mm margins.
    ASSERT_EQ(content.pictureWidths.size(), 1u);
    // 210 mm of A4 less two 20 mm margins is 170 mm, about 481.9 pt, allowed 1 pt either way.
    EXPECT_NEAR(content.pictureWidths.front(), 170 / 25.4 * 72, 1);
}

// Two grids share a first column; the second one's long text makes the table fill the text width.
TEST_F(DocumentReportWriterTest, WideTableShrinksItsLongColumnsAndKeepsWordsWhole) {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    // The same first column beside a short and a far too long second one.
    QString hours;
    // Twelve pairs, "0-1; " through "22-23; ", later repeated three times, so the second column
    // overflows any one line.
    for (int h = 0; h < 23; h += 2)
        hours += QStringLiteral("%1-%2; ").arg(h).arg(h + 1);
    auto writer = makeWriter();
    writer->openReport();
    // The first pass writes a grid with a short second column, the second a grid with the long
    // one.
    for (const QString& second : {QStringLiteral("7-8"), hours + hours + hours}) {
        writer->writeGridTable({{QStringLiteral("Режим"), QStringLiteral("Время работы, час.")},
                                {QStringLiteral("автоматический"), second}});
    }
    const OdfContent content =
        readContent(zipEntry(writer->closeReport(), QStringLiteral("content.xml")));
    ASSERT_EQ(content.tables.size(), 2u);
    const auto& narrow = content.tables[0].columnPoints;
    const auto& wide = content.tables[1].columnPoints;
    ASSERT_EQ(narrow.size(), 2u);
    ASSERT_EQ(wide.size(), 2u);
    // The wide table fills the text width; its one-word column keeps its width, the long one
    // gives way.
    EXPECT_NEAR(wide[0] + wide[1], 170 / 25.4 * 72, 1);
    // The one-word column keeps the width it had in the narrow table, within 0.01 pt.
    EXPECT_NEAR(wide[0], narrow[0], 0.01);
    // Only the long column grows to take up the rest of the width.
    EXPECT_GT(wide[1], narrow[1]);
}

// A second report: a title, a table and a picture of its own.
void writeSecondSample(ReportWriter& writer) {
    // Opens a report of its own, after the first one was closed.
    writer.openReport();
    writer.writeTitle(QStringLiteral("Выбор аккумуляторной батареи.\r\r"));
    writer.writeGridTable({{QStringLiteral("Тип АКБ"), QStringLiteral("Емкость, А*ч")},
                           {QStringLiteral("АКБ-200"), "200"}});
    writer.insertPicture(chart(300, 200));
    writer.writeText(QStringLiteral("Конец второго отчета.\r"));
}

// The texts of the body paragraphs that break the page before them.
QStringList newPageParagraphs(QTextDocument& document) {
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Any block whose format asks for a page break before it, inside tables or not.
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            texts << block.text();
    }
    return texts;
}

// Only direct children of the root frame are counted, so a table nested in a cell would not be.
int tableCount(QTextDocument& document) {
    int tables = 0;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        tables += qobject_cast<QTextTable*>(frame) != nullptr;
    return tables;
}

// Each image fragment's name is the key its picture is stored under as a document resource.
QStringList imageNames(QTextDocument& document) {
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                names << it.fragment().charFormat().toImageFormat().name();
        }
    }
    return names;
}

// The titles as their paragraphs hold them, without the trailing breaks passed to writeTitle.
const QString kFirstTitle = QStringLiteral("Выбор солнечных панелей и формирование массивов.");
const QString kSecondTitle = QStringLiteral("Выбор аккумуляторной батареи.");

// Reports appended one after another share the document: the second starts on a new page, the
// first stays as it was written alone, tables and pictures of both are kept, and nothing is saved
// before the document is.
TEST_F(DocumentReportWriterTest, AppendedReportsShareOneDocumentEachFromANewPage) {
    // A writer not appending, for the paragraphs the first report has when written on its own.
    DocumentReportWriter alone(reportsDir());
    writeSample(alone);
    const QStringList firstParagraphs = bodyParagraphs(alone.document());

    auto writer = makeWriter();
    // Set before the first report so closing reports keeps adding to one document.
    writer->appendReports(true);
    writeSample(*writer);
    // While appending, closeReport saves nothing and returns an empty path.
    EXPECT_EQ(writer->closeReport(), QString());
    writeSecondSample(*writer);
    EXPECT_EQ(writer->closeReport(), QString());
    EXPECT_TRUE(fileNames(reportsDir()).isEmpty());

    QTextDocument& document = writer->document();
    const QStringList paragraphs = bodyParagraphs(document);
    ASSERT_GT(paragraphs.size(), firstParagraphs.size());
    // All but the first report's last paragraph must match; that last one is where the second
    // report joins and is left out of the comparison.
    EXPECT_EQ(paragraphs.mid(0, firstParagraphs.size() - 1),
              firstParagraphs.mid(0, firstParagraphs.size() - 1));
    EXPECT_LT(paragraphs.indexOf(kFirstTitle), paragraphs.indexOf(kSecondTitle));
    // Only the second title breaks the page; the first report begins the document without a break.
    EXPECT_EQ(newPageParagraphs(document), QStringList{kSecondTitle});
    EXPECT_EQ(tableCount(document), 3);
    const QStringList images = imageNames(document);
    ASSERT_EQ(images.size(), 2);
    // Distinct names keep the second picture from replacing the first under the same resource key.
    EXPECT_NE(images[0], images[1]);
    for (const QString& name : images)
        EXPECT_FALSE(document.resource(QTextDocument::ImageResource, QUrl(name)).isNull());

    // The document is named after its first report.
    const QString path = writer->saveDocument();
    EXPECT_EQ(QFileInfo(path).fileName(),
              kFirstTitle.chopped(1) + QStringLiteral(" 2024-03-05 14-07-09.odt"));
    EXPECT_EQ(fileNames(reportsDir()), QStringList{QFileInfo(path).fileName()});
}

// One report alone, appending or not, breaks no page; so does an openReport() on the writer's
// fresh document (the windows open their report right after making the writer).
TEST(DocumentReportWriter, SingleReportBreaksNoPage) {
    // Both modes, so neither the flag nor the second openReport() inside writeSample may add a
    // break.
    for (const bool appending : {false, true}) {
        SCOPED_TRACE(appending);
        DocumentReportWriter writer(QDir::tempPath());
        writer.appendReports(appending);
        writer.openReport();
        writeSample(writer);
        EXPECT_TRUE(newPageParagraphs(writer.document()).isEmpty());
        // The title stays the first paragraph, so the extra openReport() left no empty line above
        // it.
        EXPECT_EQ(bodyParagraphs(writer.document()).first(), kFirstTitle);
    }
}

// A report that begins with a table or a picture, or after a report that ended inside its last
// paragraph, still starts on a new page and leaves the earlier text whole.
TEST(DocumentReportWriter, AppendedReportStartsOnANewPageWhateverItBeginsWith) {
    // Second reports that begin with a table, a picture or a heading without a break.
    const std::vector<std::pair<const char*, std::function<void(ReportWriter&)>>> starts = {
        {"table",
         [](ReportWriter& w) {
             w.writeGridTable({{"A", "B"}, {"1", "2"}});
         }},
        {"picture", [](ReportWriter& w) { w.insertPicture(chart(50, 50)); }},
        {"heading", [](ReportWriter& w) { w.writeHeading(QStringLiteral("Раздел")); }},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        DocumentReportWriter writer(QDir::tempPath());
        writer.appendReports(true);
        writer.openReport();
        writer.writeGridTable({{"X", "Y"}, {"3", "4"}});
        // No final break, so the first report ends inside an open paragraph.
        writer.writeText(QStringLiteral("Без конца абзаца"));
        writer.closeReport();
        writer.openReport();
        start(writer);
        writer.closeReport();

        QTextDocument& document = writer.document();
        // The first report's grid, plus one more when the second begins with a table.
        EXPECT_EQ(tableCount(document), name == std::string("table") ? 2 : 1);
        const QStringList paragraphs = bodyParagraphs(document);
        // The unfinished paragraph stays whole rather than being merged with the second report's
        // start.
        EXPECT_TRUE(paragraphs.contains(QStringLiteral("Без конца абзаца")));
        int breaks = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (!(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
                continue;
            ++breaks;
            // The break comes after the first report's text and before the second's block.
            EXPECT_EQ(block.previous().text(), QStringLiteral("Без конца абзаца"));
            EXPECT_NE(block.text(), QStringLiteral("Без конца абзаца"));
        }
        // Exactly one break, so the second report is not pushed a further page down.
        EXPECT_EQ(breaks, 1);
    }
}

// Saved as ODF and PDF, the appended document keeps every report: both titles, the new page
// before the second, the three tables and both pictures; the PDF is a page longer.
TEST_F(DocumentReportWriterTest, AppendedReportsAreAllSaved) {
    // Needs unzip to read the saved ODF.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    auto writer = makeWriter();
    writer->appendReports(true);
    writeSample(*writer);
    writer->closeReport();
    writeSecondSample(*writer);
    writer->closeReport();

    // saveDocument with a path saves there and returns that path; the suffix gives ODF here.
    const QString odt = writer->saveDocument(m_tmp.filePath(QStringLiteral("вместе.odt")));
    const OdfContent content = readContent(zipEntry(odt, QStringLiteral("content.xml")));
    EXPECT_LT(content.text.indexOf(kFirstTitle), content.text.indexOf(kSecondTitle));
    // In the saved file too, only the second title starts a new page.
    EXPECT_EQ(content.newPageParagraphs, QStringList{kSecondTitle});
    EXPECT_EQ(content.tables.size(), 3u);
    ASSERT_EQ(content.pictureLinks.size(), 2);
    EXPECT_NE(content.pictureLinks[0], content.pictureLinks[1]);
    // Each picture link names a non-empty archive entry.
    for (const QString& link : content.pictureLinks)
        EXPECT_FALSE(zipEntry(odt, link).isEmpty()) << link.toStdString();

    const auto pdfPages = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Counts page objects; the negative lookahead keeps "/Type /Pages", the page tree, from
        // counting.
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b(?!s)"));
        // Latin-1 keeps every byte as one character, so binary streams in the PDF do not stop the
        // search.
        return int(QString::fromLatin1(file.readAll()).count(page));
    };
    // A separate single-report writer saved as PDF, whose page count is the baseline.
    DocumentReportWriter alone(m_tmp.path());
    writeSample(alone);
    const int alonePages = pdfPages(alone.closeReport(m_tmp.filePath(QStringLiteral("один.pdf"))));
    EXPECT_GE(alonePages, 1);
    // The appended document is expected to have exactly one page more, from the second report
    // starting on a fresh page.
    EXPECT_EQ(pdfPages(writer->saveDocument(m_tmp.filePath(QStringLiteral("вместе.pdf")))),
              alonePages + 1);
}

TEST_F(DocumentReportWriterTest, PdfDocumentIsComplete) {
    // PDF format chosen at construction, so the default save writes a ".pdf".
    auto writer = makeWriter(DocumentReportWriter::Format::Pdf);
    writeSample(*writer);
    const QString path = writer->closeReport();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".pdf")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(16).toStdString();
    // trimmed() drops the line end after the final "%%EOF" marker.
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

// Checks the written ODF opens in LibreOffice by converting it to PDF without a display.
TEST_F(DocumentReportWriterTest, OdfDocumentConvertsToPdfInAWordProcessor) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    auto writer = makeWriter();
    writeSample(*writer);
    const QString path = writer->closeReport();

    const QString outDir = m_tmp.filePath(QStringLiteral("pdf"));
    QProcess convert;
    // A profile inside the temporary folder, so the conversion uses none of the user's own
    // LibreOffice settings.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") +
                                m_tmp.filePath(QStringLiteral("profile")),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("pdf"), QStringLiteral("--outdir"), outDir, path});
    // 180 s allows for a slow first start that builds the new profile.
    ASSERT_TRUE(convert.waitForFinished(180000));
    // LibreOffice names the output after the input's name before its last dot, with ".pdf" added.
    const QFileInfo pdf(outDir + u'/' + QFileInfo(path).completeBaseName() +
                        QStringLiteral(".pdf"));
    // On failure LibreOffice's error output is shown.
    EXPECT_TRUE(pdf.exists()) << convert.readAllStandardError().toStdString();
    EXPECT_GT(pdf.size(), 0);
}

// Renders the first PDF page with pdftoppm and checks it is portrait A4 with something printed on
// it.
TEST_F(DocumentReportWriterTest, FirstPdfPageRendersAsAnA4Picture) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    auto writer = makeWriter(DocumentReportWriter::Format::Pdf);
    writeSample(*writer);
    const QString path = writer->closeReport();

    // -singlefile writes <root>.png, without the page number.
    const QString root = m_tmp.filePath(QStringLiteral("page"));
    QProcess render;
    // PNG at 80 dpi, pages 1 to 1 only.
    render.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                            QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                            QStringLiteral("1"), QStringLiteral("-singlefile"), path, root});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QFileInfo png(root + QStringLiteral(".png"));
    ASSERT_TRUE(png.exists());
    EXPECT_GT(png.size(), 0);
    const QImage page(png.filePath());
    ASSERT_FALSE(page.isNull());
    // An A4 page, portrait, at 80 dots per inch: 210 x 297 mm.
    EXPECT_NEAR(page.width(), 210 / 25.4 * 80, 2);
    EXPECT_NEAR(page.height(), 297 / 25.4 * 80, 2);
    // And printed on: the title, the tables and the picture leave dark pixels.
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    // More than 1000 dark pixels, so the page is not blank.
    EXPECT_GT(dark, 1000);
}

} // namespace
} // namespace ses
