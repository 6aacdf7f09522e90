// The panel editor over 20 000 panel types: opening it and moving to another maker, each a
// fraction of the 50 ms a user would notice, with and without a price for every panel; renaming
// a maker whose 10 000 panels are priced (each price follows its item) against the same rename
// without prices; and the CSV replace-import of 20 000 and 200 000 types through the table rules
// against its floor in the same run: the same files read and their rows written straight through
// one prepared insert per table, as the engine's own shell imports a file. The import with a
// price for every type (price.csv of as many lines) is measured against the same import without
// prices, and an add of the prices alone shows that a price line costs the same at 200 000 as at
// 20 000. The import's peak memory is shown beside the size of its files.

#include "data/catalog_csv.h"
#include "data/data_dir.h"
#include "data/data_module.h"
#include "refbooks/catalog_form.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace ses;

namespace {

constexpr int kTypes = 20000;
constexpr int kMakers = 2;

// A data directory with 20 000 panel types under two makers, each type priced when asked,
// written straight through SQL so that building it is not what is measured.
QString bigPanels(QTemporaryDir& tmp, int types, bool priced) {
    const QString dir = tmp.path() + "/Data";
    initDataDirectory(dir, InitContent::Bare);
    auto s = Store::open(dir);
    Transaction tr(*s);
    for (int m = 1; m <= kMakers; ++m)
        s->exec("INSERT INTO SunPanel0 (Kod, Company, UseSP) VALUES (?, ?, 1)",
                {m, QString("Компания %1").arg(m)});
    for (int i = 1; i <= types; ++i)
        s->exec("INSERT INTO SunPanel1 (Kod0, Tip, Structure, P, Unom, H, S, Voc, Isc, Vmp, Imp, "
                "Kpd, UseSP, TK_Pmax, TK_Vos) VALUES (?, ?, 'монокристаллическая', ?, 12, 1000, "
                "600, 22, 6, 18, 5.5, 18, 1, -0.4, -0.3)",
                {1 + i % kMakers, QString("СП-%1").arg(i), 50 + i % 400});
    if (priced)
        for (int i = 1; i <= types; ++i)
            s->exec("INSERT INTO price (Kind, Company, Item, Price, Currency, Source) VALUES "
                    "('panel', ?, ?, ?, 'руб.', 'прайс-лист')",
                    {QString("Компания %1").arg(1 + i % kMakers), QString("СП-%1").arg(i),
                     4000 + i % 3000});
    tr.commit();
    return dir;
}

struct Fixture {
    explicit Fixture(int types = kTypes, bool priced = false)
        : dir(bigPanels(tmp, types, priced)) {}
    QTemporaryDir tmp;
    QString dir;
    std::unique_ptr<Store> store = Store::open(dir);
    RecordingPrompter prompter;
    TDataModule1 dm{*store, prompter};
};

void BM_OpenPanelEditor(benchmark::State& state) {
    Fixture f(kTypes, state.range(0) != 0);
    for (auto _ : state) {
        TsSunPanF form(f.dm, f.prompter);
        form.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(&form);
    }
}
BENCHMARK(BM_OpenPanelEditor)->Unit(benchmark::kMillisecond)->ArgName("prices")->Arg(0)->Arg(1);

void BM_ChangeMaker(benchmark::State& state) {
    Fixture f(kTypes, state.range(0) != 0);
    TsSunPanF form(f.dm, f.prompter);
    form.show();
    QApplication::processEvents();
    View& makers = f.dm.tbl("SunPanel0");
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;
        makers.moveTo(row);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ChangeMaker)->Unit(benchmark::kMillisecond)->ArgName("prices")->Arg(0)->Arg(1);

// A maker renamed in its row's save, as the editor's grid saves it: every price of its 10 000
// panels follows to the new name.
void BM_RenameMaker(benchmark::State& state) {
    Fixture f(kTypes, state.range(0) != 0);
    View& makers = f.dm.tbl("SunPanel0");
    makers.first();
    int round = 0;
    for (auto _ : state) {
        makers.edit();
        makers["Company"].setString(QString("Компания %1").arg(++round % 2 ? "1*" : "1"));
        if (!makers.post())
            state.SkipWithError("the rename was refused");
    }
}
BENCHMARK(BM_RenameMaker)->Unit(benchmark::kMillisecond)->ArgName("prices")->Arg(0)->Arg(1);

qint64 peakMemory() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return qint64(u.ru_maxrss) * 1024;
}

qint64 folderSize(const QString& folder) {
    qint64 size = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        size += f.size();
    return size;
}

void BM_CsvReplaceImport(benchmark::State& state) {
    const int types = int(state.range(0));
    Fixture f(types, state.range(1) != 0);
    const CatalogDef& def = *findCatalog("TsSunPanF");
    const QString folder = f.tmp.path() + "/csv";
    exportCatalog(f.dm, def, folder);
    const qint64 before = peakMemory();
    for (auto _ : state) {
        const auto report = importCatalog(f.dm, def, folder, ImportMode::Replace);
        if (!report.ok())
            state.SkipWithError("the import was refused");
    }
    state.SetItemsProcessed(state.iterations() * (types + kMakers));
    state.counters["files_MiB"] = double(folderSize(folder)) / (1 << 20);
    state.counters["peak_growth_MiB"] = double(peakMemory() - before) / (1 << 20);
}
BENCHMARK(BM_CsvReplaceImport)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"types", "prices"})
    ->Args({kTypes, 0})
    ->Args({kTypes, 1})
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Iterations(2);

// An add of a price for every type already in the catalog: the tables' files hold their header
// alone, price.csv a line per type, each replacing the type's stored price.
void BM_CsvAddPrices(benchmark::State& state) {
    const int types = int(state.range(0));
    Fixture f(types, true);
    const CatalogDef& def = *findCatalog("TsSunPanF");
    const QString folder = f.tmp.path() + "/csv";
    exportCatalog(f.dm, def, folder);
    for (const QString& table : def.tables) {
        QFile file(QDir(folder).filePath(table + ".csv"));
        file.open(QIODevice::ReadOnly);
        const QByteArray header = file.readLine();
        file.close();
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(header);
    }
    for (auto _ : state) {
        const auto report = importCatalog(f.dm, def, folder, ImportMode::Add);
        if (!report.ok())
            state.SkipWithError("the import was refused");
    }
    state.SetItemsProcessed(state.iterations() * types);
}
BENCHMARK(BM_CsvAddPrices)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("types")
    ->Arg(kTypes)
    ->Arg(200000)
    ->Iterations(2);

// The floor: the same files read and their rows deleted and written again through one prepared
// insert per table in one transaction.
void BM_RawSqlReplace(benchmark::State& state) {
    const int types = int(state.range(0));
    Fixture f(types);
    const CatalogDef& def = *findCatalog("TsSunPanF");
    const QString folder = f.tmp.path() + "/csv";
    exportCatalog(f.dm, def, folder);
    for (auto _ : state) {
        Transaction tr(*f.store);
        for (auto it = def.tables.rbegin(); it != def.tables.rend(); ++it)
            f.store->exec(QStringLiteral("DELETE FROM \"%1\"").arg(*it));
        for (const QString& table : def.tables) {
            QFile file(QDir(folder).filePath(table + ".csv"));
            file.open(QIODevice::ReadOnly);
            const QStringList header = QString::fromUtf8(file.readLine()).trimmed().split(',');
            QStringList marks;
            for (int i = 0; i < header.size(); ++i)
                marks << "?";
            QSqlQuery& insert =
                f.store->prepared(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                      .arg(table, header.join(','), marks.join(',')));
            while (!file.atEnd()) {
                const QStringList cells = QString::fromUtf8(file.readLine()).trimmed().split(',');
                for (int i = 0; i < header.size(); ++i)
                    insert.bindValue(i, i < cells.size() && !cells[i].isEmpty() ? QVariant(cells[i])
                                                                                : QVariant());
                if (!insert.exec())
                    state.SkipWithError("insert failed");
            }
            insert.finish();
        }
        tr.commit();
    }
    state.SetItemsProcessed(state.iterations() * (types + kMakers));
}
BENCHMARK(BM_RawSqlReplace)->Unit(benchmark::kMillisecond)->Arg(kTypes)->Arg(200000)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
