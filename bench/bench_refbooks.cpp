// The panel editor over 20 000 panel types: opening it and moving to another maker, each a
// fraction of the 50 ms a user would notice; and the CSV replace-import of 20 000 and 200 000
// types through the table rules against its floor in the same run: the same files read and their
// rows written straight through one prepared insert per table, as the engine's own shell imports
// a file. The import's peak memory is shown beside the size of its files.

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

// A data directory with 20 000 panel types under two makers, written straight through SQL so
// that building it is not what is measured.
QString bigPanels(QTemporaryDir& tmp, int types = kTypes) {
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
    tr.commit();
    return dir;
}

struct Fixture {
    explicit Fixture(int types = kTypes) : dir(bigPanels(tmp, types)) {}
    QTemporaryDir tmp;
    QString dir;
    std::unique_ptr<Store> store = Store::open(dir);
    RecordingPrompter prompter;
    TDataModule1 dm{*store, prompter};
};

void BM_OpenPanelEditor(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        TsSunPanF form(f.dm, f.prompter);
        form.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(&form);
    }
}
BENCHMARK(BM_OpenPanelEditor)->Unit(benchmark::kMillisecond);

void BM_ChangeMaker(benchmark::State& state) {
    Fixture f;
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
BENCHMARK(BM_ChangeMaker)->Unit(benchmark::kMillisecond);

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
    Fixture f(types);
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
