#pragma once
// "Спецификация оборудования варианта расчета.": the equipment list of the current variant with
// its prices, read by the variant's key each time the window is shown. The only thing written is
// the variant's own price of an item, set or removed from here.

#include "data/data_module.h"
#include "reports/pricing.h"
#include "reports/specification.h"
#include "widgets/shown_table.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ses {

class ReportWriter;
class StringGrid;
class VariantPriceDialog;

class TSpecForm : public QDialog {
public:
    TSpecForm(TDataModule1& dm, Prompter& prompter, QWidget* parent = nullptr);

    int run();
    // Reads the current variant's list again and shows it.
    void rebuild();

    StringGrid* grid() const { return m_grid; }
    QCheckBox* moveRows() const { return m_moveRows; }
    QCheckBox* standardForm() const { return m_standardForm; }
    QLabel* totalLine() const { return m_totalLine; }
    QPushButton* priceButton() const { return m_priceButton; }
    const std::vector<SpecRow>& rows() const { return m_rows; }
    const std::vector<ShownPrice>& prices() const { return m_prices; }
    const PriceTotal& total() const { return m_total; }

    // "Цена варианта...": the variant's own price of the item of the shown row `row` (0 the first
    // row of the list), set or removed in a dialog, then the list read again. A row no catalog
    // item stands for is refused with a message.
    void editVariantPrice(int row);
    // The dialog that command opens for the row, not yet shown; null (the reason told) for a row
    // that cannot be priced.
    std::unique_ptr<VariantPriceDialog> variantPriceDialog(int row);

    // The report: the heading, the project and the variant, then the table in screen order, or
    // the equipment-list form when its check box is ticked, and the total line.
    void writeReport(ReportWriter& w) const;
    // The table as shown, for the spreadsheet file.
    std::vector<QStringList> shownRows() const;
    QString proposedFileName() const;
    // The table as shown and a last row "Итого".
    void saveCsv(const AskPath& ask = {});

protected:
    void showEvent(QShowEvent* event) override;

private:
    void format();

    TDataModule1& m_dm;
    Prompter& m_prompter;
    StringGrid* m_grid;
    QCheckBox* m_moveRows;
    QCheckBox* m_standardForm;
    QLabel* m_totalLine;
    QPushButton* m_priceButton;
    qint64 m_key = -1;
    std::vector<SpecRow> m_rows;
    std::vector<PricedRow> m_byMaker; // the rows of the equipment-list form, priced
    std::vector<ShownPrice> m_prices; // of m_rows
    PriceTotal m_total;
    QString m_heading; // the currency of the price columns; empty when they differ
    QString m_project, m_variant;
};

} // namespace ses
