// The recalculation chain for a variant of 5, 20 and 100 AC loads with 4 schedules each and 10 DC
// schedules, against its floor in the same run: reading every row it reads through a few joined
// queries. The tilt search alone and the chain's parts show where the rest goes.

#include "app/recalc.h"
#include "data/data_dir.h"
#include "lib/months.h"
#include "solar/insolation.h"
#include "solar/sizing_store.h"
#include "storage/capacity_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ses;

namespace {

void addSchedule(Store& s, const char* table, const char* months, const char* intervals,
                 qint64 owner, int k) {
    s.exec(QStringLiteral(
               "INSERT INTO %1 (Kod0, SutGrafName, MonthName1, MonthName2, Wp_sut, Pnom30min, "
               "Pmax10min, Wp_pik) VALUES (?, 'График', 'январь', 'декабрь', ?, ?, ?, ?)")
               .arg(table),
           {owner, 2000 + k, 300, 600, 1200});
    const qint64 schedule = s.count(table);
    for (const QString& m : monthNames())
        s.exec(QStringLiteral(
                   "INSERT INTO %1 (Kod0, MonthName, Wsut_dark, Wmax_dark) VALUES (?, ?, ?, ?)")
                   .arg(months),
               {schedule, m, 900 + k, 900 + k});
    for (int h = 0; h < 24; ++h)
        s.exec(
            QStringLiteral("INSERT INTO %1 (Kod0, T1, T2, P) VALUES (?, ?, ?, ?)").arg(intervals),
            {schedule, h, h + 1, 50 + (h * 37 + k) % 300});
}

void BM_TiltSearch(benchmark::State& state) {
    std::vector<LossRow> loss;
    for (int a = 0; a <= 260; a += 5)
        loss.push_back({double(a), std::min(90.0, a * 0.6)});
    RegionYear year;
    for (int m = 0; m < 12; ++m)
        year[m] = RegionMonthData{1.0 + m % 6, 5, 30.0 + 4 * std::abs(m - 6)};
    std::array<double, 12> req{};
    for (int m = 0; m < 12; ++m)
        req[m] = 1000 + 300 * std::abs(m - 6);
    for (auto _ : state)
        benchmark::DoNotOptimize(requiredPowerAndTilt(req, year, loss));
}
BENCHMARK(BM_TiltSearch)->Unit(benchmark::kMicrosecond);

// A variant of `loads` AC loads with 4 schedules each and 10 DC schedules, each schedule with 24
// intervals and 12 monthly rows.
struct ChainVariant {
    QTemporaryDir tmp;
    std::unique_ptr<Store> store;
    RecordingPrompter p;
    std::unique_ptr<TDataModule1> dm;

    explicit ChainVariant(int loads) {
        initDataDirectory(tmp.path());
        store = Store::open(tmp.path());
        Transaction tr(*store);
        store->exec("INSERT INTO project0 (Name) VALUES ('Проект')");
        store->exec(
            "INSERT INTO project1 (Kod0, VarName, ParamNagr, Uses, Region, Poteri_AKB, "
            "Poteri_Ctrl, GlubRazryad_AKB, Ksp_summer, Ksp_winter, SutCikl, Krazr_nom, "
            "Krazr_max, Krazr_pik, DefTipAKB_Ctrl) VALUES (1, 'Большой', 1, 24, 'Москва', 20, 10, "
            "30, 0.5, 0.7, 1, 10, 5, 1, 'AGM')");
        for (const QString& m : monthNames())
            store->exec("INSERT INTO proj_sunday (Kod0, MonthName, Voshod10, Zakat10, TempAB) "
                        "VALUES (1, ?, 8, 17, 15)",
                        {m});
        for (int l = 0; l < loads; ++l) {
            store->exec(
                "INSERT INTO proj_inv (Kod0, Nagr_Name, Kpd_Inv) VALUES (1, 'Нагрузка', 0.9)");
            const qint64 load = store->count("proj_inv");
            for (int g = 0; g < 4; ++g)
                addSchedule(*store, "proj_graf0", "proj_gr_prm", "proj_graf1", load, l * 4 + g);
        }
        for (int d = 0; d < 10; ++d)
            addSchedule(*store, "proj_graf12_0", "proj_gr12_prm", "proj_graf12_1", 1, d);
        tr.commit();
        dm = std::make_unique<TDataModule1>(*store, p);
    }
};

void BM_RecalcChain(benchmark::State& state) {
    ChainVariant v(int(state.range(0)));
    for (auto _ : state) {
        const ChainResult r = runRecalcChain(*v.dm);
        if (!r.problems.isEmpty())
            state.SkipWithError("the chain reported problems");
    }
}
BENCHMARK(BM_RecalcChain)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(20)->Arg(100);

// The floor of the chain: every row it reads, read by a few joined queries through the engine.
void BM_ChainInputsRawSql(benchmark::State& state) {
    ChainVariant v(int(state.range(0)));
    const QStringList queries = {
        "SELECT * FROM project1 WHERE Kod = 1",
        "SELECT SutGr_Pnom_Time, SutGr_Pmax_Time FROM param",
        "SELECT MonthName, Voshod10, Zakat10, TempAB FROM proj_sunday WHERE Kod0 = 1 ORDER BY Kod",
        "SELECT r1.MonthName, r1.P, r1.Tsred, r1.B FROM region0 r0 JOIN region1 r1 ON r1.Kod0 = "
        "r0.Kod WHERE r0.Region = 'Москва' ORDER BY r1.Kod",
        "SELECT Ugol, K FROM Kproiz2 ORDER BY Ugol",
        "SELECT T, K FROM Ktemp ORDER BY T",
        "SELECT i.Kod, i.Kpd_Inv, i.Nagr_Name, g.Kod, g.MonthName1, g.MonthName2, g.Wp_sut, "
        "g.Pnom30min, g.Pmax10min, g.Wp_pik, g.SutGrafName FROM proj_inv i JOIN proj_graf0 g ON "
        "g.Kod0 = i.Kod WHERE i.Kod0 = 1 ORDER BY i.Kod, g.Kod",
        "SELECT m.Kod0, m.MonthName, m.Wsut_dark, m.Wmax_dark FROM proj_inv i JOIN proj_graf0 g "
        "ON g.Kod0 = i.Kod JOIN proj_gr_prm m ON m.Kod0 = g.Kod WHERE i.Kod0 = 1 ORDER BY m.Kod0, "
        "m.Kod",
        "SELECT t.Kod0, t.T1, t.T2, t.P FROM proj_inv i JOIN proj_graf0 g ON g.Kod0 = i.Kod JOIN "
        "proj_graf1 t ON t.Kod0 = g.Kod WHERE i.Kod0 = 1 ORDER BY t.Kod0, t.Kod",
        "SELECT c.Kod0, c.Kod, c.Name, c.SPnom, c.SPpik, c.ClearSinus, c.Rejim FROM proj_inv i "
        "JOIN proj_graf0 g ON g.Kod0 = i.Kod JOIN proj_ep0 c ON c.Kod0 = g.Kod WHERE i.Kod0 = 1 "
        "ORDER BY c.Kod0, c.Kod",
        "SELECT Kod, MonthName1, MonthName2, Wp_sut, Pnom30min, Pmax10min, Wp_pik, SutGrafName "
        "FROM proj_graf12_0 WHERE Kod0 = 1 ORDER BY Kod",
        "SELECT m.Kod0, m.MonthName, m.Wsut_dark, m.Wmax_dark FROM proj_graf12_0 g JOIN "
        "proj_gr12_prm m ON m.Kod0 = g.Kod WHERE g.Kod0 = 1 ORDER BY m.Kod0, m.Kod",
        "SELECT t.Kod0, t.T1, t.T2, t.P FROM proj_graf12_0 g JOIN proj_graf12_1 t ON t.Kod0 = "
        "g.Kod WHERE g.Kod0 = 1 ORDER BY t.Kod0, t.Kod",
        "SELECT c.Kod0, c.Kod, c.Name, c.SPnom, c.SPpik, c.Rejim FROM proj_graf12_0 g JOIN "
        "proj_ep12_0 c ON c.Kod0 = g.Kod WHERE g.Kod0 = 1 ORDER BY c.Kod0, c.Kod",
    };
    for (auto _ : state) {
        double sum = 0;
        for (const QString& sql : queries) {
            EngineQuery q(*v.store, sql);
            while (q.next())
                sum += q.number(1).value_or(0);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ChainInputsRawSql)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(20)->Arg(100);

// The chain as the variant dialog's "ОК" runs it: a parameter changed, the schedules' monthly
// rows rebuilt, then the chain, in one transaction.
void BM_VariantDialogChain(benchmark::State& state) {
    ChainVariant v(int(state.range(0)));
    int turn = 0;
    for (auto _ : state) {
        runWithChain(*v.dm, ChainTrigger::VariantEdited, [&] {
            View& var = v.dm->tblProj1();
            var.edit();
            var["Ksp_winter"].setFloat(0.7 + 0.01 * (++turn % 2));
            return var.post();
        });
    }
}
BENCHMARK(BM_VariantDialogChain)->Unit(benchmark::kMillisecond)->Arg(20);

// The chain's parts for 20 loads: 1 the solar power alone; 2 reading the capacity inputs; 3 the
// capacity from inputs already read.
void BM_ChainParts(benchmark::State& state) {
    ChainVariant v(20);
    const int part = int(state.range(0));
    const CapacityInputs inputs = capacityInputs(*v.dm, 1);
    for (auto _ : state) {
        if (part == 1)
            benchmark::DoNotOptimize(requiredSolarPower(*v.dm));
        else if (part == 2)
            benchmark::DoNotOptimize(capacityInputs(*v.dm, 1));
        else
            benchmark::DoNotOptimize(requiredCapacity(inputs));
    }
}
BENCHMARK(BM_ChainParts)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2)->Arg(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
