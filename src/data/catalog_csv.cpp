#include "data/catalog_csv.h"

#include "data/catalog_prices.h"
#include "data/csv.h"
#include "data/data_dir.h"
#include "data/data_module.h"
#include "lib/numbers.h"
#include "lib/text_checks.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

namespace ses {

namespace {

QString fileOf(const QString& folder, const QString& table) {
    return QDir(folder).filePath(table + QStringLiteral(".csv"));
}

QString shownName(const QString& table) {
    return table + QStringLiteral(".csv");
}

// The import's own view of the rules: every message is kept to be listed with its line, and a
// question (a region that variants name) is answered yes, since the import was asked for.
class ImportPrompter : public RecordingPrompter {
public:
    bool question(const QString& text) override {
        RecordingPrompter::question(text);
        return true;
    }
};

// The keys a file gives its rows, each with the key its row has now. Whole numbers in their
// usual text are kept as numbers, anything else as text.
class FileKeys {
public:
    std::optional<qint64> find(const QString& key) const {
        if (const auto n = number(key)) {
            const auto it = m_numbers.constFind(*n);
            return it == m_numbers.constEnd() ? std::nullopt : std::optional<qint64>(*it);
        }
        const auto it = m_texts.constFind(key);
        return it == m_texts.constEnd() ? std::nullopt : std::optional<qint64>(*it);
    }
    void insert(const QString& key, qint64 now) {
        if (const auto n = number(key))
            m_numbers.insert(*n, now);
        else
            m_texts.insert(key, now);
    }

private:
    static std::optional<qlonglong> number(const QString& key) {
        bool ok = false;
        const qlonglong n = key.toLongLong(&ok);
        return ok && QString::number(n) == key ? std::optional<qlonglong>(n) : std::nullopt;
    }
    QHash<qlonglong, qint64> m_numbers;
    QHash<QString, qint64> m_texts;
};

// The keys a detail file's rows are given: the rows of one master together, in the order of the
// masters' keys in the file (numbers, then texts), each master's rows in file order, numbered on
// from the key the table would give next. The rows go in as the file has them, so that the file
// never sits in memory, and still take the keys a load sorted by master would give them.
class MasterOrder {
public:
    void count(const QString& masterKey) {
        bool ok = false;
        const qlonglong n = masterKey.toLongLong(&ok);
        if (ok)
            ++m_numbers[n];
        else
            ++m_texts[masterKey];
    }
    // Turns the counts into each master's first key.
    void start(qint64 first) {
        for (auto& [key, next] : m_numbers)
            first += std::exchange(next, first);
        for (auto& [key, next] : m_texts)
            first += std::exchange(next, first);
    }
    qint64 take(const QString& masterKey) {
        bool ok = false;
        const qlonglong n = masterKey.toLongLong(&ok);
        return ok ? m_numbers[n]++ : m_texts[masterKey]++;
    }

private:
    std::map<qlonglong, qint64> m_numbers;
    std::map<QString, qint64> m_texts;
};

// What the first reading of a file found: its header and the masters its rows name.
struct CheckedFile {
    QStringList header;
    MasterOrder order;
    bool absent = false; // an optional table whose file the folder lacks: no rows
};

struct Importer {
    TDataModule1& dm;
    const CatalogDef& def;
    const QString& folder;
    CatalogImportReport report;
    QHash<QString, FileKeys> newKeys; // table -> key in the file -> key now

    // The key the store would give the table's next row.
    qint64 nextKey(const QString& table) {
        QSqlQuery q = dm.store().select(
            QStringLiteral("SELECT max(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = ?), "
                           "0), COALESCE((SELECT max(\"Kod\") FROM \"%1\"), 0)) + 1")
                .arg(table),
            {table});
        return q.next() ? q.value(0).toLongLong() : 1;
    }

    // Streams the table's file through its rules; false when the file could not be read again.
    bool importTable(const QString& table, CheckedFile& checked, RecordingPrompter& prompter) {
        const TableDef& t = *findTable(table);
        View& v = dm.tbl(table);
        const QStringList& header = checked.header;
        const int kodCol = int(header.indexOf(QStringLiteral("Kod")));
        const int kod0Col = int(header.indexOf(QStringLiteral("Kod0")));
        const bool linked = t.hasMaster() && def.tables.contains(t.master);
        const bool months = isMonthRowsTable(table);
        const int monthCol = months ? int(header.indexOf(QStringLiteral("MonthName"))) : -1;
        const int kodField = t.columnIndex(QStringLiteral("Kod"));
        const bool givenKeys = linked && kod0Col >= 0 && t.keyKind == KeyKind::AutoInc;
        if (givenKeys)
            checked.order.start(nextKey(table));
        // The field each file column goes to, looked up once per file rather than per cell; -1
        // for the columns that are not copied (keys, the month that finds the row).
        std::vector<int> fields;
        fields.reserve(header.size());
        for (int c = 0; c < header.size(); ++c) {
            const QString& column = header[c];
            fields.push_back(column == QLatin1String("Kod") || column == QLatin1String("Kod0") ||
                                     (months && c == monthCol)
                                 ? -1
                                 : t.columnIndex(column));
        }
        FileKeys& keys = newKeys[table];
        const FileKeys* masterKeys = linked ? &newKeys[t.master] : nullptr;
        View* masterView = linked ? &dm.tbl(t.master) : nullptr;
        const auto refuse = [&](int line, const QString& why) {
            report.refusals << shownName(table) + QStringLiteral(", строка %1: ").arg(line) + why;
        };
        CsvFile file(fileOf(folder, table));
        if (!file.open() || file.header() != header) {
            report.refusals << (file.error().isEmpty()
                                    ? shownName(table) + QStringLiteral(": файл изменился во время "
                                                                        "загрузки.")
                                    : file.error());
            return false;
        }
        QStringList row;
        int line = 0;
        while (file.next(row, line)) {
            prompter.clear();
            // The key the row takes, counted whether or not the row is taken: a refused row
            // leaves nothing written anyway.
            const QString old = kod0Col < 0 ? QString() : row[kod0Col].trimmed();
            const qint64 given = givenKeys ? checked.order.take(old) : 0;
            try {
                if (months) {
                    if (monthCol < 0 || !v.locate(QStringLiteral("MonthName"), row[monthCol])) {
                        refuse(line, QStringLiteral("нет месяца \"%1\".")
                                         .arg(monthCol < 0 ? QString() : row[monthCol]));
                        continue;
                    }
                    if (!v.edit()) {
                        refuse(line, prompter.last());
                        continue;
                    }
                } else {
                    if (linked) {
                        const auto master = masterKeys->find(old);
                        if (!master) {
                            refuse(line, QStringLiteral("нет записи с Kod = %1 в файле %2.")
                                             .arg(old, shownName(t.master)));
                            continue;
                        }
                        if (!masterView->seekKey(*master)) {
                            refuse(line, prompter.last());
                            continue;
                        }
                    }
                    // A key given twice would hang the second row's details on the first.
                    if (kodCol >= 0 && t.hasKod() && !row[kodCol].trimmed().isEmpty() &&
                        keys.find(row[kodCol].trimmed())) {
                        refuse(line, QStringLiteral("поле \"Kod\": ключ %1 уже был в файле.")
                                         .arg(row[kodCol].trimmed()));
                        continue;
                    }
                    if (!v.append()) {
                        refuse(line, prompter.last());
                        continue;
                    }
                    if (givenKeys)
                        v.field(kodField).setValue(given);
                }
                for (int c = 0; c < int(fields.size()); ++c)
                    if (fields[c] >= 0)
                        setFieldFromCsv(v.field(fields[c]), row[c]);
                if (!v.post()) {
                    refuse(line, prompter.last());
                    v.cancel();
                    continue;
                }
                if (kodCol >= 0 && t.hasKod())
                    keys.insert(row[kodCol].trimmed(), v.currentKey().toLongLong());
                ++report.imported;
            } catch (const DbError& e) {
                v.cancel();
                if (!e.isRowRefusal())
                    throw;
                refuse(line, e.message());
            }
        }
        if (!file.error().isEmpty()) {
            report.refusals << file.error();
            return false;
        }
        return true;
    }
};

} // namespace

bool isMonthRowsTable(const QString& table) {
    return table == QLatin1String("sSun_day") || table == QLatin1String("sSun_day_def");
}

namespace {

// Writes the rows of q (columns of t, in that order) into file under a header of the columns.
void writeCsvFile(const QString& file, const TableDef& t, const QStringList& columns,
                  QSqlQuery& q) {
    QSaveFile out(file);
    const auto failed = [&] {
        const QString why = out.errorString();
        out.cancelWriting();
        return DbError(DbError::Kind::DiskFull,
                       QStringLiteral("Не удалось записать файл \"%1\" (%2). Проверьте "
                                      "свободное место и права на запись.")
                           .arg(QDir::toNativeSeparators(file), why));
    };
    if (!out.open(QIODevice::WriteOnly))
        throw failed();
    const auto put = [&](const QStringList& fields) {
        const QByteArray line = (csvLine(fields) + QLatin1Char('\n')).toUtf8();
        if (out.write(line) != line.size())
            throw failed();
    };
    put(columns);
    while (q.next()) {
        QStringList fields;
        for (int c = 0; c < columns.size(); ++c)
            fields << csvValue(*t.column(columns[c]), q.value(c));
        put(fields);
    }
    if (!out.commit())
        throw failed();
}

QString placeholders(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

} // namespace

void exportCatalog(TDataModule1& dm, const CatalogDef& def, const QString& folder) {
    if (!QDir().mkpath(folder))
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("Не удалось создать папку \"%1\".")
                                                   .arg(QDir::toNativeSeparators(folder)));
    for (const QString& table : def.tables) {
        const TableDef& t = *findTable(table);
        const QStringList columns = t.storedColumns();
        QStringList quoted;
        for (const QString& c : columns)
            quoted << QLatin1Char('"') + c + QLatin1Char('"');
        QSqlQuery q = dm.store().select(
            QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3")
                .arg(quoted.join(QLatin1Char(',')), t.name,
                     t.hasKod() ? QStringLiteral("\"Kod\"") : QStringLiteral("rowid")));
        writeCsvFile(fileOf(folder, table), t, columns, q);
    }
    // The prices of the catalog's items, keyed by kind, maker and item as the catalog names them.
    const QStringList kinds = catalogPriceKinds(def);
    if (kinds.isEmpty())
        return;
    QVariantList binds;
    for (const QString& k : kinds)
        binds << k;
    QSqlQuery q = dm.store().select(
        QStringLiteral("SELECT %1 FROM price WHERE Kind IN (%2) ORDER BY Kod")
            .arg(kPriceFileColumns.join(QLatin1Char(',')), placeholders(int(kinds.size()))),
        binds);
    writeCsvFile(fileOf(folder, kPriceTable), *findTable(kPriceTable), kPriceFileColumns, q);
}

namespace {

// Replacing a catalog empties the tables that hang on its tables without being part of it (the
// hours an imported weather file left with a region): none of their rows would have a master.
void deleteHangingTables(Store& store, const QStringList& catalogTables,
                         const QStringList& tables = {}) {
    for (const QString& t : tables.isEmpty() ? catalogTables : tables) {
        const TableDef* def = findTable(t);
        if (!def)
            continue;
        for (const QString& d : def->cascade) {
            if (catalogTables.contains(d))
                continue;
            deleteHangingTables(store, catalogTables, {d});
            store.exec(QStringLiteral("DELETE FROM \"%1\"").arg(d));
        }
    }
}

} // namespace

namespace {

// One line of a price file, checked as far as it can be without the catalog.
struct PriceLine {
    int line = 0;
    QString kind;
    PriceItemKey key;
    double price = 0;
    QVariant currency, date, source, life;
};

QVariant textOrNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Reads and checks price.csv of a catalog keeping `kinds`; the refused lines go to refusals.
std::vector<PriceLine> readPriceFile(const QString& path, const QStringList& kinds,
                                     QStringList& refusals) {
    std::vector<PriceLine> lines;
    const QString name = shownName(kPriceTable);
    CsvFile file(path);
    if (!file.open()) {
        refusals << file.error();
        return lines;
    }
    const QStringList& header = file.header();
    bool headerOk = true;
    for (const QString& h : header)
        if (!kPriceFileColumns.contains(h)) {
            refusals
                << name + QStringLiteral(": нет поля \"%1\" в таблице \"%2\".").arg(h, kPriceTable);
            headerOk = false;
        }
    for (const char* required : {"Kind", "Item", "Price"})
        if (!header.contains(QLatin1String(required))) {
            refusals << name + QStringLiteral(": нет столбца \"%1\".").arg(QLatin1String(required));
            headerOk = false;
        }
    if (!headerOk)
        return lines;
    const auto at = [&header](const QStringList& row, const char* column) {
        const qsizetype c = header.indexOf(QLatin1String(column));
        return c < 0 ? QString() : row[c];
    };
    const TableDef& t = *findTable(kPriceTable);
    std::map<std::pair<QString, PriceItemKey>, int> seen;
    QStringList row;
    int line = 0;
    while (file.next(row, line)) {
        const auto refuse = [&](const QString& why) {
            refusals << name + QStringLiteral(", строка %1: ").arg(line) + why;
        };
        PriceLine p;
        p.line = line;
        p.kind = at(row, "Kind").trimmed();
        p.key = {at(row, "Company"), at(row, "Item")};
        if (!kinds.contains(p.kind)) {
            refuse(QStringLiteral("вид \"%1\" не относится к справочнику (допустимы: %2).")
                       .arg(p.kind, kinds.join(QStringLiteral(", "))));
            continue;
        }
        if (p.key.item.trimmed().isEmpty()) {
            refuse(QStringLiteral("не указана позиция справочника (поле \"Item\")."));
            continue;
        }
        const QString price = at(row, "Price").trimmed();
        const std::optional<double> value = parseNumber(price);
        if (price.isEmpty()) {
            refuse(QStringLiteral("не указана цена (поле \"Price\")."));
            continue;
        }
        if (!value) {
            refuse(QStringLiteral("\"%1\" - недопустимое значение поля \"Price\".").arg(price));
            continue;
        }
        if (*value < 0) {
            refuse(QStringLiteral("цена не может быть отрицательной."));
            continue;
        }
        p.price = *value;
        bool tooLong = false;
        for (const char* column : {"Company", "Item", "Currency", "Source"}) {
            const int width = t.column(QLatin1String(column))->width;
            if (textWidth(at(row, column)) > width) {
                refuse(QStringLiteral("значение поля \"%1\" длиннее %2 символов.")
                           .arg(QLatin1String(column))
                           .arg(width));
                tooLong = true;
                break;
            }
        }
        if (tooLong)
            continue;
        const QString date = at(row, "PriceDate").trimmed();
        if (!date.isEmpty() && !QDate::fromString(date, Qt::ISODate).isValid()) {
            refuse(QStringLiteral("\"%1\" - недопустимая дата поля \"PriceDate\" (нужна дата "
                                  "вида 2024-03-31).")
                       .arg(date));
            continue;
        }
        const QString life = at(row, "Life").trimmed();
        const std::optional<double> years = parseNumber(life);
        if (!life.isEmpty() && (!years || *years <= 0)) {
            refuse(QStringLiteral("\"%1\" - недопустимое значение поля \"Life\": срок службы - "
                                  "положительное число лет или пусто.")
                       .arg(life));
            continue;
        }
        const auto [it, fresh] = seen.emplace(std::pair{p.kind, p.key}, line);
        if (!fresh) {
            refuse(QStringLiteral("цена позиции \"%1\" уже была в файле (строка %2).")
                       .arg((p.key.company + QLatin1Char(' ') + p.key.item).trimmed())
                       .arg(it->second));
            continue;
        }
        p.currency = textOrNull(at(row, "Currency").trimmed());
        p.date = textOrNull(date);
        p.source = textOrNull(at(row, "Source").trimmed());
        p.life = years && !life.isEmpty() ? QVariant(*years) : QVariant();
        lines.push_back(std::move(p));
    }
    if (!file.error().isEmpty())
        refusals << file.error();
    return lines;
}

// Writes the checked price lines once the catalog's rows are in: each must name an item the
// catalog has. Without a file (nullopt), a replaced catalog's prices of items it no longer has
// go.
void importPrices(Store& store, const CatalogDef& def,
                  const std::optional<std::vector<PriceLine>>& lines, ImportMode mode,
                  CatalogImportReport& report) {
    const QStringList kinds = catalogPriceKinds(def);
    if (!lines) {
        if (mode == ImportMode::Replace)
            for (const QString& kind : kinds)
                dropOrphanPrices(store, *findPricedItems(kind));
        return;
    }
    std::map<QString, std::set<PriceItemKey>> catalog;
    for (const QString& kind : kinds)
        catalog[kind] = priceItemKeys(store, *findPricedItems(kind));
    for (const PriceLine& p : *lines)
        if (!catalog[p.kind].contains(p.key))
            report.refusals
                << shownName(kPriceTable) +
                       QStringLiteral(", строка %1: в справочнике нет позиции \"%2\".")
                           .arg(p.line)
                           .arg((p.key.company + QLatin1Char(' ') + p.key.item).trimmed());
    if (!report.ok())
        return;
    if (mode == ImportMode::Replace) {
        QVariantList binds;
        for (const QString& k : kinds)
            binds << k;
        store.exec(QStringLiteral("DELETE FROM price WHERE Kind IN (%1)")
                       .arg(placeholders(int(kinds.size()))),
                   binds);
    }
    for (const PriceLine& p : *lines) {
        store.exec(QStringLiteral("DELETE FROM price WHERE ") + kPriceKeyIs,
                   {p.kind, p.key.company, p.key.item});
        store.exec(
            QStringLiteral("INSERT INTO price (%1) VALUES (?, IFNULL(?, ''), ?, ?, ?, ?, ?, "
                           "?)")
                .arg(kPriceFileColumns.join(QLatin1Char(','))),
            {p.kind, p.key.company, p.key.item, p.price, p.currency, p.date, p.source, p.life});
        ++report.imported;
    }
}

} // namespace

CatalogImportReport importCatalog(TDataModule1& dm, const CatalogDef& def, const QString& folder,
                                  ImportMode mode, const DerivedFigures& deriveFigures) {
    QStringList scheduleTables;
    for (const char* t : {"sSut0", "sSutEP0", "sSutEP12_0"})
        if (def.tables.contains(QLatin1String(t)))
            scheduleTables << QString::fromLatin1(t);
    if (!scheduleTables.isEmpty() && !deriveFigures)
        throw std::logic_error("the schedule books' figures need their build");
    // Every file is read through and checked before anything is written; only its header and the
    // masters its rows name are kept.
    std::vector<CheckedFile> files(def.tables.size());
    CatalogImportReport early;
    for (int i = 0; i < def.tables.size(); ++i) {
        const QString& table = def.tables[i];
        const QString path = fileOf(folder, table);
        if (!QFileInfo(path).isFile() && def.optionalTables.contains(table)) {
            files[i].absent = true;
            continue;
        }
        if (!QFileInfo(path).isFile()) {
            early.refusals << shownName(table) + QStringLiteral(": файл не найден в папке \"%1\".")
                                                     .arg(QDir::toNativeSeparators(folder));
            continue;
        }
        // The same reader as the table import: UTF-8 only, every record as wide as the header,
        // no more than the size limit; the message names the file and the line.
        CsvFile file(path);
        if (!file.open()) {
            early.refusals << file.error();
            continue;
        }
        const TableDef& t = *findTable(table);
        files[i].header = file.header();
        for (const QString& h : file.header())
            if (!t.column(h) || t.column(h)->calculated)
                early.refusals
                    << shownName(table) +
                           QStringLiteral(": нет поля \"%1\" в таблице \"%2\".").arg(h, table);
        const int kod0Col = int(file.header().indexOf(QStringLiteral("Kod0")));
        const bool counted = t.hasMaster() && kod0Col >= 0;
        QStringList row;
        int line = 0;
        while (file.next(row, line))
            if (counted)
                files[i].order.count(row[kod0Col].trimmed());
        if (!file.error().isEmpty())
            early.refusals << file.error();
    }
    std::optional<std::vector<PriceLine>> prices;
    const QStringList kinds = catalogPriceKinds(def);
    if (!kinds.isEmpty() && QFileInfo(fileOf(folder, kPriceTable)).isFile())
        prices = readPriceFile(fileOf(folder, kPriceTable), kinds, early.refusals);
    if (!early.ok())
        return early;

    ImportPrompter prompter;
    Store& store = dm.store();
    CatalogImportReport report;
    {
        Transaction tr(store);
        {
            // A replaced catalog goes first, so that the rules' views open on what stays; the
            // tables hanging on its rows that no view opens go with it.
            if (mode == ImportMode::Replace)
                deleteHangingTables(store, def.tables);
            if (mode == ImportMode::Replace)
                for (auto it = def.tables.rbegin(); it != def.tables.rend(); ++it)
                    if (!isMonthRowsTable(*it))
                        store.exec(QStringLiteral("DELETE FROM \"%1\"").arg(*it));
            // The rules run in a module of their own, so that their messages are listed by line
            // instead of shown one by one. Its views of the catalog hold only the row in hand.
            TDataModule1 module(store, prompter);
            for (const QString& table : def.tables)
                if (!isMonthRowsTable(table))
                    module.openTable(table).setStreaming(true);
            // The book schedules are built once every row is in (below), not one by one.
            module.setScheduleBuildCheck(false);
            Importer importer{module, def, folder, {}, {}};
            for (int i = 0; i < def.tables.size(); ++i)
                if (!files[i].absent && !importer.importTable(def.tables[i], files[i], prompter))
                    break;
            report = importer.report;
        }
        if (report.ok())
            importPrices(store, def, prices, mode, report);
        if (report.ok() && !scheduleTables.isEmpty())
            deriveFigures(store, scheduleTables);
        if (report.ok())
            tr.commit();
    }
    // The caller's views of the catalog read what the file holds now (a rollback has already
    // reread every view).
    if (report.ok())
        for (const QString& table : def.tables)
            if (dm.opens(table) && !dm.tbl(table).master())
                dm.tbl(table).refresh();
    return report;
}

} // namespace ses
