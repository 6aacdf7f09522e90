// Catalogs to and from CSV: each catalog's round trip, and the refusals an import lists by file
// and line while changing nothing.

#include "fixture.h"

#include "data/catalog_csv.h"
#include "data/catalog_prices.h"
#include "data/csv.h"
#include "load/book_figures.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <iterator>
#include <map>
#include <set>

using namespace ses;
using namespace ses::test;

namespace {

// Each test works on a fresh data directory filled with the starter catalogs; `store`, `dm`, `tbl`
// and `dir()` come from `DbTest`.
class CatalogCsvTest : public DbTest {
protected:
    // `ensureApp` runs before anything touches the store. The temporary directory is checked first
    // so that a failure stops before any file is written. `reopen()` follows `initDataDirectory`,
    // so `store` and `dm` see the starter catalogs just written.
    void SetUp() override {
        ensureApp();
        ASSERT_TRUE(m_tmp.isValid());
        initDataDirectory(dir(), InitContent::StarterCatalogs);
        reopen();
    }
    // The folder every export writes to and every import reads from. It sits inside the test's
    // temporary directory and is created on demand by `write` or by the export.
    QString folder() const { return m_tmp.path() + QStringLiteral("/csv"); }
    // Every stored row of the catalog's tables, keys left out, detail rows by master, each in key
    // order.
    QStringList content(const CatalogDef& def) {
        // The result compares equal before and after an import even when the import gives rows new
        // keys. That is possible because `Kod` and `Kod0` are left out and rows are sorted by key,
        // so order still follows the stored rows.
        QStringList rows;
        // Tables are visited in the catalog's own order. Each row is prefixed with its table's
        // name, so equal values in two tables never pass for one another.
        for (const QString& table : def.tables) {
            const TableDef& t = *findTable(table);
            // Column names are quoted so that any stored column name can be used in the SELECT.
            QStringList columns;
            for (const QString& c : t.storedColumns())
                if (c != "Kod" && c != "Kod0")
                    columns << "\"" + c + "\"";
            // Tables without `Kod` keep their insertion order through `rowid`. Detail tables are
            // grouped by master and then by key, and master tables go by key. For example,
            // `sKab_inv1` (which has `Kod0`) is read `ORDER BY Kod0, Kod`.
            QSqlQuery q = store->select(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3")
                                            .arg(columns.join(','), table,
                                                 !t.hasKod()     ? "rowid"
                                                 : t.hasMaster() ? "Kod0, Kod"
                                                                 : "Kod"));
            while (q.next()) {
                QStringList values;
                // Values are read by position, in the same order as `columns`, and joined with `|`
                // into one line per row.
                for (int c = 0; c < columns.size(); ++c)
                    values << q.value(c).toString();
                rows << table + ": " + values.join('|');
            }
        }
        return rows;
    }
    // Creates the folder if needed and replaces any earlier `<table>.csv` with `text` encoded as
    // UTF-8. A failed `ASSERT_TRUE` returns from `write` only; the calling test goes on.
    void write(const QString& table, const QString& text) {
        QDir().mkpath(folder());
        QFile f(folder() + "/" + table + ".csv");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
};

// For every catalog, an export followed by a Replace import of the same folder must leave its
// content as it was and report no refusal.
TEST_F(CatalogCsvTest, EveryCatalogComesBackAsItWasExported) {
    for (const CatalogDef& def : catalogDefs()) {
        SCOPED_TRACE(def.className.toStdString());
        const QStringList before = content(def);
        exportCatalog(*dm, def, folder());
        const auto report =
            importCatalog(*dm, def, folder(), ImportMode::Replace, buildBookFigures);
        EXPECT_TRUE(report.ok()) << report.refusals.join('\n').toStdString();
        EXPECT_EQ(content(def), before);
    }
}

// Adding lets the store pick keys, so the file's `Kod` values 7 and 8 serve only to link the
// detail rows to their masters.
TEST_F(CatalogCsvTest, AnAddGivesNewKeysAndKeepsDetailsUnderTheirMasters) {
    const CatalogDef& def = *findCatalog("TsKabInvF");
    // Two masters with file keys 7 and 8.
    write("sKab_inv0", "Kod,Pinv\n7,9000\n8,9500\n");
    // The detail rows point at their masters in the opposite order: row 1 belongs to 8 (9500 W)
    // and row 2 to 7 (9000 W).
    write("sKab_inv1", "Kod,Kod0,Uakb,Sech,Kol_vo\n1,8,48,35,2\n2,7,24,50,2\n");
    const qint64 before = store->count("sKab_inv1");
    const auto report = importCatalog(*dm, def, folder(), ImportMode::Add, buildBookFigures);
    ASSERT_TRUE(report.ok()) << report.refusals.join('\n').toStdString();
    // 4 is the two master rows plus the two detail rows.
    EXPECT_EQ(report.imported, 4);
    EXPECT_EQ(store->count("sKab_inv1"), before + 2);
    // The join goes through the keys the store gave, so `9000/24` and `9500/48` prove that each
    // detail followed its own master across the renumbering.
    QSqlQuery q = store->select("SELECT k0.Pinv, k1.Uakb FROM sKab_inv1 k1 JOIN sKab_inv0 k0 ON "
                                "k1.Kod0 = k0.Kod WHERE k0.Pinv IN (9000, 9500) ORDER BY k0.Pinv");
    QStringList linked;
    while (q.next())
        linked << q.value(0).toString() + "/" + q.value(1).toString();
    EXPECT_EQ(linked, QStringList({"9000/24", "9500/48"}));
}

// A detail file whose rows alternate between masters goes in as it is read: each row meets the
// rules with its own master (a region's month takes its plane radiation from the region's
// latitude, a controller's battery types ask its type's algorithm), and the keys come out as
// when the rows of one master come together.
TEST_F(CatalogCsvTest, DetailRowsThatAlternateBetweenMastersMeetTheirOwnMasters) {
    // One region catalog and one controller catalog: both have detail rows checked against their
    // master.
    for (const char* name : {"TsRegForm", "TsContFrm"}) {
        SCOPED_TRACE(name);
        const CatalogDef& def = *findCatalog(name);
        const QStringList before = content(def);
        exportCatalog(*dm, def, folder());
        for (const QString& table : def.tables) {
            QFile f(folder() + "/" + table + ".csv");
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
            f.close();
            // The header's position of `Kod0` tells a detail table from a master. A master file is
            // left exactly as it was exported.
            const int kod0 = int(lines.first().split(',').indexOf("Kod0"));
            if (kod0 < 0) {
                continue;
            }
            // Round robin over the masters, each master's rows in their order.
            std::map<QString, QStringList> byMaster;
            for (int i = 1; i < lines.size(); ++i) {
                byMaster[lines[i].split(',').value(kod0)] << lines[i];
            }
            QStringList mixed{lines.first()};
            // Each round takes the next row of every master that still has one, until every data
            // line is in. For example, master A with rows a1 a2 a3 and master B with b1 give a1 b1
            // a2 a3.
            for (int round = 0; mixed.size() < lines.size(); ++round) {
                for (auto& [master, rows] : byMaster) {
                    if (round < rows.size()) {
                        mixed << rows[round];
                    }
                }
            }
            // The file is rewritten with its header first and a trailing newline, as the export
            // wrote it.
            write(table, mixed.join('\n') + '\n');
        }
        const auto report =
            importCatalog(*dm, def, folder(), ImportMode::Replace, buildBookFigures);
        EXPECT_TRUE(report.ok()) << report.refusals.join('\n').toStdString();
        EXPECT_EQ(content(def), before);
    }
}

TEST_F(CatalogCsvTest, ARefusedLineIsNamedByFileAndLineAndNothingChanges) {
    const CatalogDef& def = *findCatalog("TsKabInvF");
    const QStringList before = content(def);
    // The first stored power by key. The starter catalog is expected to hold at least one row.
    const QString firstPower = [&] {
        QSqlQuery q = store->select("SELECT Pinv FROM sKab_inv0 ORDER BY Kod");
        q.next();
        return q.value(0).toString();
    }();
    // A power the catalog has already, a bad number and a row of a power the files lack.
    write("sKab_inv0", "Kod,Pinv\n1,9000\n2," + firstPower + "\n");
    write("sKab_inv1", "Kod,Kod0,Uakb,Sech,Kol_vo\n1,1,24,5x,1\n2,1,48,35,1\n3,9,24,50,2\n");
    const auto report = importCatalog(*dm, def, folder(), ImportMode::Add, buildBookFigures);
    ASSERT_EQ(report.refusals.size(), 3) << report.refusals.join('\n').toStdString();
    EXPECT_TRUE(report.refusals[0].startsWith("sKab_inv0.csv, строка 3: "));
    EXPECT_TRUE(report.refusals[1].startsWith("sKab_inv1.csv, строка 2: "));
    EXPECT_TRUE(report.refusals[1].contains("5x"));
    EXPECT_EQ(report.refusals[2], "sKab_inv1.csv, строка 4: нет записи с Kod = 9 в файле "
                                  "sKab_inv0.csv.");
    // Refusals roll the whole import back; the valid lines are not kept either.
    EXPECT_EQ(content(def), before);
    // No edit of the master table is left open after the refused import.
    EXPECT_FALSE(tbl("sKab_inv0").isEditing());
}

TEST_F(CatalogCsvTest, ScheduleBookFiguresAreBuiltFromTheImportedRowsNotTakenFromTheFiles) {
    const CatalogDef& def = *findCatalog("TsSutEP12F");
    // Two schedules of two sections; the files' figures are wrong or missing. The second
    // schedule's periods overlap: it is imported without figures.
    write("sSutEP12", "Kod,Razdel\n5,Дом\n6,Баня\n");
    write("sSutEP12_0", "Kod,Kod0,Name,Unom,Wp_sut,Pnom30min,Pmax10min,Ppik\n"
                        "1,5,Свет,24,1,1,1,1\n2,6,Печь,24,,,,\n");
    write("sSutEP12_1", "Kod,Kod0,Name,Unom,Pnom,Ppik,Kol_vo,Rejim\n"
                        "3,1,Лампа,24,10,20,2,ручной\n4,2,Тэн,24,100,100,1,ручной\n");
    write("sSutEP12_2", "Kod,Kod0,T1,T2\n1,3,18,23\n2,4,8,12\n3,4,11,14\n");
    // `imported` counts the rows of all four files: 2 + 2 + 2 + 3 = 9.
    auto report = importCatalog(*dm, def, folder(), ImportMode::Replace, buildBookFigures);
    ASSERT_TRUE(report.ok()) << report.refusals.join('\n').toStdString();
    EXPECT_EQ(report.imported, 9);
    QSqlQuery q = store->select("SELECT Name, Wp_sut, Pnom30min, Pmax10min, Ppik FROM sSutEP12_0 "
                                "ORDER BY Kod");
    QStringList figures;
    while (q.next())
        figures << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString()}
                       .join('|');
    // The stored figures replace the file's 1s: 100 agrees with 10 × 2 lamps over the 5 hours from
    // 18 to 23, and 40 with the peak of 20 × 2. The heater's overlapping periods leave its figures
    // empty instead of refusing the file.
    EXPECT_EQ(figures, QStringList({"Свет|100|20|20|40", "Печь||||"}));

    // A period of a consumer the files lack: refused by file and line, nothing changes.
    const QStringList before = content(def);
    write("sSutEP12_2", "Kod,Kod0,T1,T2\n1,3,18,23\n2,9,8,12\n");
    report = importCatalog(*dm, def, folder(), ImportMode::Add, buildBookFigures);
    ASSERT_EQ(report.refusals.size(), 1) << report.refusals.join('\n').toStdString();
    EXPECT_EQ(report.refusals[0],
              "sSutEP12_2.csv, строка 3: нет записи с Kod = 9 в файле sSutEP12_1.csv.");
    EXPECT_EQ(content(def), before);
}

// Only `mc.csv` is written, so the catalog's second table has no file.
TEST_F(CatalogCsvTest, AMissingFileRefusesTheWholeImport) {
    const CatalogDef& def = *findCatalog("TsMCForm");
    write("mc", "Kod,Tip,I\n1,MC-X,30\n");
    const auto report = importCatalog(*dm, def, folder(), ImportMode::Replace, buildBookFigures);
    ASSERT_EQ(report.refusals.size(), 1);
    EXPECT_TRUE(report.refusals[0].startsWith("mc_y.csv: файл не найден"));
    // The Replace did not empty `mc_y` before finding its file missing.
    EXPECT_GT(store->count("mc_y"), 0);
}

// The catalog's prices: every row of price, Kod left out, in key order.
class CatalogPriceCsvTest : public CatalogCsvTest {
protected:
    // Reads all 8 columns in key order. A null is shown as `<null>`, so a null field and an empty
    // text stay apart: an empty maker appears as `connector||…`.
    QStringList prices() {
        QStringList rows;
        QSqlQuery q = store->select("SELECT Kind, Company, Item, Price, Currency, PriceDate, "
                                    "Source, Life FROM price ORDER BY Kod");
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < 8; ++c) {
                values << (q.isNull(c) ? "<null>" : q.value(c).toString());
            }
            rows << values.join('|');
        }
        return rows;
    }
    // The key of the first row of the kind's catalog, as its price is found.
    PriceItemKey firstItem(const char* kind, int skip = 0) {
        // The keys come as a `std::set`, so `skip` counts in the set's order: `skip = 1` gives the
        // second key. The catalog must hold more than `skip` items.
        const std::set<PriceItemKey> keys = priceItemKeys(*store, *findPricedItems(kind));
        auto it = keys.begin();
        std::advance(it, skip);
        return *it;
    }
    // Inserts one price in roubles with the fixed source `прайс, 2024`. Date and life are null
    // unless given.
    void price(const char* kind, const PriceItemKey& key, double price, const QVariant& date = {},
               const QVariant& life = {}) {
        store->exec("INSERT INTO price (Kind, Company, Item, Price, Currency, PriceDate, Source, "
                    "Life) VALUES (?, ?, ?, ?, 'руб.', ?, 'прайс, 2024', ?)",
                    {kind, key.company, key.item, price, date, life});
    }
};

// One catalog of protection devices, one of cables and one of connectors, each with prices of its
// own kinds.
TEST_F(CatalogPriceCsvTest, PricesComeBackRowForRowWithTheirCatalog) {
    for (const char* name : {"TsPrForm", "TsKabelFm", "TsMCForm"}) {
        SCOPED_TRACE(name);
        const CatalogDef& def = *findCatalog(name);
        store->exec("DELETE FROM price");
        // Each of the catalog's kinds gets two prices: one with a date and a life of 12, and a
        // bare one with a fractional price.
        for (const QString& kind : catalogPriceKinds(def)) {
            const QByteArray k = kind.toLatin1();
            price(k, firstItem(k), 1250.5, "2024-03-31", 12);
            price(k, firstItem(k, 1), 0.1);
        }
        // Another catalog's price stays out of the file and as it is.
        price("inverter", firstItem("inverter"), 30000);
        const QStringList before = prices();
        exportCatalog(*dm, def, folder());
        QFile file(folder() + "/price.csv");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The export writes `price.csv` with all eight columns in the table's order.
        EXPECT_EQ(file.readLine().trimmed(),
                  "Kind,Company,Item,Price,Currency,PriceDate,Source,Life");
        file.close();
        // Every price, the inverter's included, is set to 1. The import must then bring the
        // catalog's prices back from the file, while the inverter row keeps its 1.
        store->exec("UPDATE price SET Price = 1");
        const auto report =
            importCatalog(*dm, def, folder(), ImportMode::Replace, buildBookFigures);
        ASSERT_TRUE(report.ok()) << report.refusals.join('\n').toStdString();
        QStringList after = prices();
        // The other catalog's price kept its row (and the 1 it was given).
        ASSERT_EQ(after.size(), before.size());
        // The re-imported prices got new keys above the inverter's, so the inverter row now comes
        // first by key.
        EXPECT_TRUE(after.first().startsWith("inverter|"));
        after.removeFirst();
        QStringList expected = before;
        // `before` had the inverter last; without it, the catalog's rows must match one for one.
        expected.removeLast();
        EXPECT_EQ(after, expected);
    }
}

TEST_F(CatalogPriceCsvTest, AFolderWithoutPricesImportsAndLeavesThemAlone) {
    const CatalogDef& def = *findCatalog("TsMCForm");
    exportCatalog(*dm, def, folder());
    // Without `price.csv` the import does not touch the price table.
    ASSERT_TRUE(QFile::remove(folder() + "/price.csv"));
    price("connector", firstItem("connector"), 100);
    price("splitter", firstItem("splitter"), 200);
    const QStringList before = prices();
    auto report = importCatalog(*dm, def, folder(), ImportMode::Replace, buildBookFigures);
    ASSERT_TRUE(report.ok()) << report.refusals.join('\n').toStdString();
    EXPECT_EQ(prices(), before);
    // A replaced catalog that lost an item loses that item's price, and only that.
    write("mc_y", "Kod,Tip,I\n1,Новый,30\n");
    report = importCatalog(*dm, def, folder(), ImportMode::Replace, buildBookFigures);
    ASSERT_TRUE(report.ok()) << report.refusals.join('\n').toStdString();
    EXPECT_EQ(prices(), QStringList{before.first()});
}

TEST_F(CatalogPriceCsvTest, AReplaceTakesTheFilesPricesAnAddMergesThemByItem) {
    const CatalogDef& def = *findCatalog("TsMCForm");
    const PriceItemKey a = firstItem("connector"), b = firstItem("connector", 1);
    price("connector", a, 100);
    price("connector", b, 200);
    const QString tip = firstItem("splitter").item;
    // Tables that add one new connector; prices of it, of a and of a splitter.
    write("mc", "Kod,Tip,I\n1,КЛ-новый,25\n");
    write("mc_y", "Kod,Tip,I\n");
    // Three prices: one for the new connector, a new price for `a`, and one for a splitter in EUR.
    // `b` is not in the file.
    write("price", "Kind,Company,Item,Price,Currency\nconnector,,КЛ-новый,55,руб.\n"
                   "connector,," +
                       csvField(a.item) + ",150,руб.\nsplitter,," + csvField(tip) + ",70,EUR\n");
    auto report = importCatalog(*dm, def, folder(), ImportMode::Add, buildBookFigures);
    ASSERT_TRUE(report.ok()) << report.refusals.join('\n').toStdString();
    // 1 catalog row plus 3 price rows.
    EXPECT_EQ(report.imported, 4);
    QStringList got = prices();
    got.sort();
    // Merging by item replaces `a`'s whole row with the file's, so its source becomes null. `b`
    // keeps its own row and source.
    QStringList expected = {"connector||" + a.item + "|150|руб.|<null>|<null>|<null>",
                            "connector||" + b.item + "|200|руб.|<null>|прайс, 2024|<null>",
                            "connector||КЛ-новый|55|руб.|<null>|<null>|<null>",
                            "splitter||" + tip + "|70|EUR|<null>|<null>|<null>"};
    expected.sort();
    EXPECT_EQ(got, expected);

    // Replace: the file's prices only (b's goes), over the file's items.
    exportCatalog(*dm, def, folder());
    // No Currency column, so the one price left has a null currency.
    write("price", "Kind,Company,Item,Price\nconnector,," + csvField(a.item) + ",90\n");
    report = importCatalog(*dm, def, folder(), ImportMode::Replace, buildBookFigures);
    ASSERT_TRUE(report.ok()) << report.refusals.join('\n').toStdString();
    EXPECT_EQ(prices(), QStringList{"connector||" + a.item + "|90|<null>|<null>|<null>|<null>"});
}

TEST_F(CatalogPriceCsvTest, AMalformedPriceLineIsRefusedByLineAndNothingChanges) {
    const CatalogDef& def = *findCatalog("TsInvForm");
    const PriceItemKey inv = firstItem("inverter");
    price("inverter", inv, 100);
    exportCatalog(*dm, def, folder());
    const QStringList before = prices();
    const QStringList catalog = content(def);
    // A valid line up to its Item field, which each case completes or varies. Company is quoted
    // because it is inserted as read.
    const QString ok = "inverter,\"" + inv.company + "\"," + inv.item;
    const struct {
        QString line;
        QString message;
    } cases[] = {
        {"battery,\"" + inv.company + "\"," + inv.item + ",10,,,,",
         "недопустимый вид \"battery\" (поле \"Kind\"); допустимы: inverter."},
        {"inverter,\"" + inv.company + "\",,10,,,,",
         "не указана позиция справочника (поле \"Item\")."},
        {ok + ",,,,,", "не указана цена (поле \"Price\")."},
        {ok + ",12a,,,,", "\"12a\" - недопустимое значение поля \"Price\"."},
        {ok + ",-1,,,,", "цена не может быть отрицательной (поле \"Price\")."},
        {ok + ",10,доллары США,,,", "значение поля \"Currency\" длиннее 10 символов."},
        {ok + ",10,,31.03.2024,,",
         "\"31.03.2024\" - недопустимая дата поля \"PriceDate\" (нужна дата вида 2024-03-31)."},
        {ok + ",10,,,,0",
         "\"0\" - недопустимое значение поля \"Life\": срок службы - положительное число лет "
         "или пусто."},
        {"inverter,\"" + inv.company + "\",Нет такого,10,,,,",
         "в справочнике нет позиции \"" + inv.company + " Нет такого\" (поле \"Item\")."},
        {"inverter,Нет такой фирмы," + inv.item + ",10,,,,",
         "в справочнике нет производителя \"Нет такой фирмы\" (поле \"Company\")."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        write("price", "Kind,Company,Item,Price,Currency,PriceDate,Source,Life\n" + ok +
                           ",50,,,,\n" + c.line + "\n");
        const auto report =
            importCatalog(*dm, def, folder(), ImportMode::Replace, buildBookFigures);
        ASSERT_EQ(report.refusals.size(), 1) << report.refusals.join('\n').toStdString();
        EXPECT_EQ(report.refusals[0], "price.csv, строка 3: " + c.message);
        EXPECT_EQ(prices(), before);
        EXPECT_EQ(content(def), catalog);
    }
    // The same item twice, and a column the table lacks.
    write("price", "Kind,Company,Item,Price\n" + ok + ",1\n" + ok + ",2\n");
    auto report = importCatalog(*dm, def, folder(), ImportMode::Replace, buildBookFigures);
    ASSERT_EQ(report.refusals.size(), 1);
    EXPECT_EQ(report.refusals[0], "price.csv, строка 3: цена позиции \"" + inv.company + " " +
                                      inv.item + "\" уже была в файле (строка 2).");
    // Header faults carry no line number. An unknown column and a missing Price are both reported,
    // and nothing is read.
    write("price", "Kind,Item,Cost\n");
    report = importCatalog(*dm, def, folder(), ImportMode::Replace, buildBookFigures);
    EXPECT_EQ(report.refusals, QStringList({"price.csv: нет поля \"Cost\" в таблице \"price\".",
                                            "price.csv: нет столбца \"Price\"."}));
    EXPECT_EQ(prices(), before);
}

// The table import of `price` (the data tool's "import DIR price") takes a line as the catalogs'
// import takes a line of price.csv, of any priced kind; it adds rows, so an item priced already is
// refused. An empty maker is stored as an empty text: stored as null, it slipped past the unique
// index and priced a cable twice.
TEST_F(CatalogPriceCsvTest, TheTableImportOfPricesTakesTheCatalogImportsRules) {
    const PriceItemKey inv = firstItem("inverter");
    const QString conn = firstItem("connector").item;
    const QString split = firstItem("splitter").item, split2 = firstItem("splitter", 1).item;
    const QString header = "Kod,Kind,Company,Item,Price,Currency\n";
    const QString path = folder() + "/price.csv";
    // The table import works on the directory itself, so the test's own store and module are
    // closed first and reopened after.
    dm.reset();
    store.reset();
    // The connector line gives its own `Kod` 7. The inverter line leaves `Kod` empty, so the store
    // picks one, and its empty currency is stored as null.
    write("price", header + "7,connector,," + csvField(conn) + ",55,руб.\n,inverter,\"" +
                       inv.company + "\"," + csvField(inv.item) + ",100,\n");
    ImportReport report = importTable(dir(), "price", path);
    ASSERT_TRUE(report.ok()) << report.refusals.join('\n').toStdString();
    EXPECT_EQ(report.imported, 2);
    reopen();
    const QStringList before = prices();
    EXPECT_EQ(before, QStringList({"connector||" + conn + "|55|руб.|<null>|<null>|<null>",
                                   "inverter|" + inv.company + "|" + inv.item +
                                       "|100|<null>|<null>|<null>|<null>"}));
    // The connector's row keeps the file's key 7.
    QSqlQuery kod = store->select("SELECT Kod FROM price WHERE " + kPriceKeyIs,
                                  {"connector", QVariant(), conn});
    ASSERT_TRUE(kod.next());
    EXPECT_EQ(kod.value(0).toInt(), 7);

    const QString good = ",splitter,," + csvField(split) + ",3,\n";
    const struct {
        QString line;
        QString message;
    } cases[] = {
        {",bolt,,M8,1,",
         "недопустимый вид \"bolt\" (поле \"Kind\"); допустимы: inverter, battery, panel, "
         "controller, breaker, fuse, holder, cable, jumper, connector, splitter."},
        {",inverter,Нет такой," + csvField(inv.item) + ",1,",
         "в справочнике нет производителя \"Нет такой\" (поле \"Company\")."},
        {",inverter,," + csvField(inv.item) + ",1,", "не указан производитель (поле \"Company\")."},
        {",inverter,\"" + inv.company + "\",Нет такого,1,",
         "в справочнике нет позиции \"" + inv.company + " Нет такого\" (поле \"Item\")."},
        {",connector,Фирма," + csvField(conn) + ",1,",
         "у позиций вида \"connector\" нет производителя: поле \"Company\" должно быть пустым."},
        {",connector,," + csvField(conn) + ",1,",
         "в таблице \"price\" уже есть цена позиции \"" + conn + "\" вида \"connector\"."},
        {"7,splitter,," + csvField(split2) + ",1,",
         "в таблице \"price\" уже есть запись с ключом Kod = 7."},
        {"x,splitter,," + csvField(split2) + ",1,", "\"x\" - недопустимое значение поля \"Kod\"."},
        {",splitter,," + csvField(split2) + ",-1,",
         "цена не может быть отрицательной (поле \"Price\")."},
        {",splitter,," + csvField(split) + ",4,",
         "цена позиции \"" + split + "\" уже была в файле (строка 2)."},
    };
    dm.reset();
    store.reset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        write("price", header + good + c.line + "\n");
        report = importTable(dir(), "price", path);
        ASSERT_EQ(report.refusals.size(), 1) << report.refusals.join('\n').toStdString();
        // Refusals of the table import start with `Файл "price.csv"`, unlike the catalog import's
        // `price.csv, строка N`.
        EXPECT_EQ(report.refusals[0], "Файл \"price.csv\", строка 3: " + c.message);
        EXPECT_EQ(report.imported, 0);
    }
    // A file without a Price column is not reported by line; `importTable` throws a `DbError`.
    write("price", "Kind,Item\nconnector,MC\n");
    try {
        importTable(dir(), "price", path);
        ADD_FAILURE() << "a file without prices was taken";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "Таблица \"price\": нет столбца \"Price\".");
    }
    // After every refused file, the prices are the two rows taken at first.
    reopen();
    EXPECT_EQ(prices(), before);
}

// The catalog's files and its price file are read by the rules of every CSV reader: a header
// names each column once, and a text's width is counted in characters.
TEST_F(CatalogPriceCsvTest, HeadersAndWidthsAreReadAsEveryReaderReadsThem) {
    const CatalogDef& def = *findCatalog("TsMCForm");
    // One character written as a four-byte UTF-8 sequence. Widths below count it once, so `tip` is
    // 20 characters and `currency` 10, though a QString holds each such character as two units.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString tip = emoji.repeated(20), currency = emoji.repeated(10); // widths 20 and 10
    const QStringList before = prices();
    const QStringList catalog = content(def);
    const struct {
        QString mc, price, refusal;
    } cases[] = {
        {"Kod,Tip,I,Tip\n1,A,25,B\n", "Kind,Item,Price\n",
         "Файл \"mc.csv\", строка 1: столбец \"Tip\" указан в заголовке дважды (2-й и 4-й "
         "столбцы)."},
        {"Kod,Tip,I\n1,A,25\n", "\nKind,Item,Price,Item\nconnector,A,10,B\n",
         "Файл \"price.csv\", строка 2: столбец \"Item\" указан в заголовке дважды (2-й и 4-й "
         "столбцы)."},
        {"Kod,Tip,I\n1," + tip + emoji + ",25\n", "Kind,Item,Price\n",
         "mc.csv, строка 2: Значение поля \"Tip\" длиннее допустимого: 21 символов при "
         "наибольшей длине 20."},
        {"Kod,Tip,I\n1," + tip + ",25\n",
         "Kind,Item,Price,Currency\nconnector," + tip + ",10," + currency + emoji + "\n",
         "price.csv, строка 2: значение поля \"Currency\" длиннее 10 символов."},
    };
    // An empty splitter file keeps the catalog's second table out of each case. Only `mc` and
    // `price` vary.
    write("mc_y", "Kod,Tip,I\n");
    // Each case has exactly one refusal: a header column named twice in either file, or one
    // character over a width. Neither prices nor the catalog change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        write("mc", c.mc);
        write("price", c.price);
        const auto report =
            importCatalog(*dm, def, folder(), ImportMode::Replace, buildBookFigures);
        EXPECT_EQ(report.refusals, QStringList{c.refusal});
        EXPECT_EQ(prices(), before);
        EXPECT_EQ(content(def), catalog);
    }
    // Exactly as wide as the columns: taken, and the folder's check finds nothing too long.
    write("mc", "Kod,Tip,I\n1," + tip + ",25\n");
    write("price", "Kind,Item,Price,Currency\nconnector," + tip + ",10," + currency + "\n");
    const auto report = importCatalog(*dm, def, folder(), ImportMode::Replace, buildBookFigures);
    ASSERT_TRUE(report.ok()) << report.refusals.join('\n').toStdString();
    EXPECT_TRUE(
        prices().contains("connector||" + tip + "|10|" + currency + "|<null>|<null>|<null>"))
        << prices().join('\n').toStdString();
    const CheckReport checked = checkDataDirectory(dir());
    EXPECT_TRUE(checked.ok) << checked.problems.join('\n').toStdString();
}

} // namespace

namespace {

TEST_F(CatalogCsvTest, TheDataToolMovesACatalogByItsWindowClass) {
    // Runs the data tool and waits up to 60 s. It returns the exit code and standard error;
    // standard output is not read.
    const auto run = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(DATA_TOOL), args);
        p.waitForFinished(60000);
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    };
    const QStringList before = content(*findCatalog("TsPrForm"));
    // The tool opens the data directory itself, so the test's store and module are closed until
    // `reopen()`.
    dm.reset();
    store.reset();
    // Exit code 0 and the catalog's table file and price file in the folder.
    EXPECT_EQ(run({"export-catalog", dir(), "TsPrForm", folder()}).first, 0);
    EXPECT_TRUE(QFile::exists(folder() + "/Pr2.csv"));
    EXPECT_TRUE(QFile::exists(folder() + "/price.csv"));
    EXPECT_EQ(run({"import-catalog", dir(), "TsPrForm", folder(), "--replace"}).first, 0);
    // An add meets the fuse types already there: refused by file and line, nothing written.
    const auto [code, err] = run({"import-catalog", dir(), "TsPrForm", folder()});
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(err.contains("Pr0.csv, строка 2: ")) << err.toStdString();
    // An unknown window class exits with 2, not 1.
    EXPECT_EQ(run({"export-catalog", dir(), "TsNoSuchForm", folder()}).first, 2);
    reopen();
    // Export, Replace and the refused Add together leave the catalog as it was.
    EXPECT_EQ(content(*findCatalog("TsPrForm")), before);
}

} // namespace
