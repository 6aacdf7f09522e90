// The simulation over the store: what a variant lacks said in words, the worked example and the
// Yekaterinburg house simulated and their monthly generation held against the generation
// window's, a measured year against its synthetic twin, and the data tool's command.

#include "../app/house_design.h"
#include "../data/fixture.h"

#include "app/demo.h"
#include "app/demo_steps.h"
#include "app/shell.h"
#include "app/sizing_apply.h"
#include "lib/months.h"
#include "simulation/simulation_store.h"
#include "simulation/simulation_text.h"
#include "simulation/sizing_store.h"
#include "solar/generation_store.h"

#include <QProcess>

using namespace ses;
using namespace ses::sim;
using namespace ses::test;

namespace {

struct ToolRun {
    int code = -1;
    QString out, err;
};

ToolRun runTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(DATA_TOOL), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The worked example's data directory with the year-round house near Yekaterinburg designed in it
// as tests/app/test_house.cpp designs it.
struct ExampleAndHouse {
    QTemporaryDir tmp;
    std::unique_ptr<Store> store;
    RecordingPrompter prompter;
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<Shell> shell;
    void build() {
        ensureApp();
        const QString dir = tmp.path() + "/Data";
        ASSERT_TRUE(createDataDirectoryWithExample(dir));
        store = Store::open(dir);
        dm = std::make_unique<TDataModule1>(*store, prompter);
        shell = std::make_unique<Shell>(*dm, prompter);
        houseLoads(*dm, *shell);
        houseEquipment(*dm);
    }
};

// The mean over the synthetic years of each month's generation before the controllers' own
// losses (what the generation window's Wmonth counts), kW*h.
std::array<double, 12> meanBeforeControl(const SimulationRun& run) {
    std::array<double, 12> m{};
    for (const YearResult& y : run.years)
        for (int i = 0; i < 12; ++i)
            m[size_t(i)] += y.months[size_t(i)].beforeControl / double(run.years.size());
    return m;
}

// The generation window's months against the simulation's.
//
// The window's Wmonth is PTotal_SP x E x Kсб x Ksp x Kt x Кшим a day: E the radiation on the
// plane of the month's tilt (the hourly transposition of the region's year), Kсб the arrays'
// coefficient for their deviation from that tilt, Kt the panels' temperature, Кшим the share PWM
// controllers take at the battery's mean charge voltage. Ksp, 0,5 in summer and 0,7 in winter,
// is a designer's allowance for everything a monthly method cannot see: the panels' temperature
// and low sun, soiling, wiring, mismatch, the controllers' working point and the days the full
// battery cannot take. The hourly simulation computes the temperature, the plane's hourly sun and
// the PWM working point itself and leaves soiling and wiring out, so it is held against the
// window's figure without Ksp: within 15 % each month (0,87 - 1,09 on these three variants). With
// Ksp the window shows 20 - 55 % less; that is the allowance, not a disagreement.
void expectMonthlyGenerationAgrees(TDataModule1& dm, qint64 kod, const SimulationRun& run) {
    const GenerationTable t = generationTable(generationInputs(dm, kod));
    ASSERT_FALSE(t.refusal) << t.refusal->toStdString();
    const std::array<double, 12> sim = meanBeforeControl(run);
    ASSERT_FALSE(t.columns.empty());
    for (const GenerationColumn& c : t.columns) {
        const int m = monthIndex(c.month);
        ASSERT_GT(m, 0);
        const double window = c.values[size_t(GenRow::Wmonth)];
        const double withoutKsp = window / c.ksp;
        const double s = sim[size_t(m - 1)];
        EXPECT_NEAR(s / withoutKsp, 1, 0.15)
            << run.variant.toStdString() << ", " << c.month.toStdString() << ": simulated " << s
            << " kW*h, the window " << window << " (Ksp " << c.ksp << ")";
    }
}

TEST(SimulationStore, WorkedExampleAndHouseAgreeWithTheGenerationWindow) {
    ExampleAndHouse e;
    ASSERT_NO_FATAL_FAILURE(e.build());
    const std::unique_ptr<Store>& store = e.store;
    TDataModule1& dm = *e.dm;

    QSqlQuery q = store->select(QStringLiteral("SELECT Kod, VarName FROM project1 ORDER BY Kod"));
    int variants = 0;
    while (q.next()) {
        ++variants;
        const qint64 kod = q.value(0).toLongLong();
        EXPECT_TRUE(simulationProblem(dm, kod).isEmpty())
            << simulationProblem(dm, kod).toStdString();
        const SimulationRun run = simulateVariant(dm, kod, 10);
        ASSERT_TRUE(run.ok()) << run.problem.toStdString();
        ASSERT_EQ(run.years.size(), size_t(10));
        for (const YearResult& y : run.years)
            EXPECT_NEAR(y.flow.arraysGot, y.flow.accounted(), 1e-9 * y.flow.arraysGot);
        expectMonthlyGenerationAgrees(dm, kod, run);
    }
    EXPECT_EQ(variants, 3);
}

TEST(SimulationStore, WhatAVariantLacksIsSaidInWords) {
    ensureApp();
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Data";
    ASSERT_TRUE(createDataDirectoryWithExample(dir));
    auto store = Store::open(dir);
    RecordingPrompter prompter;
    TDataModule1 dm(*store, prompter);
    struct Case {
        const char* what;
        const char* sql;
        const char* says;
    };
    for (const Case& c : {
             Case{"battery", "UPDATE project1 SET Tip_AKB = NULL, Cfakt_AKB = NULL WHERE Kod = 2",
                  "аккумуляторная батарея не сформирована"},
             Case{"controllers", "UPDATE proj_mas SET Tip_Ctrl = NULL WHERE Kod0 = 2",
                  "не выбраны контроллеры массивов"},
             Case{"arrays", "DELETE FROM proj_mas WHERE Kod0 = 2",
                  "солнечная батарея не сформирована"},
             Case{"loads",
                  "DELETE FROM proj_graf1; DELETE FROM proj_graf12_1; DELETE FROM proj_ep1; "
                  "DELETE FROM proj_ep12_1",
                  "заданы без интервалов"},
             Case{"weather",
                  "DELETE FROM region2 WHERE Kod0 = (SELECT Kod FROM region0 WHERE Region = "
                  "'Астрахань')",
                  "у региона \"Астрахань\" нет радиации"},
             Case{"region", "UPDATE project1 SET Region = 'Атлантида' WHERE Kod = 2",
                  "региона \"Атлантида\" нет в справочнике регионов"},
         }) {
        Transaction tr(*store);
        for (const QString& sql : QString::fromUtf8(c.sql).split(u';'))
            store->exec(sql.trimmed());
        const QString problem = simulationProblem(dm, 2);
        EXPECT_TRUE(problem.startsWith("Моделирование работы станции невозможно: ")) << c.what;
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.says))) << problem.toStdString();
        const SimulationRun run = simulateVariant(dm, 2, 1);
        EXPECT_EQ(run.problem, problem);
        EXPECT_TRUE(run.years.empty());
        // Rolled back for the next case.
    }
    EXPECT_TRUE(simulationProblem(dm, 2).isEmpty());
    EXPECT_EQ(simulateVariant(dm, 2, 1, 30).problem, "Шаг моделирования - 60 или 10 минут.");
    EXPECT_TRUE(simulationProblem(dm, 999).contains("Нет варианта"));
}

TEST(SimulationStore, DataToolSimulatesAMeasuredYearAndItsSyntheticTwin) {
    ensureApp();
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Data";
    ASSERT_EQ(runTool({"init", "--demo", dir}).code, 0);
    // The bundled weather file as a region, the weather station moved to it.
    const QString epw = QStringLiteral(CLIMATE_SAMPLES "/tmy_45.000_8.000_2005_2023.epw");
    ASSERT_EQ(runTool({"import-climate", dir, epw, "--name", "Пьемонт"}).code, 0);
    {
        auto store = Store::open(dir);
        store->exec(QStringLiteral("UPDATE project1 SET Region = 'Пьемонт' WHERE Kod = 2"));
    }
    const QString csv = tmp.path() + "/hours.csv";
    ToolRun r = runTool(
        {"simulate", dir, "--variant", "2", "--years", "3", "--step", "10", "--hours", csv});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("шаг моделирования 10 мин")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Синтетических лет погоды: 3")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Измеренный год - измеренный год")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Вероятность недоотпуска энергии (LOLP): ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Шаги первого года записаны в")) << r.out.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // A header, 365 days of 144 steps, the final newline.
    EXPECT_EQ(lines.size(), 1 + 365 * 144 + 1);
    EXPECT_TRUE(lines[0].startsWith("месяц,день,час,минута,"));
    EXPECT_TRUE(lines[1].startsWith("1,1,0,0,"));

    // Bad input is said and changes nothing.
    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    for (const Case& c : {
             Case{{"simulate", dir, "--step", "15"}, 2, "для --step: нужно 60 или 10"},
             Case{{"simulate", dir, "--years", "x"}, 2, "для --years"},
             Case{{"simulate", dir, "--hours", csv}, 2, "укажите один вариант"},
             Case{{"simulate", dir, "--variant", "77"}, 1, "Вариант с кодом 77 не найден"},
         }) {
        r = runTool(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
    }
    r = runTool({});
    EXPECT_TRUE(r.err.contains("tovrel-ses-data simulate КАТАЛОГ")) << r.err.toStdString();
}

} // namespace

// The house sized to 1 %: its own station agrees with the simulation of it, the curve runs down
// as the battery grows, and every pair of it can be built - "Применить" rebuilds the variant for
// it through the windows' operations, and the rebuilt variant simulated directly gives the pair's
// figures.
TEST(SizingStore, HouseCurveIsBuiltAndItsPointsAgreeWithTheSimulation) {
    ExampleAndHouse e;
    ASSERT_NO_FATAL_FAILURE(e.build());
    const std::unique_ptr<Store>& store = e.store;
    TDataModule1& dm = *e.dm;
    const qint64 kod = dm.tblProj1().currentKey().toLongLong();
    constexpr int kYears = 4;

    const SizingStudy s = sizeCurrentVariant(dm, 1.0, kYears);
    ASSERT_TRUE(s.ok()) << s.problem.toStdString();
    EXPECT_EQ(s.years, kYears);
    const SimulationRun direct = simulateVariant(dm, kod, kYears);
    ASSERT_TRUE(direct.ok());
    EXPECT_NEAR(s.present.summary.lolp, direct.summary.lolp, 1e-6);
    EXPECT_NEAR(s.present.summary.unusedKwh, direct.summary.unusedKwh, 1e-6);
    EXPECT_NEAR(s.present.summary.fullCycles, direct.summary.fullCycles, 1e-9);

    const std::vector<SizingPoint>& b = s.result.boundary;
    ASSERT_GE(b.size(), 2u);
    for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_TRUE(meetsTarget(b[i].summary.lolp, 1.0));
        if (i > 0) {
            EXPECT_GT(b[i].strings, b[i - 1].strings);
            EXPECT_LT(b[i].panels, b[i - 1].panels);
        }
    }
    const std::vector<QStringList> rows = sizingRows(s);
    EXPECT_EQ(rows.size(), b.size() + 1);

    for (size_t i = 0; i < b.size(); ++i) {
        const SizingApplied a = applySizing(dm, s, int(i));
        ASSERT_TRUE(a.done) << a.refusal.toStdString();
        const PanelLayout& l = s.sizing.layouts[size_t(b[i].layout)];
        QSqlQuery m = store->select(
            QStringLiteral("SELECT KolPosled, KolVetv, Tip_Ctrl FROM proj_mas WHERE Kod0 = ?"),
            {kod});
        int arrays = 0;
        while (m.next()) {
            ++arrays;
            EXPECT_EQ(m.value(0).toInt(), l.series);
            EXPECT_EQ(m.value(1).toInt(), l.strings);
            EXPECT_FALSE(m.value(2).toString().isEmpty());
        }
        EXPECT_EQ(arrays, l.arrays) << "pair " << i;
        QSqlQuery v = store->select(
            QStringLiteral("SELECT KolVetv_AKB, KolPosled_AKB FROM project1 WHERE Kod = ?"), {kod});
        ASSERT_TRUE(v.next());
        EXPECT_EQ(v.value(0).toInt(), b[i].strings);
        EXPECT_EQ(v.value(1).toInt(), s.sizing.batterySeries);
        const SimulationRun rebuilt = simulateVariant(dm, kod, kYears);
        ASSERT_TRUE(rebuilt.ok()) << rebuilt.problem.toStdString();
        EXPECT_NEAR(rebuilt.summary.lolp, b[i].summary.lolp, 1e-6) << "pair " << i;
        EXPECT_NEAR(rebuilt.summary.unusedKwh, b[i].summary.unusedKwh, 1e-6) << "pair " << i;
    }

    // A study of another variant is refused, nothing changed.
    SizingStudy other = s;
    other.variant = QStringLiteral("Другой");
    const SizingApplied refused = applySizing(dm, other, 0);
    EXPECT_FALSE(refused.done);
    EXPECT_FALSE(refused.refusal.isEmpty());
}

TEST(SizingStore, DataToolPrintsTheCurve) {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Data";
    ASSERT_EQ(runTool({"init", "--demo", dir}).code, 0);
    const ToolRun bad = runTool({"size", dir, "--variant", "1", "--target", "сто"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--target"))) << bad.err.toStdString();
    const ToolRun none = runTool({"size", dir, "--variant", "999"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("999")));
    // The weather station's curve with the demo's example prices: the cheapest station named.
    const ToolRun curve = runTool({"size", dir, "--variant", "2"});
    ASSERT_EQ(curve.code, 0) << curve.err.toStdString();
    EXPECT_TRUE(
        curve.out.contains(QStringLiteral("Самая дешевая за срок службы станция на кривой: №")))
        << curve.out.toStdString();
    EXPECT_TRUE(curve.out.contains(QStringLiteral("самая дешевая\n")) ||
                curve.out.contains(QStringLiteral("наименьшая, самая дешевая\n")))
        << curve.out.toStdString();
}
