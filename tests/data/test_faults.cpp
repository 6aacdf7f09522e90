// What the data layer keeps under faults: full disks, killed and concurrent processes, damaged or
// foreign files, bad input and bad arguments. Each case reproduces the fault on a small fixture.

#include "fixture.h"
#include "tool_run.h"

#include "data/csv.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace ses;
using namespace ses::test;

namespace {

// SHA-256 of the file, or an empty array when it cannot be opened. Two missing files therefore
// compare equal, and a missing file never equals an existing one.
QByteArray digest(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

// Opens a fresh read-only store for each count, so the count reflects the file as other processes
// left it.
qint64 rows(const QString& dir, const QString& table) {
    auto store = Store::openReadOnly(dir);
    return store->count(table);
}

// Many consumer rows for an import, enough to overflow a small file limit.
QByteArray consumerRows(int n) {
    // Each row gets a distinct numbered name, made long so that few rows fill a page.
    QByteArray csv = "Name,Pnom,Ip_In,ClearSinus,Rejim\n";
    for (int i = 0; i < n; ++i)
        csv += "Потребитель номер " + QByteArray::number(i) +
               " с длинным наименованием,100,1.5,0,ручной\n";
    return csv;
}

// Each test gets its own temporary folder. data() is its "Data" subfolder, and db() is the
// database path inside that subfolder.
class FaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApp();
        // An ASSERT in SetUp stops the test when the temporary folder could not be made.
        ASSERT_TRUE(m_tmp.isValid());
    }
    QString path(const QString& name) const { return m_tmp.path() + '/' + name; }
    QString data() const { return path(QStringLiteral("Data")); }
    QString db() const { return Store::databasePath(data()); }
    QTemporaryDir m_tmp;
};

// ---------------------------------------------------------------- full disks

TEST_F(FaultTest, AFullDiskEndsTheImportAndKeepsNothingOfIt) {
    // This is a full init, so sEP may already hold rows. The count before the import is the
    // baseline.
    initDataDirectory(data());
    const qint64 before = rows(data(), QStringLiteral("sEP"));
    write(path("many.csv"), consumerRows(20000));
    // The write-ahead log may grow by little more than a page or two of rows.
    const ToolResult r = tool({"import", data(), "sEP", path("many.csv")}, 256);
    // The run must fail for lack of disk space and not report refused rows. The table must keep
    // its old count, and check must still pass afterwards.
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("диск")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("отклонено строк")) << "a full disk is no refused row";
    EXPECT_EQ(rows(data(), QStringLiteral("sEP")), before);
    EXPECT_EQ(tool({"check", data()}).code, 0);
}

TEST_F(FaultTest, NothingIsWrittenInAutocommitAfterTheEngineDroppedTheTransaction) {
    initDataDirectory(data(), InitContent::Bare);
    auto store = Store::open(data());
    RecordingPrompter prompter;
    TDataModule1 dm(*store, prompter);
    QSqlQuery q(store->db());
    // max_page_count is set to the current page count plus 2, so after two more pages SQLite
    // refuses to grow the file and inserts start failing.
    ASSERT_TRUE(q.exec("PRAGMA page_count") && q.next());
    const qint64 pages = q.value(0).toLongLong();
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 2)));
    View& v = dm.tbl(QStringLiteral("sEP"));
    int posted = 0, failures = 0;
    {
        Transaction tr(*store);
        // As an import that took a store error for a refused row would: it goes on posting. The
        // rows after the failure must not land in autocommit behind the transaction's back.
        for (int i = 0; i < 5000 && failures < 10; ++i) {
            try {
                ASSERT_TRUE(v.append());
                v[QStringLiteral("Name")].setString(
                    QStringLiteral("Потребитель %1 с длинным наименованием").arg(i));
                v[QStringLiteral("Pnom")].setString(QStringLiteral("100"));
                v[QStringLiteral("Ip_In")].setString(QStringLiteral("1"));
                v[QStringLiteral("ClearSinus")].setString(QStringLiteral("+"));
                v[QStringLiteral("Rejim")].setString(QStringLiteral("ручной"));
                ASSERT_TRUE(v.post()) << prompter.last().toStdString();
                ++posted;
            } catch (const DbError& e) {
                EXPECT_FALSE(e.isRowRefusal()) << e.message().toStdString();
                v.cancel();
                ++failures;
            }
        }
        // Exactly 10 failures shows the loop ended on the failure limit and not by running out of
        // rows.
        EXPECT_EQ(failures, 10);
        // commit() must throw, because the engine has already rolled the transaction back.
        EXPECT_THROW(tr.commit(), DbError);
    }
    // Some rows seemed to post, yet the table is empty. Neither the rows before the failure nor
    // those after it were kept, and the transaction depth has unwound to zero.
    EXPECT_GT(posted, 0);
    EXPECT_EQ(store->count(QStringLiteral("sEP")), 0);
    EXPECT_EQ(store->transactionDepth(), 0);
}

// Every writer of the data tool against every target it must not write: each refused with a
// message, and the database, the lock and the user's files as they were.
TEST_F(FaultTest, NoWriterWritesOntoTheDatabaseALinkToItAFolderADeviceOrAPipe) {
    ASSERT_EQ(tool({"init", "--demo", data()}).code, 0);
    const QByteArray dbBefore = digest(db());
    const QString lock = data() + "/TovrelSES11.lock";
    // Wraps POSIX symlink(); true on success.
    const auto link = [](const QString& target, const QString& name) {
        return ::symlink(QFile::encodeName(target).constData(),
                         QFile::encodeName(name).constData()) == 0;
    };
    write(path("mine.odt"), "my own file\n");
    // Each writer with what it writes into the target T.
    const struct {
        const char* name;
        QString ending;
        std::function<QStringList(const QString&)> args;
    } writers[] = {
        {"export", "csv",
         [&](const QString& t) {
             return QStringList{"export", data(), "kl", t};
         }},
        {"weather --hours", "csv",
         [&](const QString& t) {
             return QStringList{"weather", data(), "--region", "Москва",
                                "--year",  "1",    "--hours",  t};
         }},
        {"simulate --hours", "csv",
         [&](const QString& t) {
             return QStringList{"simulate", data(), "--variant", "1", "--years", "1", "--hours", t};
         }},
        {"report", "odt",
         [&](const QString& t) {
             return QStringList{"report", data(), t, "--variant", "1", "--format", "odt"};
         }},
    };
    // For each writer, five targets are made: a symlink to the database, a hard link to it (the
    // same file under another name), a symlink to the lock path, a folder and a FIFO.
    for (const auto& w : writers) {
        const QString e = w.ending;
        ASSERT_TRUE(link(db(), path("db-link." + e)));
        ASSERT_EQ(::link(QFile::encodeName(db()).constData(),
                         QFile::encodeName(path("db-hard." + e)).constData()),
                  0);
        ASSERT_TRUE(link(lock, path("lock-link." + e)));
        ASSERT_TRUE(QDir().mkpath(path("folder." + e)));
        // Opening a FIFO for writing blocks while no reader has it open.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe." + e)).constData(), 0600), 0);
        QStringList targets = {path("db-link." + e), path("db-hard." + e), path("lock-link." + e),
                               path("folder." + e), path("pipe." + e)};
        // The report adds its ending to a name without one: these names are the CSV writers'.
        if (e == "csv")
            targets << db() << db() + "-wal" << db() + "-journal" << lock << "/dev/full"
                    << data() + "/notes.txt";
        for (const QString& t : targets) {
            // Each target must be refused with a non-zero exit and a message saying the file was
            // not written or is a folder.
            const ToolResult r = tool(w.args(t));
            EXPECT_NE(r.code, 0) << w.name << " " << t.toStdString() << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("не записан") || r.err.contains("это папка"))
                << w.name << " " << r.err.toStdString();
        }
        // The database is unchanged, no lock, journal or notes.txt was left behind, and the
        // symlink and the folder are still what they were.
        EXPECT_EQ(digest(db()), dbBefore) << w.name;
        EXPECT_FALSE(QFile::exists(lock)) << w.name;
        EXPECT_FALSE(QFile::exists(db() + "-journal")) << w.name;
        EXPECT_FALSE(QFile::exists(data() + "/notes.txt")) << w.name;
        EXPECT_TRUE(QFileInfo(path("db-link." + e)).isSymLink()) << w.name;
        EXPECT_TRUE(QFileInfo(path("folder." + e)).isDir()) << w.name;
        // The targets are removed because three writers share the "csv" ending, and symlink() and
        // mkfifo() would fail on names that already exist.
        for (const char* made : {"db-link.", "db-hard.", "lock-link.", "pipe."})
            QFile::remove(path(made + e));
        QDir(path("folder." + e)).removeRecursively();
    }
    // A link the user named is replaced by the new file; the file it pointed to stays.
    ASSERT_TRUE(link(path("mine.odt"), path("via-link.odt")));
    // writers[3] is the report writer; its ending is odt.
    const ToolResult r = tool(writers[3].args(path("via-link.odt")));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The link is replaced by a regular file, and the file it pointed to keeps its contents.
    EXPECT_FALSE(QFileInfo(path("via-link.odt")).isSymLink());
    QFile mine(path("mine.odt"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "my own file\n");

    // A catalog's export into a folder where one of its files is a link to the database.
    ASSERT_TRUE(QDir().mkpath(path("catalog")));
    // One of the names in the catalog folder is a link to the database, and the catalog export
    // must refuse it as the program's database file.
    ASSERT_TRUE(link(db(), path("catalog/kl.csv")));
    const ToolResult c = tool({"export-catalog", data(), "TsKabelFm", path("catalog")});
    EXPECT_EQ(c.code, 1);
    EXPECT_TRUE(c.err.contains("это файл базы данных программы")) << c.err.toStdString();
    EXPECT_EQ(digest(db()), dbBefore);
}

// A failed export leaves the file it would have replaced as it was.
TEST_F(FaultTest, AFullDiskKeepsTheOldFileOfAnExport) {
    initDataDirectory(data());
    write(path("many.csv"), consumerRows(2000));
    ASSERT_EQ(tool({"import", data(), "sEP", path("many.csv")}).code, 0);
    write(path("old.csv"), "old contents\n");
    const ToolResult full = tool({"export", data(), "sEP", path("old.csv")}, 64);
    EXPECT_EQ(full.code, 1);
    EXPECT_TRUE(full.err.contains("Не удалось записать файл")) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains("на диске нет места")) << full.err.toStdString();
    QFile old(path("old.csv"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old contents\n");
    // Without the limit, an export into the data folder succeeds, so the failed attempt left
    // nothing in the way.
    EXPECT_EQ(tool({"export", data(), "sEP", data() + "/sEP.csv"}).code, 0);
}

TEST_F(FaultTest, InitOnAFullDiskSaysSoAndLeavesNoDatabase) {
    for (const char* mode : {"--bare", "--demo"}) {
        // The folder is named after the mode without its dashes: "bare" or "demo".
        const QString dir = path(QString::fromLatin1(mode).mid(2));
        const ToolResult r = tool({"init", mode, dir}, 64);
        EXPECT_EQ(r.code, 1) << mode << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty());
        // No database file may remain, or the retry would be refused as a directory that already
        // has one.
        EXPECT_FALSE(QFileInfo::exists(Store::databasePath(dir))) << mode;
        // The next init over the same folder works.
        EXPECT_EQ(tool({"init", mode, dir}).code, 0) << mode;
    }
}

// ---------------------------------------------------------------- kills and two processes

TEST_F(FaultTest, TwoInitsOnOneFolderMakeOneDatabase) {
    // Each round uses a fresh folder, and both processes are started back to back so they race for
    // it.
    for (int round = 0; round < 4; ++round) {
        const QString dir = path(QStringLiteral("race%1").arg(round));
        QProcess a, b;
        a.start(QStringLiteral(DATA_TOOL), {"init", dir});
        b.start(QStringLiteral(DATA_TOOL), {"init", dir});
        ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
        // Adding the two booleans counts the winners: exactly one init must succeed.
        EXPECT_EQ((a.exitCode() == 0) + (b.exitCode() == 0), 1) << "round " << round;
        // The stderr of whichever process lost.
        const QString loser = QString::fromUtf8(a.exitCode() == 0 ? b.readAllStandardError()
                                                                  : a.readAllStandardError());
        EXPECT_TRUE(loser.contains("уже есть база данных")) << loser.toStdString();
        EXPECT_EQ(tool({"check", dir}).code, 0) << "round " << round;
    }
}

TEST_F(FaultTest, AKilledInitLeavesEitherNothingOrAWholeDatabase) {
    // Kills spread over the run (about half a second for the demo); bounded, no timing asserted.
    for (int delayMs : {20, 80, 150, 250, 400}) {
        const QString dir = path(QStringLiteral("killed%1").arg(delayMs));
        QProcess p;
        p.start(QStringLiteral(DATA_TOOL), {"init", "--demo", dir});
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(delayMs);
        // On Unix QProcess::kill() sends SIGKILL, so the tool gets no chance to clean up.
        p.kill();
        p.waitForFinished();
        // A database that exists must be whole: check passes and recalc sizes both demo variants.
        // Without one, a new init must succeed.
        if (QFileInfo::exists(Store::databasePath(dir))) {
            EXPECT_EQ(tool({"check", dir}).code, 0) << delayMs;
            const ToolResult r = tool({"recalc", dir});
            EXPECT_EQ(r.out.count("Pras_SP = "), 2) << delayMs << r.err.toStdString();
        } else {
            EXPECT_EQ(tool({"init", "--demo", dir}).code, 0) << delayMs;
        }
    }
}

TEST_F(FaultTest, AWriterIsToldWhichProcessHoldsTheData) {
    initDataDirectory(data());
    write(path("one.csv"), consumerRows(1));
    {
        // This test process holds the data folder's lock, so the tool's writers must fail and name
        // this process's id.
        DataDirLock held(data());
        for (const QStringList& args : {QStringList{"import", data(), "sEP", path("one.csv")},
                                        QStringList{"recalc", data()}}) {
            const ToolResult r = tool(args);
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.err.contains(
                QStringLiteral("процесс %1").arg(QCoreApplication::applicationPid())))
                << r.err.toStdString();
        }
        // Reading needs no lock.
        EXPECT_EQ(tool({"check", data()}).code, 0);
    }
    // Once the lock's scope ends, the same import succeeds.
    EXPECT_EQ(tool({"import", data(), "sEP", path("one.csv")}).code, 0);
}

TEST_F(FaultTest, ABusyDatabaseIsWaitedForAndThenNamed) {
    initDataDirectory(data());
    auto other = Store::open(data());
    // BEGIN IMMEDIATE takes SQLite's write lock and holds it while the tool runs. ROLLBACK
    // releases it only after the tool has given up.
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    write(path("one.csv"), consumerRows(1));
    const ToolResult r = tool({"import", data(), "sEP", path("one.csv")});
    other->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("занята другим процессом")) << r.err.toStdString();
}

// ---------------------------------------------------------------- damaged and foreign files

TEST_F(FaultTest, CheckFindsDamageAndMissingRowsAndChangesNothing) {
    initDataDirectory(data());
    EXPECT_EQ(tool({"check", data()}).code, 0);
    {
        auto store = Store::open(data());
        // One seeded sSun_day row is removed and two param rows are added, so both tables now hold
        // counts check does not expect.
        store->exec(QStringLiteral("DELETE FROM sSun_day WHERE Kod = 12"));
        store->exec(QStringLiteral("INSERT INTO param DEFAULT VALUES"));
        store->exec(QStringLiteral("INSERT INTO param DEFAULT VALUES"));
    }
    const QByteArray before = digest(db());
    const ToolResult r = tool({"check", data()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("sSun_day")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("param")) << r.err.toStdString();
    // check only reads: the database's hash is the same after it ran.
    EXPECT_EQ(digest(db()), before);

    // Pages overwritten in the middle of the file.
    QFile f(db());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // 8192 bytes are overwritten from the middle of the file onward, damaging pages that the
    // earlier checks read intact.
    f.seek(f.size() / 2);
    f.write(QByteArray(8192, '\x5a'));
    f.close();
    const ToolResult damaged = tool({"check", data()});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_TRUE(damaged.err.contains("поврежден")) << damaged.err.toStdString();
}

TEST_F(FaultTest, AForeignFileIsRefusedWithoutAChange) {
    QDir().mkpath(data());
    {
        // A separately named connection keeps this file apart from any default connection.
        // removeDatabase runs only after the QSqlDatabase object has left scope, as Qt requires.
        QSqlDatabase foreign =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        foreign.setDatabaseName(db());
        ASSERT_TRUE(foreign.open());
        // A valid SQLite file at the database path, holding a table of its own.
        QSqlQuery(foreign).exec(QStringLiteral("CREATE TABLE notes (t TEXT)"));
        foreign.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    const QByteArray before = digest(db());
    for (const QStringList& args : {QStringList{"check", data()}, QStringList{"recalc", data()},
                                    QStringList{"export", data(), "kl", path("kl.csv")}}) {
        const ToolResult r = tool(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("не является базой данных программы")) << r.err.toStdString();
    }
    EXPECT_EQ(digest(db()), before);
    // No -wal file appears next to it, so no entry point opened it for writing.
    EXPECT_FALSE(QFileInfo::exists(db() + "-wal"));
}

TEST_F(FaultTest, AMissingTableIsNamedByEveryEntryPoint) {
    initDataDirectory(data());
    {
        auto store = Store::open(data());
        // The kl table is dropped so every entry point meets a database without it.
        store->exec(QStringLiteral("DROP TABLE kl"));
    }
    write(path("one.csv"), consumerRows(1));
    for (const QStringList& args :
         {QStringList{"recalc", data()}, QStringList{"import", data(), "sEP", path("one.csv")}}) {
        const ToolResult r = tool(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("нет таблицы \"kl\"")) << r.err.toStdString();
    }
    const ToolResult check = tool({"check", data()});
    EXPECT_EQ(check.code, 1);
    EXPECT_TRUE(check.err.contains("kl")) << check.err.toStdString();
}

TEST(StoreErrors, AreToldApartByTheEnginesCode) {
    const struct {
        const char* code;
        const char* text;
        DbError::Kind kind;
        const char* words;
    } cases[] = {
        {"13", "database or disk is full", DbError::Kind::DiskFull, "Недостаточно места на диске"},
        {"8", "attempt to write a readonly database", DbError::Kind::ReadOnly, "только для чтения"},
        {"5", "database is locked", DbError::Kind::Busy, "занята другим процессом"},
        {"11", "database disk image is malformed", DbError::Kind::Damaged, "поврежден"},
        {"26", "file is not a database", DbError::Kind::Damaged, "поврежден"},
        {"1", "no such table: kl", DbError::Kind::MissingTable, "нет таблицы \"kl\""},
    };
    for (const auto& c : cases) {
        // The arguments are the driver text (empty), the database text, the error type and the
        // native code. storeError also gets the database path, which must appear in the message.
        const DbError e =
            storeError(QSqlError(QString(), QString::fromLatin1(c.text), QSqlError::StatementError,
                                 QString::fromLatin1(c.code)),
                       QStringLiteral("/data/TovrelSES11.sqlite"));
        EXPECT_EQ(e.kind(), c.kind) << c.code;
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.words))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("/data/TovrelSES11.sqlite"));
        // None of these store errors counts as a refused row.
        EXPECT_FALSE(e.isRowRefusal());
    }
}

// ---------------------------------------------------------------- import input

TEST_F(FaultTest, ImportInputIsCheckedBeforeAnythingIsStored) {
    initDataDirectory(data());
    const qint64 before = rows(data(), QStringLiteral("sEP"));
    // Windows-1251 text on line 3.
    write(path("cp1251.csv"),
          QByteArray("Name,Pnom,Ip_In,ClearSinus,Rejim\nЛампа,10,1,0,ручной\n") +
              QByteArray("\xcb\xe0\xec\xef\xe0,10,1,0,x\n"));
    ToolResult r = tool({"import", data(), "sEP", path("cp1251.csv")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Строка 3") && r.err.contains("UTF-8")) << r.err.toStdString();

    // A key that is there already is named.
    write(path("clash.csv"), "Kod,Name,Pnom,Ip_In,ClearSinus,Rejim\n1,Другой,10,1,0,ручной\n");
    r = tool({"import", data(), "sEP", path("clash.csv")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("\"clash.csv\", строка 2") && r.err.contains("Kod = 1"))
        << r.err.toStdString();

    // Too large a file is refused before it is read (a sparse file costs no disk).
    QFile big(path("big.csv"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // resize() makes the file one byte over kMaxImportBytes without writing data. The import must
    // refuse it by size, and the row count stays the same.
    ASSERT_TRUE(big.resize(kMaxImportBytes + 1));
    big.close();
    r = tool({"import", data(), "sEP", path("big.csv")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("слишком велик")) << r.err.toStdString();
    EXPECT_EQ(rows(data(), QStringLiteral("sEP")), before);
}

TEST_F(FaultTest, WhatTheImportAcceptsTheExportGivesBackExactly) {
    initDataDirectory(data(), InitContent::Bare);
    // The values test quoting, doubled quotes, a name spanning two lines, a long decimal, a tiny
    // number and spaces at both ends.
    write(path("tricky.csv"), "Name,Pnom,Ip_In,ClearSinus,Rejim\n"
                              "\"Запятая, и \"\"кавычки\"\"\",0.30000000000000004,1,1,ручной\n"
                              "\"Две\nстроки\",123456789.125,0.000001,0,ручной\n"
                              "  пробелы по краям  ,1e0,2,0,автоматический\n");
    ToolResult r = tool({"import", data(), "sEP", path("tricky.csv")});
    // "1e0" is no number of this program: the line is refused, the rest reported with it.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("строка 5")) << r.err.toStdString();
    write(path("tricky.csv"), "Name,Pnom,Ip_In,ClearSinus,Rejim\n"
                              "\"Запятая, и \"\"кавычки\"\"\",0.30000000000000004,1,1,ручной\n"
                              "\"Две\nстроки\",123456789.125,0.000001,0,ручной\n"
                              "  пробелы по краям  ,100000000000000000000,2,0,автоматический\n");
    ASSERT_EQ(tool({"import", data(), "sEP", path("tricky.csv")}).code, 0);
    ASSERT_EQ(tool({"export", data(), "sEP", path("first.csv")}).code, 0);
    const QString again = path("Again");
    initDataDirectory(again, InitContent::Bare);
    ASSERT_EQ(tool({"import", again, "sEP", path("first.csv")}).code, 0);
    ASSERT_EQ(tool({"export", again, "sEP", path("second.csv")}).code, 0);
    // Importing the export and exporting again gives identical bytes.
    EXPECT_EQ(digest(path("first.csv")), digest(path("second.csv")));
    QFile first(path("first.csv"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray text = first.readAll();
    // The export keeps every digit of both numbers.
    EXPECT_TRUE(text.contains("0.30000000000000004")) << text.toStdString();
    EXPECT_TRUE(text.contains("100000000000000000000")) << text.toStdString();
}

// ---------------------------------------------------------------- arguments

TEST_F(FaultTest, UnknownOptionsGetTheUsageAndCreateNothing) {
    // Each argument list is wrong in its own way: a missing folder, an unknown option, two modes,
    // a missing option value, a missing file argument, or an unknown command.
    const QStringList cases[] = {
        {"init", "--demo"},
        {"init", "--force", path("x")},
        {"init", "--bare", "--demo", path("x")},
        {"recalc", path("x"), "--variant"},
        {"recalc", path("x"), "--all"},
        {"check"},
        {"export", path("x"), "kl"},
        {"frobnicate", path("x")},
    };
    for (const QStringList& args : cases) {
        QProcess p;
        p.setWorkingDirectory(m_tmp.path());
        p.start(QStringLiteral(DATA_TOOL), args);
        ASSERT_TRUE(p.waitForFinished(30000));
        // Every usage error exits with 2.
        EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("Использование"))
            << args.join(' ').toStdString();
    }
    // The temp folder is still empty, so no case created anything.
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
