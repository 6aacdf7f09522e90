// The rows a copy, a recalculation and a catalog import leave in the database, compared table by
// table with the rows recorded in stored_rows.txt: on the worked example and on a generated
// project of several variants, so that a faster way of writing them cannot change what is
// written. SES_STORED_ROWS_WRITE=<file> records the figures anew; SES_STORED_ROWS_DUMP=<folder>
// writes every step's rows in full, to compare two builds line by line.

#include "../data/fixture.h"

#include "app/demo.h"
#include "app/recalc.h"
#include "data/catalog_csv.h"
#include "data/record_copy.h"
#include "load/book_figures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace ses;
using namespace ses::test;

namespace {

// The tables whose rows a rebuild of the monthly rows may write anew: nothing refers to their
// keys, so from the recalculations on they are compared by owner and content in key order.
const QStringList kRewritten = {"proj_graf1",    "proj_time",   "proj_gr_prm",
                                "proj_graf12_1", "proj_time12", "proj_gr12_prm"};

QStringList tableRows(Store& store, const TableDef& t, bool withoutRewrittenKeys) {
    const bool keyless = withoutRewrittenKeys && kRewritten.contains(t.name);
    QSqlQuery q =
        store.select(keyless ? QStringLiteral("SELECT * FROM \"%1\" ORDER BY Kod0, Kod").arg(t.name)
                             : QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t.name));
    QStringList rows;
    while (q.next()) {
        QStringList row;
        for (int c = keyless ? 1 : 0; c < q.record().count(); ++c)
            row << (q.isNull(c) ? QStringLiteral("<null>") : q.value(c).toString());
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

class StoredRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApp();
        ASSERT_TRUE(createDataDirectoryWithExample(m_tmp.path()));
        store = Store::open(m_tmp.path());
        // The example takes the day it was made; the comparison must not.
        store->exec("UPDATE project0 SET ProjDate = '2026-06-01', ProjTime = '12:00:00'");
        generateProject();
        dm = std::make_unique<TDataModule1>(*store, prompter);
        QFile f(QStringLiteral(STORED_ROWS));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
            expected.insert(line.section(' ', 0, 1), line.section(' ', 2));
    }

    // A project of three variants built from the example's first variant: AC loads with
    // schedules of intervals, time periods and consumers, DC schedules likewise, each with its
    // own figures, so that every branch of the tree has several rows.
    void generateProject() {
        Transaction tr(*store);
        store->exec("INSERT INTO project0 (Name, ProjOwner, ProjDate, ProjTime, ProjMemo) VALUES "
                    "('Поселок', 'Владелец', '2026-03-02', '09:30:00', 'примечание')");
        const qint64 project = value("SELECT max(Kod) FROM project0").toLongLong();
        QStringList columns;
        for (const ColumnDef& c : findTable("project1")->columns)
            if (c.name != "Kod" && c.name != "Kod0" && c.name != "VarName")
                columns << c.name;
        const QString list = columns.join(',');
        const QStringList months = {"январь",   "февраль", "март",   "апрель",
                                    "май",      "июнь",    "июль",   "август",
                                    "сентябрь", "октябрь", "ноябрь", "декабрь"};
        int seed = 7;
        const auto next = [&seed](int range) {
            seed = (seed * 1103515245 + 12345) & 0x7fffffff;
            return seed % range;
        };
        for (int v = 0; v < 3; ++v) {
            store->exec(QStringLiteral("INSERT INTO project1 (Kod0, VarName, %1) SELECT ?, ?, %1 "
                                       "FROM project1 ORDER BY Kod LIMIT 1")
                            .arg(list),
                        {project, QStringLiteral("Вариант %1").arg(v + 1)});
            const qint64 variant = value("SELECT max(Kod) FROM project1").toLongLong();
            store->exec("UPDATE project1 SET Ksp_winter = ?, GlubRazryad_AKB = ? WHERE Kod = ?",
                        {0.5 + 0.1 * v, 30 + 10 * v, variant});
            for (int m = 0; m < 12; ++m)
                store->exec("INSERT INTO proj_sunday (Kod0, MonthName, Voshod10, Zakat10, TempAB) "
                            "VALUES (?, ?, ?, ?, ?)",
                            {variant, months[m], 6 + next(3), 16 + next(4), next(25) - 5});
            for (int a = 0; a < 2; ++a)
                store->exec("INSERT INTO proj_mas (Kod0, NameMassive, KolPosled, KolVetv, Pmas) "
                            "VALUES (?, ?, ?, ?, ?)",
                            {variant, QStringLiteral("Массив %1").arg(a + 1), 1 + a, 2, 300 * a});
            const auto schedule = [&](const char* table, const char* intervals, const char* times,
                                      const char* monthly, const char* consumers, const char* works,
                                      qint64 owner, bool ac) {
                store->exec(QStringLiteral("INSERT INTO %1 (Kod0, SutGrafName, MonthName1, "
                                           "MonthName2, Wp_sut, Pnom30min, Pmax10min, Wp_pik) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(table),
                            {owner, QStringLiteral("График %1").arg(next(100)), months[next(3)],
                             months[9 + next(3)], 1000 + next(2000), 100 + next(300),
                             200 + next(400), 50 + next(90)});
                const qint64 s =
                    value(QStringLiteral("SELECT max(Kod) FROM %1").arg(table)).toLongLong();
                double t = 0;
                while (t < 24) {
                    const double end = std::min(24.0, t + 0.5 * (1 + next(6)));
                    store->exec(QStringLiteral("INSERT INTO %1 (Kod0, T1, T2, P) VALUES (?, ?, "
                                               "?, ?)")
                                    .arg(intervals),
                                {s, t, end, 10 * next(40)});
                    t = end;
                }
                for (int k = 0; k < 2; ++k)
                    store->exec(
                        QStringLiteral("INSERT INTO %1 (Kod0, T1, T2) VALUES (?, ?, ?)").arg(times),
                        {s, 6 + 8 * k, 9 + 8 * k});
                for (int m = 0; m < 12; ++m)
                    store->exec(QStringLiteral("INSERT INTO %1 (Kod0, MonthName, Wsut_dark, "
                                               "Wmax_dark) VALUES (?, ?, ?, ?)")
                                    .arg(monthly),
                                {s, months[m], 300 + next(500), 300 + next(600)});
                for (int c = 0; c < 2; ++c) {
                    if (ac)
                        store->exec(
                            QStringLiteral("INSERT INTO %1 (Kod0, Name, Pnom, Ppik, "
                                           "Kol_vo, SPnom, SPpik, Rejim) VALUES (?, ?, ?, "
                                           "?, 2, ?, ?, 'Н')")
                                .arg(consumers),
                            {s, QStringLiteral("Прибор %1").arg(c), 40.5 + c, 80, 81 + 2 * c, 160});
                    else
                        store->exec(
                            QStringLiteral("INSERT INTO %1 (Kod0, Name, Unom, Pnom, Ppik, "
                                           "Kol_vo, SPnom, SPpik, Rejim) VALUES (?, ?, 12, "
                                           "?, ?, 1, ?, ?, 'Н')")
                                .arg(consumers),
                            {s, QStringLiteral("Датчик %1").arg(c), 5 + c, 5 + c, 5 + c, 5 + c});
                    const qint64 ep =
                        value(QStringLiteral("SELECT max(Kod) FROM %1").arg(consumers))
                            .toLongLong();
                    store->exec(
                        QStringLiteral("INSERT INTO %1 (Kod0, T1, T2) VALUES (?, ?, ?)").arg(works),
                        {ep, 1 + next(5), 12 + next(10)});
                }
            };
            for (int l = 0; l < 3; ++l) {
                store->exec("INSERT INTO proj_inv (Kod0, Nagr_Name, Kpd_Inv, Pnom30min) VALUES "
                            "(?, ?, 0.9, ?)",
                            {variant, QStringLiteral("Нагрузка %1").arg(l + 1), 100 * l});
                const qint64 load = value("SELECT max(Kod) FROM proj_inv").toLongLong();
                for (int g = 0; g < 2; ++g)
                    schedule("proj_graf0", "proj_graf1", "proj_time", "proj_gr_prm", "proj_ep0",
                             "proj_ep1", load, true);
            }
            for (int d = 0; d < 2; ++d)
                schedule("proj_graf12_0", "proj_graf12_1", "proj_time12", "proj_gr12_prm",
                         "proj_ep12_0", "proj_ep12_1", variant, false);
        }
        // A larger panel catalog.
        for (int m = 0; m < 3; ++m) {
            store->exec("INSERT INTO SunPanel0 (Company, UseSP) VALUES (?, 1)",
                        {QStringLiteral("Производитель %1").arg(m + 1)});
            const qint64 maker = value("SELECT max(Kod) FROM SunPanel0").toLongLong();
            for (int i = 0; i < 100; ++i)
                store->exec("INSERT INTO SunPanel1 (Kod0, Tip, Structure, P, Unom, H, S, Voc, "
                            "Isc, Vmp, Imp, Kpd, UseSP, TK_Pmax, TK_Vos) VALUES (?, ?, 'моно', "
                            "?, ?, 1500, 700, ?, ?, ?, ?, 18, ?, ?, -0.3)",
                            {maker, QStringLiteral("П-%1-%2").arg(m).arg(i), 50 + 5 * i,
                             i % 2 ? 24 : 12, 21.7 + i % 7, 5.25, 18.1, 4.75, i % 3 ? 1 : 0,
                             -0.41 + 0.01 * (i % 4)});
        }
        tr.commit();
    }

    QVariant value(const QString& sql) {
        QSqlQuery q = store->select(sql);
        return q.next() ? q.value(0) : QVariant();
    }

    // Compares (or records) every table after the step.
    void check(const QString& step, bool withoutRewrittenKeys = false) {
        for (const TableDef& t : allTables()) {
            const QStringList rows = tableRows(*store, t, withoutRewrittenKeys);
            const QString figure =
                QStringLiteral("%1 %2")
                    .arg(rows.size())
                    .arg(QString::fromLatin1(
                        QCryptographicHash::hash(rows.join('\n').toUtf8(), QCryptographicHash::Sha1)
                            .toHex()
                            .left(16)));
            const QString key = step + QLatin1Char(' ') + t.name;
            recorded << key + QLatin1Char(' ') + figure;
            if (!qEnvironmentVariableIsSet("SES_STORED_ROWS_WRITE")) {
                EXPECT_EQ(expected.value(key).toStdString(), figure.toStdString())
                    << "rows of " << t.name.toStdString() << " after " << step.toStdString();
            }
            const QString dumpDir = qEnvironmentVariable("SES_STORED_ROWS_DUMP");
            if (!dumpDir.isEmpty() && !rows.isEmpty()) {
                QDir().mkpath(dumpDir + '/' + step);
                QFile f(dumpDir + '/' + step + '/' + t.name + ".txt");
                if (f.open(QIODevice::WriteOnly))
                    f.write((rows.join('\n') + '\n').toUtf8());
            }
        }
    }

    void TearDown() override {
        const QString out = qEnvironmentVariable("SES_STORED_ROWS_WRITE");
        if (out.isEmpty())
            return;
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write((recorded.join('\n') + '\n').toUtf8());
    }

    void makeCurrent(int project, int variant) {
        ASSERT_TRUE(dm->tblProj0().locate("Kod", project));
        ASSERT_TRUE(dm->tblProj1().locate("Kod", variant));
    }

    QList<QPair<int, int>> variants() {
        QList<QPair<int, int>> out;
        for (QSqlQuery q = store->select("SELECT Kod0, Kod FROM project1 ORDER BY Kod"); q.next();)
            out << qMakePair(q.value(0).toInt(), q.value(1).toInt());
        return out;
    }

    QTemporaryDir m_tmp;
    RecordingPrompter prompter;
    std::unique_ptr<Store> store;
    std::unique_ptr<TDataModule1> dm;
    QHash<QString, QString> expected;
    QStringList recorded;
};

TEST_F(StoredRowsTest, CopiesOfTheExampleAndOfAGeneratedProject) {
    check("start");
    int steps = 0;
    copyProject(*store, 1, "Копия примера", [&] { ++steps; });
    check("copy-example");
    const int generated = value("SELECT Kod FROM project0 WHERE Name = 'Поселок'").toInt();
    copyProject(*store, generated, "Копия поселка", [&] { ++steps; });
    check("copy-generated");
    const int variant = value("SELECT max(Kod) FROM project1 WHERE Kod0 = 1").toInt();
    copyVariant(*store, variant, generated, "Вариант примера", [&] { ++steps; });
    const int first =
        value(QStringLiteral("SELECT min(Kod) FROM project1 WHERE Kod0 = %1").arg(generated))
            .toInt();
    copyVariant(*store, first, 1, "Еще вариант");
    check("copy-variants");
    EXPECT_GT(steps, 0);
}

TEST_F(StoredRowsTest, RecalculationsOfEveryVariant) {
    for (const auto& [project, variant] : variants()) {
        makeCurrent(project, variant);
        runRecalcChain(*dm);
    }
    check("chain", true);
    // The variant dialog's save: new parameters, then the monthly rows and the chain.
    for (const auto& [project, variant] : variants()) {
        makeCurrent(project, variant);
        runWithChain(*dm, ChainTrigger::VariantEdited, [&] {
            View& v = dm->tblProj1();
            v.edit();
            v["Ksp_winter"].setFloat(v["Ksp_winter"].asFloat() + 0.05);
            v["GlubRazryad_AKB"].setFloat(v["GlubRazryad_AKB"].asFloat() + 5);
            return v.post();
        });
    }
    check("variant-edited", true);
    for (const auto& [project, variant] : variants()) {
        makeCurrent(project, variant);
        recalcVariant(*dm);
    }
    check("recalc-variant", true);
}

TEST_F(StoredRowsTest, CatalogImports) {
    const QString folder = m_tmp.path() + "/csv";
    for (const CatalogDef& def : catalogDefs()) {
        const QString sub = folder + '/' + def.className;
        exportCatalog(*dm, def, sub);
        const auto replaced = importCatalog(*dm, def, sub, ImportMode::Replace, buildBookFigures);
        EXPECT_TRUE(replaced.ok()) << def.className.toStdString();
    }
    check("import-replace");
    // Added again: every row with a unique name is refused, the others come in twice.
    for (const CatalogDef& def : catalogDefs()) {
        const auto added = importCatalog(*dm, def, folder + '/' + def.className, ImportMode::Add,
                                         buildBookFigures);
        (void)added;
    }
    check("import-add");
}

} // namespace
