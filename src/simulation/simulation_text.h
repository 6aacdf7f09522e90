#pragma once
// The simulation's results as the windows, the report and the data tool show them: Russian
// texts, numbers with a decimal comma.

#include "simulation/simulation.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace ses::sim {

// "3 - 7 янв." style dates of a run of days ("12 янв." for one day).
QString runText(const DayRun& run);

// The lines of one year: loss-of-load probability, unserved energy, short days and their longest
// run, the state of charge, cycles and life, unused energy and the solar fraction.
QStringList yearSummaryLines(const YearResult& y);

// The lines of a run: the variant, the region and the step, then the synthetic years' means and
// their worst year, then the measured year.
QStringList runSummaryLines(const SimulationRun& run);

// The month table: the heading row, twelve months, "Год". Columns: month, sun on the plane
// (kW*h/m2), generated, demand, served, unserved, unused, battery losses (kW*h).
std::vector<QStringList> monthTableRows(const YearResult& y);

// The energy flow from the sun on the panels to the energy served, loss by loss: the heading row,
// then "what, kW*h, % of the sun on the panels" for the energy the arrays got, each loss, the
// store's change and the energy served.
std::vector<QStringList> flowRows(const Flows& f);

// One row per year: the heading row, then title, LOLP %, unserved kW*h and %, short days, the
// longest run, cycles, life.
std::vector<QStringList> yearTableRows(const std::vector<YearResult>& years);

// Every step as CSV (UTF-8, a header, a decimal point): month, day, hour, minute, sun on the
// plane (W/m2), the arrays' power, the controllers' output, the demand, served, unserved, the
// charge, the discharge, unused (W) and the state of charge (%).
QByteArray stepsCsv(const std::vector<StepRecord>& steps);

} // namespace ses::sim
