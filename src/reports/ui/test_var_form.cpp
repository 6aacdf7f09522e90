#include "reports/ui/test_var_form.h"

#include "data/data_module.h"
#include "document/drawing.h"
#include "document/report_writer.h"
#include "reports/variant_snapshot.h"
#include "simulation/simulation_pictures.h"
#include "simulation/simulation_sheet.h"
#include "simulation/simulation_store.h"
#include "simulation/ui/simulation_form.h"
#include "widgets/dialog_buttons.h"
#include "widgets/look.h"
#include "widgets/report_export.h"
#include "widgets/windows.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ses {

namespace {

// Left column top to bottom, then the right column beside the first three rows.
constexpr int kColumn[kTestSectionCount] = {0, 0, 0, 0, 1, 1, 1};
constexpr int kRow[kTestSectionCount] = {0, 1, 2, 3, 0, 1, 2};

} // namespace

TTestVarF::TTestVarF(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TTestVarF"));
    m_pages = new QTabWidget(this);
    m_remarksPage = new QWidget(m_pages);
    m_remarksPage->setObjectName(QStringLiteral("remarks"));
    QFont bold = font();
    bold.setBold(true);
    static const char* const boxNames[kTestSectionCount] = {
        "MemoNagr", "MemoInv", "MemoSP", "MemoCtrl", "MemoAKB", "MemoKL", "MemoAV"};
    for (int s = 0; s < kTestSectionCount; ++s) {
        m_labels[s] = new QLabel(testSectionLabel(TestSection(s)), m_remarksPage);
        m_labels[s]->setFont(bold);
        m_boxes[s] = new QPlainTextEdit(m_remarksPage);
        m_boxes[s]->setObjectName(QString::fromLatin1(boxNames[s]));
        m_boxes[s]->setReadOnly(true);
        m_boxes[s]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    m_remarksPage->installEventFilter(this);
    m_pages->addTab(m_remarksPage, QStringLiteral(" Замечания "));

    auto* yearPage = new QWidget(m_pages);
    m_remark = new QLabel(yearPage);
    m_remark->setObjectName(QStringLiteral("yearRemark"));
    m_remark->setWordWrap(true);
    m_dawn = new PicturePane(yearPage);
    m_dawn->setObjectName(QStringLiteral("dawn"));
    m_summary = new QPlainTextEdit(yearPage);
    m_summary->setObjectName(QStringLiteral("yearSummary"));
    m_summary->setReadOnly(true);
    auto* yearLayout = new QVBoxLayout(yearPage);
    yearLayout->addWidget(m_remark);
    yearLayout->addWidget(
        new QLabel(QStringLiteral("Степень заряженности АБ на рассвете в худший год погоды, % "
                                  "(красные метки - дни с недоотпуском энергии):"),
                   yearPage));
    yearLayout->addWidget(m_dawn, 3);
    yearLayout->addWidget(m_summary, 2);
    m_pages->addTab(yearPage, QStringLiteral(" Моделирование работы станции "));

    QPushButton* exportButton =
        makeExportButton(this, QStringLiteral("Экспорт отчёта в текстовый документ"));
    connect(exportButton, &QPushButton::clicked, this, [this] { exportReport(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(makeDialogButtons(this, info, closeRow({exportButton})).layout);
    setMinimumSize(800, 600);
    resize(993, 624);
}

void TTestVarF::placeBoxes() {
    // The boxes share the page: two columns, four rows on the left, labels above the boxes.
    const int w = std::max(40, (m_remarksPage->width() - 55) / 2);
    const int h = std::max(30, (m_remarksPage->height() - 24 - 3 * 39 - 8) / 4);
    for (int s = 0; s < kTestSectionCount; ++s) {
        const int x = kColumn[s] == 0 ? 16 : w + 39;
        const int y = 24 + kRow[s] * (h + 39);
        m_labels[s]->setGeometry(x, y - 18, w, 16);
        m_boxes[s]->setGeometry(x, y, w, h);
    }
}

bool TTestVarF::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_remarksPage && e->type() == QEvent::Resize)
        placeBoxes();
    return QDialog::eventFilter(watched, e);
}

void TTestVarF::load() {
    for (QPlainTextEdit* b : m_boxes)
        b->clear();
    const VariantSnapshot snapshot = currentVariantSnapshot(m_dm);
    const auto lines = shownTestLines(testVariant(snapshot));
    for (int s = 0; s < kTestSectionCount; ++s)
        m_boxes[s]->setPlainText(lines[s].join(QLatin1Char('\n')));
    View& projects = m_dm.tblProj0();
    m_project = projects.isEmpty() ? QString() : projects[QStringLiteral("Name")].asString();
    View& variants = m_dm.tblProj1();
    m_variant = !snapshot.exists || variants.isEmpty()
                    ? QString()
                    : variants[QStringLiteral("VarName")].asString();
    // The year section: the station simulated through the region's weather years, judged
    // against the loss-of-load probability the variant allows (1 % where it is not stored).
    m_allowed = 1;
    if (snapshot.exists && !variants.isEmpty() && !variants[QStringLiteral("LOLP_dop")].isNull())
        m_allowed = variants[QStringLiteral("LOLP_dop")].asFloat();
    m_run = {};
    if (!snapshot.exists) {
        m_run.problem = QStringLiteral("Нет варианта расчета.");
    } else {
        try {
            m_run = sim::simulateVariant(m_dm, variants.currentKey().toLongLong(), m_years);
        } catch (const DbError& e) {
            m_run.problem = e.message();
        }
    }
    showYear();
    m_pages->setCurrentIndex(0);
    placeBoxes();
}

void TTestVarF::run() {
    load();
    exec();
}

void TTestVarF::showYear() {
    const std::optional<QString> remark = sim::reliabilityRemark(m_run, m_allowed);
    showShortfall(m_remark, remark.value_or(QString()));
    const sim::YearResult* worst = m_run.ok() ? m_run.worst() : nullptr;
    if (worst) {
        const sim::YearResult y = *worst;
        const double floor = 100 - m_run.station.battery.depth;
        m_dawn->setDraw([y, floor](QSize s) { return sim::dawnChargePicture(y, floor, s); });
    } else {
        m_dawn->setDraw({});
    }
    QStringList lines = sim::yearSectionLines(m_run, m_allowed);
    if (remark && !lines.isEmpty())
        lines.removeFirst(); // shown above, in the shortfall colour
    m_summary->setPlainText(lines.join(QLatin1Char('\n')));
    m_summary->moveCursor(QTextCursor::Start);
}

void TTestVarF::writeReport(ReportWriter& w) {
    w.openReport();
    w.writeTitle(windowTitle() + QStringLiteral("\r"));
    w.writeText(QStringLiteral("Проект: ") + m_project + QStringLiteral("\r"));
    w.writeText(QStringLiteral("Вариант расчета: ") + m_variant + QStringLiteral("\r\r"));
    for (int s = 0; s < kTestSectionCount; ++s) {
        const QString text = m_boxes[s]->toPlainText();
        if (text.isEmpty())
            continue;
        w.writeHeading(testSectionLabel(TestSection(s)) + QStringLiteral("\r"));
        w.writeText(QString(text).replace(QLatin1Char('\n'), QLatin1Char('\r')) +
                    QStringLiteral("\r\r"));
    }
    w.writeHeading(QStringLiteral("Моделирование работы станции.\r"));
    if (const sim::YearResult* worst = m_run.ok() ? m_run.worst() : nullptr) {
        w.writeText(QStringLiteral("Степень заряженности АБ на рассвете в худший год погоды (%1), "
                                   "%:\r")
                        .arg(worst->title));
        w.insertPicture(sim::dawnChargePicture(*worst, 100 - m_run.station.battery.depth,
                                               QSize(640, 250), kPrintDpi));
    }
    w.writeText(sim::yearSectionLines(m_run, m_allowed).join(QLatin1Char('\r')) +
                QStringLiteral("\r"));
}

void TTestVarF::exportReport() {
    ses::exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Variant),
                      [this](ReportWriter& w) { writeReport(w); });
}

} // namespace ses
