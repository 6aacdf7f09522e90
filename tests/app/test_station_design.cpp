// The new-variant wizard's design: whole stations designed from their consumers through the
// program's own operations, the rules it chooses by, and where it stops.

#include "../data/fixture.h"

#include "app/shell.h"
#include "app/station_design.h"
#include "data/csv.h"
#include "reports/variant_snapshot.h"
#include "solar/equal_arrays_ops.h"
#include "solar/solar_choice_ops.h"

#include <QProcess>

using namespace ses;
using namespace ses::test;

namespace {

struct Project {
    QTemporaryDir tmp;
    std::unique_ptr<Store> store;
    RecordingPrompter prompter;
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<Shell> shell;
    Project() {
        ensureApp();
        initDataDirectory(tmp.path());
        store = Store::open(tmp.path());
        dm = std::make_unique<TDataModule1>(*store, prompter);
        shell = std::make_unique<Shell>(*dm, prompter);
        ProjectFields f = shell->newProjectFields();
        f.name = QStringLiteral("Проект");
        EXPECT_TRUE(shell->createProject(f));
    }
};

// The year-round house near Yekaterinburg a new user designed by hand: six consumers.
DesignRequest house() {
    return exampleHouse();
}

// A 12 V cabin without an inverter: lamps, a compressor fridge and a phone charger.
DesignRequest cabin() {
    DesignRequest rq;
    rq.name = QStringLiteral("Домик 12 В");
    rq.region = QStringLiteral("Москва");
    rq.consumers = {designLine("Лампа светодиодная 12 В", false, 5, 1, "19-23", 3),
                    designLine("Холодильник компрессорный 12 В", false, 45, 3, "8"),
                    designLine("Зарядное устройство телефона", false, 10, 1, "20-22")};
    rq.consumers[1].fromMonth = 5;
    rq.consumers[1].toMonth = 9;
    return rq;
}

void expectClean(const DesignOutcome& o) {
    ASSERT_TRUE(o.complete) << o.stopped.toStdString();
    for (const SectionRemarks& s : o.test.sections)
        EXPECT_TRUE(s.remarks.isEmpty()) << s.remarks.join(u' ').toStdString();
    EXPECT_TRUE(o.clean());
}

TEST(StationDesign, WorkHoursAndMonthsAsTyped) {
    struct Case {
        const char* text;
        std::vector<std::pair<double, double>> periods;
        std::optional<double> perDay;
    };
    // A comma between digits: a decimal comma in an interval's start, the comma between
    // intervals after an end when a whole interval follows, and refused as ambiguous after an end
    // otherwise.
    const Case good[] = {{"6-7, 20-23", {{6, 7}, {20, 23}}, {}},
                         {"6-7,20-23", {{6, 7}, {20, 23}}, {}},
                         {"6 - 7 ,20 - 23", {{6, 7}, {20, 23}}, {}},
                         {"20-23;6-7", {{6, 7}, {20, 23}}, {}},
                         {"6-7 20-23+0-1", {{0, 1}, {6, 7}, {20, 23}}, {}},
                         {"8,5-9", {{8.5, 9}}, {}},
                         {"6-7.5,20-23", {{6, 7.5}, {20, 23}}, {}},
                         {"6-7, 8,5-9", {{6, 7}, {8.5, 9}}, {}},
                         {"0-24", {{0, 24}}, {}},
                         {"6", {}, 6},
                         {"0,5", {}, 0.5},
                         {"6.5", {}, 6.5}};
    for (const Case& c : good) {
        const auto r = parseWorkHours(QString::fromUtf8(c.text));
        ASSERT_TRUE(std::holds_alternative<WorkHours>(r))
            << c.text << ": " << std::get<QString>(r).toStdString();
        EXPECT_EQ(std::get<WorkHours>(r).periods, c.periods) << c.text;
        EXPECT_EQ(std::get<WorkHours>(r).perDay, c.perDay) << c.text;
    }
    const std::pair<const char*, const char*> bad[] = {
        {"", "Укажите часы работы"},
        {"6-7,5", "запятая в \"6-7,5\" неоднозначна"},
        {"6-7,5",
         "Напишите \"6-7.5\" (дробная часть конца интервала через точку) или \"6-7, 5-...\""},
        {"6,5-7,5", "Напишите \"6,5-7.5\""},
        {"6-7,8,5-9", "неоднозначна"},
        {"20-23,6-7,5", "Напишите \"6-7.5\""},
        {"6-7,5-9", "перекрываются"},
        {"7-6", "Интервал \"7-6\": начало должно быть меньше конца"},
        {"20-25", "Интервал \"20-25\""},
        {"6-8, 7-9", "перекрываются"},
        {"25", "не число часов в сутки (больше 0 и не больше 24)"},
        {"0", "больше 0 и не больше 24"},
        {"1e1", "не число часов"},
        {"abc", "не число часов"},
        {"6-7 x", "не интервалы"},
        {"6-7x", "не интервалы"},
        {"6-7,", "не интервалы"},
        {"6-7;;8-9", "не интервалы"},
        {"-6-7", "не интервалы"},
        {"6.-7", "не интервалы"},
    };
    for (const auto& [text, says] : bad) {
        const auto r = parseWorkHours(QString::fromUtf8(text));
        ASSERT_TRUE(std::holds_alternative<QString>(r)) << text;
        EXPECT_TRUE(std::get<QString>(r).contains(QString::fromUtf8(says)))
            << text << ": " << std::get<QString>(r).toStdString();
    }
    EXPECT_EQ(parseMonth("январь"), 1);
    EXPECT_EQ(parseMonth("Дек"), 12);
    EXPECT_EQ(parseMonth("5"), 5);
    EXPECT_EQ(parseMonth("13"), std::nullopt);
    EXPECT_EQ(parseMonth("ма"), std::nullopt);
}

TEST(StationDesign, VoltageByTheLargerOfInverterAndArrayPower) {
    const std::tuple<double, double, int> cases[] = {
        {500, 800, 12}, {1000, 0, 12}, {1001, 0, 24}, {0, 3000, 24}, {200, 3001, 48}};
    for (const auto& [inverters, arrays, volts] : cases)
        EXPECT_EQ(proposedVoltage(inverters, arrays), volts) << inverters << " " << arrays;
}

TEST(StationDesign, LoadsFromCsvAreCheckedLineByLine) {
    QString error;
    const auto ok = parseCsv("name,current,power,start,count,hours,from,to,load\n"
                             "Насос,AC,750,3,1,7-8,апрель,сентябрь,Насос\n"
                             "Роутер,DC,10,1,1,0-24,1,12,\n",
                             &error);
    ASSERT_TRUE(ok) << error.toStdString();
    const auto read = designConsumersFromCsv(*ok);
    ASSERT_TRUE((std::holds_alternative<std::vector<DesignConsumer>>(read)));
    const auto& list = std::get<std::vector<DesignConsumer>>(read);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].ac);
    EXPECT_EQ(list[0].fromMonth, 4);
    EXPECT_EQ(list[0].toMonth, 9);
    EXPECT_EQ(list[0].load, "Насос");
    EXPECT_FALSE(list[1].ac);

    const std::pair<const char*, const char*> bad[] = {
        {"name,current,power\nНасос,AC,750\n", "нет столбца \"start\""},
        {"name,current,power,start,count,hours,from,to\nНасос,XX,750,3,1,7-8,4,9\n",
         "Строка 2: род тока \"XX\""},
        {"name,current,power,start,count,hours,from,to\nНасос,AC,много,3,1,7-8,4,9\n",
         "Строка 2: мощность"},
        {"name,current,power,start,count,hours,from,to\nНасос,AC,750,3,1,7-8,9,4\n",
         "Строка 2: месяцы работы"},
        {"name,current,power,start,count,hours,from,to\nНасос,AC,750,0,1,7-8,4,9\n",
         "Строка 2: кратность"},
        // The limit named is the one crossed: 10 MW is not "more than 0 W".
        {"name,current,power,start,count,hours,from,to\nНасос,AC,10000000,3,1,7-8,4,9\n",
         "Строка 2: мощность электроприемника должна быть больше 0 и не больше 1 000 000 Вт"},
        {"name,current,power,start,count,hours,from,to\nНасос,AC,750,3,5000000000,7-8,4,9\n",
         "Строка 2: количество должно быть целым от 1 до 1000."},
        {"name,current,power,start,count,hours,from,to\nНасос,AC,750,3,1,\"6-7,5\",4,9\n",
         "Строка 2: Часы работы \"6-7,5\""},
        {"Name,current,power,start,count,hours,from,to,NAME \nНасос,AC,750,3,1,7-8,4,9,x\n",
         "Строка 1: столбец \"NAME\" указан в заголовке дважды (1-й и 9-й столбцы)."}};
    for (const auto& [text, says] : bad) {
        const auto t = parseCsv(QString::fromUtf8(text), &error);
        ASSERT_TRUE(t);
        const auto r = designConsumersFromCsv(*t);
        ASSERT_TRUE(std::holds_alternative<QString>(r)) << text;
        EXPECT_TRUE(std::get<QString>(r).contains(QString::fromUtf8(says)))
            << std::get<QString>(r).toStdString();
    }
}

// The house of six consumers and the DC-only cabin each come out clean from the wizard, with
// the equipment a designer would argue for.
TEST(StationDesign, DesignsTheHouseAndTheCabinClean) {
    Project p;
    const DesignOutcome h = designStation(*p.dm, house());
    expectClean(h);
    View& v = p.dm->tblProj1();
    EXPECT_EQ(v["VarName"].asString(), "Дом круглый год");
    // 6,7 kW of panels asked for: 48 V and MPPT controllers.
    EXPECT_EQ(v["Uses"].asInteger(), 48);
    EXPECT_TRUE(v["UseMPPT_Ctrl"].asBoolean());
    EXPECT_TRUE(v["UsePpik_Inv"].asBoolean()); // the pump's and the fridge's starting current
    // Equal arrays, each taken by a controller, and no array fewer would do.
    View& m = p.dm->tblProj_Mas();
    ASSERT_GE(m.recordCount(), 1);
    std::set<double> powers;
    for (int r = 0; r < m.recordCount(); ++r) {
        m.moveTo(r);
        powers.insert(m["Pmas"].asFloat());
        EXPECT_FALSE(m["Tip_Ctrl"].asString().isEmpty());
    }
    EXPECT_EQ(powers.size(), 1u);
    EXPECT_GE(v["PTotal_SP"].asFloat(), v["Pras_SP"].asFloat());
    EXPECT_TRUE(h.lines.join(u'\n').contains("Напряжение системы 48 В"))
        << h.lines.join(u'\n').toStdString();

    const DesignOutcome c = designStation(*p.dm, cabin());
    expectClean(c);
    EXPECT_EQ(v["VarName"].asString(), "Домик 12 В");
    EXPECT_EQ(v["Uses"].asInteger(), 12);
    EXPECT_EQ(p.dm->tblProj_Inv().recordCount(), 0); // no AC load, no inverter
    EXPECT_FALSE(v["UseMPPT_Ctrl"].asBoolean());
    // The fridge works from May to September: the year is cut into three schedules.
    QSqlQuery q =
        p.store->select("SELECT COUNT(*) FROM proj_graf12_0 WHERE Kod0 = ?", {v["Kod"].value()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
}

// Days of autonomy size the battery: given, the variant's daily cycle goes off and its hours
// without sun are 24 a day, so that more days ask for more capacity; not given, the cycle stays
// the variant's default and the battery carries each night.
TEST(StationDesign, DaysOfAutonomySizeTheBattery) {
    Project p;
    std::vector<double> capacity;
    for (const std::optional<double> days :
         {std::optional<double>(), std::optional(1.0), std::optional(3.0)}) {
        DesignRequest rq = cabin();
        rq.autonomyDays = days;
        rq.name = QStringLiteral("Домик, дней: %1").arg(days ? *days : 0);
        expectClean(designStation(*p.dm, rq));
        View& v = p.dm->tblProj1();
        EXPECT_EQ(v["SutCikl"].asBoolean(), !days) << rq.name.toStdString();
        if (days) {
            EXPECT_EQ(v["KolHourWithoutSun"].asFloat(), 24 * *days);
        }
        capacity.push_back(v["Cras_AKB"].asFloat());
    }
    EXPECT_LT(capacity[0], capacity[1]);
    EXPECT_LT(capacity[1], capacity[2]);
}

// The least count of equal arrays: one array fewer and no controller takes each.
TEST(StationDesign, EqualArraysAreTheLeastCountTheControllersTake) {
    Project p;
    DesignRequest rq = house();
    rq.voltage = 24;
    rq.controllers = ControllerChoice::Pwm;
    rq.panelType = QStringLiteral("СП-М-300-24");
    const DesignOutcome o = designStation(*p.dm, rq);
    expectClean(o);
    const int count = p.dm->tblProj_Mas().recordCount();
    ASSERT_GT(count, 1);
    // The selection without its arrays, split again.
    SolarSelection sel;
    SelectionSource s = readSelectionSource(*p.dm);
    s.arrays.clear();
    sel.load(s);
    ASSERT_TRUE(choosePanelType(*p.dm, sel, QStringLiteral("СП-М-300-24")));
    const ControllerTest test = controllerTestFor(*p.dm, sel);
    const EqualArraysPlan least = planEqualArrays(sel, std::nullopt, test);
    ASSERT_TRUE(least.arrays) << least.refusal.toStdString();
    EXPECT_EQ(least.arrays->count, count);
    const EqualArraysPlan fewer = planEqualArrays(sel, count - 1, test);
    EXPECT_FALSE(fewer.arrays);
    EXPECT_FALSE(fewer.refusal.isEmpty());
    // Every array of the split is the same, and together they cover the requirement at the
    // battery's voltage (PWM).
    SolarSelection added = sel;
    addEqualArrays(added, *least.arrays);
    EXPECT_FALSE(added.pwmShortfall().shortfall);
    EXPECT_FALSE(added.okRefusal(true));
}

// A step that finds nothing says which and why; what was built goes unless the caller keeps it.
TEST(StationDesign, StopsAtTheStepThatFindsNothingAndKeepsOnlyWhatItIsAskedTo) {
    Project p;
    const QStringList before = dumpTables(*p.store);
    DesignRequest rq = house();
    rq.panelType = QStringLiteral("Нет такой панели");
    int asked = 0;
    const DesignOutcome gone = designStation(*p.dm, rq, [&](const DesignOutcome& o) {
        ++asked;
        EXPECT_TRUE(keepStoppedQuestion(o).contains("Построено: вариант \"Дом круглый год\" с "
                                                    "нагрузками (электроприемников: 6), "
                                                    "инверторы."))
            << keepStoppedQuestion(o).toStdString();
        return false;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(gone.complete);
    EXPECT_FALSE(gone.kept);
    EXPECT_EQ(gone.stopped, "Солнечная батарея: нет солнечной панели \"Нет такой панели\" на "
                            "напряжение системы.");
    EXPECT_EQ(stoppedDesignText(gone),
              "Проектирование остановлено. Солнечная батарея: нет солнечной панели \"Нет такой "
              "панели\" на напряжение системы. Ничего не сохранено: проект остался прежним.");
    EXPECT_EQ(dumpTables(*p.store), before);

    const DesignOutcome kept = designStation(*p.dm, rq, [](const DesignOutcome&) { return true; });
    EXPECT_TRUE(kept.kept);
    EXPECT_TRUE(stoppedDesignText(kept).contains("Сохранено: вариант"));
    EXPECT_EQ(p.store->count("project1"), 1);
    EXPECT_EQ(p.dm->tblProj_Inv().recordCount(), 1);
    EXPECT_FALSE(p.dm->tblProj_Inv()["Company_Inv"].asString().isEmpty()); // inverter kept
    EXPECT_EQ(p.store->count("proj_mas"), 0);

    // Bad lines are refused before anything is written.
    DesignRequest bad = house();
    bad.consumers[2].hours = QStringLiteral("8-7");
    const DesignOutcome r = designStation(*p.dm, bad);
    EXPECT_TRUE(r.stopped.startsWith("Строка 3: Интервал \"8-7\"")) << r.stopped.toStdString();
    EXPECT_EQ(p.store->count("project1"), 1);
}

TEST(StationDesign, DataToolDesignsFromACsvOfLoads) {
    ensureApp();
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Data";
    QProcess init;
    init.start(QStringLiteral(DATA_TOOL), {"init", dir});
    ASSERT_TRUE(init.waitForFinished(120000));
    ASSERT_EQ(init.exitCode(), 0);
    const QString csv = tmp.path() + "/loads.csv";
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("name,current,power,start,count,hours,from,to\n"
            "Лампа светодиодная 12 В,DC,5,1,3,19-23,1,12\n"
            "Холодильник компрессорный 12 В,DC,45,3,1,8,май,сентябрь\n");
    f.close();
    QProcess tool;
    tool.start(QStringLiteral(DATA_TOOL),
               {"design", dir, "--loads", csv, "--region", "Москва", "--autonomy", "2"});
    ASSERT_TRUE(tool.waitForFinished(120000));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_EQ(tool.exitCode(), 0) << err.toStdString() << out.toStdString();
    EXPECT_TRUE(out.contains("Напряжение системы 12 В")) << out.toStdString();
    EXPECT_TRUE(out.contains("Замечаний нет.")) << out.toStdString();
    EXPECT_TRUE(out.contains("спроектирован за")) << out.toStdString();

    // A design that stops keeps nothing, neither its variant nor the project made for it in a
    // bare folder.
    const QString bare = tmp.path() + "/Bare";
    QProcess initBare;
    initBare.start(QStringLiteral(DATA_TOOL), {"init", "--bare", bare});
    ASSERT_TRUE(initBare.waitForFinished(120000));
    const QString big = tmp.path() + "/big.csv";
    QFile b(big);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("name,current,power,start,count,hours,from,to\nНасос большой,AC,900000,3,1,8,1,12\n");
    b.close();
    for (const QString& folder : {dir, bare}) {
        const auto dump = [&] { return dumpTables(*Store::openReadOnly(folder)); };
        const QStringList before = dump();
        QProcess stopped;
        stopped.start(QStringLiteral(DATA_TOOL),
                      {"design", folder, "--loads", big, "--region", "Москва"});
        ASSERT_TRUE(stopped.waitForFinished(120000));
        EXPECT_EQ(stopped.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(stopped.readAllStandardError())
                        .contains("Ничего не сохранено: данные остались прежними."));
        EXPECT_EQ(dump(), before) << folder.toStdString();
    }

    QProcess refused;
    refused.start(QStringLiteral(DATA_TOOL),
                  {"design", dir, "--loads", csv, "--region", "Москва", "--mppt", "maybe"});
    ASSERT_TRUE(refused.waitForFinished(60000));
    EXPECT_EQ(refused.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(refused.readAllStandardError())
                    .contains("--mppt: auto, on или "
                              "off."));
}

} // namespace
