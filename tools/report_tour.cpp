/*
 * Writes the "Экспорт..." report of each window over the demo project into a directory, then
 * converts and draws them. writeReportTour prepares each window in a fixed order and hands it to
 * ReportTour::write, which renders it through a DocumentReportWriter, renames the result to
 * <name>.odt and records the name. writeVariant records the keys of the whole-variant documents in
 * the same way. The recorded names and keys feed the later steps: convertToPdf makes the PDFs,
 * renderFirstPages draws their first pages, and renderVariants converts and draws the variant
 * documents. renderFirstPages only reads PDFs, so it must come after convertToPdf. Every failure
 * is thrown as std::runtime_error.
 */
#include "report_tour.h"

#include "app/ui/com_par_var_form.h"
#include "app/ui/main_form.h"
#include "app/ui/var_form.h"
#include "app/variant_report.h"
#include "cost/ui/cost_form.h"
#include "data/data_module.h"
#include "document/document_report_writer.h"
#include "load/ui/chart_viewers.h"
#include "load/ui/dsp_nagr_form.h"
#include "reports/ui/com_spec_form.h"
#include "reports/ui/shema_form.h"
#include "reports/ui/spec_form.h"
#include "reports/ui/test_var_form.h"
#include "reports/ui/view_sp_form.h"
#include "simulation/ui/simulation_form.h"
#include "simulation/ui/sizing_form.h"
#include "solar/ui/anal_sb_form.h"
#include "solar/ui/control_form.h"
#include "solar/ui/sel_sp_form.h"
#include "solar/ui/vurab_form.h"
#include "storage/ui/akb_form.h"
#include "storage/ui/anal_akb_form.h"
#include "storage/ui/anal_inv_form.h"
#include "storage/ui/inv_form.h"
#include "storage/ui/kabel_form.h"
#include "storage/ui/prot_form.h"
#include "storage/ui/sel_inv_form.h"
#include "storage/ui/view_akb_form.h"
#include "tour.h"
#include "widgets/report_export.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

#include <stdexcept>

namespace ses {

namespace {

// Every failure in the tour leaves through this, so the caller catches a single exception type.
[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// Links the writing phase to the conversion phase through m_names and m_variants. Nothing clears
// these lists, so every write or writeVariant must come before the convert and render calls that
// read them.
class ReportTour {
public:
    // The data module and the stream are kept by reference and must outlive the tour.
    ReportTour(TDataModule1& dm, const QString& dir, QTextStream& out)
        : m_dm(dm), m_dir(dir), m_out(out) {}

    // The window's report as <dir>/<name>.odt, in place of one an earlier tour left, headed as
    // its "Экспорт..." heads it.
    template <class Window>
    void write(Window& window, const QString& name, ReportOf of = ReportOf::Variant) {
        // The writer names its own file inside the output directory. closeReport returns that
        // path, and the rename below gives the file the window's name.
        DocumentReportWriter writer(m_dir.path());
        // The default ReportOf::Variant heads the report with the current variant; the comparison
        // windows pass ReportOf::Project.
        writer.setPageHeader(reportPageHeader(m_dm, of));
        window.writeReport(writer);
        const QString written = writer.closeReport();
        const QString path = m_dir.filePath(name + QStringLiteral(".odt"));
        // QFile::rename does not overwrite an existing file. Without this removal, a second tour
        // into the same directory would throw here.
        QFile::remove(path);
        if (!QFile::rename(written, path))
            fail(QStringLiteral("cannot rename %1 to %2").arg(written, path));
        m_out << path << "\n";
        // The name is recorded only after a successful rename, so convertToPdf asks only for files
        // that exist.
        m_names << name;
    }

    // The PDF of every report in one LibreOffice run (its start-up is most of the time).
    void convertToPdf() {
        // With nothing written, LibreOffice is not started at all.
        if (m_names.isEmpty())
            return;
        QStringList files;
        for (const QString& name : m_names) {
            // Old PDFs are removed first, so a report that LibreOffice failed to convert shows up
            // as missing in written() instead of passing on a stale file.
            QFile::remove(file(name, QStringLiteral(".pdf")));
            files << file(name, QStringLiteral(".odt"));
        }
        // Without soffice on PATH there are no PDFs. renderFirstPages then skips every report
        // without error.
        if (!convert(files, m_dir.path()))
            return;
        for (const QString& name : m_names)
            written(file(name, QStringLiteral(".pdf")));
    }

    // The document of the whole current variant (key `key`) as <dir>/Варианты/Вариант-<key>.odt,
    // .docx and .pdf.
    void writeVariant(TMainForm& main, qint64 key) {
        const QDir dir = variantsDir();
        // For example, key 7 gives Варианты/Вариант-7, then .odt, .docx and .pdf in turn.
        const QString base = dir.filePath(QStringLiteral("Вариант-%1").arg(key));
        for (const char* suffix : {".odt", ".docx", ".pdf"}) {
            const QString path = base + QLatin1String(suffix);
            QFile::remove(path);
            // saveWholeVariantReport returns the path it saved to. Any other path, including an
            // empty one, counts as failure.
            if (saveWholeVariantReport(main, path) != path)
                fail(QStringLiteral("not saved as asked: ") + path);
            written(path);
        }
        // renderVariants rebuilds every file name from these keys.
        m_variants << key;
    }

    // The whole-variant documents as the reader sees them: the program's own PDF, and the ODT
    // and DOCX as LibreOffice lays them out (converted into Варианты/odt and Варианты/docx);
    // every page of each drawn as Вариант-<key>-<pdf|odt|docx>-<page>.png (50 dpi), and the
    // page counts printed.
    void renderVariants() {
        const QDir dir = variantsDir();
        // The program's own PDF needs no conversion, so it is a source from the start. odt and
        // docx join only once their conversion has run.
        QStringList sources = {QStringLiteral("pdf")};
        for (const QString& format : {QStringLiteral("odt"), QStringLiteral("docx")}) {
            QStringList files;
            // The format's subdirectory is cleared so that converted PDFs of an earlier tour
            // cannot be drawn.
            QDir(dir.filePath(format)).removeRecursively();
            for (const qint64 key : m_variants)
                files << dir.filePath(QStringLiteral("Вариант-%1.%2").arg(key).arg(format));
            // Without LibreOffice the whole method returns here, so even the program's own PDFs
            // are not drawn.
            if (!convert(files, dir.filePath(format)))
                return;
            sources << format;
        }
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            return;
        for (const qint64 key : m_variants) {
            QStringList counts;
            for (const QString& source : sources) {
                const QString name = QStringLiteral("Вариант-%1").arg(key);
                const QString pdf =
                    source == QLatin1String("pdf")
                        ? dir.filePath(name + QStringLiteral(".pdf"))
                        : dir.filePath(source + u'/' + name + QStringLiteral(".pdf"));
                // pdftoppm appends a page number and .png to this root. Pictures from an earlier
                // run are deleted first, or a shorter document would count stale pages.
                const QString root = dir.filePath(name + u'-' + source);
                for (const QString& old :
                     dir.entryList({name + u'-' + source + QStringLiteral("-*.png")}))
                    QFile::remove(dir.filePath(old));
                run(pdftoppm,
                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), pdf, root},
                    300000);
                // The page count is the number of PNGs matching this variant and source, which is
                // accurate only because of the deletion above.
                const int pages =
                    dir.entryList({name + u'-' + source + QStringLiteral("-*.png")}).size();
                if (pages == 0)
                    fail(QStringLiteral("no pages drawn of ") + pdf);
                counts << QStringLiteral("%1 %2").arg(source).arg(pages);
            }
            // For example: "Вариант-7: страниц: pdf 12, odt 12, docx 13".
            m_out << QStringLiteral("Вариант-%1: страниц: %2\n").arg(key).arg(counts.join(", "));
        }
    }

    // Page 1 of every PDF at 80 dpi.
    void renderFirstPages() {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        // Without pdftoppm no pictures are drawn, and this is not an error.
        if (pdftoppm.isEmpty())
            return;
        for (const QString& name : m_names) {
            const QString pdf = file(name, QStringLiteral(".pdf"));
            // A report whose PDF was not made, for example because LibreOffice is absent, is
            // skipped.
            if (!QFile::exists(pdf))
                continue;
            // -singlefile names the picture <root>.png, without a page number.
            run(pdftoppm,
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                 QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                 QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, m_dir.filePath(name)},
                60000);
            written(file(name, QStringLiteral(".png")));
        }
    }

private:
    // QDir::mkpath also succeeds when the directory already exists, so each call can create it
    // again.
    QDir variantsDir() const {
        const QString path = m_dir.filePath(QStringLiteral("Варианты"));
        if (!QDir().mkpath(path))
            fail(QStringLiteral("cannot create ") + path);
        return QDir(path);
    }

    // PDFs of `files` in `outDir` in one LibreOffice run, with a profile of its own so that the
    // user's is never touched; false where LibreOffice is not installed.
    static bool convert(const QStringList& files, const QString& outDir) {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            return false;
        // The profile directory is deleted when convert returns, after LibreOffice has exited.
        QTemporaryDir profile;
        run(soffice,
            QStringList{QStringLiteral("-env:UserInstallation=") +
                            QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                        QStringLiteral("pdf"), QStringLiteral("--outdir"), outDir} +
                files,
            300000);
        // True only means soffice exited with code 0, since run throws otherwise. A single file
        // left unconverted is caught later by written() or by pdftoppm's failure.
        return true;
    }

    QString file(const QString& name, const QString& suffix) const {
        return m_dir.filePath(name + suffix);
    }

    // A process that cannot start, runs past timeoutMs, crashes or exits non-zero is killed. The
    // throw then carries its stdout and stderr, merged into one channel.
    static void run(const QString& program, const QStringList& args, int timeoutMs) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            process.kill();
            fail(QStringLiteral("%1 failed: %2")
                     .arg(program, QString::fromLocal8Bit(process.readAll())));
        }
    }

    // QFileInfo gives size 0 for a missing file as well, so both a missing and an empty output
    // throw.
    void written(const QString& path) {
        if (QFileInfo(path).size() == 0)
            fail(QStringLiteral("not written: ") + path);
        m_out << path << "\n";
    }

    TDataModule1& m_dm;
    QDir m_dir;
    QTextStream& m_out;
    QStringList m_names;
    QList<qint64> m_variants;
};

} // namespace

// Expects the project table on the first variant, and leaves it there before the consumer
// schedules run.
void writeReportTour(TMainForm& main, TDataModule1& dm, Prompter& prompter, const QString& dir,
                     QTextStream& out) {
    ReportTour tour(dm, dir, out);
    TVarForm& var = main.varForm();
    var.load(TVarForm::Layout::Variant);
    tour.write(var, QStringLiteral("TVarForm"));
    // The returned window lives until the end of the statement, long enough for write.
    tour.write(*tour::intervalSchedule(dm, prompter, &main), QStringLiteral("TAddSutGrF"));
    tour.write(*tour::typedSchedule(dm, prompter, &main), QStringLiteral("TNagrForm"));
    {
        // The dispatcher is prepared before the caption reads Nagr_Name from tblProj_Inv.
        main.acDispatcher().prepareForTour();
        const QString caption = QStringLiteral("Нагрузка переменного напряжения: %1.")
                                    .arg(dm.tblProj_Inv()[QStringLiteral("Nagr_Name")].asString());
        TSutGrafF& graf = main.scheduleCharts();
        graf.setSide(caption, QStringLiteral("220"));
        graf.reload();
        tour.write(graf, QStringLiteral("TSutGrafF"));
        TSutDiagF& diag = main.parameterDiagrams();
        diag.setSide(caption, QStringLiteral("220"));
        // Parameter 1 is ticked only for this report and unticked afterwards, so the window keeps
        // its state.
        diag.parameterBox(1)->setChecked(true);
        diag.reload();
        tour.write(diag, QStringLiteral("TSutDiagF"));
        diag.parameterBox(1)->setChecked(false);
    }
    TInvForm& inv = main.inverterForm();
    inv.load();
    tour.write(inv, QStringLiteral("TInvForm"));
    inv.selectionDialog().load();
    tour.write(inv.selectionDialog(), QStringLiteral("TSelInvFm"));
    main.inverterAnalysis().load();
    tour.write(main.inverterAnalysis(), QStringLiteral("TAnalInvF"));
    main.batteryAnalysis().load();
    tour.write(main.batteryAnalysis(), QStringLiteral("TAnalAkbF"));
    main.solarBatteryForm().load();
    tour.write(main.solarBatteryForm(), QStringLiteral("TSelSPFrm"));
    main.controllerForm().load();
    tour.write(main.controllerForm(), QStringLiteral("TControlF"));
    main.batteryForm().load();
    tour.write(main.batteryForm(), QStringLiteral("TAKBForm"));
    main.batterySchemeView().load();
    tour.write(main.batterySchemeView(), QStringLiteral("TViewAKBF"));
    // The scheme of the current variant by its Kod, at scales 40 and 70 with false as the third
    // argument.
    main.schemeForm().prepare(QStringLiteral("40"), QStringLiteral("70"), false,
                              dm.tblProj1()[QStringLiteral("Kod")].asInteger());
    tour.write(main.schemeForm(), QStringLiteral("TShemaFrm"));
    main.cableForm().load();
    tour.write(main.cableForm(), QStringLiteral("TKabelFrm"));
    main.protectionForm(false).load();
    tour.write(main.protectionForm(false), QStringLiteral("TAVForm"));
    main.protectionForm(true).load();
    tour.write(main.protectionForm(true), QStringLiteral("TPrForm"));
    main.generationForm().load();
    tour.write(main.generationForm(), QStringLiteral("TVurabFrm"));
    main.solarAnalysisForm().load();
    tour.write(main.solarAnalysisForm(), QStringLiteral("TAnalSBFm"));
    main.solarSchemeView().load();
    tour.write(main.solarSchemeView(), QStringLiteral("TViewSPF"));
    main.specForm().rebuild();
    tour.write(main.specForm(), QStringLiteral("TSpecForm"));
    main.specComparison().prepare();
    // Both comparison windows span the variants, so their pages are headed with the project.
    tour.write(main.specComparison(), QStringLiteral("TComSpecF"), ReportOf::Project);
    main.paramComparison().prepare();
    tour.write(main.paramComparison(), QStringLiteral("TComParVarF"), ReportOf::Project);
    // The year-round variant: its simulation runs through the whole year.
    dm.tblProj1().next();
    main.variantTest().load();
    tour.write(main.variantTest(), QStringLiteral("TTestVarF"));
    if (!main.simulationForm().load())
        fail(QStringLiteral("the weather station cannot be simulated"));
    tour.write(main.simulationForm(), QStringLiteral("TSimulationForm"));
    if (!main.sizingForm().load())
        fail(QStringLiteral("the weather station cannot be sized"));
    tour.write(main.sizingForm(), QStringLiteral("TSizingForm"));
    // Example prices for the current variant are stored before the cost window loads, so that it
    // has prices to use.
    tour::priceExample(dm, dm.tblProj1().currentKey().toLongLong());
    if (!main.costForm().load())
        fail(QStringLiteral("the weather station cannot be costed"));
    tour.write(main.costForm(), QStringLiteral("TCostForm"));
    dm.tblProj1().first();
    // The document of each whole variant, before the consumers below change the demo.
    for (dm.tblProj1().first(); !dm.tblProj1().eof(); dm.tblProj1().next())
        tour.writeVariant(main, dm.tblProj1().currentKey().toLongLong());
    dm.tblProj1().first();
    // Last, as they add consumers to the current schedules of the demo.
    tour.write(*tour::consumerSchedule(dm, prompter, true, &main), QStringLiteral("TCreateSGF"));
    tour.write(*tour::consumerSchedule(dm, prompter, false, &main), QStringLiteral("TCreateSG12F"));
    // Conversion runs before renderFirstPages, which reads the PDFs it makes. renderVariants
    // converts its own files.
    tour.convertToPdf();
    tour.renderFirstPages();
    tour.renderVariants();
}

} // namespace ses
