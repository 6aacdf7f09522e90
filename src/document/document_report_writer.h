#pragma once
// A report built as a QTextDocument and saved, when closed, as an ODF text document (or a DOCX
// or a PDF) in the reports folder. Opening the saved file is the caller's business.
//
// Several reports may go into one document: after appendReports(true) closeReport() only ends
// the report, the next openReport() goes on in the same document on a new page, and
// saveDocument() saves the whole document once it is finished:
//     writer.appendReports(true);
//     writeFirst(writer);  // openReport() ... closeReport()
//     writeSecond(writer); // openReport() ... closeReport(), from a new page
//     writer.saveDocument();

#include "document/page_roles.h"
#include "document/report_error.h"
#include "document/report_writer.h"

#include <QDateTime>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <functional>
#include <memory>

namespace ses {

class DocumentReportWriter : public ReportWriter {
public:
    enum class Format { Odf, Docx, Pdf };

    explicit DocumentReportWriter(QString reportsDir = defaultReportsDir(),
                                  Format format = Format::Odf);
    ~DocumentReportWriter() override;

    // "<Documents>/Отчеты Tovrel SES"; created when the first report is saved.
    static QString defaultReportsDir();

    // Starts a report. In a document that already holds reports it begins on a new page (its
    // first paragraph breaks the page before it); the earlier reports stay as they are.
    void openReport() override;
    void writeTitle(const QString& text) override;
    // A heading right below a table is set a line apart from it.
    void writeHeading(const QString& text) override;
    void writeText(const QString& text) override;
    void writeGridTable(const std::vector<QStringList>& rows) override;
    void writePairsTable(const std::vector<std::pair<QString, QString>>& pairs) override;
    // A picture whose image carries its resolution (dots per metre of 200 dpi or more, a print
    // rendering) is set at its real size; one of screen resolution pixel for pixel as the page
    // shows 96 dpi. Never wider than the text of the page (of a landscape page in a landscape
    // part), nor taller.
    void insertPicture(const QImage& picture) override;
    void beginLandscape() override;
    void endLandscape() override;
    // Ends the report. One report at a time (the default): saves the document as saveDocument()
    // does and returns the path. Appending reports: saves nothing and returns an empty path.
    QString closeReport() override;
    // Saves the document under `path` as saveDocument(path) does, appending or not.
    QString closeReport(const QString& path);

    // Whether closeReport() leaves the document open for the reports that follow (true) or saves
    // it (false, the default). Switched on before the first report of a multi-report document.
    void appendReports(bool on) { m_appending = on; }
    bool appendsReports() const { return m_appending; }
    // Saves the whole document, every report written into it, under proposedPath() and returns
    // the path. The file appears under its name only when completely written; throws ReportError
    // otherwise.
    QString saveDocument();
    // Saves the whole document under `path`, which the user chose (an existing file is
    // replaced): a PDF when it ends in ".pdf", a DOCX when it ends in ".docx", else an ODF text
    // document, ".odt" added when it ends in none of them. Returns the path saved.
    QString saveDocument(const QString& path);
    // "<reports folder>/<document's first title> yyyy-MM-dd HH-mm-ss.odt" (".docx", ".pdf"), with "
    // (2)", " (3)"... added instead of replacing an existing file.
    QString proposedPath() const;

    // A line at the top of every page of the document (the project and the variant); every page
    // has its number at the bottom.
    void setPageHeader(const QString& text) { m_pageHeader = text; }
    QString pageHeader() const { return m_pageHeader; }
    // The contents of the document at this point: the title of every report written after it
    // (the first paragraph of its first title), with its page number as the PDF lays the
    // document out. Filled in when the document is saved; the word processor's contents (ODF
    // index, DOCX field) can be updated from the titles, which carry outline level 1. One
    // contents a document: a second call does nothing.
    void writeContents();
    // The contents line of the next report's title, in place of the title itself: a document of
    // many reports with like titles (a schedule of each load) names each by what it is. Applies
    // to one report; empty: the title.
    void setContentsEntry(const QString& text) { m_contentsEntry = text; }

    QTextDocument& document() { return *m_document; }
    QString reportsDir() const { return m_reportsDir; }
    // The time the file name carries; the current local time unless replaced.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    struct Table {
        QPointer<QTextTable> table;
        std::vector<qreal> columnPoints; // fitted column widths, points
    };

    void startDocument();
    // A paragraph of its own for what follows, on a new page, turned so.
    void startPart(PageTurn turn);
    // The paragraph a new report's (or part's) first block goes into breaks the page before it.
    void breakPageIfStarting();
    void setRole(const QTextBlock& block, const std::function<void(BlockRole&)>& change);
    // The contents' lines with the titles after them and their page numbers.
    void fillContents();
    void writeContentsLines(const QStringList& titles, const std::vector<int>& pages);
    QStringList contentsTitles() const;
    qreal textWidthPixels() const;
    void writeParagraphs(const QString& text, const QTextBlockFormat& blockFormat,
                         const QTextCharFormat& charFormat);
    void writeTable(const std::vector<QStringList>& rows, int headerRows);
    QString fileBaseName() const;
    QString freePath(const QString& baseName, const QString& suffix) const;
    QString save(const QString& path, Format format);
    bool writeOdf(QIODevice& device);
    bool writeDocx(QIODevice& device);
    bool writePdf(QIODevice& device);

    QString m_reportsDir;
    Format m_format;
    std::function<QDateTime()> m_clock;
    std::unique_ptr<QTextDocument> m_document;
    QTextCursor m_cursor;
    QString m_firstTitle;
    bool m_hasTitle = false;
    int m_pictureCount = 0; // in the whole document: the picture resources keep unique names
    bool m_appending = false;
    bool m_newPagePending = false; // the report opened has written nothing yet, on a new page
    PageTurn m_pendingTurn = PageTurn::None; // and the page it goes on turned so
    bool m_landscape = false;                // in a landscape part
    bool m_titlePending = false;             // the report's first title is still to come
    int m_contentsAt = -1; // the position of the contents' first line, -1 without contents
    int m_contentsLines = 0;
    std::vector<Table> m_tables;
    QString m_pageHeader;
    QString m_contentsEntry;
};

} // namespace ses
