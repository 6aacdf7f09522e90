// The variant test: the pure test on a large snapshot (100 AC loads, each with the schedules of
// the example's first load, 10 arrays, 10 DC schedules of 20 consumers each) is the baseline;
// reading that variant by key from the store and testing it is measured in the same run. The
// year section too: the station read for the simulation (what the main window's enabling rule
// reads on every refresh), beside the chain's one read of the loads it shares, and the whole
// simulation of the example's year-round variant through the settings' weather years.

#include "app/demo.h"
#include "data/data_dir.h"
#include "data/data_module.h"
#include "lib/prompter.h"
#include "reports/variant_snapshot.h"
#include "simulation/simulation_store.h"
#include "storage/capacity_store.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ses;

namespace {

// Copies of the first row of `table` under master `kod` until it has `count` rows there.
void grow(Store& store, const QString& table, const QVariant& kod, int count) {
    QStringList columns;
    for (QSqlQuery q = store.select(QStringLiteral("PRAGMA table_info(%1)").arg(table)); q.next();)
        if (q.value(1).toString() != QLatin1String("Kod"))
            columns << q.value(1).toString();
    const QString list = columns.join(QStringLiteral(", "));
    for (;;) {
        QSqlQuery n = store.select(
            QStringLiteral("SELECT COUNT(*), MIN(Kod) FROM %1 WHERE Kod0 = ?").arg(table), {kod});
        n.next();
        if (n.value(0).toInt() >= count || n.value(1).isNull())
            return;
        store.exec(
            QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1 WHERE Kod = ?").arg(table, list),
            {n.value(1)});
    }
}

// The schedules of a load, with their intervals, time periods, monthly rows and consumers.
const struct Branch {
    const char* table;
    std::vector<Branch> details;
} kLoadBranch{
    "proj_graf0",
    {{"proj_graf1", {}}, {"proj_time", {}}, {"proj_gr_prm", {}}, {"proj_ep0", {{"proj_ep1", {}}}}}};

QString columnsBut(Store& store, const QString& table) {
    QStringList columns;
    for (QSqlQuery q = store.select(QStringLiteral("PRAGMA table_info(%1)").arg(table)); q.next();)
        if (q.value(1).toString() != QLatin1String("Kod") &&
            q.value(1).toString() != QLatin1String("Kod0"))
            columns << q.value(1).toString();
    return columns.join(QStringLiteral(", "));
}

// Copies the rows of `b` under `from` (with their own details) under `to`.
void copyBranch(Store& store, const Branch& b, const QVariant& from, const QVariant& to) {
    const QString table = QString::fromLatin1(b.table);
    const QString list = columnsBut(store, table);
    std::vector<QVariant> sources;
    for (QSqlQuery q = store.select(
             QStringLiteral("SELECT Kod FROM %1 WHERE Kod0 = ? ORDER BY Kod").arg(table), {from});
         q.next();)
        sources.push_back(q.value(0));
    for (const QVariant& kod : sources) {
        store.exec(QStringLiteral("INSERT INTO %1 (Kod0, %2) SELECT ?, %2 FROM %1 WHERE Kod = ?")
                       .arg(table, list),
                   {to, kod});
        QSqlQuery n = store.select(QStringLiteral("SELECT max(Kod) FROM %1").arg(table));
        n.next();
        for (const Branch& d : b.details)
            copyBranch(store, d, kod, n.value(0));
    }
}

struct Large {
    Large() {
        createDataDirectoryWithExample(tmp.path());
        store = Store::open(tmp.path());
        {
            Transaction tr(*store);
            grow(*store, QStringLiteral("proj_inv"), 1, 100);
            // Each grown load carries the schedules of the first one.
            QSqlQuery first = store->select("SELECT min(Kod) FROM proj_inv WHERE Kod0 = 1");
            first.next();
            for (QSqlQuery l = store->select(
                     "SELECT Kod FROM proj_inv WHERE Kod0 = 1 AND Kod <> ? AND NOT EXISTS "
                     "(SELECT 1 FROM proj_graf0 g WHERE g.Kod0 = proj_inv.Kod) ORDER BY Kod",
                     {first.value(0)});
                 l.next();)
                copyBranch(*store, kLoadBranch, first.value(0), l.value(0));
            grow(*store, QStringLiteral("proj_mas"), 1, 10);
            grow(*store, QStringLiteral("proj_graf12_0"), 1, 10);
            for (QSqlQuery g =
                     store->select(QStringLiteral("SELECT Kod FROM proj_graf12_0 WHERE Kod0 = 1"));
                 g.next();) {
                // A schedule copied without consumers gets those of the first one.
                QSqlQuery has =
                    store->select(QStringLiteral("SELECT COUNT(*) FROM proj_ep12_0 WHERE Kod0 = ?"),
                                  {g.value(0)});
                has.next();
                if (has.value(0).toInt() == 0)
                    store->exec(
                        QStringLiteral("INSERT INTO proj_ep12_0 (Kod0, Name, Unom) SELECT ?, Name, "
                                       "Unom FROM proj_ep12_0 WHERE Kod0 = (SELECT MIN(Kod) FROM "
                                       "proj_graf12_0 WHERE Kod0 = 1)"),
                        {g.value(0)});
                grow(*store, QStringLiteral("proj_ep12_0"), g.value(0), 20);
            }
            tr.commit();
        }
        dm = std::make_unique<TDataModule1>(*store, prompter);
        snapshot = variantSnapshot(*dm, 1);
    }
    QTemporaryDir tmp;
    std::unique_ptr<Store> store;
    RecordingPrompter prompter;
    std::unique_ptr<TDataModule1> dm;
    VariantSnapshot snapshot;
};

Large& large() {
    static Large l;
    return l;
}

void BM_PureTest(benchmark::State& state) {
    const VariantSnapshot& s = large().snapshot;
    state.counters["loads"] = double(s.loads.size());
    state.counters["arrays"] = double(s.arrays.size());
    state.counters["dc"] = double(s.dc.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(testVariant(s));
}
BENCHMARK(BM_PureTest)->Unit(benchmark::kMicrosecond);

void BM_ReadAndTest(benchmark::State& state) {
    TDataModule1& dm = *large().dm;
    for (auto _ : state)
        benchmark::DoNotOptimize(shownTestLines(testVariant(variantSnapshot(dm, 1))));
}
BENCHMARK(BM_ReadAndTest)->Unit(benchmark::kMillisecond);

// The chain's one read of the variant's loads, which the station read shares: its floor.
void BM_ChainSnapshotRead(benchmark::State& state) {
    TDataModule1& dm = *large().dm;
    for (auto _ : state)
        benchmark::DoNotOptimize(chainSnapshot(dm, 1));
}
BENCHMARK(BM_ChainSnapshotRead)->Unit(benchmark::kMillisecond);

// What the main window's rule of "Моделирование работы станции..." reads on every refresh.
void BM_SimulationProblem(benchmark::State& state) {
    TDataModule1& dm = *large().dm;
    for (auto _ : state)
        benchmark::DoNotOptimize(sim::simulationProblem(dm, 1));
}
BENCHMARK(BM_SimulationProblem)->Unit(benchmark::kMillisecond);

// The year section of the example's year-round variant (the settings' weather years, hourly).
void BM_YearSection(benchmark::State& state) {
    TDataModule1& dm = *large().dm;
    const sim::SimulationRun first = sim::simulateVariant(dm, 2);
    state.counters["years"] = double(first.years.size());
    state.counters["simulated"] = first.ok() ? 1 : 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sim::simulateVariant(dm, 2));
}
BENCHMARK(BM_YearSection)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
