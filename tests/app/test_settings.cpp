// The program settings without a window: defaults, the dialog's checks, the recomputation rule.

#include "../data/fixture.h"

#include "app/settings.h"

#include <QDir>
#include <QFile>

using namespace ses;
using namespace ses::test;

namespace {

class SettingsTest : public DbTest {};

TEST_F(SettingsTest, NullColumnsReadAsTheirDefaults) {
    View& param = tbl("param");
    EXPECT_EQ(readSettings(param), (ProgramSettings{30, 10, 1, 0, 0, 22}));

    ASSERT_TRUE(add(param, {{"SutGr_Pmax_Time", "5"}, {"OptimUgolDay", "3"}}));
    EXPECT_EQ(readSettings(param), (ProgramSettings{30, 5, 1, 0, 0, 3}));

    // The synthetic weather years: 20 unless a count of 1 .. 100 is kept.
    const std::pair<int, int> years[] = {{50, 50}, {0, 20}, {101, 20}, {1, 1}};
    for (const auto& [kept, read] : years) {
        ProgramSettings s;
        s.weatherYears = kept;
        ASSERT_TRUE(writeSettings(param, s));
        EXPECT_EQ(readSettings(param).weatherYears, read) << kept;
    }
}

TEST_F(SettingsTest, FirstSaveCreatesTheRowLaterSavesRewriteIt) {
    View& param = tbl("param");
    ASSERT_TRUE(writeSettings(param, {45, 15, 0, 1, 1, 7}));
    ASSERT_TRUE(writeSettings(param, {40, 20, 1, 0, 0, 9}));
    reopen();
    EXPECT_EQ(tbl("param").recordCount(), 1);
    EXPECT_EQ(readSettings(tbl("param")), (ProgramSettings{40, 20, 1, 0, 0, 9}));
}

// Where "Экспорт..." saves. Asked: the dialog opens with the proposed name in the reports folder
// the first time, in the folder used last afterwards (while it exists), in the type of document
// chosen last, and only an answer moves that folder and type. Silent: the proposed name in the
// type chosen last, nobody asked. The settings dialog keeps both.
TEST_F(SettingsTest, ExportAsksInTheLastFolderAndTypeUnlessToldToSaveSilently) {
    View& param = tbl("param");
    const QString reports = dir() + "/Отчеты";
    const QString proposed = reports + "/Спецификация 2024-03-05 14-07-09.odt";
    const QString mine = m_tmp.path() + "/Мои отчеты";
    QStringList asked;
    std::optional<QString> answer;
    const auto ask = [&](const QString& start) {
        asked << start;
        return answer;
    };

    answer = std::nullopt; // cancelled: nothing saved, nothing remembered
    EXPECT_FALSE(chooseExportPath(param, proposed, ask).has_value());
    EXPECT_TRUE(param.isEmpty());
    EXPECT_EQ(lastExportType(param), "odt");

    ASSERT_TRUE(QDir().mkpath(mine));
    answer = mine + "/спецификация.pdf";
    EXPECT_EQ(chooseExportPath(param, proposed, ask), answer);
    EXPECT_EQ(lastExportFolder(param), mine);
    EXPECT_EQ(lastExportType(param), "pdf");
    EXPECT_EQ(readSettings(param), ProgramSettings{}); // the row came with every default

    answer = std::nullopt;
    EXPECT_FALSE(chooseExportPath(param, proposed, ask).has_value());
    EXPECT_EQ(lastExportFolder(param), mine);
    EXPECT_EQ(asked,
              QStringList({proposed, proposed, mine + "/Спецификация 2024-03-05 14-07-09.pdf"}));

    // Another type chosen is the one proposed next; a file of the proposed name there already
    // is not offered for replacing.
    answer = mine + "/отчет.docx";
    chooseExportPath(param, proposed, ask);
    QFile taken(mine + "/Спецификация 2024-03-05 14-07-09.docx");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    asked.clear();
    answer = std::nullopt;
    chooseExportPath(param, proposed, ask);
    EXPECT_EQ(asked, QStringList({mine + "/Спецификация 2024-03-05 14-07-09 (2).docx"}));

    // A folder since removed: back to the proposed folder, still in the type chosen last.
    ASSERT_TRUE(QDir(mine).removeRecursively());
    asked.clear();
    chooseExportPath(param, proposed, ask);
    EXPECT_EQ(asked, QStringList({reports + "/Спецификация 2024-03-05 14-07-09.docx"}));

    // Saving the settings keeps the folder and the type; silent mode asks nobody.
    ProgramSettings silent;
    silent.exportSilent = 1;
    ASSERT_TRUE(writeSettings(param, silent));
    EXPECT_EQ(lastExportFolder(param), mine);
    asked.clear();
    EXPECT_EQ(chooseExportPath(param, proposed, ask),
              reports + "/Спецификация 2024-03-05 14-07-09.docx");
    EXPECT_TRUE(asked.isEmpty());
    reopen();
    EXPECT_EQ(readSettings(tbl("param")).exportSilent, 1);
    EXPECT_EQ(lastExportType(tbl("param")), "docx");
}

TEST(SettingsChecks, LoadWindows) {
    const QString order =
        "Значение \"Длительность номинальной нагрузки более, мин.\" не должно быть "
        "меньше значения параметра \"Длительность максимальной нагрузки не более, "
        "мин.\".";
    const struct {
        const char* pnom;
        const char* pmax;
        QString message; // empty: accepted
        SettingsField field;
    } cases[] = {
        {"", "10", "Введите значение длительности номинальной нагрузки.", SettingsField::PnomTime},
        {"0", "10", "Значение длительности номинальной нагрузки должно быть больше 0.",
         SettingsField::PnomTime},
        {"3,5", "1", "\"3,5\" - некорректное значение для длительности номинальной нагрузки.",
         SettingsField::PnomTime},
        {"30", "", "Введите значение длительности максимальной нагрузки.", SettingsField::PmaxTime},
        {"30", "0", "Значение длительности максимальной нагрузки должно быть больше 0.",
         SettingsField::PmaxTime},
        {"30", "1,", "\"1,\" - некорректное значение для длительности максимальной нагрузки.",
         SettingsField::PmaxTime},
        {"10", "30", order, SettingsField::PnomTime},
        {"30", "30", "", SettingsField::PnomTime},
        {"90", "10", "", SettingsField::PnomTime},
    };
    for (const auto& c : cases) {
        const auto r = checkLoadWindows(QString::fromUtf8(c.pnom), QString::fromUtf8(c.pmax));
        SCOPED_TRACE(std::string(c.pnom) + " / " + c.pmax);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(r.has_value());
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->message, c.message);
        EXPECT_EQ(r->field, c.field);
    }
}

TEST(SettingsChecks, TiltsAreRecomputedOnlyForANewDayInAutomaticMode) {
    const struct {
        int modeBefore, dayBefore, modeAfter, dayAfter;
        bool recompute;
    } cases[] = {
        {0, 22, 0, 22, false}, {0, 22, 0, 15, true}, {1, 22, 1, 15, false},
        {1, 22, 0, 22, false}, {1, 22, 0, 15, true}, {0, 22, 1, 15, false},
    };
    for (const auto& c : cases) {
        ProgramSettings before, after;
        before.optimUgolRejim = c.modeBefore;
        before.optimUgolDay = c.dayBefore;
        after.optimUgolRejim = c.modeAfter;
        after.optimUgolDay = c.dayAfter;
        EXPECT_EQ(tiltsNeedRecompute(before, after), c.recompute)
            << c.modeBefore << "/" << c.dayBefore << " -> " << c.modeAfter << "/" << c.dayAfter;
    }
}

} // namespace
