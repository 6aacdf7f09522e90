// The one rule of every file the program writes: what may not be written is refused by what it is
// (links resolved, files compared by identity), a link is replaced rather than written through,
// and a write that fails leaves the old file and no stray file behind.

#include "lib/file_write.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ses;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class FileWrite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(QDir().mkpath(data()));
        put(db(), QByteArray("SQLite format 3\0rest of the database", 36));
        put(data() + "/own.lock", "12345\nprogram\n");
        protectDataFiles(data(),
                         {"own.sqlite", "own.sqlite-wal", "own.sqlite-journal", "own.lock"});
    }
    QString path(const QString& name) const { return m_tmp.path() + '/' + name; }
    QString data() const { return path("Data"); }
    QString db() const { return data() + "/own.sqlite"; }
    QTemporaryDir m_tmp;
};

TEST_F(FileWrite, EveryForbiddenTargetIsRefusedAndLeftAsItWas) {
    ASSERT_EQ(::symlink(QFile::encodeName(db()).constData(),
                        QFile::encodeName(path("link.csv")).constData()),
              0);
    ASSERT_EQ(::link(QFile::encodeName(db()).constData(),
                     QFile::encodeName(path("hard.csv")).constData()),
              0);
    ASSERT_EQ(::symlink(QFile::encodeName(data() + "/own.lock").constData(),
                        QFile::encodeName(path("lock.csv")).constData()),
              0);
    // A dangling link onto the journal that is not there yet: writing through it would make one.
    ASSERT_EQ(::symlink(QFile::encodeName(data() + "/own.sqlite-journal").constData(),
                        QFile::encodeName(path("journal.csv")).constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.csv")).constData(), 0600), 0);
    put(path("other.db"), QByteArray("SQLite format 3\0someone else's", 31));
    put(data() + "/notes.txt", "notes");
    ASSERT_TRUE(QDir().mkpath(path("folder.csv")));
    const QByteArray dbBefore = bytesOf(db()), lockBefore = bytesOf(data() + "/own.lock");

    const struct {
        QString target;
        const char* because;
    } cases[] = {
        {db(), "это файл базы данных программы"},
        {data() + "/own.sqlite-wal", "это файл базы данных программы"},
        {path("own.lock"), "это файл базы данных программы"}, // the name, in any folder
        {path("link.csv"), "это файл базы данных программы"},
        {path("hard.csv"), "это файл базы данных программы"},
        {path("lock.csv"), "это файл базы данных программы"},
        {path("journal.csv"), "это файл базы данных программы"},
        {path("other.db"), "это файл базы данных"},
        {data() + "/notes.txt", "только файлы CSV и отчеты"},
        {data() + "/new.bin", "только файлы CSV и отчеты"},
        {path("folder.csv"), "это папка"},
        {path("pipe.csv"), "это канал"},
        {"/dev/full", "это устройство"},
        {"/dev/null", "это устройство"},
        {path("none/x.csv"), "нет."},
        {"", "Не указано имя файла"},
    };
    for (const auto& c : cases) {
        const QString refusal = writeRefusal(c.target);
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.because))) << refusal.toStdString();
        EXPECT_EQ(writeFileWhole(c.target, "CSV,CSV\n"), refusal);
    }
    EXPECT_EQ(bytesOf(db()), dbBefore);
    EXPECT_EQ(bytesOf(data() + "/own.lock"), lockBefore);
    EXPECT_EQ(bytesOf(data() + "/notes.txt"), "notes");
    EXPECT_FALSE(QFile::exists(data() + "/own.sqlite-journal"));
    EXPECT_FALSE(QFile::exists(data() + "/new.bin"));
    // Nothing was left beside the targets either.
    EXPECT_EQ(QDir(data()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    // A table export or a report may go into the data directory.
    EXPECT_EQ(writeFileWhole(data() + "/kl.csv", "a\n"), QString());
    EXPECT_EQ(writeFileWhole(data() + "/report.odt", "a"), QString());
}

TEST_F(FileWrite, ALinkIsReplacedAndTheFileItPointsToStaysAsItWas) {
    put(path("mine.csv"), "my own data\n");
    ASSERT_EQ(::symlink("mine.csv", QFile::encodeName(path("out.csv")).constData()), 0);
    EXPECT_EQ(writeFileWhole(path("out.csv"), "new\n"), QString());
    EXPECT_EQ(bytesOf(path("mine.csv")), "my own data\n");
    EXPECT_EQ(bytesOf(path("out.csv")), "new\n");
    EXPECT_FALSE(QFileInfo(path("out.csv")).isSymLink());

    // A file written over keeps its permissions.
    put(path("kept.csv"), "old\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path("kept.csv")).constData(), 0640), 0);
    EXPECT_EQ(writeFileWhole(path("kept.csv"), "new\n"), QString());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("kept.csv")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A write the disk cannot take (here a file-size limit, as a full disk) is told as failed, by its
// cause, and the old file stays whole with nothing beside it.
TEST_F(FileWrite, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    put(path("old.csv"), "old contents\n");
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    FileWriter w(path("old.csv"));
    const bool opened = w.open();
    const bool wrote = opened && w.write(QByteArray(64 * 1024, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(w.commit());
    EXPECT_TRUE(w.error().startsWith("Не удалось записать файл")) << w.error().toStdString();
    EXPECT_TRUE(w.error().contains("на диске нет места")) << w.error().toStdString();
    EXPECT_EQ(bytesOf(path("old.csv")), "old contents\n");
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.csv"});

    // A writer dropped before its commit leaves nothing either.
    {
        FileWriter dropped(path("new.csv"));
        ASSERT_TRUE(dropped.open());
        ASSERT_TRUE(dropped.write("half"));
    }
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.csv"});
}

TEST(SystemError, EachCauseInRussian) {
    const struct {
        int error;
        const char* text;
    } cases[] = {{ENOSPC, "на диске нет свободного места"},
                 {EACCES, "нет прав на запись"},
                 {ENOENT, "такой папки нет"},
                 {EROFS, "файловая система доступна только для чтения"},
                 {EFBIG, "на диске нет места: превышен наибольший размер файла"}};
    for (const auto& c : cases)
        EXPECT_EQ(systemErrorText(c.error), QString::fromUtf8(c.text));
    EXPECT_TRUE(systemErrorText(EPROTO).startsWith("системная ошибка"));
}

} // namespace
