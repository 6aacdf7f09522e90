/*
 * Builds and runs the dialog that draws the connection schemes of the variant's panel arrays. A
 * fixed-width side column of choices sits beside a DrawingPane: the arrays to draw, what to label,
 * the current basis, the smallest cable section and the connector note. load() fills the controls
 * with m_filling set, so their signals only retitle, and then calls refresh() once. Every later
 * change ends in refresh(), which calls redraw() only while "Автообновление" is ticked. redraw()
 * checks missing() and the array checks, then gives the pane layout(scale), which feeds
 * solarSchemeView; writeReport() puts the title and the pane's picture into a document.
 */
#include "reports/ui/view_sp_form.h"

#include "data/data_module.h"
#include "document/report_writer.h"
#include "lib/numbers.h"
#include "reports/scheme_store.h"
#include "storage/wiring_store.h"
#include "widgets/dialog_buttons.h"
#include "widgets/drawing_pane.h"
#include "widgets/look.h"
#include "widgets/number_field.h"
#include "widgets/report_export.h"
#include "widgets/step_buttons.h"
#include "widgets/windows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ses {

namespace {

// Shown under the choices and enabled only while connector types are displayed (see
// annotationChanged).
const QString kConnectorNote = QStringLiteral(
    "На схеме размещения коннекторов указываются только требуемые дополнительные коннекторы. "
    "При этом считается, что выводы солнечных панелей уже обеспечены нужными коннекторами МС4 "
    "(на схеме они не отображаются).");

} // namespace

// All widgets are built first. The handlers that may redraw are connected only at the end, because
// they read m_auto, m_section, m_title and m_pane.
TViewSPF::TViewSPF(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    // The returned info is kept for makeDialogButtons at the bottom of the window.
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TViewSPF"));

    // The choices at the left.
    auto* arraysLabel = new QLabel(QStringLiteral("Массивы."), this);
    m_arrays = new QListWidget(this);
    m_arrays->setObjectName(QStringLiteral("arrays"));
    // The buddy lets the label's mnemonic move focus to the list.
    arraysLabel->setBuddy(m_arrays);

    auto* shows = new QGroupBox(QStringLiteral(" Отображаемый параметр "), this);
    auto* showLayout = new QVBoxLayout(shows);
    auto* showGroup = new QButtonGroup(this);
    // The order of these three buttons is relied on: annotation() and setAnnotation() treat index
    // 1 as Sections, index 2 as Connectors and index 0 as Currents.
    const QString showNames[3] = {QStringLiteral("токи солнечных панелей "),
                                  QStringLiteral("сечения кабелей (проводов)"),
                                  QStringLiteral("типы коннекторов")};
    const char* showObjects[3] = {"showCurrents", "showSections", "showConnectors"};
    for (int i = 0; i < 3; ++i) {
        m_shows[i] = new QRadioButton(showNames[i], shows);
        m_shows[i]->setObjectName(QString::fromLatin1(showObjects[i]));
        showLayout->addWidget(m_shows[i]);
        showGroup->addButton(m_shows[i]);
    }
    // Currents is the default display. The initial annotationChanged() call below acts on it.
    m_shows[0]->setChecked(true);

    auto* basis = new QGroupBox(QStringLiteral(" Принимать за основу "), this);
    auto* basisLayout = new QVBoxLayout(basis);
    m_working = new QRadioButton(QStringLiteral("токи рабочей точки панелей"), basis);
    m_working->setObjectName(QStringLiteral("basisWorking"));
    m_shortCircuit = new QRadioButton(QStringLiteral("токи короткого замыкания панелей"), basis);
    m_shortCircuit->setObjectName(QStringLiteral("basisShortCircuit"));
    // Working-point currents are only the starting basis; load() replaces it from the Score_Isp
    // setting.
    m_working->setChecked(true);
    basisLayout->addWidget(m_working);
    basisLayout->addWidget(m_shortCircuit);
    auto* basisGroup = new QButtonGroup(this);
    basisGroup->addButton(m_working);
    basisGroup->addButton(m_shortCircuit);

    auto* sectionLabel = new QLabel(QStringLiteral("Сечения кабелей не менее, мм2:"), this);
    m_section = new QComboBox(this);
    m_section->setObjectName(QStringLiteral("section"));
    // Each item carries its section as item data, so findData(minimumStringSection()) matches the
    // stored minimum only if it equals an offered value exactly.
    for (double s : offeredSections())
        m_section->addItem(numberToText(s), s);
    sectionLabel->setBuddy(m_section);
    auto* sectionRow = new QHBoxLayout;
    sectionRow->addWidget(sectionLabel, 1);
    sectionRow->addWidget(m_section);

    m_note = new QLabel(kConnectorNote, this);
    m_note->setObjectName(QStringLiteral("connectorNote"));
    m_note->setWordWrap(true);
    m_note->setFrameShape(QFrame::Panel);
    m_note->setFrameShadow(QFrame::Sunken);
    m_note->setMargin(4);

    auto* side = new QVBoxLayout;
    side->addWidget(arraysLabel);
    side->addWidget(m_arrays, 1);
    side->addWidget(shows);
    side->addWidget(basis);
    side->addLayout(sectionRow);
    side->addWidget(m_note);
    auto* sideBox = new QWidget(this);
    side->setContentsMargins(0, 0, 0, 0);
    sideBox->setLayout(side);
    // The side column keeps a fixed 280-pixel width; the picture layout takes all remaining width.
    sideBox->setFixedWidth(280);

    // The title line and the picture.
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    DrawingPane::ScaleRule rule;
    rule.quantity = QStringLiteral("масштаба отображения солнечных панелей");
    // The scale changes by 1 per step of the pane's buttons.
    rule.step = 1;
    // No bound of its own: the pane refuses a picture too large to draw and names the largest
    // scale that draws.
    rule.highest = 100000;
    m_pane = new DrawingPane(m_prompter, 40, rule, this);
    m_pane->setObjectName(QStringLiteral("scheme"));
    // The buttons stop at 10 pixels per metre; a smaller scale may still be typed.
    m_pane->scaleSteps()->setDownRule(StepButtons::Mode::LowerBound, 10, QStringLiteral("0"));
    // When the pane refuses a drawing, the picture area is reduced to an empty message.
    m_pane->setRefusalHook([this] { m_pane->showMessage(QString()); });
    // A scale changed while the picture is not drawn by itself clears it (the pane has drawn it
    // at the new scale just before).
    const auto scaleChanged = [this] {
        if (!m_auto->isChecked())
            m_pane->showMessage(QString());
    };
    connect(m_pane->scaleField(), &NumberField::editingFinished, this, scaleChanged);
    connect(m_pane->scaleSteps(), &StepButtons::stepped, this, scaleChanged);
    m_auto = new QCheckBox(QStringLiteral("Автообновление"), this);
    m_auto->setObjectName(QStringLiteral("auto"));
    m_auto->setChecked(true);
    // Ticking the box draws at once through refresh(); unticking it clears the picture.
    connect(m_auto, &QCheckBox::clicked, this, [this] { refresh(); });
    auto* update = new QPushButton(QStringLiteral("Обновить"), this);
    update->setObjectName(QStringLiteral("update"));
    // Without auto-default, the button does not become the dialog's default, so Enter does not
    // trigger it.
    update->setAutoDefault(false);
    // "Обновить" ignores the check box and always goes through redraw().
    connect(update, &QPushButton::clicked, this, [this] { redraw(); });
    m_pane->controls()->addWidget(m_auto);
    m_pane->controls()->addWidget(update);
    m_pane->controls()->addStretch(1);
    auto* picture = new QVBoxLayout;
    picture->addWidget(m_title);
    picture->addWidget(m_pane, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(sideBox);
    body->addLayout(picture, 1);

    QPushButton* exportButton =
        makeExportButton(this, QStringLiteral("Экспорт схемы в текстовый документ"));
    connect(exportButton, &QPushButton::clicked, this, [this] { exportReport(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    // The export button is placed in the same row as the close button.
    layout->addLayout(makeDialogButtons(this, info, closeRow({exportButton})).layout);

    // Every control is made before any of them may redraw.
    for (QRadioButton* b : m_shows)
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                annotationChanged();
        });
    // In the exclusive two-button group, every switch toggles m_shortCircuit on or off, so this
    // one connection covers both directions.
    connect(m_shortCircuit, &QRadioButton::toggled, this, [this] { refresh(); });
    // itemChanged also fires while load() adds checked items; refresh() then only retitles,
    // because m_filling is set.
    connect(m_arrays, &QListWidget::itemChanged, this, [this] { refresh(); });
    // The stored minimum is selected before its handler is connected, so this first selection is
    // not written back.
    m_section->setCurrentIndex(m_section->findData(minimumStringSection()));
    connect(m_section, &QComboBox::currentIndexChanged, this, [this](int index) {
        // m_filling stops load()'s reselection from writing the setting back; index is negative
        // when the box has no current item.
        if (index >= 0 && !m_filling)
            setMinimumStringSection(m_section->itemData(index).toDouble());
        refresh();
    });
    // Sets the enabled states and draws once. With the still-empty m_variant, missing() returns
    // the "not formed" message, and that message is what shows until load().
    annotationChanged();
    resize(1200, 660);
}

// load() runs at every opening, so each run reflects the data module's current variant.
void TViewSPF::run() {
    load();
    exec();
}

void TViewSPF::load() {
    m_filling = true;
    // Reset first, so a project with no current row, or a scheme that cannot be read, leaves no
    // arrays from a previous opening.
    m_variant = {};
    if (!m_dm.tblProj1().isEmpty())
        if (auto v = schemeVariant(m_dm, m_dm.tblProj1().currentKey().toLongLong()))
            m_variant = std::move(*v);
    View& param = m_dm.tblParam();
    // Score_Isp equal to 1 selects the short-circuit basis; an empty param table or any other
    // value gives the working point.
    setShortCircuit(!param.isEmpty() && param[QStringLiteral("Score_Isp")].asInteger() == 1);
    const int index = m_section->findData(minimumStringSection());
    // When the stored minimum is not among the offered values, the previous selection stays.
    if (index >= 0)
        m_section->setCurrentIndex(index);
    m_arrays->clear();
    for (const SchemeArray& a : m_variant.arrays) {
        auto* item = new QListWidgetItem(a.name, m_arrays);
        // Items are checkable but not selectable, and all start checked.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // The catalogs are re-read at each opening. annotations() copies them into its label
    // functions.
    m_wires = wireCatalog(m_dm);
    m_connectors = connectorCatalog(m_dm);
    m_splitters = splitterCatalog(m_dm);
    // Cleared before the single refresh(), which draws or clears once for all the changes above.
    m_filling = false;
    refresh();
}

// Checking a button fires its toggled handler, so the enabled states and the picture follow; None
// shows currents like Currents.
void TViewSPF::setAnnotation(SchemeAnnotation kind) {
    switch (kind) {
    case SchemeAnnotation::Sections:
        m_shows[1]->setChecked(true);
        break;
    case SchemeAnnotation::Connectors:
        m_shows[2]->setChecked(true);
        break;
    case SchemeAnnotation::None:
    case SchemeAnnotation::Currents:
        m_shows[0]->setChecked(true);
        break;
    }
}

// Never returns None: when neither of the last two buttons is checked, currents are shown.
SchemeAnnotation TViewSPF::annotation() const {
    if (m_shows[1]->isChecked())
        return SchemeAnnotation::Sections;
    if (m_shows[2]->isChecked())
        return SchemeAnnotation::Connectors;
    return SchemeAnnotation::Currents;
}

// Checking one button of the exclusive pair unchecks the other, and the toggled connection then
// refreshes.
void TViewSPF::setShortCircuit(bool on) {
    (on ? m_shortCircuit : m_working)->setChecked(true);
}

bool TViewSPF::shortCircuit() const {
    return m_shortCircuit->isChecked();
}

void TViewSPF::annotationChanged() {
    // The section box matters only for section labels, and the connector note only for connector
    // types.
    m_section->setEnabled(annotation() == SchemeAnnotation::Sections);
    m_note->setEnabled(annotation() == SchemeAnnotation::Connectors);
    refresh();
}

void TViewSPF::refresh() {
    // The title follows the choices even during load(), when drawing is skipped.
    m_title->setText(schemeViewTitle(annotation(), shortCircuit()));
    if (m_filling)
        return;
    if (m_auto->isChecked())
        redraw();
    else
        m_pane->showMessage(QString());
}

// The checks run in a fixed order: no panel type or no arrays, then missing panel sizes, then the
// current of the chosen basis. `!(x > 0)` also rejects zero, negative and NaN. For example,
// panelIsc 0 with short circuit selected gives the message naming the panel type and "ток
// короткого замыкания".
std::optional<QString> TViewSPF::missing() const {
    const SchemeVariant& v = m_variant;
    if (v.panelType.isEmpty() || v.arrays.empty())
        return QStringLiteral("Солнечная батарея варианта не сформирована: выберите солнечную "
                              "батарею.");
    if (!(v.panelWidthMm > 0) || !(v.panelHeightMm > 0))
        return QStringLiteral("Для солнечной панели \"%1\" не заданы размеры: схема не строится.")
            .arg(v.panelType);
    const double current = shortCircuit() ? v.panelIsc : v.panelImp;
    if (!(current > 0))
        return QStringLiteral("Для солнечной панели \"%1\" не задан %2: схема не строится.")
            .arg(v.panelType, shortCircuit() ? QStringLiteral("ток короткого замыкания")
                                             : QStringLiteral("ток рабочей точки"));
    return std::nullopt;
}

void TViewSPF::redraw() {
    // Retitled here too, because "Обновить" reaches redraw() without refresh().
    m_title->setText(schemeViewTitle(annotation(), shortCircuit()));
    if (const auto why = missing()) {
        m_pane->showMessage(*why);
        return;
    }
    bool any = false;
    for (int i = 0; i < m_arrays->count(); ++i)
        any = any || m_arrays->item(i)->checkState() == Qt::Checked;
    // With every array unchecked, the picture is cleared without a message.
    if (!any) {
        m_pane->showMessage(QString());
        return;
    }
    // The pane gets a function, not a picture; it builds the drawing through layout() at the scale
    // it passes.
    m_pane->setDrawing([this](int scale) { return layout(scale); });
}

SchemeAnnotations TViewSPF::annotations() const {
    SchemeAnnotations a;
    a.kind = annotation();
    // The panel current of the chosen basis goes into every kind of annotation.
    a.current = shortCircuit() ? m_variant.panelIsc : m_variant.panelImp;
    if (a.kind == SchemeAnnotation::Sections) {
        // With no current item, the empty item data converts to 0.
        const double minimum = m_section->currentData().toDouble();
        // The catalog and the minimum are captured by copy, so later changes to the dialog do not
        // alter an annotation already built.
        a.label = [wires = m_wires, minimum](double c) {
            return numberToText(stringCableSection(wires, c, minimum)) + QStringLiteral(" мм2");
        };
    } else if (a.kind == SchemeAnnotation::Connectors) {
        // Connectors and splitters are looked up by the same rule, each against its own catalog.
        a.connector = [rows = m_connectors](double c) { return connectorFor(rows, c); };
        a.splitter = [rows = m_splitters](double c) { return connectorFor(rows, c); };
    } else {
        a.label = [](double c) { return currentLabel(c); };
    }
    return a;
}

// The check flags follow list order, which matches m_variant.arrays because load() adds one item
// per array in that order. in.variant points into the dialog, so the drawing is built within this
// call.
Drawing TViewSPF::layout(int scale) const {
    SolarSchemeViewInput in;
    in.variant = &m_variant;
    for (int i = 0; i < m_arrays->count(); ++i)
        in.checked.push_back(m_arrays->item(i)->checkState() == Qt::Checked);
    in.annotations = annotations();
    in.scale = scale;
    return solarSchemeView(in, fontTextMeasure());
}

void TViewSPF::writeReport(ReportWriter& w) const {
    w.openReport();
    // "\r" serves as the paragraph break in the written text.
    w.writeTitle(windowTitle() + QStringLiteral("\r\r"));
    w.writeHeading(m_title->text() + QStringLiteral("\r"));
    // The picture is included only when the pane currently holds a drawing; otherwise only the
    // title and the heading are written.
    if (m_pane->hasDrawing())
        w.insertPicture(m_pane->printPicture());
    w.writeText(QStringLiteral("\r"));
}

void TViewSPF::exportReport() {
    // The page header is the one for a variant report. The writer callback fills the body through
    // writeReport().
    ses::exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Variant),
                      [this](ReportWriter& w) { writeReport(w); });
}

} // namespace ses
