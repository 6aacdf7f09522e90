#pragma once
// "Цена позиции справочника.": the catalog's price of one item, opened from its catalog editor
// ("Цена..." or a double click on the price cell). The price, its currency, the date it was
// taken, where it was taken from and the item's service life; "ОК" writes them in one
// transaction, "Удалить цену" removes the price. A bad entry is named in a message and nothing
// is written. The checks are plain functions, tested without the window.

#include "reports/pricing.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ses {

class Prompter;
class TDataModule1;

// The dialog's fields as typed.
struct PriceFields {
    QString price;
    QString currency;
    QString date; // dd.MM.yyyy
    QString source;
    QString life; // years, or empty
};

// The fields showing a stored price, or a new one: no price, "руб.", today.
PriceFields priceFieldsOf(const std::optional<PriceEntry>& entry, const QDate& today);

// The entry the fields give, or the message that refuses them and the field it names ("price",
// "currency", "date", "source", "life").
struct PriceFieldsCheck {
    std::optional<PriceEntry> entry;
    QString error;
    QString field;
};
PriceFieldsCheck checkPriceFields(const PriceFields& fields);

// A price as the catalog's grid shows it: "12 500,00 руб.".
QString priceCellText(const PriceEntry& entry);
// The item as the dialog names it: "Инвертор \"Maker\" \"Type\"", "Провод (кабель) 16 мм2".
QString priceItemTitle(const PriceKey& key);
// What the price is counted by: "за 1 шт.", "за 1 м одной жилы".
QString pricePerText(SpecKind kind);

class TPriceForm : public QDialog {
    Q_OBJECT
public:
    // helpTopic: the page of the catalog the dialog is opened from.
    TPriceForm(TDataModule1& dm, Prompter& prompter, const PriceKey& key, int helpTopic,
               QWidget* parent = nullptr);

    const PriceKey& key() const { return m_key; }
    PriceFields fields() const;
    void setFields(const PriceFields& fields);
    QLineEdit* field(const QString& name) const; // "price", "currency", "date", "source", "life"
    QPushButton* removeButton() const { return m_remove; }

    // "ОК": checks the fields and writes the price; false, after a message, when refused.
    bool save();
    // "Удалить цену": after a question, removes the price; true when removed.
    bool removePrice();

    void accept() override;

private:
    TDataModule1& m_dm;
    Prompter& m_prompter;
    PriceKey m_key;
    QLineEdit* m_price = nullptr;
    QComboBox* m_currency = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_source = nullptr;
    QLineEdit* m_life = nullptr;
    QPushButton* m_remove = nullptr;
};

} // namespace ses
