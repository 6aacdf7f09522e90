/*
 * A four-page wizard dialog that collects a site (variant name and region), a table of consumers
 * and the design aims, passes them to designStation, and shows what it returned. Pages 0 to 2 take
 * input. Page 3, the result, can be reached only after design() has run, because m_designed widens
 * the range that showPage accepts. request() reads every widget into a DesignRequest, or returns
 * the first refusal after moving to the page and cell concerned. design() runs the station design
 * on a separate data module over the same store, then refreshes the views. The public setters fill
 * the same widgets the user edits.
 */
#include "app/ui/master_var_form.h"

#include "app/commands.h"
#include "app/variant_ops.h"
#include "data/data_module.h"
#include "data/optional_number.h"
#include "data/store.h"
#include "lib/months.h"
#include "lib/numbers.h"
#include "lib/prompter.h"
#include "widgets/dialog_buttons.h"
#include "widgets/look.h"
#include "widgets/number_field.h"
#include "widgets/windows.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ses {

namespace {

// Column indexes of the loads table. ColumnCount sizes the table, the headers and the width array,
// so a new column goes before it and needs its own header and width.
enum Column { Name, Current, Power, Start, Count, Hours, From, To, Load, ColumnCount };

// Header texts in Column order, built once on the first call.
const QStringList& headers() {
    static const QStringList h = {QStringLiteral("Электроприемник"),
                                  QStringLiteral("Ток"),
                                  QStringLiteral("P, Вт"),
                                  QStringLiteral("Iп/Iн"),
                                  QStringLiteral("Кол."),
                                  QStringLiteral("Часы работы"),
                                  QStringLiteral("С месяца"),
                                  QStringLiteral("По месяц"),
                                  QStringLiteral("Нагрузка (инвертор)")};
    return h;
}

// The two items of each row's current combo. Index 0 means AC and index 1 means DC; addRow and
// request both depend on this order.
const QString kAc = QStringLiteral("переменный");
const QString kDc = QStringLiteral("постоянный");

// Month combo with items in monthNames order. The month is 1-based, so month 1 selects index 0,
// and request adds the 1 back when it reads the combo.
QComboBox* monthBox(int month, QWidget* parent) {
    auto* b = new QComboBox(parent);
    for (const QString& m : monthNames())
        b->addItem(m.toLower());
    b->setCurrentIndex(month - 1);
    return b;
}

QLabel* wrapped(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// The pattern goes to formatPattern. Callers pass "0.#" for hours and temperatures and keep the
// default elsewhere.
QString number(double x, const char* pattern = "0.##") {
    return formatPattern(x, QString::fromLatin1(pattern));
}

} // namespace

// The pages are added in the order site, loads, aims, result. showPage, updateButtons and request
// address them as indexes 0 to 3.
TMasterVarForm::TMasterVarForm(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TMasterVarForm"));
    m_step = new QLabel(this);
    QFont f = m_step->font();
    f.setBold(true);
    m_step->setFont(f);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(sitePage());
    m_pages->addWidget(loadsPage());
    m_pages->addWidget(aimsPage());
    m_pages->addWidget(resultPage());
    m_back = new QPushButton(QStringLiteral("< Назад"), this);
    m_back->setObjectName(QStringLiteral("back"));
    m_next = new QPushButton(QStringLiteral("Далее >"), this);
    m_next->setObjectName(QStringLiteral("next"));
    const DialogButtons buttons = makeDialogButtons(
        this, info, {QStringLiteral("Спроектировать"), QStringLiteral("Отмена"), {m_back, m_next}});
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    // "Спроектировать" designs and stays on the result page; "Закрыть" ends the dialog.
    disconnect(m_ok, nullptr, this, nullptr);
    connect(m_ok, &QPushButton::clicked, this, [this] { design(); });
    // Back and next both go through showPage, which clamps the index, so a step past either end
    // stays on the same page.
    connect(m_back, &QPushButton::clicked, this, [this] { showPage(page() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(page() + 1); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_step);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons.layout);
    resize(1240, 600);
    // Also sets the step title and the button states for the first page.
    showPage(0);
}

QWidget* TMasterVarForm::sitePage() {
    auto* w = new QWidget(this);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    m_name = new QLineEdit(w);
    m_name->setObjectName(QStringLiteral("VarName"));
    m_name->setMaxLength(50);
    // The proposed name is built from the number of variants (project1 rows) that the current
    // project already has. A query with no row counts as 0.
    QSqlQuery q =
        m_dm.store().select(QStringLiteral("SELECT COUNT(*) FROM project1 WHERE Kod0 = ?"),
                            {m_dm.tblProj0().currentKey()});
    m_name->setText(proposedVariantName(q.next() ? q.value(0).toInt() : 0));
    m_region = new QComboBox(w);
    m_region->setObjectName(QStringLiteral("Region"));
    // Regions are listed alphabetically. The region from the default variant parameters is
    // selected only if it is in the list; otherwise the combo keeps its first item.
    QSqlQuery r = m_dm.store().select(QStringLiteral("SELECT Region FROM region0 ORDER BY Region"));
    while (r.next())
        m_region->addItem(r.value(0).toString());
    const QString preferred = defaultVariantParams(m_dm).text(QStringLiteral("Region"));
    if (const int i = m_region->findText(preferred); i >= 0)
        m_region->setCurrentIndex(i);
    connect(m_region, &QComboBox::currentIndexChanged, this, [this] { updateSite(); });
    form->addRow(QStringLiteral("Наименование варианта:"), m_name);
    form->addRow(QStringLiteral("Регион:"), m_region);
    m_latitude = valueField(w);
    m_latitude->setObjectName(QStringLiteral("latitude"));
    form->addRow(QStringLiteral("Широта, град.:"), m_latitude);
    m_daylight = wrapped(QString(), w);
    form->addRow(QStringLiteral("Световой день:"), m_daylight);
    m_sun = wrapped(QString(), w);
    form->addRow(QStringLiteral("Радиация на плоскость панелей:"), m_sun);
    m_climate = wrapped(QString(), w);
    form->addRow(QStringLiteral("Температура воздуха:"), m_climate);
    auto* l = new QVBoxLayout(w);
    l->addLayout(form);
    l->addWidget(wrapped(QStringLiteral("Световой день берется по широте региона, температура "
                                        "воздуха - для помещения аккумуляторной батареи и "
                                        "температуры панелей, радиация - для расчетной мощности "
                                        "солнечной батареи. Регион без данных можно добавить в "
                                        "справочнике регионов (\"Справочники\" - \"Регионы...\")."),
                         w));
    l->addStretch(1);
    // Fills the labels for the initial region. The connection above fires only on later changes.
    updateSite();
    return w;
}

// Shows the latitude and, from the monthly rows, the lowest and highest radiation and temperature
// with their months. The comparisons are strict, so on a tie the first month read wins: P values
// 1.2 (январь), 5.0 (июнь), 5.0 (июль) give a maximum of 5.0 in июнь. A month with no value takes
// no part.
void TMasterVarForm::updateSite() {
    const QString region = m_region->currentText();
    QSqlQuery q = m_dm.store().select(
        QStringLiteral("SELECT r0.Fi, r1.MonthName, r1.P, r1.Tsred FROM region0 r0 "
                       "JOIN region1 r1 ON r1.Kod0 = r0.Kod WHERE r0.Region = ?"),
        {region});
    std::optional<double> fi;
    std::optional<std::pair<double, QString>> pMin, pMax, tMin, tMax;
    while (q.next()) {
        // Every joined row carries the same region0 latitude, so the last one stands. Because this
        // is an inner join, a region with no monthly rows returns no rows and leaves the latitude
        // field empty.
        fi = optionalNumber(q.value(0));
        const QString month = q.value(1).toString().toLower();
        const auto p = optionalNumber(q.value(2));
        const auto t = optionalNumber(q.value(3));
        if (p && (!pMin || *p < pMin->first))
            pMin = {*p, month};
        if (p && (!pMax || *p > pMax->first))
            pMax = {*p, month};
        if (t && (!tMin || *t < tMin->first))
            tMin = {*t, month};
        if (t && (!tMax || *t > tMax->first))
            tMax = {*t, month};
    }
    m_latitude->setText(fi ? number(*fi) : QString());
    // The daylight periods are indexed from 0, so [11] is December and [5] is June; the hours are
    // end minus start. An empty result means the region has no latitude.
    const auto day = regionDayLight(m_dm, region);
    if (day) {
        const auto hours = [](const DayLightPeriod& d) { return number(d.end - d.start, "0.#"); };
        m_daylight->setText(QStringLiteral("по широте региона: расчетный период от %1 ч в "
                                           "декабре до %2 ч в июне")
                                .arg(hours((*day)[11]), hours((*day)[5])));
    } else {
        m_daylight->setText(QStringLiteral("у региона нет широты: по справочнику светового дня"));
    }
    m_sun->setText(pMin && pMax ? QStringLiteral("от %1 (%2) до %3 (%4) кВт*ч/(м2*день)")
                                      .arg(number(pMin->first), pMin->second, number(pMax->first),
                                           pMax->second)
                                : QStringLiteral("нет данных"));
    m_climate->setText(tMin && tMax ? QStringLiteral("от %1 °C (%2) до %3 °C (%4)")
                                          .arg(number(tMin->first, "0.#"), tMin->second,
                                               number(tMax->first, "0.#"), tMax->second)
                                    : QStringLiteral("нет данных"));
}

// One row per consumer. Current, From and To are combo cell widgets; every other column holds a
// text item.
QWidget* TMasterVarForm::loadsPage() {
    auto* w = new QWidget(this);
    m_loads = new QTableWidget(0, ColumnCount, w);
    m_loads->setObjectName(QStringLiteral("loads"));
    m_loads->setHorizontalHeaderLabels(headers());
    m_loads->verticalHeader()->setDefaultSectionSize(m_loads->fontMetrics().height() + 10);
    QHeaderView* h = m_loads->horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Interactive);
    // Widths are given in digit widths, for example 30 digits for Name. The Stretch mode set
    // afterwards makes Name take the remaining width.
    const int digit = m_loads->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const std::array<int, ColumnCount> widths = {30, 15, 8, 7, 6, 13, 12, 12, 24};
    for (int c = 0; c < ColumnCount; ++c)
        m_loads->setColumnWidth(c, widths[c] * digit);
    h->setSectionResizeMode(Name, QHeaderView::Stretch);
    auto* add = new QPushButton(QStringLiteral("Добавить"), w);
    add->setObjectName(QStringLiteral("addRow"));
    auto* book = new QPushButton(QStringLiteral("Из справочника..."), w);
    book->setObjectName(QStringLiteral("fromBook"));
    auto* remove = new QPushButton(QStringLiteral("Удалить"), w);
    remove->setObjectName(QStringLiteral("removeRow"));
    // A new row starts from a default DesignConsumer with hours "18-22", and its name cell opens
    // for editing at once.
    connect(add, &QPushButton::clicked, this, [this] {
        DesignConsumer c;
        c.hours = QStringLiteral("18-22");
        addRow(c);
        m_loads->setCurrentCell(m_loads->rowCount() - 1, Name);
        m_loads->editItem(m_loads->item(m_loads->rowCount() - 1, Name));
    });
    connect(book, &QPushButton::clicked, this, [this] { addFromBook(); });
    // Removes only the current row; with no current row nothing happens.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_loads->currentRow() >= 0)
            m_loads->removeRow(m_loads->currentRow());
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(book);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto* l = new QVBoxLayout(w);
    l->addWidget(m_loads, 1);
    l->addLayout(buttons);
    l->addWidget(wrapped(
        QStringLiteral("Часы работы - интервалы суток (\"6-7, 20-23\"; \"0-24\" - круглые сутки) "
                       "или число часов в сутки (\"6\": работа равномерно в течение суток, как "
                       "у холодильника). Iп/Iн - кратность пускового тока: у двигателей 3-7, "
                       "инверторы тогда выбираются и по пиковой мощности. Электроприемники "
                       "переменного тока с одинаковой нагрузкой питаются от одного инвертора; "
                       "постоянного тока - прямо от АБ, на напряжении системы."),
        w));
    return w;
}

// Appends one row and gives every column an item or a combo. request casts the combo cell widgets
// without checking them, so every row must be added through here.
void TMasterVarForm::addRow(const DesignConsumer& c) {
    const int r = m_loads->rowCount();
    m_loads->insertRow(r);
    m_loads->setItem(r, Name, new QTableWidgetItem(c.name));
    auto* current = new QComboBox(m_loads);
    current->addItems({kAc, kDc});
    current->setCurrentIndex(c.ac ? 0 : 1);
    m_loads->setCellWidget(r, Current, current);
    m_loads->setItem(r, Power, cellItem(number(c.power)));
    m_loads->setItem(r, Start, cellItem(number(c.startRatio)));
    m_loads->setItem(r, Count, cellItem(QString::number(c.quantity)));
    m_loads->setItem(r, Hours, cellItem(c.hours));
    m_loads->setCellWidget(r, From, monthBox(c.fromMonth, m_loads));
    m_loads->setCellWidget(r, To, monthBox(c.toMonth, m_loads));
    m_loads->setItem(r, Load, new QTableWidgetItem(c.load));
    // The number cells come from cellItem, so setTextAlignment assumes it returns an item.
    for (const int col : {Power, Start, Count})
        m_loads->item(r, col)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Public way to fill the table; it does the same as a row added by the user.
void TMasterVarForm::addConsumer(const DesignConsumer& c) {
    addRow(c);
}

// Lists the AC catalog (sEP) and then the DC catalog (sEP12) in one list, marked "~" and "=".
// entries is filled in step with the list rows, so the current row index picks the matching entry.
void TMasterVarForm::addFromBook() {
    QDialog pick(this);
    pick.setWindowTitle(QStringLiteral("Электроприемник из справочника"));
    auto* list = new QListWidget(&pick);
    struct Entry {
        QString name;
        bool ac;
        double power, start;
    };
    std::vector<Entry> entries;
    for (const bool ac : {true, false}) {
        QSqlQuery q = m_dm.store().select(ac ? QStringLiteral("SELECT Name, Pnom, Ip_In FROM sEP "
                                                              "ORDER BY Name")
                                             : QStringLiteral("SELECT Name, Pnom, Ip_In FROM "
                                                              "sEP12 ORDER BY Name"));
        while (q.next()) {
            entries.push_back({q.value(0).toString(), ac, q.value(1).toDouble(),
                               std::max(1.0, q.value(2).toDouble())});
            list->addItem(QStringLiteral("%1 %2, %3 Вт")
                              .arg(ac ? QStringLiteral("~") : QStringLiteral("="),
                                   entries.back().name, number(entries.back().power)));
        }
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &pick);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Добавить"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(box, &QDialogButtonBox::accepted, &pick, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &pick, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &pick, &QDialog::accept);
    auto* l = new QVBoxLayout(&pick);
    l->addWidget(list);
    l->addWidget(box);
    pick.resize(480, 420);
    // With both catalogs empty, no row can be current and currentRow stays -1, so accepting adds
    // nothing.
    list->setCurrentRow(0);
    if (pick.exec() != QDialog::Accepted || list->currentRow() < 0)
        return;
    const Entry& e = entries[size_t(list->currentRow())];
    DesignConsumer c;
    c.name = e.name;
    c.ac = e.ac;
    c.power = e.power;
    c.startRatio = e.start;
    c.hours = QStringLiteral("18-22");
    addRow(c);
    // The Hours cell is made current but not opened for editing, unlike a row added with
    // "Добавить".
    m_loads->setCurrentCell(m_loads->rowCount() - 1, Hours);
}

// The autonomy default is KolHourWithoutSun divided by 24. Hours that are missing or not a number
// give 24, i.e. 1 day; 72 hours give 3 days. The depth is copied as stored text.
QWidget* TMasterVarForm::aimsPage() {
    const VariantParams defaults = defaultVariantParams(m_dm);
    auto* w = new QWidget(this);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    m_autonomy = new NumberField(w);
    m_autonomy->setObjectName(QStringLiteral("autonomy"));
    m_autonomy->setPrompter(&m_prompter);
    const auto hours = parseNumber(defaults.text(QStringLiteral("KolHourWithoutSun")));
    m_autonomy->setText(number(hours.value_or(24) / 24));
    m_depth = new NumberField(w);
    m_depth->setObjectName(QStringLiteral("depth"));
    m_depth->setPrompter(&m_prompter);
    m_depth->setText(defaults.text(QStringLiteral("GlubRazryad_AKB")));
    // Item order matches ControllerChoice, because request and setAims convert between the combo
    // index and the enum both ways.
    m_controllers = new QComboBox(w);
    m_controllers->setObjectName(QStringLiteral("controllers"));
    m_controllers->addItems({QStringLiteral("выбрать автоматически"), QStringLiteral("MPPT"),
                             QStringLiteral("ШИМ (PWM)")});
    // Index 0 means the voltage rule. The other items are read as volts by toInt in request.
    m_voltage = new QComboBox(w);
    m_voltage->setObjectName(QStringLiteral("voltage"));
    m_voltage->addItems({QStringLiteral("по правилу"), QStringLiteral("12"), QStringLiteral("24"),
                         QStringLiteral("48")});
    for (NumberField* n : {m_autonomy, m_depth})
        n->setFixedWidth(numberFieldWidth(n));
    form->addRow(QStringLiteral("Дней автономии (без солнца):"), m_autonomy);
    form->addRow(QStringLiteral("Глубина разряда АБ, %:"), m_depth);
    form->addRow(QStringLiteral("Контроллеры заряда:"), m_controllers);
    form->addRow(QStringLiteral("Напряжение системы, В:"), m_voltage);
    auto* l = new QVBoxLayout(w);
    l->addLayout(form);
    l->addWidget(wrapped(voltageRuleText(), w));
    l->addWidget(
        wrapped(QStringLiteral("Контроллеры \"выбрать автоматически\": ШИМ при расчетной мощности "
                               "солнечной батареи до %1 Вт, свыше - MPPT. Дни автономии задают "
                               "максимальное число часов без солнца (24 ч в сутки), по которому "
                               "рассчитывается емкость АБ.")
                    .arg(number(kPwmUpTo)),
                w));
    l->addWidget(wrapped(
        QStringLiteral("Мастер проектирует вариант так же, как проектировщик в окнах программы: "
                       "нагрузки и графики, инверторы, солнечная батарея из равных массивов, "
                       "контроллеры, аккумуляторная батарея, кабели и аппараты защиты, затем "
                       "тестирование варианта."),
        w));
    l->addStretch(1);
    return w;
}

// The outcome lines and the stop text below them are empty until design() fills them.
QWidget* TMasterVarForm::resultPage() {
    auto* w = new QWidget(this);
    m_stopped = new QLabel(w);
    m_stopped->setWordWrap(true);
    showShortfall(m_stopped, QString());
    m_result = new QPlainTextEdit(w);
    m_result->setObjectName(QStringLiteral("result"));
    m_result->setReadOnly(true);
    auto* l = new QVBoxLayout(w);
    l->addWidget(m_result, 1);
    l->addWidget(m_stopped);
    return w;
}

// The range is 0 to 2 until a design has run, then 0 to 3. Only design() therefore reaches the
// result page, and next on page 2 stays on page 2.
void TMasterVarForm::showPage(int p) {
    p = std::clamp(p, 0, m_designed ? 3 : 2);
    m_pages->setCurrentIndex(p);
    static const QStringList titles = {
        QStringLiteral("Шаг 1 из 3. Площадка: регион и наименование варианта."),
        QStringLiteral("Шаг 2 из 3. Нагрузки: электроприемники и время их работы."),
        QStringLiteral("Шаг 3 из 3. Цели: автономия, контроллеры и напряжение системы."),
        QStringLiteral("Результат: что выбрано и почему.")};
    m_step->setText(titles[p]);
    updateButtons();
}

int TMasterVarForm::page() const {
    return m_pages->currentIndex();
}

// Back is enabled on pages 1 and 2, next on 0 and 1, and design only on page 2. On the result
// page, navigation and design are hidden and cancel reads "Закрыть", so from there the dialog can
// only be closed.
void TMasterVarForm::updateButtons() {
    const int p = page();
    m_back->setEnabled(p > 0 && p < 3);
    m_next->setEnabled(p < 2);
    m_ok->setVisible(p < 3);
    m_back->setVisible(p < 3);
    m_next->setVisible(p < 3);
    m_ok->setEnabled(p == 2);
    m_cancel->setText(p == 3 ? QStringLiteral("Закрыть") : QStringLiteral("Отмена"));
}

// An unknown region makes findText return -1, which leaves the combo with no current item and an
// empty text. request then refuses it.
void TMasterVarForm::setRegion(const QString& region) {
    m_region->setCurrentIndex(m_region->findText(region));
}

void TMasterVarForm::setName(const QString& name) {
    m_name->setText(name);
}

// A missing autonomyDays keeps the field as it is. The voltage maps 12 to 1 and 24 to 2; any other
// value maps to 3 (48), and none maps to 0, the rule.
void TMasterVarForm::setAims(std::optional<double> autonomyDays, ControllerChoice controllers,
                             std::optional<int> voltage) {
    if (autonomyDays)
        m_autonomy->setText(number(*autonomyDays));
    m_controllers->setCurrentIndex(int(controllers));
    m_voltage->setCurrentIndex(!voltage ? 0 : *voltage == 12 ? 1 : *voltage == 24 ? 2 : 3);
}

// Checks run in this order: name, region, each row top to bottom, at least one row, autonomy,
// depth. The first failure moves to its page or cell and returns its text, and nothing is written.
std::variant<DesignRequest, QString> TMasterVarForm::request() {
    DesignRequest rq;
    rq.name = m_name->text().trimmed();
    rq.region = m_region->currentText();
    if (rq.name.isEmpty()) {
        showPage(0);
        m_name->setFocus();
        return QStringLiteral("Укажите наименование варианта.");
    }
    if (rq.region.isEmpty()) {
        showPage(0);
        return QStringLiteral("Выберите регион.");
    }
    for (int r = 0; r < m_loads->rowCount(); ++r) {
        // Cells are read trimmed, and a missing item reads as empty text.
        const auto text = [&](int c) {
            return m_loads->item(r, c) ? m_loads->item(r, c)->text().trimmed() : QString();
        };
        const auto box = [&](int c) { return static_cast<QComboBox*>(m_loads->cellWidget(r, c)); };
        DesignConsumer c;
        c.name = text(Name);
        c.ac = box(Current)->currentIndex() == 0;
        const auto power = parseNumber(text(Power));
        const auto start = parseNumber(text(Start));
        const auto count = parseNumber(text(Count));
        const auto refuse = [&](int column, const QString& why) {
            showPage(1);
            m_loads->setCurrentCell(r, column);
            return QStringLiteral("Строка %1: %2").arg(r + 1).arg(why);
        };
        if (!power)
            return refuse(Power, QStringLiteral("мощность \"%1\" - не число.").arg(text(Power)));
        if (!start)
            return refuse(
                Start,
                QStringLiteral("кратность пускового тока \"%1\" - не число.").arg(text(Start)));
        // The count must be a whole number: "2.5" is refused and "3" gives 3.
        if (!count || *count != std::floor(*count))
            return refuse(Count,
                          QStringLiteral("количество \"%1\" - не целое число.").arg(text(Count)));
        c.power = *power;
        c.startRatio = *start;
        c.quantity = int(*count);
        c.hours = text(Hours);
        c.fromMonth = box(From)->currentIndex() + 1;
        c.toMonth = box(To)->currentIndex() + 1;
        c.load = text(Load);
        // consumerProblem gets the 1-based row number, and its text is returned unchanged.
        if (const auto p = consumerProblem(c, r + 1)) {
            showPage(1);
            m_loads->setCurrentCell(r, Name);
            return *p;
        }
        rq.consumers.push_back(c);
    }
    if (rq.consumers.empty()) {
        showPage(1);
        return QStringLiteral("Укажите хотя бы один электроприемник.");
    }
    const auto days = parseNumber(m_autonomy->text());
    // Writing !(*days > 0) also refuses NaN. The accepted range is (0, 30]: 0.5 and 30 pass, 0 and
    // 31 are refused.
    if (!days || !(*days > 0) || *days > 30) {
        showPage(2);
        m_autonomy->setFocus();
        return QStringLiteral("Число дней автономии должно быть больше 0 и не больше 30.");
    }
    rq.autonomyDays = *days;
    const auto depth = parseNumber(m_depth->text());
    if (!depth || !(*depth > 0) || *depth > 100) {
        showPage(2);
        m_depth->setFocus();
        return QStringLiteral("Глубина разряда АБ должна быть больше 0 и не больше 100 %.");
    }
    rq.depth = *depth;
    rq.controllers = ControllerChoice(m_controllers->currentIndex());
    // On "по правилу", voltage stays unset in the request.
    if (m_voltage->currentIndex() > 0)
        rq.voltage = m_voltage->currentText().toInt();
    return rq;
}

// On a refusal, the error is shown, false is returned, and the dialog stays on the page request
// moved to.
bool TMasterVarForm::design() {
    auto made = request();
    if (const QString* refusal = std::get_if<QString>(&made)) {
        m_prompter.error(*refusal);
        return false;
    }
    const DesignRequest& rq = std::get<DesignRequest>(made);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // The design's own messages are gathered, not shown: the result page says what stopped.
        RecordingPrompter quiet;
        // The work module shares the store but uses the quiet prompter, and is positioned on the
        // current project so the design works within it. The block ends before the views are
        // refreshed, so work is destroyed first.
        TDataModule1 work(m_dm.store(), quiet);
        work.tblProj0().locate(QStringLiteral("Kod"), m_dm.tblProj0().currentKey());
        // The callback runs when the design stops. It drops the wait cursor while the user answers
        // keepStoppedQuestion, restores the cursor, and returns the answer to designStation.
        m_outcome = designStation(work, rq, [this](const DesignOutcome& o) {
            QApplication::restoreOverrideCursor();
            const bool keep = m_prompter.question(keepStoppedQuestion(o));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return keep;
        });
    }
    // Views are refreshed because the work module wrote through the store; the variant table is
    // then moved to its last row.
    m_dm.store().refreshAllViews();
    m_dm.tblProj1().last();
    QApplication::restoreOverrideCursor();
    // Set even when the design stopped, so the result page opens and run() reports true.
    m_designed = true;
    m_result->setPlainText(m_outcome.lines.join(QLatin1Char('\n')));
    showShortfall(m_stopped, stoppedDesignText(m_outcome));
    showPage(3);
    return true;
}

// Runs the dialog modally and returns true if design() has run once, even if the user closes with
// "Закрыть" afterwards.
bool TMasterVarForm::run() {
    exec();
    return m_designed;
}

} // namespace ses
