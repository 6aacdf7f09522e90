/*
 * Shows one of the two consumer catalogs, sEP for AC or sEP12 for DC, in a dialog that either
 * chooses a consumer with a quantity or browses and edits the catalog. prepare() sets the DC
 * voltage filter, hides the rows outside it and positions the catalog. choose() wraps prepare(),
 * exec() and finish(), and returns m_chosen, which accept() fills, only when the dialog was
 * accepted. browse() drops the filter and switches to the editing layout, where done() saves the
 * open edit first and the view hooks from installEditRules() fill defaults and refuse invalid
 * consumers. The filter in m_filter decides isShown(), which the search, the positioning and
 * current() all go through.
 */
#include "load/ui/ep_chooser.h"

#include "data/data_module.h"
#include "lib/entry.h"
#include "lib/numbers.h"
#include "load/consumer_store.h"
#include "load/ui/schedule_panels.h"
#include "widgets/bound_grid.h"
#include "widgets/choice_column.h"
#include "widgets/dialog_buttons.h"
#include "widgets/navigator.h"
#include "widgets/number_field.h"
#include "widgets/record_bar.h"
#include "widgets/step_buttons.h"
#include "widgets/windows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ses {

namespace {

// Field names of the catalog view, shared by the columns, the edit hooks and consumerOf().
const QString kName = QStringLiteral("Name");
const QString kPnom = QStringLiteral("Pnom");
const QString kUnom = QStringLiteral("Unom");

const QString kRejim = QStringLiteral("Rejim");
const QString kClearSinus = QStringLiteral("ClearSinus");

// Every column is typed into while the catalog is browsed (the grid is read-only for choosing);
// the name takes the width the figures leave.
std::vector<GridColumn> catalogColumns(bool ac) {
    const GridColumn name{kName, QStringLiteral("Наименование"), false, 0, true};
    const GridColumn pnom{kPnom, QStringLiteral("Pном., Вт"), false};
    const GridColumn ratio{QStringLiteral("Ip_In"), QStringLiteral("Iпуск./Iном."), false};
    const GridColumn rejim{kRejim, QStringLiteral("Режим"), false};
    // The column order differs by catalog: AC puts the pure-sine column fourth and DC puts the
    // voltage second, so the pick-list indices in the constructor follow these lists (AC 3 and 4,
    // DC 1 and 4).
    if (ac)
        return {name, pnom, ratio, {kClearSinus, QStringLiteral("Чистый синус"), false}, rejim};
    return {name, {kUnom, QStringLiteral("Uном., В"), false}, pnom, ratio, rejim};
}

} // namespace

TsEPForm::TsEPForm(TDataModule1& dm, Prompter& prompter, bool ac, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter), m_ac(ac) {
    // The WindowInfo returned here is later handed to makeDialogButtons.
    const WindowInfo& info =
        setUpWindow(this, ac ? QStringLiteral("TsEPForm") : QStringLiteral("TsEP12Frm"));

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setMaxLength(50);
    auto* searchLabel = new QLabel(QStringLiteral("Поиск электроприемника:"), this);
    searchLabel->setBuddy(m_search);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(new QLabel(QStringLiteral("(ввод символов в нижнем регистре)"), this));
    // textEdited fires only on the user's typing, so the clear() calls in prepare() and browse()
    // do not start a search.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) { search(t); });

    m_grid = new BoundGrid(catalog(), catalogColumns(ac), this);
    m_grid->setObjectName(QStringLiteral("catalogGrid"));
    m_grid->setReadOnly(true);
    m_grid->setPrompter(&m_prompter);
    // A double-click picks the consumer only in the choosing layout; while browsing it is left to
    // the grid.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_browsing)
            accept();
    });
    // The pick lists take their values from the list only; the DC voltages offer theirs.
    const QStringList modes = {QStringLiteral("ручной"), QStringLiteral("автоматический")};
    if (ac) {
        // AC: column 3 is ClearSinus (+ or -) and column 4 is Rejim; DC: column 1 is Unom and
        // column 4 is Rejim, matching catalogColumns().
        makeChoiceColumn(m_grid, 3, {QStringLiteral("+"), QStringLiteral("-")});
        makeChoiceColumn(m_grid, 4, modes);
    } else {
        makeOpenListColumn(m_grid, 1,
                           {QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("48"),
                            QStringLiteral("60"), QStringLiteral("96")});
        makeChoiceColumn(m_grid, 4, modes);
    }
    m_recordBar = recordBar(m_grid, m_prompter, this);
    m_recordBar->setObjectName(QStringLiteral("recordBar"));
    searchRow->addSpacing(12);
    // The record bar shares the search row and is visible only while browsing (setBrowsing()).
    searchRow->addWidget(m_recordBar);
    // A reset of the rows (the catalog reread) shows every row again.
    connect(m_grid->viewModel(), &QAbstractItemModel::modelReset, this, [this] { applyFilter(); });
    installEditRules();

    m_quantity = new NumberField(NumberField::Kind::Integer, this);
    m_quantity->setObjectName(QStringLiteral("quantity"));
    m_quantity->setPrompter(&m_prompter);
    m_quantity->setAlignment(Qt::AlignRight);
    m_quantity->setFixedWidth(70);
    // The quantity starts at 1; prepare() sets it again for each choice.
    m_quantity->setText(QStringLiteral("1"));
    auto* quantityLabel = new QLabel(QStringLiteral("Количество, шт.:"), this);
    quantityLabel->setBuddy(m_quantity);
    m_filterLabel = new QLabel(this);
    m_filterLabel->setObjectName(QStringLiteral("filterLabel"));
    m_quantityBox = new QWidget(this);
    auto* quantityRow = new QHBoxLayout(m_quantityBox);
    quantityRow->setContentsMargins(0, 0, 0, 0);
    quantityRow->setSpacing(2);
    quantityRow->addWidget(quantityLabel);
    quantityRow->addSpacing(4);
    quantityRow->addWidget(m_quantity);
    quantityRow->addWidget(new StepButtons(m_quantity, 1, this));
    quantityRow->addSpacing(24);
    quantityRow->addWidget(m_filterLabel);
    quantityRow->addStretch(1);

    const DialogButtons buttons = makeDialogButtons(this, info);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_quantityBox);
    layout->addLayout(buttons.layout);
    // The filter label appears only while a DC voltage filter is set by prepare().
    m_filterLabel->hide();
    // Starts in the choosing layout: record bar hidden, quantity and ОК shown, grid read-only.
    setBrowsing(false);
    resize(ac ? 760 : 720, 520);
}

void TsEPForm::installEditRules() {
    // The rules hold only while the catalog is browsed here: the view outlives the window, and a
    // catalog file imported elsewhere keeps its own rules.
    View& v = catalog();
    // The QPointer turns null once the form is destroyed, so the hooks left on the view then run
    // only the handlers they replaced.
    const QPointer<TsEPForm> self(this);
    // A new consumer starts with the usual pick-list values, so that a name and two figures
    // make it whole.
    v.onNewRecord = [previous = v.onNewRecord, self](View& w) {
        if (previous)
            previous(w);
        if (!self || !self->m_browsing)
            return;
        if (self->m_ac)
            w[kClearSinus].setString(QStringLiteral("-"));
        w[kRejim].setString(QStringLiteral("ручной"));
    };
    v.beforePost = [previous = v.beforePost, self](View& w) {
        if (previous)
            previous(w);
        if (!self || !self->m_browsing)
            return;
        // catalogConsumerRefusal gives a message for a consumer that may not be saved; the hook
        // shows it and throws Abort instead of returning, so the post does not go through.
        if (const auto e = catalogConsumerRefusal(self->consumerOf(w))) {
            self->m_prompter.error(*e);
            throw Abort{};
        }
    };
}

CatalogConsumer TsEPForm::consumerOf(View& v) const {
    CatalogConsumer c;
    c.name = v[kName].asString();
    c.pnom = v[kPnom].asFloat();
    c.ipIn = v[QStringLiteral("Ip_In")].asFloat();
    c.rejim = v[kRejim].asString();
    if (m_ac)
        c.clearSinus = v[kClearSinus].asBoolean();
    else if (!v[kUnom].isNull())
        c.unom = v[kUnom].asFloat();
    return c;
}

View& TsEPForm::catalog() const {
    return m_dm.tbl(m_ac ? QStringLiteral("sEP") : QStringLiteral("sEP12"));
}

bool TsEPForm::isShown(int row) const {
    // With no filter every row is shown. Under a filter a row with no voltage is hidden and the
    // others are compared with sameValue: under a 24 V filter a 24 V row shows and a 12 V row does
    // not.
    if (!m_filter)
        return true;
    const View& v = catalog();
    const QVariant u = v.valueAt(row, v.table().columnIndex(kUnom));
    return !u.isNull() && sameValue(u.toDouble(), *m_filter);
}

int TsEPForm::firstShown() const {
    for (int r = 0; r < catalog().recordCount(); ++r)
        if (isShown(r))
            return r;
    // Returns -1 when the catalog is empty or the filter hides every row; moveTo() ignores it.
    return -1;
}

void TsEPForm::applyFilter() {
    for (int r = 0; r < catalog().recordCount(); ++r)
        m_grid->setRowHidden(r, !isShown(r));
}

void TsEPForm::moveTo(int row) {
    View& v = catalog();
    // A negative row, meaning nothing was found, is skipped, as is the row already current.
    if (row >= 0 && row != v.recNo())
        v.moveTo(row);
}

void TsEPForm::search(const QString& text) {
    const View& v = catalog();
    const int name = v.table().columnIndex(kName);
    std::vector<int> rows;
    QStringList names;
    for (int r = 0; r < v.recordCount(); ++r)
        if (isShown(r)) {
            rows.push_back(r);
            names << v.valueAt(r, name).toString();
        }
    // firstNameMatch indexes the list of shown names, so rows maps the match back: with rows 2, 5
    // and 7 shown and a match at index 1, the catalog moves to row 5. No match leaves the position
    // as it was.
    const int found = firstNameMatch(names, text);
    if (found >= 0)
        moveTo(rows[found]);
}

void TsEPForm::prepare(std::optional<double> dcVoltageFilter, const QString& positionOnName,
                       std::optional<double> positionOnPnom, int quantity) {
    // The previous choice is dropped so that a cancelled choose() cannot return it.
    m_chosen.reset();
    // The AC catalog ignores the voltage filter.
    m_filter = m_ac ? std::nullopt : dcVoltageFilter;
    m_filterLabel->setVisible(m_filter.has_value());
    if (m_filter)
        m_filterLabel->setText(
            QStringLiteral("Фильтрация записей: Uном.=%1 В").arg(numberToText(*m_filter)));
    applyFilter();
    const View& v = catalog();
    const int name = v.table().columnIndex(kName), pnom = v.table().columnIndex(kPnom);
    int target = -1;
    // The first shown row with that name becomes the target, and when a rated power is given, that
    // power must match as well.
    if (!positionOnName.isEmpty())
        for (int r = 0; r < v.recordCount() && target < 0; ++r)
            if (isShown(r) && v.valueAt(r, name).toString() == positionOnName &&
                (!positionOnPnom || sameValue(v.valueAt(r, pnom).toDouble(), *positionOnPnom)))
                target = r;
    // Without a named target the current record is kept when it is visible; otherwise the first
    // shown row is used, or none when the filter hides them all.
    if (target < 0 && (v.recNo() < 0 || !isShown(v.recNo())))
        target = firstShown();
    moveTo(target);
    m_search->clear();
    // Quantities below 1 become 1, so 0 is shown as 1.
    m_quantity->setText(QString::number(std::max(1, quantity)));
}

void TsEPForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only now does the grid know how many rows it shows.
    m_grid->scrollTo(m_grid->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void TsEPForm::finish() {
    // Removes the filter and shows every row again, so later use sees the whole catalog.
    m_filter.reset();
    m_filterLabel->hide();
    applyFilter();
}

std::optional<std::pair<CatalogConsumer, int>>
TsEPForm::choose(std::optional<double> dcVoltageFilter, const QString& positionOnName,
                 std::optional<double> positionOnPnom, int quantity) {
    prepare(dcVoltageFilter, positionOnName, positionOnPnom, quantity);
    m_search->setFocus();
    // m_chosen is returned only when exec() reports acceptance; finish() runs in both cases.
    const bool ok = exec() == QDialog::Accepted;
    finish();
    return ok ? m_chosen : std::nullopt;
}

void TsEPForm::loadForTour() {
    const View& v = catalog();
    const int name = v.table().columnIndex(kName);
    // The middle row by count: 9 rows give row 4. An empty catalog gives 0, which fails the bound
    // check, so no name is used.
    const int middle = v.recordCount() / 2;
    const QString around =
        middle < v.recordCount() ? v.valueAt(middle, name).toString() : QString();
    // DC is shown under a 24 V filter with quantity 2, then searched with a typed prefix; AC gets
    // no filter.
    prepare(m_ac ? std::nullopt : std::optional<double>(24), around, std::nullopt, 2);
    if (!m_ac)
        search(QStringLiteral("хол"));
}

std::optional<CatalogConsumer> TsEPForm::current() const {
    View& v = catalog();
    // Nothing is current when the catalog is empty or when its current row is hidden by the
    // filter.
    if (v.isEmpty() || !isShown(v.recNo()))
        return std::nullopt;
    return consumerOf(v);
}

void TsEPForm::setBrowsing(bool browsing) {
    m_browsing = browsing;
    m_recordBar->setVisible(browsing);
    m_quantityBox->setVisible(!browsing);
    m_ok->setVisible(!browsing);
    m_cancel->setText(browsing ? QStringLiteral("Закрыть") : QStringLiteral("Отмена"));
    // The grid is editable only in the browsing layout.
    m_grid->setReadOnly(!browsing);
}

void TsEPForm::browse() {
    // A filter left from an earlier choose() is removed first, so every consumer can be edited.
    finish();
    setBrowsing(true);
    m_search->clear();
    m_grid->setFocus();
    exec();
    // After the modal browse the dialog returns to the choosing layout for the next choose().
    setBrowsing(false);
}

bool TsEPForm::saveEdit() {
    // The open cell editor is committed into the record first; when it refuses, nothing is posted.
    if (!m_grid->commitEditor())
        return false;
    View& v = catalog();
    // No record in edit means there is nothing to save.
    if (!v.isEditing())
        return true;
    try {
        if (v.post())
            return true;
    } catch (const DbError& e) {
        // A database error is shown. Both it and a post that returns false leave the grid focused
        // and report failure.
        m_prompter.error(e.message());
    }
    m_grid->setFocus();
    return false;
}

void TsEPForm::done(int r) {
    // A consumer still being edited is saved on closing; a refused one keeps the window open.
    if (m_browsing && !saveEdit())
        return;
    QDialog::done(r);
}

void TsEPForm::accept() {
    const std::optional<CatalogConsumer> c = current();
    // No consumer is current: the message names the filter's voltage when a filter is set, and
    // otherwise says the catalog is empty.
    if (!c) {
        m_prompter.error(m_filter
                             ? QStringLiteral("В справочнике нет электроприемников с номинальным "
                                              "напряжением %1 В. Добавьте их в справочник "
                                              "электроприемников постоянного напряжения.")
                                   .arg(numberToText(*m_filter))
                             : QStringLiteral("Справочник не содержит ни одного электроприемника. "
                                              "Добавьте электроприемники в справочник."));
        return;
    }
    const QString quantity = QStringLiteral("количества электроприемников");
    std::optional<QString> error = checkNonZeroWhole(m_quantity->text(), quantity);
    // A negative whole number that passes checkNonZeroWhole is refused with the message that check
    // gives for "0", so -3 is turned down like 0.
    if (!error && *parseInteger(m_quantity->text()) < 0)
        error = checkNonZeroWhole(QStringLiteral("0"), quantity); // "... больше 0."
    if (error) {
        m_prompter.error(*error);
        m_quantity->setFocus();
        m_quantity->selectAll();
        return;
    }
    // The consumer and quantity are stored before QDialog::accept(); in the choosing layout done()
    // saves nothing and lets it close.
    m_chosen = std::pair{*c, *parseInteger(m_quantity->text())};
    QDialog::accept();
}

} // namespace ses
