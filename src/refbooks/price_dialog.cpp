/*
 * Turns a catalog item's stored price into the dialog's text fields and back again. priceFieldsOf
 * fills the fields from a PriceEntry, or with defaults when there is none. checkPriceFields
 * validates the typed text and builds the PriceEntry to store. TPriceForm shows the fields and
 * writes or removes the price through setCatalogPrice. The constructor reads the stored price with
 * catalogPrice, and accept closes the dialog only after save succeeds. Dates are shown as
 * day.month.year text but stored in ISO form.
 */
#include "refbooks/price_dialog.h"

#include "data/data_module.h"
#include "lib/numbers.h"
#include "lib/prompter.h"
#include "lib/text_checks.h"
#include "reports/price_store.h"
#include "widgets/dialog_buttons.h"
#include "widgets/windows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace ses {

namespace {

// The shown date format, and the first one dateOf tries.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
constexpr int kCurrencyWidth = 10; // price.Currency
constexpr int kSourceWidth = 120;  // price.Source

// Tries the shown format, then single-digit day and month, then ISO, and returns the first valid
// parse. For example, "1.3.2024" fails dd.MM.yyyy and then parses with d.M.yyyy. Empty or
// unparseable text gives an invalid QDate, so callers must look at the text itself to tell an
// empty field from a bad one.
QDate dateOf(const QString& text) {
    for (const QString& format :
         {kDateFormat, QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(text, format);
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

PriceFields priceFieldsOf(const std::optional<PriceEntry>& entry, const QDate& today) {
    // A new price starts with an empty price, the default currency and today's date in the shown
    // format.
    if (!entry)
        return {QString(), kDefaultCurrency, today.toString(kDateFormat), QString(), QString()};
    PriceFields f;
    f.price = numberToText(entry->price);
    f.currency = entry->currency.isEmpty() ? kDefaultCurrency : entry->currency;
    // An empty stored date keeps the field empty; a stored ISO date is reformatted, so 2024-03-31
    // becomes 31.03.2024. A stored text that is not ISO parses to an invalid QDate, whose text is
    // empty.
    f.date = entry->date.isEmpty()
                 ? QString()
                 : QDate::fromString(entry->date, Qt::ISODate).toString(kDateFormat);
    f.source = entry->source;
    f.life = numberToText(entry->life);
    return f;
}

// Checks the fields in the order price, currency, date, source, life, and stops at the first
// refusal. A refusal returns no entry, the message and the field's name, which TPriceForm::field
// maps back to its editor. Every text but the price is trimmed before it is checked, and the entry
// is built only when all checks pass.
PriceFieldsCheck checkPriceFields(const PriceFields& f) {
    const auto refuse = [](const QString& field, const QString& why) {
        return PriceFieldsCheck{std::nullopt, why, field};
    };
    // The parser's own error message is passed on unchanged.
    const PriceInput price = parsePriceText(f.price);
    if (!price.value)
        return refuse(QStringLiteral("price"), price.error);
    const QString currency = f.currency.trimmed();
    if (currency.isEmpty())
        return refuse(QStringLiteral("currency"),
                      QStringLiteral("Укажите валюту цены (например, \"руб.\")."));
    // Currency length is measured with textWidth, while the source below uses size(); the combo's
    // editor also limits typing to kCurrencyWidth.
    if (textWidth(currency) > kCurrencyWidth)
        return refuse(QStringLiteral("currency"),
                      QStringLiteral("Обозначение валюты \"%1\" длиннее %2 символов.")
                          .arg(currency)
                          .arg(kCurrencyWidth));
    const QString dateText = f.date.trimmed();
    const QDate date = dateOf(dateText);
    // An empty date is accepted and stored as no date; only non-empty text that no format accepts
    // is refused.
    if (!dateText.isEmpty() && !date.isValid())
        return refuse(QStringLiteral("date"),
                      QStringLiteral("\"%1\" - не дата. Введите дату цены в виде ДД.ММ.ГГГГ "
                                     "(например, 31.03.2024) или оставьте поле пустым.")
                          .arg(dateText));
    const QString source = f.source.trimmed();
    if (source.size() > kSourceWidth)
        return refuse(QStringLiteral("source"),
                      QStringLiteral("Источник цены длиннее %1 символов.").arg(kSourceWidth));
    const QString lifeText = f.life.trimmed();
    std::optional<double> life;
    // Service life is optional, so empty text leaves it unset.
    if (!lifeText.isEmpty()) {
        life = parseNumber(lifeText);
        if (!life)
            return refuse(QStringLiteral("life"),
                          QStringLiteral("Срок службы \"%1\" не является числом.").arg(lifeText));
        // Written as !(x > 0), so zero, negatives and a NaN all fail the test.
        if (!(*life > 0))
            return refuse(QStringLiteral("life"),
                          QStringLiteral("Срок службы должен быть больше нуля (или оставьте "
                                         "поле пустым)."));
    }
    PriceEntry e;
    e.price = *price.value;
    e.currency = currency;
    // Stored in ISO form, so a typed 31.03.2024 is stored as 2024-03-31; an empty field stores an
    // empty string.
    e.date = date.isValid() ? date.toString(Qt::ISODate) : QString();
    e.source = source;
    e.life = life;
    return {e, QString(), QString()};
}

QString priceCellText(const PriceEntry& entry) {
    // An empty currency shows the default one, the same way priceFieldsOf does.
    return moneyText(entry.price) + QLatin1Char(' ') +
           (entry.currency.isEmpty() ? kDefaultCurrency : entry.currency);
}

QString priceItemTitle(const PriceKey& key) {
    const QString kind = specKindName(key.kind);
    // Cables and jumpers are named by cross-section, connectors and splitters by item alone, and
    // every other kind by company and item. Each name follows its kind's name.
    switch (key.kind) {
    case SpecKind::Cable:
    case SpecKind::Jumper:
        return kind + QStringLiteral(" сечением ") + key.item + QStringLiteral(" мм2");
    case SpecKind::Connector:
    case SpecKind::Splitter:
        return kind + QStringLiteral(" \"") + key.item + QLatin1Char('"');
    default:
        return kind + QStringLiteral(" \"") + key.company + QStringLiteral("\" \"") + key.item +
               QLatin1Char('"');
    }
}

// Cable and jumper prices count per metre of conductor; every other kind counts per its priceUnit.
QString pricePerText(SpecKind kind) {
    if (kind == SpecKind::Cable)
        return QStringLiteral("за 1 м одной жилы");
    if (kind == SpecKind::Jumper)
        return QStringLiteral("за 1 м жилы перемычки");
    return QStringLiteral("за 1 ") + priceUnit(kind);
}

// Builds the form, fills the currency list and loads the stored price. A database error while
// loading is reported, and the form then opens as for a new price with removal disabled.
TPriceForm::TPriceForm(TDataModule1& dm, Prompter& prompter, const PriceKey& key, int helpTopic,
                       QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter), m_key(key) {
    WindowInfo info = setUpWindow(this, QStringLiteral("TPriceForm"));
    info.helpTopic = helpTopic;

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(priceItemTitle(key), this);
    title->setObjectName(QStringLiteral("item"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(true);
    title->setMinimumWidth(460);
    layout->addWidget(title);

    auto* form = new QFormLayout;
    const auto withNote = [this](QWidget* field, const QString& note) {
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(new QLabel(note, this));
        row->addStretch(1);
        return row;
    };
    const auto lineEdit = [this](const QString& name, int width, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        if (width > 0)
            e->setFixedWidth(width);
        return e;
    };
    m_price = lineEdit(QStringLiteral("price"), 130, 20);
    m_price->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Цена:"), withNote(m_price, pricePerText(key.kind)));

    m_currency = new QComboBox(this);
    m_currency->setObjectName(QStringLiteral("currency"));
    m_currency->setEditable(true);
    // Typed currencies are not added to the list; fields() reads whatever is typed through
    // currentText.
    m_currency->setInsertPolicy(QComboBox::NoInsert);
    // The default and two common currencies come first. Currencies already used in the price table
    // follow in the query's alphabetical order, each added once and skipping any already listed.
    QStringList currencies{kDefaultCurrency, QStringLiteral("USD"), QStringLiteral("EUR")};
    QSqlQuery q = dm.store().select(QStringLiteral(
        "SELECT DISTINCT Currency FROM price WHERE Currency IS NOT NULL ORDER BY Currency"));
    while (q.next())
        if (!currencies.contains(q.value(0).toString()))
            currencies << q.value(0).toString();
    m_currency->addItems(currencies);
    m_currency->lineEdit()->setObjectName(QStringLiteral("currencyText"));
    // Matches the length limit checkPriceFields enforces, so an over-long currency can only arrive
    // through setFields.
    m_currency->lineEdit()->setMaxLength(kCurrencyWidth);
    m_currency->setFixedWidth(130);
    form->addRow(QStringLiteral("Валюта:"), m_currency);

    // A maximum length of 10 fits dd.MM.yyyy exactly.
    m_date = lineEdit(QStringLiteral("date"), 130, 10);
    form->addRow(QStringLiteral("Дата цены:"), withNote(m_date, QStringLiteral("ДД.ММ.ГГГГ")));
    m_source = lineEdit(QStringLiteral("source"), 0, kSourceWidth);
    m_source->setMinimumWidth(330);
    m_source->setToolTip(QStringLiteral("Откуда взята цена: прайс-лист, магазин, счет"));
    form->addRow(QStringLiteral("Источник:"), m_source);
    m_life = lineEdit(QStringLiteral("life"), 130, 10);
    m_life->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Срок службы:"),
                 withNote(m_life, QStringLiteral("лет (необязательно)")));
    layout->addLayout(form);

    m_remove = new QPushButton(QStringLiteral("Удалить цену"), this);
    m_remove->setObjectName(QStringLiteral("remove"));
    const DialogButtons buttons = makeDialogButtons(this, info, {.commands = {m_remove}});
    layout->addLayout(buttons.layout);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Calls QDialog::accept directly, bypassing the override, so the fields are not checked and
    // saved again after the price has been removed.
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (removePrice())
            QDialog::accept();
    });

    std::optional<PriceEntry> stored;
    try {
        stored = catalogPrice(dm, key);
    } catch (const DbError& e) {
        m_prompter.error(e.message());
    }
    m_remove->setEnabled(stored.has_value());
    setFields(priceFieldsOf(stored, QDate::currentDate()));
    m_price->setFocus();
}

// Maps a field name from checkPriceFields to its editor; "currency" resolves to the combo's line
// edit. An unknown name gives nullptr, which save checks before setting focus.
QLineEdit* TPriceForm::field(const QString& name) const {
    if (name == QLatin1String("currency"))
        return m_currency->lineEdit();
    for (QLineEdit* e : {m_price, m_date, m_source, m_life})
        if (e->objectName() == name)
            return e;
    return nullptr;
}

PriceFields TPriceForm::fields() const {
    return {m_price->text(), m_currency->currentText(), m_date->text(), m_source->text(),
            m_life->text()};
}

void TPriceForm::setFields(const PriceFields& f) {
    m_price->setText(f.price);
    m_currency->setEditText(f.currency);
    m_date->setText(f.date);
    m_source->setText(f.source);
    m_life->setText(f.life);
}

// On a refusal or a database error, a message is shown, false is returned and the dialog stays
// open with the typed values.
bool TPriceForm::save() {
    const PriceFieldsCheck check = checkPriceFields(fields());
    if (!check.entry) {
        m_prompter.error(check.error);
        if (QLineEdit* e = field(check.field))
            e->setFocus();
        return false;
    }
    try {
        setCatalogPrice(m_dm, m_key, check.entry);
    } catch (const DbError& e) {
        m_prompter.error(e.message() + QStringLiteral("\nЦена не записана."));
        return false;
    }
    return true;
}

// Declining the question writes nothing and returns false, so the dialog stays open.
bool TPriceForm::removePrice() {
    if (!m_prompter.question(QStringLiteral("Удалить цену позиции ") + priceItemTitle(m_key) +
                             QStringLiteral("?")))
        return false;
    try {
        setCatalogPrice(m_dm, m_key, std::nullopt);
    } catch (const DbError& e) {
        m_prompter.error(e.message() + QStringLiteral("\nЦена не удалена."));
        return false;
    }
    return true;
}

void TPriceForm::accept() {
    if (save())
        QDialog::accept();
}

} // namespace ses
