// The data tool and the directory operations behind it.

#include "fixture.h"

#include "data/csv.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>

using namespace ses;
using namespace ses::test;

namespace {

// Result of one finished run of the data tool: its exit code and both output streams decoded as
// UTF-8.
struct ToolRun {
    int code;
    QString out, err;
};

// Starts the DATA_TOOL executable with the given arguments and waits up to 60 seconds. Both
// streams are read only after the wait, so they hold what the tool wrote before it ended.
ToolRun runTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(DATA_TOOL), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// SHA-256 of the whole file. Tests compare two of these to show that a file's bytes did not
// change.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// In this void helper, ASSERT_TRUE returns only from the helper and not from the calling test, so
// a failed open skips the write and the test goes on.
void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A bare init followed by check: the check output has one line per table with its record count and
// fields, and then a verdict line.
TEST(DataTool, BareInitThenCheckListsEveryTableWithItsColumns) {
    ensureApp();
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Data";
    ToolRun r = runTool({"init", dir, "--bare"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runTool({"check", dir});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // SkipEmptyParts drops the empty piece after the trailing newline. Without it the count would
    // be off by one and lines.last() would be empty.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // 80 lines are 79 tables plus the final verdict line.
    ASSERT_EQ(lines.size(), 80); // a line per table and the verdict
    // The leading newline anchors the match to the start of a line. Without it, "price (" would
    // also match the tail of "proj_price (proj_price.db)".
    EXPECT_TRUE(r.out.contains("\nprice (price.db): 0 зап.;"));
    EXPECT_TRUE(r.out.contains("\nproj_price (proj_price.db): 0 зап.;"));
    EXPECT_TRUE(
        r.out.contains("project0 (project0.DB): 0 зап.; поля: Kod autoincrement, Name text(255), "
                       "ProjOwner text(50), ProjDate date, ProjTime time, ProjMemo memo\n"));
    // Even a bare directory holds 12 sSun_day records. The fault tests rely on this when they
    // delete the row with Kod 12.
    EXPECT_TRUE(r.out.contains("sSun_day (sSun_day.DB): 12 зап."));
    EXPECT_TRUE(r.out.contains("proj_inv (proj_inv.DB): 0 зап.;"));
    EXPECT_TRUE(r.out.contains("Inom_Inv number (вычисляемое)"));
    EXPECT_TRUE(lines.last().startsWith("Проверка пройдена"));

    // A second init never overwrites.
    const QByteArray before = fileHash(Store::databasePath(dir));
    // This time there is no --bare: a plain init over an existing directory is refused too, with a
    // non-zero exit.
    r = runTool({"init", dir});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("не будет перезаписана"));
    EXPECT_EQ(fileHash(Store::databasePath(dir)), before);
}

// Each bad invocation must exit non-zero and put a recognisable message on stderr.
TEST(DataTool, BadArgumentsGetAMessageAndANonZeroExit) {
    ensureApp();
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Data";
    ASSERT_EQ(runTool({"init", dir, "--bare"}).code, 0);
    // The second line opens a quote that is never closed, so the file fails CSV parsing before any
    // row is considered.
    writeFile(tmp.path() + "/bad.csv", "Sech,Idop\n\"16,100\n");
    QDir().mkpath(tmp.path() + "/junk");
    writeFile(tmp.path() + "/junk/" + kDatabaseFileName, "this is not a database");
    struct Case {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"check", tmp.path() + "/none"}, "не найден"},
        {{"export", dir, "nosuch", tmp.path() + "/x.csv"}, "Неизвестная таблица \"nosuch\""},
        {{"import", dir, "perem", tmp.path() + "/bad.csv"}, "неверный формат CSV"},
        {{"import", dir, "perem", tmp.path() + "/missing.csv"}, "не найден"},
        {{"check", tmp.path() + "/junk"}, "не является базой данных программы"},
        {{"frobnicate"}, "Использование"},
    };
    // Each case runs as a separate process, and its arguments are printed on failure so the
    // failing case can be told apart.
    for (const auto& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_NE(r.code, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    // After all the cases, the junk file must still hold exactly its original text, so check did
    // not rewrite or convert it.
    QFile junk(tmp.path() + "/junk/" + kDatabaseFileName);
    junk.open(QIODevice::ReadOnly);
    EXPECT_EQ(junk.readAll(), QByteArray("this is not a database"));
}

// The data module is released before the store it is built on, so it never outlives that store.
class ImportTest : public DbTest {
protected:
    void TearDown() override {
        dm.reset();
        store.reset();
    }
};

// Rows added through the data module are exported, imported into a fresh bare directory and
// exported again. The two exports must match byte for byte.
TEST_F(ImportTest, ExportImportRoundTripKeepsEveryValue) {
    // This Company value holds a comma and quotes, which forces CSV quoting. UseAKB is given as
    // "+" or "-".
    ASSERT_TRUE(add(tbl("akb0"), {{"Company", "Запятая, \"кавычки\""}, {"UseAKB", "+"}}));
    ASSERT_TRUE(add(tbl("akb1"), {{"Tip", "GEL"}, {"UseAKB", "-"}}));
    // Izar_min is entered with a decimal comma, "2,5".
    ASSERT_TRUE(add(tbl("akb2"), {{"Name", "Г-100"},
                                  {"C", "100"},
                                  {"U", "12"},
                                  {"Izar_min", "2,5"},
                                  {"Izar_max", "30"},
                                  {"Irazr_max", "1000"},
                                  {"L", "330"},
                                  {"S", "171"},
                                  {"H", "220"},
                                  {"UseAKB", "+"}}));
    // The data module is released before the exports, which work from the directory path alone.
    dm.reset();
    for (const char* t : {"akb0", "akb1", "akb2"})
        exportTable(dir(), t, m_tmp.path() + "/" + t + ".csv");
    QFile f(m_tmp.path() + "/akb2.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The export shows how values are normalised: "2,5" comes out as 2.5, "+" as 1, and the
    // generated Kod and Kod0 are both 1.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "Kod,Kod0,Name,C,U,Izar_min,Izar_max,Irazr_max,L,S,H,UseAKB\n"
              "1,1,Г-100,100,12,2.5,30,1000,330,171,220,1\n");

    // The fresh directory is filled in the order akb0, akb1, akb2. A detail row needs its master
    // row to exist already, as DetailLinesNeedTheirMasterRow shows.
    QTemporaryDir other;
    initDataDirectory(other.path(), InitContent::Bare);
    for (const char* t : {"akb0", "akb1", "akb2"}) {
        const ImportReport r = importTable(other.path(), t, m_tmp.path() + "/" + t + ".csv");
        EXPECT_TRUE(r.ok()) << r.refusals.join('\n').toStdString();
        EXPECT_EQ(r.imported, 1);
    }
    // akb0 holds the quoted Company value, so matching hashes show the quoting survived the full
    // round trip.
    exportTable(other.path(), "akb0", other.path() + "/back.csv");
    EXPECT_EQ(fileHash(other.path() + "/back.csv"), fileHash(m_tmp.path() + "/akb0.csv"));
}

// Every bad line is reported, and one refusal keeps even the valid lines out of the table.
TEST_F(ImportTest, ARefusedLineCancelsTheWholeImportAndNamesEveryLine) {
    dm.reset();
    store.reset();
    const QString path = m_tmp.path() + "/kl.csv";
    writeFile(path, "Sech,Idop,Idop_2_1zh,Idop_1_2zh,Ro\n"
                    "1.5,23,19,19,0.0121\n"
                    "2.5,30,,25,0.00741\n"
                    "\n"
                    "1.5,23,19,19,0.0121\n"
                    "4,abc,35,35,0.00463\n");
    const QByteArray before = fileHash(Store::databasePath(dir()));
    const ImportReport r = importTable(dir(), "kl", path);
    ASSERT_EQ(r.refusals.size(), 3) << r.refusals.join('\n').toStdString();
    EXPECT_EQ(r.refusals[0],
              "Файл \"kl.csv\", строка 3: Заполнение всех полей таблицы обязательно.");
    // startsWith is used because the message goes on past the field. The key is named by its
    // caption "S, мм2" and not by the column name Sech.
    EXPECT_TRUE(r.refusals[1].startsWith(
        "Файл \"kl.csv\", строка 5: Нарушение первичного ключа по полю \"S, мм2\"."));
    EXPECT_EQ(r.refusals[2],
              "Файл \"kl.csv\", строка 6: \"abc\" - недопустимое значение поля \"Idop\".");
    EXPECT_EQ(r.imported, 0);
    // A fresh store is opened so the count reflects what reached the file.
    auto s = Store::open(dir());
    EXPECT_EQ(s->count("kl"), 0);
}

TEST_F(ImportTest, DetailLinesNeedTheirMasterRow) {
    dm.reset();
    store.reset();
    const QString path = m_tmp.path() + "/region1.csv";
    // The detail row names master Kod 7, and this directory's region0 table has no such row.
    writeFile(path, "Kod,Kod0,MonthName,P,Tsred,B\n1,7,январь,1.2,-10,\n");
    const ImportReport r = importTable(dir(), "region1", path);
    ASSERT_EQ(r.refusals.size(), 1);
    EXPECT_EQ(r.refusals[0],
              "Файл \"region1.csv\", строка 2: в таблице \"region0\" нет записи с Kod = 7.");
}

// Quoting rules, line numbering of multi-line fields, and input the parser must reject.
TEST(Csv, QuotingAndLineNumbers) {
    QString error;
    const auto t = parseCsv("a,b\r\n\"x, \"\"y\"\"\",\"две\nстроки\"\n3,\n", &error);
    ASSERT_TRUE(t) << error.toStdString();
    ASSERT_EQ(t->rows.size(), 2u);
    EXPECT_EQ(t->rows[0], QStringList({"x, \"y\"", "две\nстроки"}));
    EXPECT_EQ(t->lineNumbers, std::vector<int>({2, 4}));
    EXPECT_EQ(t->rows[1], QStringList({"3", ""}));
    // csvLine quotes every field that holds a comma, quote or newline, doubles the inner quotes
    // and adds no line ending.
    EXPECT_EQ(csvLine(t->rows[0]), "\"x, \"\"y\"\"\",\"две\nстроки\"");
    // Rejected: a row with fewer fields than the header, a quote left open at the end, a quote
    // inside an unquoted field, and empty input with no header at all.
    for (const char* bad : {"a,b\n1\n", "a\n\"open\n", "a\nx\"y\n", ""})
        EXPECT_FALSE(parseCsv(QString::fromUtf8(bad), &error)) << bad;
    // A header naming a column twice, on the line it stands on; empty names are no names.
    EXPECT_FALSE(parseCsv("\na,b,\"a\"\n1,2,3\n", &error));
    EXPECT_EQ(error, "Строка 2: столбец \"a\" указан в заголовке дважды (1-й и 3-й столбцы).");
    // Repeated empty header names are not treated as duplicates, so this parses.
    EXPECT_TRUE(parseCsv("a,,b,\n1,,2,\n", &error)) << error.toStdString();
}

} // namespace

namespace {

// A directory written when intervals between the maximum and the nominal window counted for
// neither power: recalc rebuilds the schedules and the books' figures and says what moved.
TEST(DataTool, RecalcRebuildsSchedulesAndBooksStoredUnderAnOlderRule) {
    ensureApp();
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Data";
    // Here --demo comes before the directory, while the first test put --bare after it.
    ASSERT_EQ(runTool({"init", "--demo", dir}).code, 0);
    // Each call opens its own read-only store and returns the first column as strings. The store
    // closes on return, so no connection stays open while the tool runs.
    const auto column = [&dir](const QString& sql) {
        auto store = Store::openReadOnly(dir);
        QSqlQuery q = store->select(sql);
        QStringList values;
        while (q.next())
            values << q.value(0).toString();
        return values;
    };
    // This subquery text is spliced into each UPDATE with arg(), so both updates target the house
    // load's Kod.
    const char* house = "(SELECT Kod FROM proj_inv WHERE Nagr_Name = 'Дом: освещение и быт')";
    // These are the books' figures as the demo init wrote them; recalc must bring them back.
    const QStringList books = column("SELECT Pnom30min FROM sSut0 ORDER BY Kod");
    ASSERT_FALSE(books.isEmpty());
    {
        auto store = Store::open(dir);
        // The house load's schedule and inventory get 170 W, the figures of the older rule, and
        // every book's Pnom30min becomes 1.
        store->exec(QStringLiteral("UPDATE proj_graf0 SET Pnom30min = 170, Pmax10min = 170 "
                                   "WHERE Kod0 = %1")
                        .arg(house));
        store->exec(
            QStringLiteral("UPDATE proj_inv SET Pnom30min = 170, Pmax10min = 170 WHERE Kod = %1")
                .arg(house));
        store->exec(QStringLiteral("UPDATE sSut0 SET Pnom30min = 1"));
    }
    ToolRun r = runTool({"recalc", dir});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    // recalc must report the schedule it changed, with the old and new values: 170 -> 320 W for
    // both powers.
    EXPECT_TRUE(
        r.out.contains("  Суточный график \"Апрель - сентябрь\" нагрузки \"Дом: освещение и "
                       "быт\": Pnom30min 170 -> 320 Вт, Pmax10min 170 -> 320 Вт\n"))
        << r.out.toStdString();
    // Only the house load was altered, so exactly one schedule line is reported.
    EXPECT_EQ(r.out.count("Суточный график"), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT Pnom30min FROM proj_inv WHERE Kod = %1").arg(house)),
              QStringList({"320"}));
    // The full recalc also restores every book figure to the demo's values.
    EXPECT_EQ(column("SELECT Pnom30min FROM sSut0 ORDER BY Kod"), books);
    // One variant leaves the books alone; nothing is left to change.
    {
        auto store = Store::open(dir);
        // The books are spoiled again; the schedules are already correct.
        store->exec(QStringLiteral("UPDATE sSut0 SET Pnom30min = 1"));
    }
    r = runTool({"recalc", dir, "--variant", "1"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("Суточный график")) << r.out.toStdString();
    EXPECT_NE(column("SELECT Pnom30min FROM sSut0 ORDER BY Kod"), books);
}

TEST(DataTool, DemoDirectoryIsSizedByRecalc) {
    ensureApp();
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Data";
    ToolRun r = runTool({"init", "--demo", dir});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runTool({"recalc", dir});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    // The demo has two variants, and each prints one "Pras_SP = " line. --variant 1 prints one
    // line, and a code with no variant is refused.
    EXPECT_EQ(r.out.count("Pras_SP = "), 2);
    EXPECT_FALSE(r.out.contains("не рассчитано"));
    r = runTool({"recalc", dir, "--variant", "1"});
    EXPECT_EQ(r.out.count("Pras_SP = "), 1);
    r = runTool({"recalc", dir, "--variant", "99"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("Вариант с кодом 99 не найден."));

    // A second init over it is refused and changes nothing; an option is never taken for a folder.
    const QByteArray before = [&] {
        QFile f(dir + "/TovrelSES11.sqlite");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    r = runTool({"init", "--demo", dir});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("уже есть база данных")) << r.err.toStdString();
    QFile after(dir + "/TovrelSES11.sqlite");
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    // The tool is run in the temp folder with no directory argument. It must stop with the usage
    // exit code and must not create a folder named "--demo" there.
    QProcess p;
    p.setWorkingDirectory(tmp.path());
    p.start(QStringLiteral(DATA_TOOL), {"init", "--demo"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/--demo"));
}

} // namespace
