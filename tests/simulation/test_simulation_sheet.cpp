// What the simulation window shows of a run without the window (the years offered, the mean of
// the years, the year whose hours the charts draw) and the variant test's remark on a
// loss-of-load probability above what the variant allows.

#include "simulation/simulation_sheet.h"

#include <gtest/gtest.h>

using namespace ses;
using namespace ses::sim;

namespace {

YearResult year(const QString& title, double lolp, double unservedWh, DayRun run = {}) {
    YearResult y;
    y.title = title;
    y.lolp = lolp;
    y.flow.unserved = unservedWh;
    y.flow.demand = 100000;
    y.longestRun = run;
    y.shortDays = run.days;
    y.life.years = 10;
    y.hourSoc.assign(8760, 80);
    y.dawnSoc.assign(365, 80);
    y.shortDay.assign(365, 0);
    return y;
}

// Synthetic years with the given LOLP (%), the second one the worst, its run of 4 days from
// 3 January; a measured year when `measured` is given.
SimulationRun runOf(std::vector<double> lolps, std::optional<double> measured = std::nullopt) {
    SimulationRun r;
    r.variant = QStringLiteral("Дом");
    r.region = QStringLiteral("Екатеринбург");
    for (size_t i = 0; i < lolps.size(); ++i)
        r.years.push_back(year(QStringLiteral("синтетический год %1").arg(i + 1), lolps[i],
                               i == 1 ? 5000 : 1000, i == 1 ? DayRun{2, 4} : DayRun{40, 1}));
    if (measured)
        r.measured =
            year(QStringLiteral("измеренный год (2005-2023)"), *measured, 3000, DayRun{330, 6});
    r.summary = summarize(r.years);
    return r;
}

TEST(ReliabilityRemark, JudgesTheMeanOfTheYearsAsShownAndNamesTheLongestRun) {
    struct Case {
        const char* what;
        SimulationRun run;
        double allowed;
        const char* names; // nullptr: no remark
    } cases[] = {
        {"above", runOf({1, 3}), 1, "4 дн. (3 янв. - 6 янв., синтетический год 2)"},
        {"the mean exactly at it", runOf({0.5, 1.5}), 1, nullptr},
        {"within it as shown (0,001 %)", runOf({1.0004, 1.0004}), 1, nullptr},
        {"above it as shown", runOf({1.0006, 1.0006}), 1, "синтетический год 2"},
        {"none allowed, none short", runOf({0, 0}), 0, nullptr},
        {"none allowed, any short", runOf({0, 0.01}), 0, "синтетический год 2"},
        {"the synthetic years, not the measured one", runOf({0.2, 0.4}, 5), 1, nullptr},
        {"the measured year without synthetic ones", runOf({}, 5), 1,
         "6 дн. (27 нояб. - 2 дек., измеренный год (2005-2023))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto remark = reliabilityRemark(c.run, c.allowed);
        ASSERT_EQ(remark.has_value(), c.names != nullptr);
        if (!remark)
            continue;
        EXPECT_TRUE(remark->startsWith("Вероятность недоотпуска энергии по моделированию работы "
                                       "станции ("))
            << remark->toStdString();
        EXPECT_TRUE(remark->contains(QString::fromUtf8(c.names))) << remark->toStdString();
        // The remark comes first in the year section, above the summary.
        EXPECT_EQ(yearSectionLines(c.run, c.allowed).front(), *remark);
    }
}

TEST(ReliabilityRemark, AVariantThatCannotBeSimulatedSaysWhyAndHasNoRemark) {
    SimulationRun r;
    r.problem = QStringLiteral("Моделирование работы станции невозможно: нет АБ.");
    EXPECT_FALSE(judgedLolp(r));
    EXPECT_FALSE(reliabilityRemark(r, 0));
    EXPECT_EQ(yearSectionLines(r, 1), QStringList{r.problem});
}

TEST(MeanYear, AveragesMonthsFlowsAndFiguresAndKeepsTheExtremes) {
    std::vector<YearResult> years = {year("1", 1, 1000, {5, 2}), year("2", 3, 3000, {9, 5})};
    years[0].months[0].served = 10;
    years[1].months[0].served = 20;
    years[0].minSoc = 60;
    years[1].minSoc = 40;
    years[1].depthReached = 60;
    years[0].life.years = 12;
    years[1].life.years = 7;
    years[0].socHistogram[9] = 100;
    const YearResult m = meanYear(years);
    EXPECT_EQ(m.title, "среднее за 2 лет");
    EXPECT_DOUBLE_EQ(m.months[0].served, 15);
    EXPECT_DOUBLE_EQ(m.flow.unserved, 2000);
    EXPECT_DOUBLE_EQ(m.flow.demand, 100000);
    EXPECT_DOUBLE_EQ(m.lolp, 2);
    EXPECT_DOUBLE_EQ(m.socHistogram[9], 50);
    EXPECT_EQ(m.shortDays, 4); // 3,5 rounded away from zero
    EXPECT_DOUBLE_EQ(m.minSoc, 40);
    EXPECT_DOUBLE_EQ(m.depthReached, 60);
    EXPECT_DOUBLE_EQ(m.life.years, 7);
    EXPECT_EQ(m.longestRun.days, 5);
    EXPECT_TRUE(m.hourSoc.empty());
}

TEST(SimulationSheet, OffersTheMeanTheWorstTheMeasuredAndEachYear) {
    SimulationSheet sheet;
    sheet.setRun(runOf({1, 3, 2}, 0.5));
    ASSERT_TRUE(sheet.ok());
    QStringList texts;
    for (const YearChoice& c : sheet.choices())
        texts << c.text;
    EXPECT_EQ(texts,
              QStringList({"Среднее за 3 лет погоды", "Худший год (синтетический год 2)",
                           "Измеренный год (измеренный год (2005-2023))", "Синтетический год 1",
                           "Синтетический год 2", "Синтетический год 3"}));
    // The mean: its tables averaged, its charts those of the worst year, and said so.
    EXPECT_EQ(sheet.chosen(), 0);
    EXPECT_DOUBLE_EQ(sheet.shown().lolp, 2);
    ASSERT_NE(sheet.hourly(), nullptr);
    EXPECT_EQ(sheet.hourly()->title, "синтетический год 2");
    EXPECT_TRUE(sheet.hourlyNote().contains("худший год - синтетический год 2"));
    EXPECT_EQ(sheet.monthRows().back()[0], "Год");
    EXPECT_EQ(sheet.yearRows().size(), 5u); // titles, the measured year, three synthetic ones

    ASSERT_TRUE(sheet.choose(2));
    EXPECT_EQ(sheet.shown().title, "измеренный год (2005-2023)");
    EXPECT_EQ(sheet.hourly(), &sheet.shown());
    EXPECT_FALSE(sheet.choose(6));
    EXPECT_EQ(sheet.chosen(), 2);

    // One year alone has no mean and no worst of its own.
    sheet.setRun(runOf({1}));
    ASSERT_EQ(sheet.choices().size(), 1u);
    EXPECT_EQ(sheet.choices().front().kind, YearChoice::Kind::Synthetic);

    // A run that failed offers nothing.
    SimulationRun failed;
    failed.problem = QStringLiteral("нет АБ");
    sheet.setRun(failed);
    EXPECT_FALSE(sheet.ok());
    EXPECT_TRUE(sheet.choices().empty());
    EXPECT_EQ(sheet.hourly(), nullptr);
}

} // namespace
