#include "reports/ui/variant_price_dialog.h"

#include "lib/numbers.h"
#include "lib/prompter.h"
#include "reports/price_store.h"
#include "widgets/dialog_buttons.h"
#include "widgets/windows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ses {

namespace {

// Not one of the program's windows of its own: its help is the equipment list's page, which
// explains the variant's prices.
const WindowInfo kWindow{QStringLiteral("VariantPriceDialog"), QStringLiteral("Цена варианта."),
                         56};

QString priceCaption(SpecKind kind) {
    if (kind == SpecKind::Cable)
        return QStringLiteral("Цена за 1 м одной жилы:");
    return QStringLiteral("Цена за 1 ") + priceUnit(kind) + QLatin1Char(':');
}

QString catalogText(const std::optional<PriceEntry>& e, SpecKind kind) {
    if (!e)
        return QStringLiteral("В справочнике цены нет.");
    QString text = QStringLiteral("Цена справочника: ") + moneyText(e->price) + QLatin1Char(' ') +
                   (e->currency.isEmpty() ? kDefaultCurrency : e->currency) +
                   QStringLiteral(" за ") + priceUnit(kind);
    QStringList about;
    if (!e->source.isEmpty())
        about << e->source;
    if (!e->date.isEmpty())
        about << e->date;
    if (!about.isEmpty())
        text += QStringLiteral(" (") + about.join(QStringLiteral(", ")) + QLatin1Char(')');
    // "за шт." already ends the sentence.
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

} // namespace

VariantPriceDialog::VariantPriceDialog(Prompter& prompter, const QString& what,
                                       std::vector<Item> items, const QString& today,
                                       QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_items(std::move(items)), m_today(today) {
    setObjectName(kWindow.className);
    setWindowTitle(kWindow.caption);

    auto* item = new QLabel(what, this);
    item->setWordWrap(true);
    m_maker = new QComboBox(this);
    m_maker->setObjectName(QStringLiteral("maker"));
    for (const Item& i : m_items)
        m_maker->addItem(i.key.company.isEmpty() ? QStringLiteral("-") : i.key.company);
    m_priceCaption = new QLabel(this);
    m_price = new QLineEdit(this);
    m_price->setObjectName(QStringLiteral("price"));
    m_price->setAlignment(Qt::AlignRight);
    m_currency = new QComboBox(this);
    m_currency->setObjectName(QStringLiteral("currency"));
    m_currency->setEditable(true);
    m_currency->addItems({kDefaultCurrency, QStringLiteral("USD"), QStringLiteral("EUR")});
    m_source = new QLineEdit(this);
    m_source->setObjectName(QStringLiteral("source"));
    m_source->setMaxLength(120);
    m_source->setPlaceholderText(QStringLiteral("прайс-лист, счет, сайт продавца"));
    m_life = new QLineEdit(this);
    m_life->setObjectName(QStringLiteral("life"));
    m_life->setAlignment(Qt::AlignRight);
    m_life->setToolTip(
        QStringLiteral("Срок службы изделия для расчета стоимости варианта; пусто - по виду"));
    m_catalog = new QLabel(this);
    m_catalog->setObjectName(QStringLiteral("catalog"));
    m_catalog->setWordWrap(true);

    auto* form = new QFormLayout;
    if (m_items.size() > 1)
        form->addRow(QStringLiteral("Изготовитель:"), m_maker);
    else
        m_maker->hide();
    form->addRow(m_priceCaption, m_price);
    form->addRow(QStringLiteral("Валюта:"), m_currency);
    form->addRow(QStringLiteral("Источник:"), m_source);
    form->addRow(QStringLiteral("Срок службы, лет:"), m_life);

    m_remove = new QPushButton(QStringLiteral("Удалить"), this);
    m_remove->setObjectName(QStringLiteral("remove"));
    m_remove->setToolTip(QStringLiteral("Удалить цену варианта: действует цена справочника"));
    m_remove->setAutoDefault(false);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        m_outcome = Outcome::Remove;
        QDialog::accept();
    });
    ButtonRow row;
    row.commands = {m_remove};
    const DialogButtons buttons = makeDialogButtons(this, kWindow, row);
    m_ok = buttons.ok;
    // "ОК" checks what was typed before the dialog closes (accept() below).

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(item);
    layout->addLayout(form);
    layout->addWidget(m_catalog);
    layout->addStretch();
    layout->addLayout(buttons.layout);

    connect(m_maker, &QComboBox::currentIndexChanged, this, [this](int i) { showItem(i); });
    showItem(0);
    setMinimumWidth(460);
}

const PriceKey& VariantPriceDialog::key() const {
    return m_items.at(size_t(std::max(0, m_maker->currentIndex()))).key;
}

void VariantPriceDialog::showItem(int index) {
    if (index < 0 || index >= int(m_items.size()))
        return;
    const Item& i = m_items[size_t(index)];
    m_priceCaption->setText(priceCaption(i.key.kind));
    // The variant's price as it stands, else the catalog's as a start; the source is the
    // variant's own, never the catalog's.
    const std::optional<PriceEntry>& shown = i.variant ? i.variant : i.catalog;
    m_price->setText(shown ? numberToText(shown->price) : QString());
    m_currency->setCurrentText(shown && !shown->currency.isEmpty() ? shown->currency
                                                                   : kDefaultCurrency);
    m_source->setText(i.variant ? i.variant->source : QString());
    m_life->setText(shown && shown->life ? numberToText(*shown->life) : QString());
    m_catalog->setText(catalogText(i.catalog, i.key.kind) +
                       (i.variant ? QStringLiteral(" Задана цена варианта.") : QString()));
    m_remove->setEnabled(i.variant.has_value());
}

void VariantPriceDialog::accept() {
    const PriceEntryInput in = checkPriceEntry(m_price->text(), m_currency->currentText(),
                                               m_source->text(), m_life->text(), m_today);
    if (!in.entry) {
        m_prompter.error(in.error);
        return;
    }
    m_entry = *in.entry;
    m_outcome = Outcome::Set;
    QDialog::accept();
}

} // namespace ses
