// Start-up of the program (process start to main window shown) and the copy of a large project.
// Floors in the same run: starting a process that does nothing, and the set-based copy of the
// same project in plain SQL (one INSERT ... SELECT per table).

#include "data/data_dir.h"
#include "data/data_module.h"
#include "data/record_copy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ses;

namespace {

QString g_program;

void runProcess(benchmark::State& state, const QString& exe, const QStringList& args) {
    for (auto _ : state) {
        QProcess p;
        p.start(exe, args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            state.SkipWithError("the process failed");
    }
}

void BM_ProcessBaseline(benchmark::State& state) {
    runProcess(state, QStringLiteral("/bin/true"), {});
}
BENCHMARK(BM_ProcessBaseline)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartUpSmoke(benchmark::State& state) {
    // A copy of the program in its own folder, with its data directory already created.
    QTemporaryDir tmp;
    const QString exe = tmp.path() + "/tovrel-ses";
    QFile::copy(g_program, exe);
    initDataDirectory(tmp.path() + "/Data");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    runProcess(state, exe, {QStringLiteral("--smoke")});
}
BENCHMARK(BM_StartUpSmoke)->Unit(benchmark::kMillisecond)->Iterations(10);

// A project of `variants` variants, each with 12 day rows, 5 AC loads of 3 schedules (24
// intervals and 12 monthly rows each) and 2 DC schedules alike.
int buildProject(Store& s, int variants) {
    Transaction tr(s);
    s.exec("INSERT INTO project0 (Name) VALUES ('Большой проект')");
    const int project = 1;
    const auto schedule = [&s](const char* table, const char* intervals, const char* months,
                               qint64 owner) {
        s.exec(QStringLiteral("INSERT INTO %1 (Kod0, SutGrafName, MonthName1, MonthName2) VALUES "
                              "(?, 'График', 'январь', 'декабрь')")
                   .arg(table),
               {owner});
        const qint64 kod = s.count(table);
        for (int i = 0; i < 24; ++i)
            s.exec(QStringLiteral("INSERT INTO %1 (Kod0, T1, T2, P) VALUES (?, ?, ?, 100)")
                       .arg(intervals),
                   {kod, i, i + 1});
        for (int m = 0; m < 12; ++m)
            s.exec(QStringLiteral("INSERT INTO %1 (Kod0, MonthName, Wsut_dark, Wmax_dark) VALUES "
                                  "(?, 'январь', 900, 950)")
                       .arg(months),
                   {kod});
    };
    for (int v = 0; v < variants; ++v) {
        s.exec("INSERT INTO project1 (Kod0, VarName, Uses) VALUES (?, ?, 24)",
               {project, QString("Вариант %1").arg(v + 1)});
        const qint64 variant = s.count("project1");
        for (int m = 0; m < 12; ++m)
            s.exec("INSERT INTO proj_sunday (Kod0, MonthName, Voshod10, Zakat10, TempAB) VALUES "
                   "(?, 'январь', 8, 17, 5)",
                   {variant});
        for (int l = 0; l < 5; ++l) {
            s.exec("INSERT INTO proj_inv (Kod0, Nagr_Name, Pnom30min) VALUES (?, 'Нагрузка', 500)",
                   {variant});
            const qint64 load = s.count("proj_inv");
            for (int g = 0; g < 3; ++g)
                schedule("proj_graf0", "proj_graf1", "proj_gr_prm", load);
        }
        for (int d = 0; d < 2; ++d)
            schedule("proj_graf12_0", "proj_graf12_1", "proj_gr12_prm", variant);
    }
    tr.commit();
    return project;
}

void BM_CopyProject(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir tmp;
        initDataDirectory(tmp.path(), InitContent::Bare);
        auto store = Store::open(tmp.path());
        const int project = buildProject(*store, int(state.range(0)));
        state.ResumeTiming();
        copyProject(*store, project, QStringLiteral("Копия"));
    }
}
BENCHMARK(BM_CopyProject)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(100);

// The floor of a copy: one INSERT ... SELECT per table, keys moved by a fixed offset (past the
// largest key of the table, and of the master for Kod0), the rows found by their masters' keys.
void setBasedCopy(Store& s, int project) {
    struct Table {
        const char* name;
        const char* master; // nullptr: project1 under the project
    };
    const Table tables[] = {
        {"project1", nullptr},
        {"proj_mas", "project1"},
        {"proj_sunday", "project1"},
        {"proj_inv", "project1"},
        {"proj_graf0", "proj_inv"},
        {"proj_graf1", "proj_graf0"},
        {"proj_time", "proj_graf0"},
        {"proj_gr_prm", "proj_graf0"},
        {"proj_ep0", "proj_graf0"},
        {"proj_ep1", "proj_ep0"},
        {"proj_graf12_0", "project1"},
        {"proj_graf12_1", "proj_graf12_0"},
        {"proj_time12", "proj_graf12_0"},
        {"proj_gr12_prm", "proj_graf12_0"},
        {"proj_ep12_0", "proj_graf12_0"},
        {"proj_ep12_1", "proj_ep12_0"},
    };
    Transaction tr(s);
    s.exec("INSERT INTO project0 (Name, ProjOwner, ProjDate, ProjTime, ProjMemo) SELECT 'Копия', "
           "ProjOwner, ProjDate, ProjTime, ProjMemo FROM project0 WHERE Kod = ?",
           {project});
    QSqlQuery np = s.select("SELECT max(Kod) FROM project0");
    np.next();
    QHash<QString, qint64> offset;
    QHash<QString, QString> source; // the source rows of each table, as a condition on Kod
    for (const Table& t : tables) {
        QSqlQuery m = s.select(QStringLiteral("SELECT COALESCE(max(Kod), 0) FROM %1").arg(t.name));
        m.next();
        offset[t.name] = m.value(0).toLongLong();
    }
    for (const Table& t : tables) {
        QStringList columns;
        for (const ColumnDef& c : findTable(t.name)->columns)
            if (!c.calculated && c.name != "Kod" && c.name != "Kod0")
                columns << c.name;
        const QString list = columns.join(',');
        const QString where = t.master ? QStringLiteral("Kod0 IN (SELECT Kod FROM %1 WHERE %2)")
                                             .arg(t.master, source[t.master])
                                       : QStringLiteral("Kod0 = %1").arg(project);
        source[t.name] = where;
        const QString kod0 = t.master ? QStringLiteral("Kod0 + %1").arg(offset[t.master])
                                      : QString::number(np.value(0).toLongLong());
        s.exec(QStringLiteral("INSERT INTO %1 (Kod, Kod0, %2) SELECT Kod + %3, %4, %2 FROM %1 "
                              "WHERE %5 ORDER BY Kod")
                   .arg(t.name, list)
                   .arg(offset[t.name])
                   .arg(kod0, where));
    }
    tr.commit();
}

void BM_SetBasedCopyFloor(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir tmp;
        initDataDirectory(tmp.path(), InitContent::Bare);
        auto store = Store::open(tmp.path());
        const int project = buildProject(*store, int(state.range(0)));
        state.ResumeTiming();
        setBasedCopy(*store, project);
    }
}
BENCHMARK(BM_SetBasedCopyFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(100);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    g_program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tovrel-ses"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
