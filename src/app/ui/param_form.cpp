/*
 * Builds the program-settings dialog and moves values between its controls and a ProgramSettings
 * struct. The controls are option groups, two minute fields with step buttons, and two combo
 * boxes. run() calls load(), which reads the settings row into m_loaded and into the controls.
 * accept() checks the load windows, writes values() back, and compares the result with m_loaded to
 * decide whether the region tilts must be recomputed. The constructor calls setValues() once with
 * default settings, so every group has a checked option before any load.
 */
#include "app/ui/param_form.h"

#include "data/data_module.h"
#include "document/document_report_writer.h"
#include "lib/entry.h"
#include "widgets/dialog_buttons.h"
#include "widgets/number_field.h"
#include "widgets/step_buttons.h"
#include "widgets/windows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ses {

namespace {

// A group of option buttons, one per text, with the option's number as its id.
QButtonGroup* addOptions(QWidget* box, QVBoxLayout* layout, const QStringList& texts) {
    // Each button's id is its index in texts, so checkedId() returns the option number that the
    // settings store.
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < texts.size(); ++i) {
        auto* b = new QRadioButton(texts[i], box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return group;
}

// An id with no button, such as an out-of-range value read from the data, falls back to the first
// option; the group must hold at least one button.
void checkOption(QButtonGroup* group, int id) {
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
    else
        group->button(0)->setChecked(true);
}

} // namespace

TParamFrm::TParamFrm(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    // The returned info feeds the dialog buttons added at the bottom of the layout.
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TParamFrm"));

    // Load windows: whole minutes, +1 / +10 up to an hour, down never to 0.
    auto* loadBox = new QGroupBox(QStringLiteral(" Суточный график нагрузки "), this);
    auto* loadGrid = new QGridLayout(loadBox);
    // Builds one row of a minute field with its caption and step pairs; the field it returns
    // becomes m_pnom or m_pmax.
    const auto addWindow = [&](int row, const QString& caption, const QString& name) {
        auto* field = new NumberField(NumberField::Kind::Integer, loadBox);
        field->setObjectName(name);
        field->setPrompter(&m_prompter);
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(60);
        auto* label = new QLabel(caption, loadBox);
        label->setBuddy(field);
        loadGrid->addWidget(label, row, 0);
        loadGrid->addWidget(field, row, 1);
        // Columns 2 to 5 take the two step pairs and their labels, which is why column 6 gets the
        // stretch once both rows exist.
        int column = 2;
        for (const int step : {1, 10}) {
            auto* steps = new StepButtons(field, step, loadBox);
            steps->setUpRule(StepButtons::Mode::UpperBound, kLoadWindowStepLimit);
            steps->setDownRule(StepButtons::Mode::Positive);
            loadGrid->addWidget(steps, row, column++);
            // Two pairs serve one field: each says its step.
            loadGrid->addWidget(new QLabel(QStringLiteral("±%1").arg(step), loadBox), row,
                                column++);
        }
        return field;
    };
    m_pnom = addWindow(0, QStringLiteral("Длительность номинальной нагрузки более, мин.:"),
                       QStringLiteral("SutGr_Pnom_Time"));
    m_pmax = addWindow(1, QStringLiteral("Длительность максимальной нагрузки не более, мин.:"),
                       QStringLiteral("SutGr_Pmax_Time"));
    loadGrid->setColumnStretch(6, 1);

    auto* kproizBox = new QGroupBox(
        QStringLiteral(" Извлечение коэффициента падения производительности СЭ "), this);
    auto* kproizLayout = new QVBoxLayout(kproizBox);
    m_kproiz = addOptions(
        kproizBox, kproizLayout,
        {QStringLiteral("таблица 1 (угол ориентации солнечных панелей: 90 - 270 град., угол их "
                        "наклона: 15 - 60 град.)"),
         QStringLiteral("таблица 2 (угол ориентации солнечных панелей: 0 - 360 град., угол их "
                        "наклона:  0 - 90 град.)")});

    auto* currentBox = new QGroupBox(
        QStringLiteral(" Расчет суммарного тока массива СП при подключении к PWM-контроллеру "),
        this);
    auto* currentLayout = new QVBoxLayout(currentBox);
    m_scoreIsp = addOptions(currentBox, currentLayout,
                            {QStringLiteral("по току в рабочей точке солнечной панели"),
                             QStringLiteral("по току короткого замыкания солнечной панели")});

    auto* tiltBox =
        new QGroupBox(QStringLiteral(" Оптимальный угол наклона солнечных панелей  "), this);
    auto* modeBox = new QGroupBox(QStringLiteral(" Определение значения угла наклона "), tiltBox);
    auto* modeLayout = new QVBoxLayout(modeBox);
    m_tiltMode =
        addOptions(modeBox, modeLayout,
                   {QStringLiteral("автоматический расчет"), QStringLiteral("ручной ввод")});
    m_day = new QComboBox(tiltBox);
    m_day->setObjectName(QStringLiteral("OptimUgolDay"));
    // The item data holds the day number, so findData and currentData deal in days rather than
    // list positions.
    for (int d = kFirstTiltDay; d <= kLastTiltDay; ++d)
        m_day->addItem(QString::number(d), d);
    m_dayLabel =
        new QLabel(QStringLiteral("Число дня месяца для автоматического расчета:"), tiltBox);
    m_dayLabel->setBuddy(m_day);
    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(m_dayLabel);
    dayRow->addWidget(m_day);
    dayRow->addStretch(1);
    auto* tiltLayout = new QVBoxLayout(tiltBox);
    tiltLayout->addWidget(modeBox);
    tiltLayout->addLayout(dayRow);
    // Toggling the tilt mode re-evaluates whether the day combo and its label may be used.
    connect(m_tiltMode, &QButtonGroup::idToggled, this, [this] { updateDayEnabled(); });

    auto* sunBox = new QGroupBox(
        QStringLiteral(" Периоды светлого времени суток новых вариантов расчета "), this);
    auto* sunLayout = new QVBoxLayout(sunBox);
    m_sunDay = addOptions(sunBox, sunLayout,
                          {QStringLiteral("по широте региона"), QStringLiteral("из справочника")});

    auto* exportBox =
        new QGroupBox(QStringLiteral(" Сохранение отчетов (кнопка \"Экспорт...\") "), this);
    auto* exportLayout = new QVBoxLayout(exportBox);
    m_export = addOptions(
        exportBox, exportLayout,
        {QStringLiteral("спрашивать, куда сохранить отчет (в папке, выбранной в прошлый раз)"),
         QStringLiteral("сохранять без запроса в папку отчетов:")});
    // The folder is shown only as selectable text; what is stored is the id of the chosen export
    // option.
    auto* reportsDir =
        new QLabel(QDir::toNativeSeparators(DocumentReportWriter::defaultReportsDir()), exportBox);
    reportsDir->setObjectName(QStringLiteral("reportsDir"));
    reportsDir->setTextInteractionFlags(Qt::TextSelectableByMouse);
    reportsDir->setContentsMargins(20, 0, 0, 0);
    exportLayout->addWidget(reportsDir);

    auto* weatherBox = new QGroupBox(QStringLiteral(" Погода по часам "), this);
    m_weatherYears = new QComboBox(weatherBox);
    m_weatherYears->setObjectName(QStringLiteral("WeatherYears"));
    // A fixed list of counts; setValues appends any other stored count so that it is still shown
    // and kept.
    for (const int n : {1, 2, 3, 5, 10, 20, 30, 50, kMaxWeatherYears})
        m_weatherYears->addItem(QString::number(n), n);
    auto* yearsLabel =
        new QLabel(QStringLiteral("Число синтетических лет погоды региона:"), weatherBox);
    yearsLabel->setBuddy(m_weatherYears);
    auto* weatherLayout = new QHBoxLayout(weatherBox);
    weatherLayout->addWidget(yearsLabel);
    weatherLayout->addWidget(m_weatherYears);
    weatherLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(loadBox);
    layout->addWidget(kproizBox);
    layout->addWidget(tiltBox);
    // Two groups of two options side by side: the dialog stays within the screen's height.
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(currentBox);
    optionsRow->addWidget(sunBox);
    layout->addLayout(optionsRow);
    layout->addWidget(exportBox);
    layout->addWidget(weatherBox);
    layout->addStretch(1);
    layout->addLayout(makeDialogButtons(this, info).layout);
    // SetFixedSize makes the dialog take its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setValues(ProgramSettings{});
}

void TParamFrm::updateDayEnabled() {
    // Only id 0, the automatic option, enables the day; any other id, including -1 when nothing is
    // checked, disables it.
    const bool automatic = m_tiltMode->checkedId() == 0;
    m_day->setEnabled(automatic);
    m_dayLabel->setEnabled(automatic);
}

void TParamFrm::setValues(const ProgramSettings& s) {
    m_pnom->setText(QString::number(s.pnomTime));
    m_pmax->setText(QString::number(s.pmaxTime));
    checkOption(m_kproiz, s.kproizTable);
    checkOption(m_scoreIsp, s.scoreIsp);
    checkOption(m_tiltMode, s.optimUgolRejim);
    checkOption(m_sunDay, s.sunDayRejim);
    checkOption(m_export, s.exportSilent);
    const int day = m_day->findData(s.optimUgolDay);
    // A stored day that is not among kFirstTiltDay to kLastTiltDay shows the default day instead,
    // and values() will then return that default.
    m_day->setCurrentIndex(day >= 0 ? day : m_day->findData(ProgramSettings{}.optimUgolDay));
    int years = m_weatherYears->findData(s.weatherYears);
    // The appended count becomes the last item, so its index is count() - 1.
    if (years < 0) { // a count typed into the data elsewhere: offered as it is
        m_weatherYears->addItem(QString::number(s.weatherYears), s.weatherYears);
        years = m_weatherYears->count() - 1;
    }
    m_weatherYears->setCurrentIndex(years);
    updateDayEnabled();
}

ProgramSettings TParamFrm::values() const {
    ProgramSettings s;
    // Text that is not a whole number becomes 0 here; accept() checks the raw text with
    // checkLoadWindows before values() is used.
    s.pnomTime = parseInteger(m_pnom->text()).value_or(0);
    s.pmaxTime = parseInteger(m_pmax->text()).value_or(0);
    s.kproizTable = m_kproiz->checkedId();
    s.scoreIsp = m_scoreIsp->checkedId();
    s.optimUgolRejim = m_tiltMode->checkedId();
    s.optimUgolDay = m_day->currentData().toInt();
    s.sunDayRejim = m_sunDay->checkedId();
    s.exportSilent = m_export->checkedId();
    s.weatherYears = m_weatherYears->currentData().toInt();
    return s;
}

void TParamFrm::load() {
    // m_loaded keeps the values as read, so that accept() can tell which settings changed.
    m_loaded = readSettings(m_dm.tblParam());
    setValues(m_loaded);
}

bool TParamFrm::run() {
    load();
    m_pnom->setFocus();
    m_pnom->selectAll();
    return exec() == QDialog::Accepted;
}

void TParamFrm::accept() {
    // A refusal names the field at fault; focus and selection go to that field and the dialog
    // stays open.
    if (const auto refusal = checkLoadWindows(m_pnom->text(), m_pmax->text())) {
        m_prompter.error(refusal->message);
        NumberField* field = refusal->field == SettingsField::PnomTime ? m_pnom : m_pmax;
        field->setFocus();
        field->selectAll();
        return;
    }
    const ProgramSettings s = values();
    try {
        // When writeSettings returns false, the dialog stays open and no message is shown from
        // here; a DbError is reported and also keeps it open.
        if (!writeSettings(m_dm.tblParam(), s))
            return;
    } catch (const DbError& e) {
        m_prompter.error(e.message());
        return;
    }
    // before is taken prior to overwriting m_loaded, so the comparison sees the settings as they
    // were loaded.
    const ProgramSettings before = m_loaded;
    m_loaded = s;
    // The dialog closes before any tilt recomputation, so run() reports the save as accepted even
    // if the recomputation below fails.
    QDialog::accept();
    // The settings are saved whatever happens to the tilts; a failed recomputation rolls back
    // as a whole and is reported.
    if (tiltsNeedRecompute(before, s)) {
        // The wait cursor is restored on both paths: after success, and in the catch before the
        // error message.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            // The new tilt day is passed to recompute the month tilts of every region for that
            // day.
            m_dm.recomputeRegionTilts(s.optimUgolDay);
            QApplication::restoreOverrideCursor();
        } catch (const DbError& e) {
            QApplication::restoreOverrideCursor();
            m_prompter.error(e.message());
        }
    }
}

} // namespace ses
