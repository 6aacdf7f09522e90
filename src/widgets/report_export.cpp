#include "widgets/report_export.h"

#include "data/data_module.h"
#include "document/document_report_writer.h"
#include "lib/prompter.h"
#include "widgets/wait_cursor.h"

#include <QAbstractItemModel>
#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QUrl>

#include <optional>

namespace ses {

QPushButton* makeExportButton(QWidget* parent, const QString& hint) {
    auto* b = new QPushButton(QStringLiteral("Экспорт..."), parent);
    b->setObjectName(QStringLiteral("export"));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
    return b;
}

namespace {

std::function<void(const DocumentReportWriter&)>& exportInspector() {
    static std::function<void(const DocumentReportWriter&)> inspect;
    return inspect;
}

// A name as the header quotes it: without the full stop the header puts after it.
QString headerName(View& view, const QString& column) {
    QString name = view.isEmpty() ? QString() : view[column].asString().simplified();
    while (name.endsWith(u'.'))
        name.chop(1);
    return name;
}

} // namespace

QString reportPageHeader(TDataModule1& dm, ReportOf of) {
    if (dm.tblProj0().isEmpty())
        return QString();
    QString header =
        QStringLiteral("Проект: %1.").arg(headerName(dm.tblProj0(), QStringLiteral("Name")));
    if (of == ReportOf::Variant && !dm.tblProj1().isEmpty())
        header += QStringLiteral(" Вариант: %1.")
                      .arg(headerName(dm.tblProj1(), QStringLiteral("VarName")));
    return header;
}

void inspectExports(std::function<void(const DocumentReportWriter&)> inspect) {
    exportInspector() = std::move(inspect);
}

void exportReport(Prompter& prompter, const QString& pageHeader,
                  const std::function<void(ReportWriter&)>& write, ExportCursor cursor) {
    QString path;
    try {
        DocumentReportWriter w;
        w.setPageHeader(pageHeader);
        {
            std::optional<WaitCursor> wait;
            if (cursor == ExportCursor::Wait)
                wait.emplace();
            write(w);
        }
        if (exportInspector())
            exportInspector()(w);
        // The name follows the report's title: asked once the report is written.
        const std::optional<QString> chosen = prompter.savePath(w.proposedPath());
        if (!chosen)
            return;
        std::optional<WaitCursor> wait;
        if (cursor == ExportCursor::Wait)
            wait.emplace();
        path = w.closeReport(*chosen);
    } catch (const ReportError& e) {
        prompter.error(e.message());
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    prompter.information(QStringLiteral("Отчет сохранен в файле:\n") +
                         QDir::toNativeSeparators(path));
}

std::vector<QStringList> reportTableRows(const QAbstractItemModel& model) {
    std::vector<QStringList> rows;
    QStringList head;
    for (int c = 0; c < model.columnCount(); ++c)
        head << model.headerData(c, Qt::Horizontal).toString();
    rows.push_back(head);
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.data(model.index(r, c)).toString();
        rows.push_back(cells);
    }
    return rows;
}

} // namespace ses
