#pragma once
// "Отчет по варианту...": one document of the whole current variant. A title page (project,
// variant, region, date, the program), the contents, then the "Экспорт..." report of every window
// in the order of a design: the parameters; each AC load's schedules with their charts, then the
// DC schedules with theirs; the inverters; the solar battery with its arrays and their schemes;
// the controllers; the battery with its scheme and analysis; the cables; the breakers and the
// fuses; the structural scheme; the generation and the solar battery's analysis; the station's
// simulation hour by hour; the variant test; the equipment list and its cost over the station's
// life; and, in a project of several variants, their comparisons. A window with nothing of this
// variant to show (no DC loads, no battery chosen yet...) is left out.
//
// The windows are the main window's own, loaded as their commands load them; the main window,
// the data tool and the report tour share this. The data module's current rows (load, schedules)
// are moved while writing and brought back afterwards.

#include <QString>
#include <QStringList>

#include <functional>

namespace ses {

class ReportWriter;
class TDataModule1;
class TMainForm;

// Called before each part: its number from 1, the number of parts and what it is ("Инверторы"
// ...). Answering false stops the writing (the document is then unfinished).
using VariantReportProgress = std::function<bool(int part, int parts, const QString& what)>;

// The document's first title, which the file is named after: "Отчет по варианту расчета
// "<variant>"".
QString variantReportTitle(TDataModule1& dm);
// "Проект: <project>. Вариант: <variant>.": the line at the top of every page.
QString variantReportPageHeader(TDataModule1& dm);

// The parts the document of the current variant has, in order: what the progress names.
QStringList variantReportParts(TMainForm& main);

// Writes the document of the current variant into `w`, every report opened and closed. A
// DocumentReportWriter is switched to appending reports and gets the page header and the
// contents; the caller saves it. False when `progress` stopped it.
bool writeWholeVariantReport(TMainForm& main, ReportWriter& w,
                             const VariantReportProgress& progress = {});

// The document written and saved under `path`: a PDF for ".pdf", a DOCX for ".docx", else an ODF
// text document (DocumentReportWriter::saveDocument). The file appears only when completely
// written. Returns the path saved; empty when `progress` stopped it (nothing is saved then).
// Throws ReportError when the file cannot be written.
QString saveWholeVariantReport(TMainForm& main, const QString& path,
                               const VariantReportProgress& progress = {});

} // namespace ses
