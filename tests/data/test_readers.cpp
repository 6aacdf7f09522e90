// Every reader of outside data takes a file exactly as it stands or refuses it whole: the message
// names the file, the line and the field, the exit status is not 0, and every table is as it was
// to the byte. One table of cases per reader, run through the data tool as a user runs it.

#include "fixture.h"
#include "tool_run.h"

#include "data/catalog_csv.h"
#include "data/csv.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

using namespace ses;
using namespace ses::test;

namespace {

// Opens the data folder read-only and renders its tables as text, so two dumps taken around a
// refused run can be compared to show that nothing in the store moved.
QStringList dump(const QString& dir) {
    return dumpTables(*Store::openReadOnly(dir));
}

// One refused run: a label that prefixes every failure message, the command line with
// placeholders, the optional bytes of the input file, and the texts the error stream must hold.
struct Case {
    const char* what;
    QStringList args;              // %d stands for the data folder, %f for the case's file
    QByteArray file;               // written as %f when not empty
    // Each text is decoded from UTF-8 and looked for as a substring of the error stream; their
    // order and the rest of the message are not checked.
    std::vector<const char*> said; // every one in the error stream
};

// Each test gets a fresh temporary directory holding an initialised Data folder, so the tests
// share no files with one another.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object is made before anything else, since the temporary directory and
        // the folder set-up below run after it.
        ensureApp();
        // A fatal failure here ends SetUp, and the test body does not run, so no test writes into
        // a missing directory.
        ASSERT_TRUE(m_tmp.isValid());
        initDataDirectory(data());
    }
    // Every file a test writes or passes to the tool sits inside the temporary directory and goes
    // away with it.
    QString path(const QString& name) const { return m_tmp.path() + '/' + name; }
    QString data() const { return path(QStringLiteral("Data")); }

    // Runs each case and checks the refusal: a non-zero exit, the texts said, nothing changed.
    void expectRefused(const std::vector<Case>& cases, const QString& fileName) {
        // The snapshot is taken once, before the first case, so every case is measured against the
        // original tables; a change left by one case also fails every case after it.
        const QStringList before = dump(data());
        for (const Case& c : cases) {
            // All cases share one file name, so the expected messages can name it, for example
            // "in.csv".
            const QString file = path(fileName);
            // A case with no content leaves the file as an earlier case wrote it; such cases here
            // pass some other path instead of %f.
            if (!c.file.isEmpty())
                write(file, c.file);
            QStringList args = c.args;
            for (QString& a : args)
                a.replace(QLatin1String("%d"), data()).replace(QLatin1String("%f"), file);
            const ToolResult r = tool(args);
            EXPECT_NE(r.code, 0) << c.what;
            // -1 is kept apart from an ordinary refusal, and the check's message reports it as the
            // tool dying rather than refusing.
            EXPECT_NE(r.code, -1) << c.what << ": the tool died";
            for (const char* s : c.said)
                EXPECT_TRUE(r.err.contains(QString::fromUtf8(s)))
                    << c.what << ": " << r.err.toStdString() << " lacks " << s;
            // This compares the whole dump after every case, not only the table the case named.
            EXPECT_EQ(dump(data()), before) << c.what;
        }
    }

    // QTemporaryDir removes the directory and everything in it when the fixture is destroyed.
    QTemporaryDir m_tmp;
};

// One region with key 1 at latitude 55.75; the monthly rows from regionMonths name it through Kod0
// = 1.
const QByteArray kRegion0 = "Kod,Region,Fi\n1,Тест,55.75\n";
QByteArray regionMonths(const char* januaryP, const char* januaryT = "-7.8") {
    QByteArray s = "Kod,Kod0,MonthName,P,Tsred,B\n";
    const char* months[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                            "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    for (int m = 0; m < 12; ++m)
        s += QByteArray::number(m + 1) + ",1," + months[m] + "," +
             (m == 0 ? QByteArray(januaryP) : QByteArray("2.5")) + "," +
             (m == 0 ? QByteArray(januaryT) : QByteArray("5")) + ",\n";
    return s;
}

TEST_F(ReaderTest, TableImportRefusesWholeNamingFileLineAndField) {
    // A region whose E is typed, not derived from a horizontal source.
    write(path("typed.csv"), "Kod,Region,Fi\n500,Вручную,50\n");
    // Region 500 must exist before the snapshot: the monthly cases below name Kod0 500, so each of
    // them stands or falls on the one field under test.
    ASSERT_EQ(tool({"import", data(), "region0", path("typed.csv")}).code, 0);
    const QByteArray header = "Name,Pnom,Ip_In,ClearSinus,Rejim\n";
    const QByteArray regionHeader = "Region,Fi\n";
    const QByteArray monthHeader = "Kod0,MonthName,P,Tsred,B\n";
    expectRefused(
        {
            {"not UTF-8",
             {"import", "%d", "sEP", "%f"},
             header + "Лампа,10,1,0,ручной\n\xcb\xe0\xec\xef\xe0,10,1,0,x\n",
             {"in.csv", "Строка 3", "UTF-8"}},
            {"a decimal comma unquoted is a field too many",
             {"import", "%d", "sEP", "%f"},
             header + "Лампа,10,5,1,0,ручной\n",
             {"in.csv", "Строка 2", "6 полей, а в заголовке 5"}},
            {"negative power",
             {"import", "%d", "sEP", "%f"},
             header + "Лампа,10,1,0,ручной\nНасос,-750,3,0,ручной\n",
             {"\"in.csv\", строка 3", "\"Pnom\"", "меньше 0"}},
            {"a number with a stray sign",
             {"import", "%d", "sEP", "%f"},
             header + "Лампа,10-,1,0,ручной\n",
             {"\"in.csv\", строка 2", "\"Pnom\""}},
            {"latitude beyond the pole",
             {"import", "%d", "region0", "%f"},
             regionHeader + "Полюс,95\n",
             {"\"in.csv\", строка 2", "\"Fi\"", "от -90 до 90 град."}},
            {"radiation below zero",
             {"import", "%d", "region1", "%f"},
             monthHeader + "500,январь,-5,-10,\n",
             {"\"in.csv\", строка 2", "\"P\"", "от 0 до 12 кВт*ч/(м2*день)"}},
            {"radiation of another planet",
             {"import", "%d", "region1", "%f"},
             monthHeader + "500,январь,5000,-10,\n",
             {"\"in.csv\", строка 2", "\"P\"", "5000"}},
            {"temperature of a furnace",
             {"import", "%d", "region1", "%f"},
             monthHeader + "500,январь,1,600,\n",
             {"\"in.csv\", строка 2", "\"Tsred\"", "от -70 до 60 град."}},
            {"unknown column", {"import", "%d", "sEP", "%f"}, "Name,Watts\nЛампа,10\n", {"Watts"}},
            {"no such file", {"import", "%d", "sEP", "%d/nothing.csv"}, {}, {"не найден"}},
            {"a folder", {"import", "%d", "sEP", "%d"}, {}, {"каталог, а не файл"}},
            {"a device", {"import", "%d", "sEP", "/dev/zero"}, {}, {"устройство"}},
        },
        QStringLiteral("in.csv"));
}

// Whichever of two columns of one name a reader took, the other's figures would go unread.
TEST_F(ReaderTest, AHeaderNamingAColumnTwiceIsRefusedByEveryReader) {
    // One case for each kind of table: the catalog import and the loads of a design. The last case
    // shows that " Power", with its space and capital, still counts as a second "power"; the
    // message names it as the header spells it.
    expectRefused(
        {
            {"a table",
             {"import", "%d", "sEP", "%f"},
             "Name,Pnom,Ip_In,Pnom\nЛампа,10,1,20\n",
             {"in.csv", "Строка 1",
              "столбец \"Pnom\" указан в заголовке дважды (2-й и 4-й "
              "столбцы)"}},
            {"the loads of a design",
             {"design", "%d", "--loads", "%f", "--region", "Москва"},
             "name,current,power,start,count,hours,from,to,power\n"
             "Насос,AC,750,3,1,7-8,4,9,75\n",
             {"\"in.csv\", строка 1", "столбец \"power\" указан в заголовке дважды (3-й и 9-й"}},
            {"the loads' names in another case",
             {"design", "%d", "--loads", "%f", "--region", "Москва"},
             "name,current,power,start,count,hours,from,to, Power\n"
             "Насос,AC,750,3,1,7-8,4,9,75\n",
             {"in.csv", "Строка 1", "столбец \"Power\" указан в заголовке дважды (3-й и 9-й"}},
        },
        QStringLiteral("in.csv"));
    expectRefused(
        {
            {"an hourly table",
             {"import-climate", "%d", "%f", "--name", "x"},
             "time(UTC),T2m,G(h),Gd(h),T2m\n20180101:0000,1.0,0,0,2.0\n",
             {"weather.csv", "строка 1", "столбец \"T2m\" указан в заголовке дважды (2-й и 5-й"}},
            {"a monthly table",
             {"import-climate", "%d", "%f", "--name", "x"},
             "Latitude (decimal degrees):\t45\nyear\t\tmonth\t\tH(h)_m\t\tT2m\t\tH(h)_m\n"
             "2019\t\tJun\t\t150\t\t17\t\t1\n",
             {"weather.csv", "строка 2",
              "столбец \"H(h)_m\" указан в заголовке дважды (3-й и 5-й"}},
            {"a climatology",
             {"import-climate", "%d", "%f", "--name", "x"},
             "-BEGIN HEADER-\n-END HEADER-\n"
             "PARAMETER,JAN,FEB,MAR,APR,MAY,JUN,JUL,AUG,SEP,OCT,NOV,DEC,JAN\n",
             {"weather.csv", "строка 3", "столбец \"JAN\" указан в заголовке дважды (2-й и 14-й"}},
        },
        QStringLiteral("weather.csv"));
}

// A text's width is counted in characters, as the columns' widths mean: fifty emoji fill a name
// of 50, though they take 100 UTF-16 units, and the check of the folder agrees.
TEST_F(ReaderTest, WidthsAreCountedInCharacters) {
    // One four-byte UTF-8 character, so that counting in UTF-16 units would give twice the count
    // in characters.
    const QByteArray emoji = "\xF0\x9F\x98\x80";
    const QByteArray header = "Name,Pnom,Ip_In,ClearSinus,Rejim\n";
    write(path("wide.csv"), header + emoji.repeated(50) + ",10,1,0,ручной\n");
    // Fifty such characters must be taken, since the width of Name counts characters; this run is
    // kept, and the snapshot below includes it.
    const ToolResult taken = tool({"import", data(), "sEP", path("wide.csv")});
    ASSERT_EQ(taken.code, 0) << taken.err.toStdString();
    const ToolResult checked = tool({"check", data()});
    EXPECT_EQ(checked.code, 0) << checked.err.toStdString();
    // A warning might go to either stream, so the word is looked for in both.
    EXPECT_FALSE(checked.out.contains("длиннее") || checked.err.contains("длиннее"));
    // Fifty-one characters must be refused, and the stored row of fifty must survive the refusal
    // unchanged.
    expectRefused({{"one character more",
                    {"import", "%d", "sEP", "%f"},
                    header + emoji.repeated(51) + ",20,1,0,ручной\n",
                    {"\"in.csv\", строка 2", "\"Name\"", "51 символов при наибольшей длине 50"}}},
                  QStringLiteral("in.csv"));
}

TEST_F(ReaderTest, CatalogImportRefusesWholeWithTheTableImportsRule) {
    const QString folder = path(QStringLiteral("catalog"));
    // The export first fills the folder with a complete set of catalog files; set then overwrites
    // only the three region files.
    ASSERT_EQ(tool({"export-catalog", data(), "TsRegForm", folder}).code, 0);
    // region2.csv gets only its header every time, so the cases test region0 and region1 and
    // nothing else.
    const auto set = [&](const QByteArray& r0, const QByteArray& r1) {
        write(folder + "/region0.csv", r0);
        write(folder + "/region2.csv", "Kod,Kod0,MonthName,H,Kd,Source\n"); // E as typed
        write(folder + "/region1.csv", r1);
    };
    // With --replace the import swaps whole tables, so a refusal would show at once as a
    // difference in the dump.
    const QStringList replace{"import-catalog", data(), "TsRegForm", folder, "--replace"};
    const QStringList before = dump(data());
    // A local type, because a catalog case needs two files and not one path.
    const struct {
        const char* what;
        QByteArray r0, r1;
        std::vector<const char*> said;
    } cases[] = {
        {"not UTF-8",
         kRegion0,
         regionMonths("1.2").replace("февраль", "\xf4\xe5\xe2\xf0\xe0\xeb\xfc"),
         {"\"region1.csv\", строка 3", "UTF-8"}},
        {"radiation out of range",
         kRegion0,
         regionMonths("-5"),
         {"region1.csv, строка 2", "\"P\""}},
        {"temperature out of range",
         kRegion0,
         regionMonths("1.2", "99"),
         {"region1.csv, строка 2", "\"Tsred\""}},
        {"one key twice",
         kRegion0 + "1,Другой,50\n",
         regionMonths("1.2"),
         {"region0.csv, строка 3", "\"Kod\"", "уже был"}},
        {"a field too many",
         kRegion0,
         regionMonths("1,2"),
         {"\"region1.csv\", строка 2", "7 полей, а в заголовке 6"}},
    };
    // Every case is written over the same folder; set rewrites all three files each time, so
    // nothing carries over from the case before.
    for (const auto& c : cases) {
        set(c.r0, c.r1);
        const ToolResult r = tool(replace);
        // A refused catalog import must exit with exactly 1, not just with any non-zero status.
        EXPECT_EQ(r.code, 1) << c.what;
        for (const char* s : c.said)
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(s)))
                << c.what << ": " << r.err.toStdString() << " lacks " << s;
        EXPECT_EQ(dump(data()), before) << c.what;
    }
    // The same files made whole are taken.
    set(kRegion0, regionMonths("1.2"));
    const ToolResult r = tool(replace);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The count matches the twelve rows that regionMonths writes.
    EXPECT_EQ(Store::openReadOnly(data())->count("region1"), 12);
}

TEST_F(ReaderTest, WeatherFilesAreRefusedWholeAndNeverCrashTheTool) {
    // The header has POA_G(h) but no G(h) column, so a reader that matched by substring would take
    // the wrong column.
    QByteArray tmy = "time(UTC),T2m,RH,POA_G(h),Gb(n)\n";
    // Twenty-four hourly rows with zero-padded hours; for example h = 7 gives
    // "20180101:0700,1.0,90,0,0".
    for (int h = 0; h < 24; ++h)
        tmy += QByteArray("20180101:") + (h < 10 ? "0" : "") + QByteArray::number(h) +
               "00,1.0,90,0,0\n";
    expectRefused(
        {
            {"G(h) only inside another column's name",
             {"import-climate", "%d", "%f", "--name", "x"},
             tmy,
             {"weather.csv", "строка 1", "\"G(h)\"", "POA_G(h)"}},
            {"a decimal comma in a monthly table",
             {"import-climate", "%d", "%f", "--name", "x"},
             "Latitude (decimal degrees):\t45\nyear\t\tmonth\t\tH(h)_m\t\tT2m\n"
             "2019\t\tJun\t\t150,5\t\t17\n",
             {"weather.csv", "строка 3", "поле \"H(h)_m\"", "\"150,5\" - не число"}},
            {"a device", {"import-climate", "%d", "/dev/zero", "--name", "x"}, {}, {"устройство"}},
            {"a folder", {"import-climate", "%d", "%d", "--name", "x"}, {}, {"каталог"}},
        },
        QStringLiteral("weather.csv"));
}

TEST_F(ReaderTest, CommandLinesAreTakenExactlyOrRefused) {
    // The demo folder must build before the command-line cases run, so a refusal below cannot come
    // from a failed init.
    const ToolResult demo = tool({"init", "--demo", path("Demo")});
    ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
    // Every case here is refused on its arguments alone; only the last writes plain.txt, with "x",
    // and passes that file where a folder belongs.
    expectRefused(
        {
            {"an option twice",
             {"recalc", "%d", "--variant", "1", "--variant", "2"},
             {},
             {"дважды"}},
            {"a variant that is no key", {"recalc", "%d", "--variant", "1x"}, {}, {"\"1x\""}},
            {"a variant of 0", {"test", "%d", "--variant", "0"}, {}, {"больше 0"}},
            {"an option as a value", {"recalc", "%d", "--variant", "--all"}, {}, {"не задано"}},
            {"an empty argument", {"export", "%d", "", "x.csv"}, {}, {"Пустой аргумент"}},
            {"a pick that is no number",
             {"station-region", "%d", "--lat", "55", "--pick", "2x"},
             {},
             {"\"2x\""}},
            {"a file as the data folder", {"check", "%f"}, "x", {"файл, а не каталог"}},
        },
        QStringLiteral("plain.txt"));
    // The program itself: one option, anything else refused before a window or a folder is made.
    const ToolResult r = tool({"--smoek"}, 0, QStringLiteral(MAIN_PROGRAM));
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("--smoek")) << r.err.toStdString();

    // A name that is not UTF-8 (a Latin-1 "é") is refused as given, before anything runs: it
    // would be read with U+FFFD in its place and name another folder.
    const QStringList entries =
        QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The data tool and the main program must both check their arguments in the same way.
    for (const QString& program : {QStringLiteral(DATA_TOOL), QStringLiteral(MAIN_PROGRAM)}) {
        QProcess p;
        // A QStringList cannot carry a raw byte that is not valid UTF-8, so bash builds the
        // argument with $'...\xe9' and execs the program, which it receives as $0.
        p.start(
            QStringLiteral("bash"),
            {"-c", QStringLiteral("exec \"$0\" init $'%1/caf\\xe9'").arg(m_tmp.path()), program});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 2) << err.toStdString();
        // The expected message shows the byte as the four characters \xe9, so the message itself
        // stays valid UTF-8.
        EXPECT_TRUE(err.contains("Параметр 2 (\"" + m_tmp.path() + "/caf\\xe9\")") &&
                    err.contains("UTF-8"))
            << err.toStdString();
    }
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
}

TEST_F(ReaderTest, RecalcIsOneTransactionForEveryVariant) {
    const QString dir = path(QStringLiteral("Demo"));
    ASSERT_EQ(tool({"init", "--demo", dir}).code, 0);
    // Emptied figures that a run writes back in every variant; a file limit stops it part way.
    Store::open(dir)->exec(QStringLiteral("UPDATE project1 SET Pras_SP = NULL, Cras_AKB = NULL"));
    const QStringList emptied = dump(dir);
    bool refusedSeen = false;
    // Runs under growing file limits until one lets the run finish. Each run that stops part way
    // must name the refusal and leave every variant blank, as one transaction would.
    for (int limit : {1, 8, 24, 48, 96, 160}) {
        const ToolResult r = tool({"recalc", dir}, limit);
        if (r.code == 0)
            break;
        refusedSeen = true;
        EXPECT_TRUE(r.err.contains("ни один вариант не изменен")) << limit << r.err.toStdString();
        EXPECT_EQ(dump(dir), emptied) << limit;
    }
    // If even the smallest limit had let the run finish, the test would have shown nothing about a
    // stopped run.
    EXPECT_TRUE(refusedSeen);
    // With no limit the run must finish; the count below then shows that no Pras_SP was left NULL
    // in any row.
    const ToolResult whole = tool({"recalc", dir});
    EXPECT_EQ(whole.code, 0) << whole.err.toStdString();
    auto store = Store::openReadOnly(dir);
    QSqlQuery q =
        store->select(QStringLiteral("SELECT COUNT(*) FROM project1 WHERE Pras_SP IS NULL"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_F(ReaderTest, InitRemovesOnlyTheBuildFoldersOfItsOwnKilledRuns) {
    const QString dir = path(QStringLiteral("Fresh"));
    // A user's own folder that matches the .new-* pattern but has no marker file, so it must
    // survive the init.
    ASSERT_TRUE(QDir().mkpath(dir + "/.new-mine"));
    write(dir + "/.new-mine/notes.txt", "the user's own");
    // A build killed while it runs leaves its marked folder.
    QProcess p;
    p.start(QStringLiteral(DATA_TOOL), {"init", "--demo", dir});
    ASSERT_TRUE(p.waitForStarted());
    QString left;
    // Polls up to 500 times, about 2 ms apart, for a hidden .new-* folder that holds the marker
    // file. QDir::Hidden is needed because the names begin with a dot.
    for (int i = 0; i < 500 && left.isEmpty(); ++i) {
        for (const QFileInfo& f : QDir(dir).entryInfoList({".new-*"}, QDir::Dirs | QDir::Hidden))
            if (QFileInfo::exists(f.absoluteFilePath() + "/TovrelSES11.build"))
                left = f.absoluteFilePath();
        QThread::msleep(2);
    }
    p.kill();
    p.waitForFinished();
    ASSERT_FALSE(left.isEmpty());
    // If the database already exists, the build finished before it was killed and left no broken
    // folder to test.
    if (QFileInfo::exists(Store::databasePath(dir)))
        GTEST_SKIP() << "the build finished before it was killed";
    ASSERT_TRUE(QFileInfo::exists(left));
    // A second init must remove the marked folder and leave .new-mine, whose only difference is
    // that it lacks the marker.
    ASSERT_EQ(tool({"init", dir}).code, 0);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(dir + "/.new-mine/notes.txt"));
}

TEST_F(ReaderTest, DamageAndLocksAreToldByTheirRealCause) {
    // Half the file cut off: the program's own database, damaged, not someone else's file.
    const QString cut = path(QStringLiteral("Cut"));
    ASSERT_EQ(tool({"init", cut, "--bare"}).code, 0);
    QFile f(Store::databasePath(cut));
    // Cutting off half the bytes leaves a file that is still the program's own, but damaged.
    ASSERT_TRUE(f.resize(f.size() / 2));
    // Both a read-only command and one that writes must report the same cause.
    for (const QStringList& args : {QStringList{"check", cut}, QStringList{"recalc", cut}}) {
        const ToolResult r = tool(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("поврежден")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("не является базой данных программы")) << r.err.toStdString();
    }
    // The lock file cannot be written for want of room: a full disk, not a lack of rights.
    QProcess p;
    // ulimit -f 0 lets no file grow in size, so the lock file cannot be written for want of room,
    // though the folder's rights allow it.
    p.start(QStringLiteral("bash"), {"-c", QStringLiteral("ulimit -f 0; exec '%1' recalc '%2'")
                                               .arg(QStringLiteral(DATA_TOOL), data())});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(err.contains("файл блокировки") && err.contains("Освободите место"))
        << err.toStdString();
    EXPECT_FALSE(err.contains("нет прав")) << err.toStdString();
}

TEST_F(ReaderTest, ADatabaseThatMayNotBeReadIsToldSoNotMissing) {
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
        GTEST_SKIP() << "needs root to run the tool as another user";
    // A folder of its own under /tmp, because a QTemporaryDir is made with mode 0700 and user
    // nobody could not even enter it; the pid keeps parallel runs apart.
    const QString dir = QStringLiteral("/tmp/ses-unreadable-%1").arg(::getpid());
    // Clears anything left by an earlier run with the same pid before init.
    QDir(dir).removeRecursively();
    ASSERT_EQ(tool({"init", dir, "--bare"}).code, 0);
    const QByteArray folder = QFile::encodeName(dir);
    const QByteArray file = QFile::encodeName(Store::databasePath(dir));
    // runuser runs the data tool as user nobody, so root's rights cannot hide the denial.
    const auto check = [&] {
        return tool({"-u", "nobody", "--", QStringLiteral(DATA_TOOL), "check", dir}, 0,
                    QStringLiteral("runuser"));
    };
    // The file of mode 000 in a folder anyone may enter; then the folder closed to others.
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    ASSERT_EQ(::chmod(file.constData(), 0), 0);
    ToolResult r = check();
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("не может быть прочитана: нет прав на чтение файла"))
        << r.err.toStdString();
    // In the second state the file is readable but the root-owned folder is 0700, so the message
    // must blame the folder, and must not say that the database is missing.
    ASSERT_EQ(::chmod(file.constData(), 0644), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    r = check();
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("не может быть прочитана: нет прав на вход в каталог данных"))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("нет базы данных")) << r.err.toStdString();
    QDir(dir).removeRecursively();
}

TEST_F(ReaderTest, ReadOnlyCommandsWorkInAFolderThatMayNotBeWritten) {
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
        GTEST_SKIP() << "needs root to run the tool as another user";
    // A copy owned by root that "nobody" may read but not write.
    const QString dir = QStringLiteral("/tmp/ses-readonly-%1").arg(::getpid());
    QDir(dir).removeRecursively();
    ASSERT_EQ(tool({"init", "--demo", dir}).code, 0);
    // Mode 0755 on the root-owned folder lets nobody read it but not write to it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
    // The export goes to a folder of its own that anyone may write.
    const QString outDir = dir + "-out";
    ASSERT_TRUE(QDir().mkpath(outDir));
    // Mode 0777 lets nobody write the export there, outside the read-only folder.
    ASSERT_EQ(::chmod(QFile::encodeName(outDir).constData(), 0777), 0);
    const QString out = outDir + "/kl.csv";
    const QStringList before = dump(dir);
    // Two read-only checks and one export, each run as nobody and each expected to succeed.
    for (const QStringList& args : {QStringList{"check", dir}, QStringList{"test", dir},
                                    QStringList{"export", dir, "kl", out}}) {
        QStringList as{"-u", "nobody", "--", QStringLiteral(DATA_TOOL)};
        as += args;
        const ToolResult r = tool(as, 0, QStringLiteral("runuser"));
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        // The three commands must not end with a notice that changes were not saved.
        EXPECT_FALSE(r.err.contains("не сохранены")) << r.err.toStdString();
    }
    // The runs left the tables unchanged, and the export did write a non-empty file.
    EXPECT_EQ(dump(dir), before);
    EXPECT_TRUE(QFileInfo(out).size() > 0);
    QDir(dir).removeRecursively();
    QDir(outDir).removeRecursively();
}

} // namespace
