#pragma once
// A variant's station read from the store by its key (the arrays of proj_mas with their
// controllers, the panel type's figures, the battery as assembled, the loads' schedules by month
// with their inverters, the battery room's coefficients) and simulated through its region's
// weather years. No view is moved; nothing is written.

#include "simulation/simulation.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace ses {

class TDataModule1;

namespace sim {

// What the simulation reads of a variant. `problem` says in words what the variant lacks (loads
// with their schedules, arrays with controllers, a battery, the panel's figures, a region); the
// window shows it and stays disabled. Empty when the variant can be simulated.
struct StationReading {
    StationSetup station;
    QString variant, region;
    qint64 regionKod = 0;
    QString problem;
    bool ok() const { return problem.isEmpty(); }
};
StationReading readStation(TDataModule1& dm, qint64 kod);

// The window's enabling rule: readStation's problem, empty when the variant can be simulated.
QString simulationProblem(TDataModule1& dm, qint64 kod);

// The step lengths offered, minutes.
inline constexpr int kStepMinutes[] = {60, 10};

// Progress: years done and the total; return false to stop (the run then ends with the years
// done).
using SimulationProgress = std::function<bool(int done, int total)>;

// Simulates the variant with key `kod`: the region's measured year on its own, when the region
// keeps one (run twice, the second run counted, so that it starts from the store it leaves), and
// `years` synthetic years in a chain (years < 0: the program settings' number of weather years);
// `stepMinutes` 60 or 10. With `keepSteps` the run keeps every step of its first year.
//
// The clocks: the schedules and the variant's day-light table are on local mean solar time, as
// are the synthetic years. A measured year's hours are on its file's clock (utcOffset); its
// arrays' hours are moved to local mean solar time by longitude / 15 - utcOffset hours
// (shiftHours), so that a load typed for noon meets the sun of noon. The equation of time (at
// most a quarter of an hour) is left out.
SimulationRun simulateVariant(TDataModule1& dm, qint64 kod, int years = -1, int stepMinutes = 60,
                              const SimulationProgress& progress = {}, bool keepSteps = false);

} // namespace sim

} // namespace ses
