#pragma once
// The stored monthly rows of a variant's schedules depend on its day-light hours, daily cycle,
// hours without sun, voltage, region and battery settings and on each AC load's inverter
// efficiency: after those change, the schedules' monthly rows are rebuilt from what each schedule
// itself holds. A full rebuild also recomputes the figures of the schedules entered by intervals
// or built from consumers (their energy and powers follow the rule of the current program) and
// the load totals that come from them.

#include "load/schedule.h"

#include <QString>
#include <optional>
#include <vector>

namespace ses {

class TDataModule1;

// Rebuilds the monthly rows of every AC and DC schedule of the current variant in one
// transaction: schedules with intervals from their intervals, typed schedules from their typed
// dark-time energies (matched by month). The schedules' own figures stay as stored. The current
// load and schedule rows are kept. Returns false (and changes nothing) when a schedule could not
// be stored.
bool rebuildMonthlyRows(TDataModule1& dm);

// The same for the schedules of the current AC load only, with its inverter efficiency as it is
// stored now (after the inverter choice changed it).
bool rebuildLoadMonthlyRows(TDataModule1& dm);

// A schedule whose stored figures a full rebuild changed.
struct ScheduleFigureChange {
    QString load; // the AC load's name; empty for a DC schedule
    QString schedule;
    ScheduleParams before, after; // W*h and W; an empty stored figure reads 0
};
struct ScheduleRebuild {
    std::vector<ScheduleFigureChange> changes; // in stored order: AC loads, then DC
    bool dcChoiceCleared = false; // the DC figures changed: their cable and protection went
};

// The full rebuild of the current variant, in one transaction: every schedule entered by
// intervals or built from consumers gets its Wp_sut, Pnom30min and Pmax10min recomputed from its
// intervals and its monthly rows rebuilt; a typed schedule keeps its typed figures and gets its
// monthly rows rebuilt; then every AC load's aggregates and the variant's DC figures follow
// (clearing the DC cable and protection when those changed, as the DC dispatcher does). nullopt,
// with nothing changed, when a row could not be stored (the reason went to the prompter).
std::optional<ScheduleRebuild> rebuildScheduleFigures(TDataModule1& dm);

} // namespace ses
