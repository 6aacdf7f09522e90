#pragma once
// A region's weather hour by hour over the store: the hours of an imported weather file kept
// with the region (tables region3 and region4), and the years the windows and the data tool
// show: the measured one where it is kept, the synthetic ones from the region's monthly figures.

#include "solar/climate_files.h"
#include "solar/weather_year.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ses {

class Store;

// An imported file's hours as kept with its region.
struct KeptHours {
    QString source; // the file's format ("EPW (EnergyPlus)" ...)
    QString years;  // the calendar years of its hours: "2019", "2005-2020"; empty when unknown
    std::optional<double> utcOffset, longitude;
    std::vector<ClimateHour> hours; // the file's order
};

// "2019" or "2005-2020": the years the hours name (empty when none does).
QString hoursYears(const std::vector<ClimateHour>& hours);

// Replaces the hours kept with region `regionKod` by those of `c`; a climate without hours (a
// monthly file, a station's estimate) leaves the region none. Inside the caller's transaction;
// throws DbError when the store fails.
void writeKeptHours(Store& store, qint64 regionKod, const ClimateYear& c);
// The region's kept hours; nullopt when it has none.
std::optional<KeptHours> readKeptHours(Store& store, qint64 regionKod);
bool hasKeptHours(Store& store, qint64 regionKod);

// The kept hours on the calendar of a weather year: 8 760 hours, each at the hour of the file's
// clock it falls in, 29 February of a leap year left out; the clock's offset and the longitude
// carried over.
weather::WeatherYear keptWeatherYear(const KeptHours& k, double latitude);

// What a region's weather is made from: the latitude, the horizontal radiation of its months
// (region2.H) and their mean temperature (region1.Tsred). `problem` says in words what is
// missing where the region cannot have synthetic years.
struct RegionClimate {
    qint64 kod = 0;
    QString name;
    std::optional<weather::SiteMonths> site;
    QString problem;
    bool measured = false; // hours of an imported file are kept
};
RegionClimate regionClimate(Store& store, qint64 regionKod);
// The key of the region named `name` (exactly, as the catalog spells it); nullopt when none.
std::optional<qint64> regionKeyByName(Store& store, const QString& name);

// Year `year` of the region: 0 the measured year, 1 .. the synthetic ones (the region's key the
// seed). nullopt, with the reason in `problem`, when the region cannot have it.
struct RegionWeatherYear {
    std::optional<weather::WeatherYear> year;
    QString title; // "измеренный год (EPW (EnergyPlus), 2005-2020)", "синтетический год 3"
    QString problem;
};
RegionWeatherYear regionYear(Store& store, const RegionClimate& region, int year);

// How many synthetic years a region has: the program settings' WeatherYears (1 .. 100), the
// default where it is empty or out of range.
inline constexpr int kMaxWeatherYearCount = 100;
int weatherYearCount(Store& store);

// The figures of a year that the window and the data tool show.
struct WeatherFigures {
    weather::SiteMonths months;                       // the year's monthly means
    std::array<double, 12> monthSums{};               // kW*h/m2 over each month
    std::array<double, weather::kDaysInYear> daily{}; // kW*h/m2 a day
    std::vector<weather::DullRun> dullest; // the longest runs of dull days, longest first
    double yearSum = 0;                    // kW*h/m2
};
// `runs` longest runs of days under `share` of their month's mean.
WeatherFigures weatherFigures(const weather::WeatherYear& year, double share = 1.0 / 3,
                              int runs = 5);

// The twelve months of the year against the region's values (none: those columns empty): the
// titles, the months, then the year; numbers with a decimal comma.
std::vector<QStringList> weatherMonthRows(const WeatherFigures& f,
                                          const std::optional<weather::SiteMonths>& region);
// The heading and one line per run of f.dullest: dates, days, the run's sum.
QStringList weatherDullRunLines(const WeatherFigures& f);

// "12 янв. - 15 янв." for a run of days (a single day: "12 янв.").
QString dullRunDates(const weather::DullRun& run);

} // namespace ses
