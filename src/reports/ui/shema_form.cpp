/*
 * Shows one variant's structural scheme with its scale fields and exports it to a text document.
 * The host calls run, which goes through prepare to set the fields from the given texts. prepare
 * also clears the view and forgets the last drawn options before the first refresh. refresh
 * records in m_drawn the options of the picture actually shown. writeReport lays the scheme out
 * again from those options, not from the fields, so the report matches what was drawn.
 */
#include "reports/ui/shema_form.h"

#include "document/report_writer.h"
#include "reports/scheme_store.h"
#include "reports/ui/scheme_view.h"
#include "widgets/dialog_buttons.h"
#include "widgets/number_field.h"
#include "widgets/report_export.h"
#include "widgets/windows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ses {

TShemaFrm::TShemaFrm(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TShemaFrm"));
    m_view = new SchemeView(this);

    auto* params = new QGroupBox(QStringLiteral("Параметры схемы"), this);
    auto* grid = new QGridLayout(params);
    m_panelScale =
        addSchemeScale(grid, 0, QStringLiteral("Масштаб СП, пиксель/м:"), 40, prompter, params)
            .field;
    m_batteryScale =
        addSchemeScale(grid, 1, QStringLiteral("Масштаб АБ, пиксель/м:"), 70, prompter, params)
            .field;
    m_currents = new QCheckBox(QStringLiteral("Токи, падения напряжения"), params);
    grid->addWidget(m_currents, 0, 3);
    grid->addWidget(m_view->makeFitBox(params), 1, 3);
    grid->setColumnMinimumWidth(3, 0);
    grid->setColumnStretch(4, 1);

    m_update = new QPushButton(QStringLiteral("Обновить"), this);
    m_update->setToolTip(QStringLiteral("Перерисовать схему с заданными параметрами"));
    connect(m_update, &QPushButton::clicked, this, [this] { refresh(); });
    QPushButton* exportButton =
        makeExportButton(this, QStringLiteral("Экспорт отчёта в текстовый документ"));
    connect(exportButton, &QPushButton::clicked, this, [this] {
        exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Variant),
                     [this](ReportWriter& w) { writeReport(w); });
    });
    const DialogButtons buttons = makeDialogButtons(this, info, closeRow({m_update, exportButton}));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(params);
    layout->addLayout(buttons.layout);
    resize(1340, 690);
}

void TShemaFrm::prepare(const QString& panelScale, const QString& batteryScale, bool currents,
                        qint64 kod) {
    m_panelScale->setText(panelScale);
    m_batteryScale->setText(batteryScale);
    m_currents->setChecked(currents);
    m_kod = kod;
    // The view is cleared first, so a refused or failed first draw leaves no picture of a
    // previously shown variant.
    m_view->clear();
    m_drawn.reset();
    refresh();
}

int TShemaFrm::run(const QString& panelScale, const QString& batteryScale, bool currents,
                   qint64 kod) {
    prepare(panelScale, batteryScale, currents, kod);
    return exec();
}

void TShemaFrm::refresh() {
    const std::optional<SchemeOptions> options =
        checkedSchemeScales(m_prompter, m_panelScale, m_batteryScale, m_currents->isChecked());
    // A bad scale changes nothing: the picture and m_drawn stay as they were.
    if (!options)
        return;
    // A variant whose battery is gone since the window opened is not drawn with an empty one.
    if (paneCanDraw(schemeFacts(m_dm, m_kod))) {
        if (m_view->draw(m_dm, m_prompter, m_kod, *options))
            m_drawn = options;
        else if (m_view->isCleared())
            m_drawn.reset();
    } else {
        m_view->clear();
        m_drawn.reset();
    }
}

void TShemaFrm::writeReport(ReportWriter& w) const {
    // The scheme is wide: its page is turned, and both scales are changed in the same ratio until
    // the scheme fills the page with its labels at their size.
    w.openReport();
    w.beginLandscape();
    w.writeTitle(QStringLiteral("Структурная схема солнечной электростанции.\r\r"));
    const std::optional<SchemeVariant> variant =
        m_drawn ? schemeVariant(m_dm, m_kod) : std::nullopt;
    if (variant) {
        const TextMeasure measure = fontTextMeasure();
        const SchemeOptions shown = *m_drawn;
        // percent: of the scales shown.
        const auto at = [&](int percent) {
            SchemeOptions o = shown;
            // The percent is applied in whole numbers with a floor of 1. A shown scale of 40 gives
            // 20 at 50 percent, and gives 0 at 1 percent, which is raised to 1.
            o.panelScale = std::max(1, shown.panelScale * percent / 100);
            o.batteryScale = std::max(1, shown.batteryScale * percent / 100);
            // The page gets a white background, whatever colour the window used.
            o.window = Qt::white;
            return o;
        };
        w.insertPicture(printDrawing(
            [&](int percent) { return structuralScheme(*variant, at(percent), measure).drawing; },
            kLandscapePictureRoom, 1, 1000));
    }
    w.endLandscape();
}

} // namespace ses
