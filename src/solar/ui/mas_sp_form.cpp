/*
 * A dialog that calculates one array of a given panel type under one of four criteria, and shows
 * the result, its connection scheme and its placement on a site. setInput fills the fields with
 * m_filling set, and calculates at once when an existing row is edited. calculate checks only the
 * numbers the chosen criterion needs, builds an ArrayRequest, and keeps the result of
 * calculateArray in m_done and the request in m_request. Any edit goes through inputsChanged,
 * which drops m_done, clears the results and drawings and disables OK, so accept_ and resultRow
 * only ever see a result that matches the fields.
 */
#include "solar/ui/mas_sp_form.h"

#include "document/drawing.h"
#include "solar/array_scheme.h"

#include <QPixmap>

#include "lib/entry.h"
#include "lib/numbers.h"
#include "lib/prompter.h"
#include "widgets/dialog_buttons.h"
#include "widgets/drawing_pane.h"
#include "widgets/number_field.h"
#include "widgets/windows.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ses {

namespace {

// The pattern is given as Latin-1 text such as "0.##" and passed to formatPattern.
QString fmt(double x, const char* pattern) {
    return formatPattern(x, QString::fromLatin1(pattern));
}

// The order must match Criterion: criterion() casts the combo index, and drawPlacement indexes
// this list with Criterion::SiteSize.
const QStringList& criterionNames() {
    static const QStringList n = {QStringLiteral("по требуемой мощности панелей массива"),
                                  QStringLiteral("по заданной мощности панелей массива"),
                                  QStringLiteral("по максимально допустимому току массива"),
                                  QStringLiteral("по заданному размеру площадки установки")};
    return n;
}

const std::vector<FormRow> kNeedRows = {
    {QStringLiteral("dopP"), QStringLiteral("Требуемая дополнительная мощность СБ, Вт:")},
    {QStringLiteral("dopB"), QStringLiteral("Оптимальный угол наклона солнечных панелей, град.:")}};
// These keys must match the keys that showResult writes.
const std::vector<FormRow> kResultRows = {
    {QStringLiteral("series"),
     QStringLiteral("Количество последовательно соединенных панелей в сборке массива, шт.:")},
    {QStringLiteral("strings"), QStringLiteral("Количество параллельных сборок массива, шт.:")},
    {QStringLiteral("panels"), QStringLiteral("Количество солнечных панелей массива, шт.:")},
    {QStringLiteral("power"), QStringLiteral("Мощность солнечных панелей массива, Вт:")},
    {QStringLiteral("current"), QStringLiteral("Ток солнечных панелей массива, А:")},
    {QStringLiteral("loss"),
     QStringLiteral("Потери мощности из-за ориентации панелей массива, Вт:")},
    {QStringLiteral("controller"),
     QStringLiteral("Прогнозируемый ток на выходе контроллера заряда, А:")},
    {QStringLiteral("additional"), QStringLiteral("Требуемая дополнительная мощность СБ, Вт:")},
    {QStringLiteral("tilt"), QStringLiteral("Оптимальный угол наклона солнечных панелей, град.:")}};

// A page of the array window: the drawing's title over its pane.
QWidget* titledPane(const QString& title, QWidget* pane, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    l->addWidget(new QLabel(title, page));
    l->addWidget(pane, 1);
    return page;
}

// The picture of an alignment button: three rows of panels, as wide as they are placed across
// (left, centre, right) or one block placed down (top, centre, bottom) within the site's outline.
QIcon alignmentIcon(bool vertical, int where) {
    // A 20 by 20 transparent picture with a 17-pixel square outline at (1, 1).
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(1, 1, 17, 17);
    const QColor panel(0, 0, 255);
    if (vertical) {
        // One 12 by 6 block whose top is at 3, 7 or 11 for top, centre or bottom.
        const int top[] = {3, 7, 11};
        p.fillRect(4, top[where], 12, 6, panel);
    } else {
        const int widths[] = {12, 8, 4};
        for (int row = 0; row < 3; ++row) {
            const int w = widths[row];
            // Bars 12, 8 and 4 wide at rows 4, 9 and 14. Left starts each at 4; centre starts at
            // 10 - w/2, so the 8-wide bar starts at 6; right ends at 16, so the 4-wide bar starts
            // at 12.
            const int x = where == 0 ? 4 : where == 1 ? 10 - w / 2 : 16 - w;
            p.fillRect(x, 4 + row * 5, w, 3, panel);
        }
    }
    return QIcon(pixmap);
}

} // namespace

TMasSPFrm::TMasSPFrm(Prompter& prompter, QWidget* parent) : QDialog(parent), m_prompter(prompter) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TMasSPFrm"));
    auto* top = new QVBoxLayout(this);

    m_panelInfo = new QLabel(this);
    m_panelInfo->setWordWrap(true);
    top->addWidget(m_panelInfo);

    m_pages = new QTabWidget(this);
    top->addWidget(m_pages);
    auto* page = new QWidget(m_pages);
    m_pages->addTab(page, QStringLiteral(" Параметры массива "));
    auto* pl = new QVBoxLayout(page);

    auto* need = new QFormLayout;
    pl->addLayout(need);
    m_need.add(need, kNeedRows, {0, false});

    auto* inputs = new QGroupBox(QStringLiteral("Исходные данные"), page);
    auto* form = new QFormLayout(inputs);
    form->setVerticalSpacing(3);
    m_name = new QLineEdit(inputs);
    m_name->setMaxLength(30);
    form->addRow(QStringLiteral("Наименование массива:"), m_name);
    m_orient = new NumberField(NumberField::Kind::Decimal, inputs);
    m_orient->setPrompter(&m_prompter);
    m_orient->setToolTip(QStringLiteral(
        "Ориентация, град. - угол ориентации солнечных панелей массива по сторонам света (0 - "
        "север, 90 - восток, 180 - юг, 270 - запад), град."));
    form->addRow(QStringLiteral("Ориентация солнечных панелей, град.:"), m_orient);
    m_tilt = new NumberField(NumberField::Kind::Decimal, inputs);
    m_tilt->setPrompter(&m_prompter);
    form->addRow(QStringLiteral("Угол наклона солнечных панелей, град.:"), m_tilt);
    m_kLabel = new QLabel(inputs);
    m_kLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Коэффициент производительности солнечных панелей массива, о.е.:"),
                 m_kLabel);
    m_criterion = new QComboBox(inputs);
    m_criterion->addItems(criterionNames());
    form->addRow(QStringLiteral("Режим расчета:"), m_criterion);
    m_givenPower = new QComboBox(inputs);
    // Editable so that a power not in the list can be typed. calculate checks the typed text.
    m_givenPower->setEditable(true);
    form->addRow(QStringLiteral("Заданная мощность панелей массива, Вт:"), m_givenPower);
    m_givenCurrent = new NumberField(NumberField::Kind::Decimal, inputs);
    m_givenCurrent->setPrompter(&m_prompter);
    form->addRow(QStringLiteral("Максимальный ток массива, А:"), m_givenCurrent);
    m_param = new QComboBox(inputs);
    m_param->addItems({QStringLiteral("требуемая мощность панелей массива"),
                       QStringLiteral("заданная мощность панелей массива")});
    form->addRow(QStringLiteral("Привязка мощности массива для площадки установки:"), m_param);
    m_shape = new QComboBox(inputs);
    m_shape->addItems({QStringLiteral("прямоугольник"), QStringLiteral("трапеция"),
                       QStringLiteral("треугольник")});
    form->addRow(QStringLiteral("Форма площадки:"), m_shape);
    m_l = new NumberField(NumberField::Kind::Decimal, inputs);
    m_s = new NumberField(NumberField::Kind::Decimal, inputs);
    m_h = new NumberField(NumberField::Kind::Decimal, inputs);
    m_lCap = new QLabel(inputs);
    m_sCap = new QLabel(inputs);
    m_hCap = new QLabel(inputs);
    for (auto* f : {m_l, m_s, m_h})
        f->setPrompter(&m_prompter);
    form->addRow(m_lCap, m_l);
    form->addRow(m_sCap, m_s);
    form->addRow(m_hCap, m_h);
    m_area = new QLabel(inputs);
    m_area->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Фактическая площадь, м2:"), m_area);
    pl->addWidget(inputs);

    auto* results = new QGroupBox(QStringLiteral("Результаты расчета"), page);
    auto* resultForm = new QFormLayout(results);
    resultForm->setVerticalSpacing(2);
    m_results.add(resultForm, kResultRows, {80, false});
    pl->addWidget(results);

    m_calc = new QPushButton(QStringLiteral("Расчет"), this);
    const DialogButtons buttons =
        makeDialogButtons(this, info, {.ok = QStringLiteral("OK"), .commands = {m_calc}});
    m_ok = buttons.ok;
    // Enter calculates: "OK" takes only a calculated array.
    m_calc->setDefault(true);
    top->addLayout(buttons.layout);

    connect(m_calc, &QPushButton::clicked, this, [this] { calculate(); });
    // textEdited fires only on typing, so setInput's setText calls do not recompute k.
    connect(m_orient, &QLineEdit::textEdited, this, [this] { angleTyped(); });
    connect(m_tilt, &QLineEdit::textEdited, this, [this] { angleTyped(); });
    // A change of criterion, binding or shape alters which fields are enabled and the site area,
    // and invalidates the result.
    for (auto* box : {m_criterion, m_param, m_shape})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            updateEnabling();
            updateArea();
            inputsChanged();
        });
    connect(m_givenPower, &QComboBox::editTextChanged, this, [this] { inputsChanged(); });
    // textChanged also fires on setText. During setInput, m_filling stops the invalidation, and
    // setInput recomputes the area afterwards.
    for (auto* f : {m_givenCurrent, m_l, m_s, m_h})
        connect(f, &QLineEdit::textChanged, this, [this] {
            updateArea();
            inputsChanged();
        });
    // The connection scheme of the array as calculated, under its title.
    m_scheme = new DrawingPane(m_prompter, 30, m_pages);
    m_scheme->setObjectName(QStringLiteral("scheme"));
    m_scheme->controls()->addStretch();
    m_pages->addTab(titledPane(QStringLiteral("Схема подключения солнечных панелей массива."),
                               m_scheme, m_pages),
                    QStringLiteral(" Схема массива "));

    // The placement of the array's panels on its site (site criterion), at a chosen scale, with
    // the six alignment buttons: three across, three down, one of each pressed.
    m_placement = new DrawingPane(m_prompter, 30, m_pages);
    m_placement->setObjectName(QStringLiteral("placement"));
    QHBoxLayout* controls = m_placement->controls();
    m_placementH = new QButtonGroup(m_placement);
    m_placementV = new QButtonGroup(m_placement);
    const struct {
        QButtonGroup* group;
        int id;
        const char* name;
        QString hint;
    } alignments[] = {
        {m_placementH, 0, "left", QStringLiteral("Размещение панелей слева направо")},
        {m_placementH, 1, "hCentre",
         QStringLiteral("Размещение панелей с центрированием по горизонтали")},
        {m_placementH, 2, "right", QStringLiteral("Размещение панелей справа налево")},
        {m_placementV, 0, "top", QStringLiteral("Размещение панелей сверху вниз")},
        {m_placementV, 1, "vCentre",
         QStringLiteral("Размещение панелей с центрированием по вертикали")},
        {m_placementV, 2, "bottom", QStringLiteral("Размещение панелей снизу вверх")}};
    // A spacing separates the vertical group from the horizontal one. Id 0 starts pressed in each
    // group, so left and top are the initial alignment.
    for (const auto& a : alignments) {
        if (a.group == m_placementV && a.id == 0)
            controls->addSpacing(8);
        auto* b = new QToolButton(m_placement);
        b->setObjectName(QString::fromLatin1(a.name));
        b->setCheckable(true);
        b->setChecked(a.id == 0);
        b->setAutoRaise(false);
        b->setIcon(alignmentIcon(a.group == m_placementV, a.id));
        b->setIconSize(QSize(20, 20));
        b->setToolTip(a.hint);
        b->setAccessibleName(a.hint);
        a.group->addButton(b, a.id);
        controls->addWidget(b);
    }
    controls->addStretch();
    m_pages->addTab(titledPane(QStringLiteral("Схема размещения солнечных панелей массива на "
                                              "площадке."),
                               m_placement, m_pages),
                    QStringLiteral(" Размещение массива "));
    // A new alignment only redraws the placement; the calculated result stays valid.
    for (auto* group : {m_placementH, m_placementV})
        connect(group, &QButtonGroup::idClicked, this, [this] { drawPlacement(); });

    // Sets the starting enablement and disables OK with both panes showing their messages.
    updateEnabling();
    inputsChanged();
}

// m_filling stays set while fields are filled, so their signals do not reset anything. A new array
// starts with the required-power criterion, the first binding, a rectangle and empty given fields.
// The stored binding is clamped to 0 or 1, the two entries of m_param.
void TMasSPFrm::setInput(const ArrayWindowInput& in) {
    m_in = in;
    m_filling = true;
    const auto& p = in.type;
    m_panelInfo->setText(
        QStringLiteral("%1, %2: %3 Вт; %4 В; Isc %5 А; Vmp %6 В; Imp %7 А; %8 x %9 мм")
            .arg(in.company, p.tip, numberToText(p.power), numberToText(p.unom),
                 numberToText(p.isc), numberToText(p.vmp), numberToText(p.imp),
                 numberToText(p.height), numberToText(p.width)));
    m_need.setText(QStringLiteral("dopP"), fmt(in.dopP, "0"));
    m_need.setText(QStringLiteral("dopB"), in.dopB ? fmt(*in.dopB, "0") : QString());
    const auto text = [](std::optional<double> x) { return x ? numberToText(*x) : QString(); };
    const ArrayRow& r = in.row;
    m_name->setText(r.name);
    m_orient->setText(numberToText(r.orientation));
    m_tilt->setText(numberToText(r.tilt));
    m_kLabel->setText(numberToText(r.k));
    m_k = r.k;
    m_criterion->setCurrentIndex(int(in.editing ? r.criterion : Criterion::RequiredPower));
    m_param->setCurrentIndex(in.editing ? std::clamp(r.siteParameter.value_or(0), 0, 1) : 0);
    m_shape->setCurrentIndex(
        int(in.editing ? r.shape.value_or(SiteShape::Rectangle) : SiteShape::Rectangle));
    m_givenPower->clear();
    for (double p : in.powerChoices)
        m_givenPower->addItem(numberToText(p));
    m_givenPower->setEditText(text(initialGivenPower(in)));
    m_givenCurrent->setText(in.editing ? text(r.givenCurrent) : QString());
    m_l->setText(in.editing ? text(r.length) : QString());
    m_s->setText(in.editing ? text(r.lower) : QString());
    m_h->setText(in.editing ? text(r.height) : QString());
    m_filling = false;
    updateEnabling();
    updateArea();
    inputsChanged();
    // When editing, the stored row is recalculated so that its result is shown and OK can accept
    // it unchanged.
    if (in.editing)
        calculate();
}

bool TMasSPFrm::run() {
    return exec() == QDialog::Accepted;
}

// On bad text this shows the error and returns nullopt. Focus moves only when the window is
// visible, since setInput can calculate before exec.
std::optional<double> TMasSPFrm::number(NumberField* f, const QString& quantity) {
    if (auto e = checkNumber(f->text(), quantity)) {
        m_prompter.error(*e);
        if (isVisible())
            f->setFocus();
        return std::nullopt;
    }
    return parseNumber(f->text());
}

bool TMasSPFrm::calculate() {
    // Clears the previous result first, so any failure below leaves no result and OK stays
    // disabled.
    inputsChanged();
    const auto orient = number(m_orient, QStringLiteral("угла ориентации солнечных панелей"));
    if (!orient)
        return false;
    const auto tilt = number(m_tilt, QStringLiteral("угла наклона солнечных панелей"));
    if (!tilt)
        return false;

    ArrayRequest rq;
    rq.criterion = criterion();
    rq.siteByGivenPower = m_param->currentIndex() == 1;
    // The given power is needed by its own criterion, and by the site criterion when the site is
    // bound to the given power (binding index 1).
    const bool givenUsed = rq.criterion == Criterion::GivenPower ||
                           (rq.criterion == Criterion::SiteSize && rq.siteByGivenPower);
    if (givenUsed) {
        const QString text = m_givenPower->currentText();
        if (auto e = checkNumber(text, QStringLiteral("заданной мощности панелей массива"))) {
            m_prompter.error(*e);
            return false;
        }
        rq.givenPower = *parseNumber(text);
    }
    if (rq.criterion == Criterion::MaxCurrent) {
        const auto i = number(m_givenCurrent, QStringLiteral("максимального тока массива"));
        if (!i)
            return false;
        rq.givenCurrent = *i;
    }
    if (rq.criterion == Criterion::SiteSize) {
        const auto l = number(m_l, QStringLiteral("длины площадки"));
        if (!l)
            return false;
        // Only a trapezoid has a lower base; for other shapes it stays 0.
        double s = 0;
        if (shape() == SiteShape::Trapezoid) {
            const auto v = number(m_s, QStringLiteral("длины нижней основы трапеции"));
            if (!v)
                return false;
            s = *v;
        }
        const auto h = number(m_h, QStringLiteral("высоты площадки"));
        if (!h)
            return false;
        rq.site.shape = shape();
        rq.site.length = *l;
        rq.site.lower = s;
        rq.site.height = *h;
    }
    rq.orientation = *orient;
    rq.tilt = *tilt;
    const ArrayCalculation c = calculateArray(m_in, rq);
    // The coefficient is shown whenever it comes back, even when the calculation then fails.
    if (c.k) {
        m_k = *c.k;
        m_kLabel->setText(fmt(m_k, "0.###"));
    }
    if (c.error) {
        m_prompter.error(*c.error);
        return false;
    }
    // An information message also ends without a result: it is shown and false is returned.
    if (c.information) {
        m_prompter.information(*c.information);
        return false;
    }
    const ArrayResult& r = c.result;
    // The result and the request that produced it are kept together, so resultRow builds the row
    // from both.
    m_done = r;
    m_request = rq;
    showResult(r);
    m_ok->setEnabled(true);
    return true;
}

void TMasSPFrm::showResult(const ArrayResult& r) {
    // A missing additional power or suggested tilt is shown as an empty field.
    const std::pair<const char*, QString> shown[] = {
        {"series", QString::number(r.series)},
        {"strings", QString::number(r.strings)},
        {"panels", QString::number(r.panels)},
        {"power", fmt(r.power, "0")},
        {"current", fmt(r.current, "0.##")},
        {"loss", fmt(r.loss, "0")},
        {"controller", fmt(r.controllerCurrent, "0.##")},
        {"additional", r.additionalPower ? fmt(*r.additionalPower, "0") : QString()},
        {"tilt", r.suggestedTilt ? fmt(*r.suggestedTilt, "0") : QString()}};
    for (const auto& [key, text] : shown)
        m_results.setText(QString::fromLatin1(key), text);
    drawScheme();
    drawPlacement();
}

NumberField* TMasSPFrm::placementScaleField() const {
    return m_placement->scaleField();
}

QPixmap TMasSPFrm::placementPicture() const {
    return m_placement->picture();
}

// Without a result, the pane shows a message instead of a drawing.
void TMasSPFrm::drawScheme() {
    if (!m_done) {
        m_scheme->showMessage(
            QStringLiteral("Схема массива рисуется после расчета: нажмите «Расчет»."));
        return;
    }
    ArraySchemeInput scheme;
    scheme.arrayName = m_name->text().trimmed();
    scheme.panelType = m_in.type.tip;
    scheme.strings = m_done->strings;
    scheme.panelsPerString = m_done->series;
    scheme.panelCount = m_done->panels;
    scheme.arrayPower = fmt(m_done->power, "0");
    // The array voltage is the MPPT voltage of the system with an MPPT controller, otherwise its
    // system voltage.
    scheme.arrayVoltage = numberToText(m_in.system.mppt ? m_in.system.umppt : m_in.system.uses);
    scheme.panelPower = numberToText(m_in.type.panel.power);
    scheme.panelVoltage = numberToText(m_in.type.panel.unom);
    scheme.panelWidthMm = m_in.type.panel.width;
    scheme.panelHeightMm = m_in.type.panel.height;
    // The lambda owns a copy of the inputs and sets the scale the pane passes on each call, so the
    // pane can redraw at any scale.
    m_scheme->setDrawing([scheme](int scale) mutable {
        scheme.scale = scale;
        return arrayScheme(scheme, fontTextMeasure()).drawing;
    });
}

void TMasSPFrm::drawPlacement() {
    // Only the site criterion knows a site.
    if (criterion() != Criterion::SiteSize) {
        m_placement->showMessage(
            QStringLiteral(
                "Размещение панелей на площадке рисуется только для режима расчета «%1».")
                .arg(criterionNames()[int(Criterion::SiteSize)]));
        return;
    }
    if (!m_done) {
        m_placement->showMessage(QStringLiteral(
            "Размещение панелей на площадке рисуется после расчета: нажмите «Расчет»."));
        return;
    }
    SitePlacementInput in;
    // The shape combo's index is taken as PlacementShape. Empty or unparsable site fields count as
    // 0.
    in.shape = PlacementShape(m_shape->currentIndex());
    in.length = parseNumber(m_l->text()).value_or(0);
    in.lowerBase = parseNumber(m_s->text()).value_or(0);
    in.height = parseNumber(m_h->text()).value_or(0);
    in.panelWidthMm = m_in.type.panel.width;
    in.panelHeightMm = m_in.type.panel.height;
    in.panels = m_done->panels;
    // The checked ids 0 to 2 become the horizontal and vertical alignment.
    in.horizontal = HorizontalPlacement(m_placementH->checkedId());
    in.vertical = VerticalPlacement(m_placementV->checkedId());
    m_placement->setDrawing([in](int scale) mutable {
        in.scale = scale;
        return sitePlacement(in, fontTextMeasure()).drawing;
    });
}

// Without a result this refuses silently, because OK is disabled then. An empty name is refused
// with a message and focus.
bool TMasSPFrm::accept_() {
    if (!m_done)
        return false;
    if (m_name->text().trimmed().isEmpty()) {
        m_prompter.error(QStringLiteral("Не задано наименование массива солнечных панелей."));
        m_name->setFocus();
        return false;
    }
    QDialog::accept();
    return true;
}

// The OK button goes through accept_, so its checks keep the window open.
void TMasSPFrm::accept() {
    accept_();
}

// An empty row comes back without a result. bopt is passed on to arrayRow together with the name,
// request, coefficient and result.
ArrayRow TMasSPFrm::resultRow(std::optional<int> bopt) const {
    if (!m_done)
        return {};
    return arrayRow(m_name->text(), m_request, m_k, *m_done, bopt);
}

Criterion TMasSPFrm::criterion() const {
    return Criterion(m_criterion->currentIndex());
}

SiteShape TMasSPFrm::shape() const {
    return SiteShape(m_shape->currentIndex());
}

// The result is invalidated first. k is then computed from the loss and the deviation angle of the
// typed orientation and tilt from the variant's angle. The label is cleared when either angle does
// not parse, and left empty when no coefficient results.
void TMasSPFrm::angleTyped() {
    inputsChanged();
    const auto o = parseNumber(m_orient->text());
    const auto t = parseNumber(m_tilt->text());
    if (!o || !t) {
        m_kLabel->clear();
        return;
    }
    const auto k = performanceCoefficient(m_in.loss, deviationAngle(*o, *t, m_in.variantB));
    m_kLabel->setText(k ? fmt(*k, "0.###") : QString());
}

void TMasSPFrm::inputsChanged() {
    // Ignored while setInput fills the fields.
    if (m_filling)
        return;
    m_done.reset();
    m_results.clear();
    // The panes do not exist yet during part of the constructor, so they are redrawn only once
    // created.
    if (m_scheme)
        drawScheme();
    if (m_placement)
        drawPlacement();
    m_ok->setEnabled(false);
}

void TMasSPFrm::updateEnabling() {
    const Criterion c = criterion();
    const bool site = c == Criterion::SiteSize;
    const bool trapezoid = shape() == SiteShape::Trapezoid;
    // The given power is enabled for its own criterion, and for the site criterion when the site
    // is bound to it.
    m_givenPower->setEnabled(c == Criterion::GivenPower || (site && m_param->currentIndex() == 1));
    m_givenCurrent->setEnabled(c == Criterion::MaxCurrent);
    m_param->setEnabled(site);
    m_shape->setEnabled(site);
    m_l->setEnabled(site);
    m_h->setEnabled(site);
    m_s->setEnabled(site && trapezoid);
    switch (shape()) {
    case SiteShape::Trapezoid:
        m_lCap->setText(QStringLiteral("Длина верхней основы трапеции, м:"));
        m_sCap->setText(QStringLiteral("Длина нижней основы трапеции, м:"));
        m_hCap->setText(QStringLiteral("Высота трапеции, м:"));
        break;
    case SiteShape::Triangle:
        m_lCap->setText(QStringLiteral("Длина основания треугольника, м:"));
        m_sCap->setText(QString());
        m_hCap->setText(QStringLiteral("Высота треугольника, м:"));
        break;
    case SiteShape::Rectangle:
        m_lCap->setText(QStringLiteral("Длина прямоугольника, м:"));
        m_sCap->setText(QString());
        m_hCap->setText(QStringLiteral("Высота прямоугольника, м:"));
        break;
    }
    // Only a trapezoid shows its lower base; the other shapes hide that field and its caption.
    m_s->setVisible(trapezoid);
    m_sCap->setVisible(trapezoid);
}

void TMasSPFrm::updateArea() {
    // Empty or unparsable fields count as 0, so the area stays computable while the user types.
    Site s;
    s.shape = shape();
    s.length = parseNumber(m_l->text()).value_or(0);
    s.lower = parseNumber(m_s->text()).value_or(0);
    s.height = parseNumber(m_h->text()).value_or(0);
    m_area->setText(fmt(siteArea(s), "0.##"));
}

} // namespace ses
