#include "reports/ui/spec_form.h"

#include "document/report_writer.h"
#include "lib/prompter.h"
#include "reports/price_store.h"
#include "reports/ui/variant_price_dialog.h"
#include "reports/variant_equipment.h"
#include "widgets/dialog_buttons.h"
#include "widgets/report_export.h"
#include "widgets/string_grid.h"
#include "widgets/windows.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ses {

namespace {

// The columns after the list's own four: unit price, sum, note.
constexpr int kUnitPriceCol = 4;
constexpr int kSumCol = 5;
constexpr int kNoteCol = 6;

} // namespace

TSpecForm::TSpecForm(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TSpecForm"));

    auto* heading = new QLabel(QStringLiteral("Спецификация оборудования."), this);
    m_grid = makeTableGrid(QStringLiteral("specification"), this);
    heading->setBuddy(m_grid);
    m_grid->setToolTip(QStringLiteral(
        "Двойной щелчок по цене, сумме или примечанию строки - цена варианта для ее позиции"));
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col >= kUnitPriceCol)
            editVariantPrice(row);
    });
    m_totalLine = new QLabel(this);
    m_totalLine->setObjectName(QStringLiteral("total"));
    m_totalLine->setWordWrap(true);

    m_moveRows = new QCheckBox(QStringLiteral("Разрешить перемещение строк таблицы"), this);
    m_moveRows->setObjectName(QStringLiteral("moveRows"));
    connect(m_moveRows, &QCheckBox::toggled, this, [this](bool on) {
        // Dragged rows keep the kind in view: the first column stays in place.
        m_grid->setFrozenCols(on ? 1 : 0);
        setRowsMovable(m_grid, on);
    });
    m_standardForm = new QCheckBox(QStringLiteral("Экспорт по форме ГОСТ 21.110"), this);
    m_standardForm->setObjectName(QStringLiteral("standardForm"));
    m_standardForm->setToolTip(
        QStringLiteral("Экспорт в виде спецификации оборудования по форме 1 ГОСТ 21.110-2013"));

    m_priceButton = new QPushButton(QStringLiteral("Цена варианта..."), this);
    m_priceButton->setObjectName(QStringLiteral("variantPrice"));
    m_priceButton->setToolTip(QStringLiteral(
        "Задать или удалить собственную цену варианта для позиции выделенной строки"));
    m_priceButton->setAutoDefault(false);
    connect(m_priceButton, &QPushButton::clicked, this,
            [this] { editVariantPrice(m_grid->currentRow()); });
    auto* formatButton = new QPushButton(QStringLiteral("Формат"), this);
    formatButton->setObjectName(QStringLiteral("format"));
    formatButton->setToolTip(QStringLiteral("Автоматическое форматирование столбцов таблицы"));
    formatButton->setAutoDefault(false);
    connect(formatButton, &QPushButton::clicked, this, [this] { format(); });
    QPushButton* exportButton =
        makeExportButton(this, QStringLiteral("Экспорт отчёта в текстовый документ"));
    connect(exportButton, &QPushButton::clicked, this, [this] {
        exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Variant),
                     [this](ReportWriter& w) { writeReport(w); });
    });
    QPushButton* csvButton = makeCsvButton(this);
    connect(csvButton, &QPushButton::clicked, this, [this] { saveCsv(); });
    const DialogButtons buttons = makeDialogButtons(
        this, info, closeRow({m_priceButton, formatButton, exportButton, csvButton}));

    auto* options = new QHBoxLayout;
    options->addWidget(m_moveRows);
    options->addWidget(m_standardForm);
    options->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_totalLine);
    layout->addLayout(options);
    layout->addLayout(buttons.layout);
    resize(1300, 600);
}

int TSpecForm::run() {
    return exec();
}

void TSpecForm::showEvent(QShowEvent* event) {
    rebuild();
    QDialog::showEvent(event);
}

void TSpecForm::rebuild() {
    m_key = currentVariantKey(m_dm);
    const VariantEquipment v = readVariantEquipment(m_dm, m_key);
    const SpecCatalogs c = readSpecCatalogs(m_dm, {v});
    m_rows = buildSpecification(v, c);
    m_byMaker = priceRows(buildSpecificationByMaker(v, c), readPriceBook(m_dm, m_key),
                          variantPriceContext(m_dm, m_key));
    m_prices = priceShownRows(m_rows, m_byMaker);
    m_total = totalOf(m_byMaker);
    m_heading = headingCurrency(m_total);
    m_variant = v.name;
    View& projects = m_dm.tblProj0();
    m_project = projects.isEmpty() ? QString() : projects[QStringLiteral("Name")].asString();
    const bool moving = m_moveRows->isChecked();
    if (moving)
        setRowsMovable(m_grid, false);
    // The notes of rows without a full price stand out.
    fillTableGrid(
        m_grid, pricedSpecificationTable(m_rows, m_prices, m_heading), [this](int col, int row) {
            return col == kNoteCol && m_total.any() && m_prices[size_t(row - 1)].unpriced > 0
                       ? kTurquoise
                       : QColor();
        });
    // Sums that name their currency are figures all the same.
    for (int r = 0; r < m_grid->QTableWidget::rowCount(); ++r)
        for (const int col : {kUnitPriceCol, kSumCol})
            if (QTableWidgetItem* item = m_grid->item(r, col))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (moving)
        setRowsMovable(m_grid, true);

    m_totalLine->setText(totalText(m_total));
    QStringList unpriced;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_prices[i].unpriced > 0)
            unpriced << m_rows[i].kindName() + QStringLiteral(": ") + m_rows[i].designation;
    m_totalLine->setToolTip(unpriced.isEmpty() || !m_total.any()
                                ? QString()
                                : QStringLiteral("Без цены:\n") + unpriced.join(QLatin1Char('\n')));
    m_priceButton->setEnabled(!m_rows.empty());
}

std::unique_ptr<VariantPriceDialog> TSpecForm::variantPriceDialog(int row) {
    if (row < 0 || row >= int(m_rows.size())) {
        m_prompter.error(
            QStringLiteral("Выделите строку спецификации, цену которой нужно задать."));
        return nullptr;
    }
    const SpecRow& r = m_rows[size_t(row)];
    const ShownPrice& p = m_prices[size_t(row)];
    const QString what = r.kindName() + QStringLiteral(": ") + r.designation;
    if (p.keys.empty()) {
        m_prompter.error(QStringLiteral("Строке \"") + what +
                         QStringLiteral("\" нельзя задать цену: подходящей позиции нет в "
                                        "справочнике. Добавьте ее в справочник и откройте "
                                        "спецификацию снова."));
        return nullptr;
    }
    const PriceBook book = readPriceBook(m_dm, m_key);
    std::vector<VariantPriceDialog::Item> items;
    for (const PriceKey& key : p.keys) {
        VariantPriceDialog::Item i;
        i.key = key;
        if (const auto found = book.variant.find(key); found != book.variant.end())
            i.variant = found->second;
        if (const auto found = book.catalog.find(key); found != book.catalog.end())
            i.catalog = found->second;
        items.push_back(i);
    }
    return std::make_unique<VariantPriceDialog>(m_prompter, what, std::move(items),
                                                QDate::currentDate().toString(Qt::ISODate), this);
}

void TSpecForm::editVariantPrice(int row) {
    const std::unique_ptr<VariantPriceDialog> made = variantPriceDialog(row);
    if (!made)
        return;
    VariantPriceDialog& dialog = *made;
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.outcome() == VariantPriceDialog::Outcome::Remove)
        setVariantPrice(m_dm, m_key, dialog.key(), std::nullopt);
    else
        setVariantPrice(m_dm, m_key, dialog.key(), dialog.entry());
    rebuild();
    m_grid->selectRow(row);
}

void TSpecForm::format() {
    fitGridColumns(m_grid);
}

std::vector<QStringList> TSpecForm::shownRows() const {
    return screenTableRows(*m_grid);
}

void TSpecForm::writeReport(ReportWriter& w) const {
    // The equipment-list form's eleven columns need the page turned.
    const bool form = m_standardForm->isChecked();
    w.openReport();
    if (form)
        w.beginLandscape();
    w.writeTitle(QStringLiteral("Спецификация оборудования варианта.\r"));
    w.writeText(QStringLiteral("Проект: ") + m_project + QStringLiteral("\r"));
    w.writeText(QStringLiteral("Вариант расчета: ") + m_variant + QStringLiteral("\r\r"));
    w.writeGridTable(
        withWholeFigures(form ? pricedEquipmentListTable(m_byMaker, m_heading) : shownRows()));
    w.writeText(QStringLiteral("\r") + totalText(m_total) + QStringLiteral("\r"));
    if (m_total.any() && !m_total.mixed() && !m_total.unpriced.isEmpty())
        w.writeText(QStringLiteral("Без цены: ") + m_total.unpriced.join(QStringLiteral("; ")) +
                    QStringLiteral(".\r"));
    if (form)
        w.endLandscape();
}

QString TSpecForm::proposedFileName() const {
    return proposedCsvName({QStringLiteral("Спецификация"), m_project, m_variant});
}

void TSpecForm::saveCsv(const AskPath& ask) {
    std::vector<QStringList> rows = shownRows();
    QStringList total(rows.empty() ? 0 : int(rows.front().size()), QString());
    if (total.size() > kNoteCol) {
        total[0] = QStringLiteral("Итого");
        if (m_total.any() && !m_total.mixed())
            total[kSumCol] = moneyCell(m_total.sum, m_total.currency, m_heading);
        total[kNoteCol] = totalStatus(m_total);
        rows.push_back(total);
    }
    saveTableCsv(this, m_prompter, rows, proposedFileName(), ask);
}

} // namespace ses
