#include "data/price_file.h"

#include "data/catalog_csv.h"
#include "data/statements.h"
#include "data/store.h"
#include "lib/numbers.h"
#include "lib/text_checks.h"

#include <QDate>

namespace ses {

namespace {

QVariant textOrNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// "<maker> <item>", or the item alone where there is no maker.
QString shownItem(const PriceItemKey& key) {
    return (key.company + QLatin1Char(' ') + key.item).trimmed();
}

} // namespace

PriceLineCheck::PriceLineCheck(const QStringList& header, const QStringList& kinds,
                               const QStringList& extra)
    : m_kinds(kinds) {
    for (const QString& h : header)
        if (!kPriceFileColumns.contains(h) && !extra.contains(h))
            m_headerRefusals
                << QStringLiteral("нет поля \"%1\" в таблице \"%2\".").arg(h, kPriceTable);
    for (const Column required : {Kind, Item, Price})
        if (!header.contains(kPriceFileColumns[required]))
            m_headerRefusals
                << QStringLiteral("нет столбца \"%1\".").arg(kPriceFileColumns[required]);
    const TableDef& t = *findTable(kPriceTable);
    for (int c = 0; c < ColumnCount; ++c) {
        m_at[c] = int(header.indexOf(kPriceFileColumns[c]));
        const ColumnDef& def = *t.column(kPriceFileColumns[c]);
        m_width[c] = def.type == ColType::Text ? def.width : 0;
    }
}

QString PriceLineCheck::at(const QStringList& row, Column column) const {
    const int c = m_at[column];
    return c < 0 || c >= row.size() ? QString() : row[c];
}

std::optional<PriceLine> PriceLineCheck::check(const QStringList& row, int line, QString& why) {
    const auto refuse = [&why](const QString& text) {
        why = text;
        return std::nullopt;
    };
    PriceLine p;
    p.line = line;
    p.kind = at(row, Kind).trimmed();
    p.key = {at(row, Company), at(row, Item)};
    if (!m_kinds.contains(p.kind))
        return refuse(QStringLiteral("недопустимый вид \"%1\" (поле \"Kind\"); допустимы: %2.")
                          .arg(p.kind, m_kinds.join(QStringLiteral(", "))));
    if (p.key.item.trimmed().isEmpty())
        return refuse(QStringLiteral("не указана позиция справочника (поле \"Item\")."));
    const QString price = at(row, Price).trimmed();
    const std::optional<double> value = parseNumber(price);
    if (price.isEmpty())
        return refuse(QStringLiteral("не указана цена (поле \"Price\")."));
    if (!value)
        return refuse(QStringLiteral("\"%1\" - недопустимое значение поля \"Price\".").arg(price));
    if (*value < 0)
        return refuse(QStringLiteral("цена не может быть отрицательной (поле \"Price\")."));
    p.price = *value;
    for (const Column c : {Company, Item, Currency, Source})
        if (textWidth(at(row, c)) > m_width[c])
            return refuse(QStringLiteral("значение поля \"%1\" длиннее %2 символов.")
                              .arg(kPriceFileColumns[c])
                              .arg(m_width[c]));
    const QString date = at(row, PriceDate).trimmed();
    if (!date.isEmpty() && !QDate::fromString(date, Qt::ISODate).isValid())
        return refuse(QStringLiteral("\"%1\" - недопустимая дата поля \"PriceDate\" (нужна дата "
                                     "вида 2024-03-31).")
                          .arg(date));
    const QString life = at(row, Life).trimmed();
    const std::optional<double> years = parseNumber(life);
    if (!life.isEmpty() && (!years || *years <= 0))
        return refuse(QStringLiteral("\"%1\" - недопустимое значение поля \"Life\": срок службы - "
                                     "положительное число лет или пусто.")
                          .arg(life));
    const Seen key{p.kind, p.key};
    if (const auto first = m_seen.constFind(key); first != m_seen.constEnd())
        return refuse(QStringLiteral("цена позиции \"%1\" уже была в файле (строка %2).")
                          .arg(shownItem(p.key))
                          .arg(*first));
    m_seen.insert(key, line);
    p.currency = textOrNull(at(row, Currency).trimmed());
    p.date = textOrNull(date);
    p.source = textOrNull(at(row, Source).trimmed());
    p.life = years && !life.isEmpty() ? QVariant(*years) : QVariant();
    return p;
}

PricedCatalog::PricedCatalog(Store& store, const QStringList& kinds) {
    for (const QString& kind : kinds) {
        const PricedItems& items = *findPricedItems(kind);
        Items& mine = m_kinds[kind];
        mine.keys = priceItemKeys(store, items);
        mine.withMakers = !items.makerTable.isEmpty();
        if (!mine.withMakers)
            continue;
        EngineQuery q(store,
                      QStringLiteral("SELECT \"Company\" FROM \"%1\"").arg(items.makerTable));
        while (q.next())
            mine.makers.insert(q.text(0));
    }
}

QString PricedCatalog::refusal(const PriceLine& p) const {
    const auto found = m_kinds.find(p.kind);
    if (found == m_kinds.end())
        return QStringLiteral("недопустимый вид \"%1\" (поле \"Kind\").").arg(p.kind);
    const Items& items = found->second;
    if (items.keys.contains(p.key))
        return {};
    if (items.withMakers && p.key.company.isEmpty())
        return QStringLiteral("не указан производитель (поле \"Company\").");
    if (items.withMakers && !items.makers.contains(p.key.company))
        return QStringLiteral("в справочнике нет производителя \"%1\" (поле \"Company\").")
            .arg(p.key.company);
    if (!items.withMakers && !p.key.company.isEmpty())
        return QStringLiteral("у позиций вида \"%1\" нет производителя: поле \"Company\" должно "
                              "быть пустым.")
            .arg(p.kind);
    return QStringLiteral("в справочнике нет позиции \"%1\" (поле \"Item\").")
        .arg(shownItem(p.key));
}

void insertPrice(Store& store, const PriceLine& p, const QVariant& kod) {
    // The maker goes through IFNULL: an empty text is bound as null, as the views store it.
    static const QString columns =
        QStringLiteral("Kind, Company, Item, Price, Currency, PriceDate, Source, Life");
    static const QString values = QStringLiteral("?, IFNULL(?, ''), ?, ?, ?, ?, ?, ?");
    QVariantList binds{p.kind,     p.key.company, p.key.item, p.price,
                       p.currency, p.date,        p.source,   p.life};
    if (kod.isNull()) {
        engineWriteOrFail(store,
                          QStringLiteral("INSERT INTO price (%1) VALUES (%2)").arg(columns, values),
                          binds);
        return;
    }
    binds.prepend(kod);
    engineWriteOrFail(
        store, QStringLiteral("INSERT INTO price (Kod, %1) VALUES (?, %2)").arg(columns, values),
        binds);
}

} // namespace ses
