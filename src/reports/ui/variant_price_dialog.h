#pragma once
// "Цена варианта.": the variant's own price of one item of its equipment list, set over the
// catalog's or removed so that the catalog's applies again. The dialog only asks and checks; the
// caller writes what was chosen.

#include "reports/pricing.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ses {

class Prompter;

class VariantPriceDialog : public QDialog {
public:
    // One catalog item the row stands for (a row of several makers stands for several).
    struct Item {
        PriceKey key;
        std::optional<PriceEntry> variant; // the variant's own price
        std::optional<PriceEntry> catalog; // the catalog's
    };
    enum class Outcome { Set, Remove };

    // `what` names the row ("Аккумулятор: B-100 (...)"); `today` dates a price set.
    VariantPriceDialog(Prompter& prompter, const QString& what, std::vector<Item> items,
                       const QString& today, QWidget* parent = nullptr);

    QComboBox* maker() const { return m_maker; }
    QLineEdit* price() const { return m_price; }
    QComboBox* currency() const { return m_currency; }
    QLineEdit* source() const { return m_source; }
    QLineEdit* life() const { return m_life; }
    QLabel* catalogLine() const { return m_catalog; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* removeButton() const { return m_remove; }

    // What was chosen, once accepted.
    Outcome outcome() const { return m_outcome; }
    const PriceKey& key() const;
    const PriceEntry& entry() const { return m_entry; }

    // "ОК": checks what was typed; a bad entry is told and the dialog stays open.
    void accept() override;

private:
    void showItem(int index);

    Prompter& m_prompter;
    std::vector<Item> m_items;
    QString m_today;
    QComboBox* m_maker;
    QLabel* m_priceCaption;
    QLineEdit* m_price;
    QComboBox* m_currency;
    QLineEdit* m_source;
    QLineEdit* m_life;
    QLabel* m_catalog;
    QPushButton* m_ok = nullptr;
    QPushButton* m_remove;
    Outcome m_outcome = Outcome::Set;
    PriceEntry m_entry;
};

} // namespace ses
