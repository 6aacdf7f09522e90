#pragma once
// "Экспорт..." of every window: the button and the one path from the report writer's open to the
// document shown in the desktop's application, or the failure told to the user.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractItemModel;
class QPushButton;
class QWidget;

namespace ses {

class DocumentReportWriter;
class Prompter;
class ReportWriter;
class TDataModule1;

// "Экспорт..." with its hint; the caller connects it.
QPushButton* makeExportButton(QWidget* parent, const QString& hint);

// Whose report a window writes: of the current variant, or of the whole project (a comparison
// of its variants).
enum class ReportOf { Variant, Project };

// The line at the top of every page of a window's report: "Проект: <name>. Вариант: <name>." for
// the current project and variant, "Проект: <name>." for a report of the whole project or while
// the project has no variant; empty without a project.
QString reportPageHeader(TDataModule1& dm, ReportOf of);

// Writes a report into a new document under the wait cursor (without it for the quick reports of
// the chart windows): the document gets `pageHeader` at the top of every page, `write` opens the
// report and writes its blocks; the prompter's savePath() then says where it goes (proposed: a
// free name after the title in the reports folder; nothing is saved when the user cancels); the
// document is closed there, opened in the desktop's application and its path told. A report that
// cannot be written is told instead and nothing is opened.
enum class ExportCursor { Wait, Plain };
void exportReport(Prompter& prompter, const QString& pageHeader,
                  const std::function<void(ReportWriter&)>& write,
                  ExportCursor cursor = ExportCursor::Wait);

// For tests: `inspect` is shown every export's document once it is written, before it is saved;
// an empty function stops that.
void inspectExports(std::function<void(const DocumentReportWriter&)> inspect);

// A grid's table for the report: the column headings, then each row's display texts.
std::vector<QStringList> reportTableRows(const QAbstractItemModel& model);

} // namespace ses
