#pragma once
// The simulation's pictures, drawn alike for the window, its report and the variant test: the
// state of charge at dawn by day, the state of charge day by hour, its histogram, the energy flow
// from the sun on the panels to the energy served, and the worst week hour by hour. Each fills the
// size it is given (pixels of 1/96 inch), painted at `dpi` (kPrintDpi for a report).

#include "simulation/simulation.h"

#include <QImage>
#include <QSize>

namespace ses::sim {

// A round step giving about `ticks` divisions of 0 .. high (1, 2, 2,5 or 5 times a power of 10).
double niceStep(double high, int ticks);

// The state of charge at dawn by day (a line), the days with unserved energy marked red along
// the bottom and at their dawn point, the depth-of-discharge floor (`floorPercent`) dashed.
QImage dawnChargePicture(const YearResult& y, double floorPercent, QSize size, int dpi = 96);

// Day (across) by hour of the day (down): the state of charge at each hour's end, red at the
// depth-of-discharge floor (`floorPercent`: all the battery may give is given) through yellow to
// green (full), with a scale at the right.
QImage chargeHeatMap(const YearResult& y, double floorPercent, QSize size, int dpi = 96);

// The share of the year's hours in each tenth of the state of charge, as bars.
QImage chargeHistogram(const YearResult& y, QSize size, int dpi = 96);

// The energy flow as a falling bar chart: the energy the arrays got at the top, each loss taken
// off in turn (a gain, such as cells colder than 25 degrees, added), the energy served at the
// bottom; kW*h and % of the energy the arrays got beside each bar.
QImage energyFlowPicture(const Flows& f, QSize size, int dpi = 96);

// The worst week hour by hour, in three strips over one time axis: the sun on the plane (W/m2),
// the load (W) and the battery's state of charge (%).
QImage worstWeekPicture(const WorstWeek& w, QSize size, int dpi = 96);

} // namespace ses::sim
