#pragma once
// "Погода по часам.": a year of a region's weather hour by hour, the measured year where an
// imported file's hours are kept, else (and besides) the synthetic years 1 .. N of the program
// settings: a heat map day by hour of the global radiation, the daily sums with the longest run
// of dull days marked, and the twelve months of the hours against the region's own figures.

#include "solar/region_weather.h"

#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace ses {

class Prompter;
class ReportWriter;
class Store;

// The pictures, drawn for the window and the report alike.
// Day (across, 1 January at the left) by hour of the day (down, midnight at the top): each hour's
// global horizontal irradiance in a colour scale from dark (0) to white (1000 W/m2 and more),
// with the months marked along the bottom and a scale at the right.
QImage weatherHeatMap(const weather::WeatherYear& year, int width, int height);
// The daily sums as bars, dull days (under `share` of their month's mean) in grey and the longest
// run of them framed in red; the month's mean as a step line.
QImage dailySumsPicture(const WeatherFigures& f, const weather::DullRun& longest, int width,
                        int height);

class TWeatherForm : public QDialog {
public:
    // The region with key `regionKod` of the store; `years` synthetic years offered.
    TWeatherForm(Store& store, Prompter& prompter, qint64 regionKod, int years,
                 QWidget* parent = nullptr);

    // The years offered: 0 (measured) where the region has one, then 1 .. N.
    QList<int> offeredYears() const;
    // Shows year `year` (0: measured); false, with the reason shown, when it cannot be made.
    bool showYear(int year);
    int shownYear() const { return m_year; }
    const WeatherFigures& figures() const { return m_figures; }
    const RegionClimate& region() const { return m_region; }
    // The month table as shown: the titles, then each row's texts.
    std::vector<QStringList> monthRows() const;
    QStringList dullRunLines() const;
    void writeReport(ReportWriter& w) const;

private:
    void fill();

    Store& m_store;
    Prompter& m_prompter;
    RegionClimate m_region;
    int m_year = -1;
    QString m_title;
    std::optional<weather::WeatherYear> m_hours;
    WeatherFigures m_figures;
    QComboBox* m_yearBox = nullptr;
    QLabel* m_heat = nullptr;
    QLabel* m_daily = nullptr;
    QLabel* m_runs = nullptr;
    QLabel* m_note = nullptr;
    QTableWidget* m_months = nullptr;
    QPushButton* m_export = nullptr;
};

} // namespace ses
