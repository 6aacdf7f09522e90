#pragma once
// The usual range of a few design figures, from design guides of stand-alone photovoltaic
// systems: a figure far outside it is not refused (a site or a load may be unusual) but is
// shown with the range and what such a figure usually means, so that a slip (a load typed in
// kilowatts, a battery sized for the wrong voltage) is seen where it is made. One table, one
// source per row.

#include <QString>

#include <vector>

namespace ses {

enum class UsualFigure {
    PanelPerDailyEnergy, // W of panels per W*h of daily consumption
    AutonomyDays,        // days the battery's usable energy carries the daily consumption
    ChargePer100Ah,      // charge current per 100 A*h of battery capacity, A
    CableDrop,           // voltage drop of a direct-current cable, %
};

struct UsualRange {
    UsualFigure figure;
    const char* caption; // how the line names the figure
    double low, high;
    const char* unit;
    const char* below; // what a figure below the range usually means
    const char* above; // and above it
    const char* source;
};

const std::vector<UsualRange>& usualRanges();
const UsualRange& usualRange(UsualFigure f);

bool isUsual(UsualFigure f, double value);
// "Мощность СБ на 1 Вт*ч суточного потребления: 1,65 Вт (обычно от 0,2 до 1,7 Вт)." and, outside
// the range, what such a figure usually means.
QString usualLine(UsualFigure f, double value);

} // namespace ses
