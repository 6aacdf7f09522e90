#include "app/variant_report.h"

#include "app/commands.h"
#include "app/ui/com_par_var_form.h"
#include "app/ui/main_form.h"
#include "app/ui/var_form.h"
#include "cost/ui/cost_form.h"
#include "data/data_module.h"
#include "document/document_report_writer.h"
#include "load/dispatch_ops.h"
#include "load/schedule_store.h"
#include "load/ui/add_sut_gr_form.h"
#include "load/ui/chart_viewers.h"
#include "load/ui/create_sg_form.h"
#include "load/ui/dsp_dispatcher.h"
#include "load/ui/nagr_form.h"
#include "reports/ui/com_spec_form.h"
#include "reports/ui/shema_form.h"
#include "reports/ui/spec_form.h"
#include "reports/ui/test_var_form.h"
#include "reports/ui/view_sp_form.h"
#include "reports/variant_equipment.h"
#include "simulation/ui/simulation_form.h"
#include "simulation/ui/sizing_form.h"
#include "solar/ui/anal_sb_form.h"
#include "solar/ui/control_form.h"
#include "solar/ui/sel_sp_form.h"
#include "solar/ui/vurab_form.h"
#include "storage/inverter_ops.h"
#include "storage/ui/akb_form.h"
#include "storage/ui/anal_akb_form.h"
#include "storage/ui/anal_inv_form.h"
#include "storage/ui/inv_form.h"
#include "storage/ui/kabel_form.h"
#include "storage/ui/prot_form.h"
#include "storage/ui/sel_inv_form.h"
#include "storage/ui/view_akb_form.h"
#include "widgets/number_field.h"
#include "widgets/windows.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QPushButton>

#include <memory>
#include <vector>

namespace ses {

namespace {

const QString kProgram = QStringLiteral("Tovrel SES 1.1");
const QString kAcTag = QStringLiteral("220");
const QString kDcTag = QStringLiteral("12");

// A window's caption without its full stop: what the progress names.
QString captionOf(const char* className) {
    QString caption = windowInfo(QString::fromLatin1(className)).caption;
    if (caption.endsWith(u'.'))
        caption.chop(1);
    return caption;
}

// One report of the document: what it is, and how it is written (the window loaded, its report
// opened, written and closed). A part whose window turns out to have nothing writes nothing.
struct Part {
    QString what;
    std::function<void(ReportWriter&)> write;
};

template <class Window> void writeAndClose(Window& window, ReportWriter& w) {
    window.writeReport(w);
    w.closeReport();
}

bool anyBreaker(const SpecBreaker& b) {
    return !b.type.isEmpty();
}

bool anyFuse(const SpecFuse& f) {
    return !f.type.isEmpty();
}

bool anyCable(const SpecCable& c) {
    return c.section.has_value();
}

// The parts of the current variant, and the schedule dialogs its loads are written through.
class Assembly {
public:
    explicit Assembly(TMainForm& main) : m_main(main), m_dm(main.shell().dm()) {}

    std::vector<Part> parts() {
        std::vector<Part> out;
        const ShellFacts f = gatherFacts(m_dm);
        if (f.variants == 0)
            return out;
        const qint64 key = currentVariantKey(m_dm);
        const VariantEquipment eq = readVariantEquipment(m_dm, key);
        const std::vector<AcLoadSummary> acLoads = acLoadSummaries(m_dm);
        const std::vector<ScheduleSummary> dcSchedules =
            scheduleSummaries(schedulesView(m_dm, false));
        bool acSchedules = false;
        for (const AcLoadSummary& l : acLoads)
            acSchedules = acSchedules || !l.schedules.empty();
        const bool anySchedules = acSchedules || !dcSchedules.empty();

        out.push_back({captionOf("TVarForm"), [this](ReportWriter& w) {
                           TVarForm& form = m_main.varForm();
                           form.load(TVarForm::Layout::Variant);
                           writeAndClose(form, w);
                       }});

        // The loads: each schedule as its dialog shows it, then the charts of its owner.
        for (int r = 0; r < int(acLoads.size()); ++r) {
            const AcLoadSummary& load = acLoads[r];
            for (int s = 0; s < int(load.schedules.size()); ++s)
                out.push_back({QStringLiteral("Нагрузка \"%1\": суточный график \"%2\"")
                                   .arg(load.name, load.schedules[s].name),
                               [this, r, s](ReportWriter& w) {
                                   m_dm.tblProj_Inv().moveTo(r);
                                   writeSchedule(true, s, w);
                               }});
            if (!load.schedules.empty())
                addCharts(out, QStringLiteral("нагрузки \"%1\"").arg(load.name), true, r);
        }
        for (int s = 0; s < int(dcSchedules.size()); ++s)
            out.push_back({QStringLiteral("Нагрузка постоянного напряжения: суточный график \"%1\"")
                               .arg(dcSchedules[s].name),
                           [this, s](ReportWriter& w) { writeSchedule(false, s, w); }});
        if (!dcSchedules.empty())
            addCharts(out, QStringLiteral("нагрузки постоянного напряжения"), false, -1);

        if (f.acLoads > 0) {
            out.push_back({captionOf("TInvForm"), [this](ReportWriter& w) {
                               TInvForm& form = m_main.inverterForm();
                               form.load();
                               writeAndClose(form, w);
                           }});
            const std::vector<InverterLoad> loads = readInverterLoads(m_dm);
            for (int r = 0; r < int(loads.size()); ++r) {
                if (loads[r].stored.company.isEmpty())
                    continue; // nothing chosen: the dialog would show a first offer, not the choice
                out.push_back({QStringLiteral("%1 нагрузки \"%2\"")
                                   .arg(captionOf("TSelInvFm"), loads[r].name),
                               [this, r](ReportWriter& w) {
                                   TSelInvFm& dialog = m_main.inverterForm().selectionDialog();
                                   if (dialog.load(r))
                                       writeAndClose(dialog, w);
                               }});
            }
            if (acSchedules)
                out.push_back({captionOf("TAnalInvF"), [this](ReportWriter& w) {
                                   TAnalInvF& form = m_main.inverterAnalysis();
                                   form.load();
                                   writeAndClose(form, w);
                               }});
        }

        if (f.hasCompanySP && f.hasTipSP)
            out.push_back({captionOf("TSelSPFrm"), [this](ReportWriter& w) {
                               TSelSPFrm& form = m_main.solarBatteryForm();
                               form.load();
                               writeAndClose(form, w);
                           }});
        if (f.hasTipSP && f.arrays > 0)
            out.push_back({captionOf("TViewSPF"), [this](ReportWriter& w) {
                               TViewSPF& view = m_main.solarSchemeView();
                               view.load();
                               writeAndClose(view, w);
                           }});

        bool controllers = false;
        for (const SpecArray& a : eq.arrays)
            controllers = controllers || !a.company.isEmpty();
        if (controllers)
            out.push_back({captionOf("TControlF"), [this](ReportWriter& w) {
                               TControlF& form = m_main.controllerForm();
                               if (form.load())
                                   writeAndClose(form, w);
                           }});

        const bool battery = f.hasCompanyAKB && f.hasNameAKB;
        if (battery) {
            out.push_back({captionOf("TAKBForm"), [this](ReportWriter& w) {
                               TAKBForm& form = m_main.batteryForm();
                               form.load();
                               writeAndClose(form, w);
                           }});
            if (f.hasTipAKB)
                out.push_back({captionOf("TViewAKBF"), [this](ReportWriter& w) {
                                   TViewAKBF& view = m_main.batterySchemeView();
                                   view.load();
                                   writeAndClose(view, w);
                               }});
        }
        if (anySchedules)
            out.push_back({captionOf("TAnalAkbF"), [this](ReportWriter& w) {
                               TAnalAkbF& form = m_main.batteryAnalysis();
                               form.load();
                               writeAndClose(form, w);
                           }});

        bool cables = anyCable(eq.dcCable);
        bool breakers = anyBreaker(eq.assemblyBreaker) || anyBreaker(eq.dcBreaker);
        bool fuses = anyFuse(eq.assemblyFuse) || anyFuse(eq.dcFuse);
        for (const SpecLoad& l : eq.loads) {
            cables = cables || anyCable(l.cable);
            breakers = breakers || anyBreaker(l.breaker);
            fuses = fuses || anyFuse(l.fuse);
        }
        for (const SpecArray& a : eq.arrays) {
            cables = cables || anyCable(a.toController) || anyCable(a.toBattery);
            breakers =
                breakers || anyBreaker(a.toControllerBreaker) || anyBreaker(a.toBatteryBreaker);
            fuses = fuses || anyFuse(a.toControllerFuse) || anyFuse(a.toBatteryFuse);
        }
        if (cables)
            out.push_back({captionOf("TKabelFrm"), [this](ReportWriter& w) {
                               TKabelFrm& form = m_main.cableForm();
                               form.load();
                               writeAndClose(form, w);
                           }});
        for (const bool fuse : {false, true}) {
            if (!(fuse ? fuses : breakers))
                continue;
            out.push_back({captionOf(fuse ? "TPrForm" : "TAVForm"), [this, fuse](ReportWriter& w) {
                               TProtForm& form = m_main.protectionForm(fuse);
                               form.load();
                               writeAndClose(form, w);
                           }});
        }

        if (commandEnabled(Command::VarScheme, f))
            out.push_back({captionOf("TShemaFrm"), [this, key](ReportWriter& w) {
                               // At the main window's scales, as "Просмотр структурной схемы"
                               // opens it; the window turns its page itself.
                               TShemaFrm& form = m_main.schemeForm();
                               form.prepare(m_main.panelScaleField()->text(),
                                            m_main.batteryScaleField()->text(),
                                            m_main.currentsBox()->isChecked(), key);
                               writeAndClose(form, w);
                           }});

        if (commandEnabled(Command::VarGeneration, f))
            out.push_back({captionOf("TVurabFrm"), [this](ReportWriter& w) {
                               TVurabFrm& form = m_main.generationForm();
                               if (form.load())
                                   writeAndClose(form, w);
                           }});
        if (anySchedules)
            out.push_back({captionOf("TAnalSBFm"), [this](ReportWriter& w) {
                               TAnalSBFm& form = m_main.solarAnalysisForm();
                               form.load();
                               writeAndClose(form, w);
                           }});
        if (commandEnabled(Command::VarSimulation, f))
            out.push_back({captionOf("TSimulationForm"), [this](ReportWriter& w) {
                               TSimulationForm& form = m_main.simulationForm();
                               if (form.load())
                                   writeAndClose(form, w);
                           }});
        if (commandEnabled(Command::VarSizing, f))
            out.push_back({captionOf("TSizingForm"), [this](ReportWriter& w) {
                               TSizingForm& form = m_main.sizingForm();
                               if (form.load())
                                   writeAndClose(form, w);
                           }});

        out.push_back({captionOf("TTestVarF"), [this](ReportWriter& w) {
                           TTestVarF& form = m_main.variantTest();
                           form.load();
                           writeAndClose(form, w);
                       }});

        if (!variantSpecification(m_dm, key).empty()) {
            out.push_back({captionOf("TSpecForm"), [this](ReportWriter& w) {
                               TSpecForm& form = m_main.specForm();
                               form.rebuild();
                               writeAndClose(form, w);
                           }});
            // What the list costs over the station's life; a list without prices says so.
            out.push_back({captionOf("TCostForm"), [this](ReportWriter& w) {
                               TCostForm& form = m_main.costForm();
                               form.load();
                               writeAndClose(form, w);
                           }});
        }

        if (f.variants > 1) {
            bool specs = false;
            for (const VariantRef& v : currentProjectVariants(m_dm))
                specs = specs || !variantSpecification(m_dm, v.key).empty();
            if (specs)
                out.push_back({captionOf("TComSpecF"), [this](ReportWriter& w) {
                                   TComSpecF& form = m_main.specComparison();
                                   form.prepare();
                                   writeAndClose(form, w);
                               }});
            out.push_back({captionOf("TComParVarF"), [this](ReportWriter& w) {
                               TComParVarF& form = m_main.paramComparison();
                               form.prepare();
                               writeAndClose(form, w);
                           }});
        }
        return out;
    }

private:
    // The schedule charts (not for schedules typed by their figures, which have no curve) and
    // the diagrams of the AC load in row `load`, or of the DC side.
    void addCharts(std::vector<Part>& out, const QString& owner, bool ac, int load) {
        const int mode = m_dm.tblProj1()[QStringLiteral("ParamNagr")].asInteger();
        const auto charts = [this, ac, load](ScheduleViewer& viewer, ReportWriter& w) {
            if (ac)
                m_dm.tblProj_Inv().moveTo(load);
            viewer.setSide(scheduleChartCaption(m_dm, ac), ac ? kAcTag : kDcTag);
            viewer.reload();
            if (!viewer.autoRefreshBox()->isChecked() && viewer.refreshButton()->isEnabled())
                viewer.draw();
            viewer.writeReport(w);
            w.closeReport();
        };
        if (mode != 0)
            out.push_back(
                {QStringLiteral("Суточные графики %1").arg(owner),
                 [this, charts](ReportWriter& w) { charts(m_main.scheduleCharts(), w); }});
        out.push_back({QStringLiteral("Диаграммы расчетных параметров %1").arg(owner),
                       [this, charts](ReportWriter& w) { charts(m_main.parameterDiagrams(), w); }});
    }

    // Schedule `row` of the current AC load or of the variant's DC side, through the dialog of
    // the variant's load-entry mode as "Редактировать..." fills it.
    void writeSchedule(bool ac, int row, ReportWriter& w) {
        View& schedules = schedulesView(m_dm, ac);
        if (!schedules.moveTo(row))
            return;
        const ScheduleInputs in = readScheduleInputs(m_dm, ac);
        const ScheduleDraft draft = loadSchedule(m_dm, schedules, ac);
        const std::vector<OtherSchedule> others = otherSchedules(schedules, true);
        switch (m_dm.tblProj1()[QStringLiteral("ParamNagr")].asInteger()) {
        case 0:
            if (!m_typed)
                m_typed = std::make_unique<TNagrForm>(m_dm, m_main.prompter(), &m_main);
            m_typed->prepare(draft, in, others, ac);
            writeAndClose(*m_typed, w);
            break;
        case 1:
            if (!m_intervals)
                m_intervals = std::make_unique<TAddSutGrF>(m_dm, m_main.prompter(), &m_main);
            m_intervals->prepare(draft, in, others, ac);
            writeAndClose(*m_intervals, w);
            break;
        case 2: {
            std::unique_ptr<TCreateSGF>& dialog = m_consumers[ac ? 0 : 1];
            if (!dialog)
                dialog = ac ? std::make_unique<TCreateSGF>(m_dm, m_main.prompter(), true, &m_main)
                            : std::make_unique<TCreateSG12F>(m_dm, m_main.prompter(), &m_main);
            dialog->prepare(draft, in, others);
            writeAndClose(*dialog, w);
            break;
        }
        default:
            break; // a mode without a dialog has no report either
        }
    }

    TMainForm& m_main;
    TDataModule1& m_dm;
    std::unique_ptr<TNagrForm> m_typed;
    std::unique_ptr<TAddSutGrF> m_intervals;
    std::unique_ptr<TCreateSGF> m_consumers[2];
};

// The current rows the parts move, brought back however the writing ends.
class RowsKept {
public:
    explicit RowsKept(TDataModule1& dm)
        : m_dm(dm), m_variant(dm.tblProj1().bookmark()), m_load(dm.tblProj_Inv().bookmark()),
          m_acSchedule(schedulesView(dm, true).bookmark()),
          m_dcSchedule(schedulesView(dm, false).bookmark()), m_array(dm.tblProj_Mas().bookmark()) {}
    ~RowsKept() {
        const auto back = [](View& v, Bookmark b) {
            if (b >= 0 && v.bookmark() != b)
                v.gotoBookmark(b);
        };
        back(m_dm.tblProj1(), m_variant);
        back(m_dm.tblProj_Inv(), m_load);
        back(schedulesView(m_dm, true), m_acSchedule);
        back(schedulesView(m_dm, false), m_dcSchedule);
        back(m_dm.tblProj_Mas(), m_array);
    }
    RowsKept(const RowsKept&) = delete;
    RowsKept& operator=(const RowsKept&) = delete;

private:
    TDataModule1& m_dm;
    Bookmark m_variant, m_load, m_acSchedule, m_dcSchedule, m_array;
};

void writeTitlePage(TDataModule1& dm, ReportWriter& w) {
    View& project = dm.tblProj0();
    View& variant = dm.tblProj1();
    const auto text = [](View& v, const char* column) {
        return v.isEmpty() ? QString() : v[QString::fromLatin1(column)].asString();
    };
    w.openReport();
    // The title a third down the page, the facts below it.
    w.writeText(QStringLiteral("\r\r\r\r\r\r\r\r\r\r"));
    w.writeTitle(variantReportTitle(dm) + QStringLiteral("\r\r"));
    std::vector<std::pair<QString, QString>> pairs = {
        {QStringLiteral("Проект"), text(project, "Name")}};
    if (const QString owner = text(project, "ProjOwner"); !owner.isEmpty())
        pairs.emplace_back(QStringLiteral("Автор проекта"), owner);
    pairs.emplace_back(QStringLiteral("Вариант расчета"), text(variant, "VarName"));
    pairs.emplace_back(QStringLiteral("Регион размещения солнечной электростанции"),
                       text(variant, "Region"));
    pairs.emplace_back(QStringLiteral("Дата составления отчета"),
                       QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    w.writePairsTable(pairs);
    if (const QString memo = text(project, "ProjMemo").trimmed(); !memo.isEmpty()) {
        w.writeHeading(QStringLiteral("Описание проекта.\r"));
        w.writeText(memo + QStringLiteral("\r"));
    }
    w.writeText(QStringLiteral("\r\r\rОтчет составлен программой %1 - программой расчета "
                               "автономных солнечных электростанций.\r")
                    .arg(kProgram));
    w.closeReport();
}

} // namespace

QString variantReportTitle(TDataModule1& dm) {
    View& variant = dm.tblProj1();
    const QString name =
        variant.isEmpty() ? QString() : variant[QStringLiteral("VarName")].asString();
    return QStringLiteral("Отчет по варианту расчета «%1»").arg(name);
}

QString variantReportPageHeader(TDataModule1& dm) {
    View& project = dm.tblProj0();
    View& variant = dm.tblProj1();
    return QStringLiteral("Проект: %1. Вариант: %2.")
        .arg(project.isEmpty() ? QString() : project[QStringLiteral("Name")].asString(),
             variant.isEmpty() ? QString() : variant[QStringLiteral("VarName")].asString());
}

QStringList variantReportParts(TMainForm& main) {
    Assembly assembly(main);
    QStringList out;
    for (const Part& p : assembly.parts())
        out << p.what;
    return out;
}

bool writeWholeVariantReport(TMainForm& main, ReportWriter& w,
                             const VariantReportProgress& progress) {
    TDataModule1& dm = main.shell().dm();
    RowsKept kept(dm);
    auto* document = dynamic_cast<DocumentReportWriter*>(&w);
    if (document) {
        document->appendReports(true);
        document->setPageHeader(variantReportPageHeader(dm));
    }
    Assembly assembly(main);
    const std::vector<Part> parts = assembly.parts();
    writeTitlePage(dm, w);
    if (document) {
        w.openReport();
        document->writeContents();
        w.closeReport();
    }
    for (int i = 0; i < int(parts.size()); ++i) {
        if (progress && !progress(i + 1, int(parts.size()), parts[i].what))
            return false;
        // Listed by what it is: the schedules and charts of every load have like titles.
        if (document)
            document->setContentsEntry(parts[i].what);
        parts[i].write(w);
    }
    return true;
}

QString saveWholeVariantReport(TMainForm& main, const QString& path,
                               const VariantReportProgress& progress) {
    DocumentReportWriter writer(QFileInfo(path).absolutePath());
    if (!writeWholeVariantReport(main, writer, progress))
        return {};
    return writer.saveDocument(path);
}

} // namespace ses
