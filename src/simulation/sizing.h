#pragma once
// Sizing to a reliability target: of the stations built from the variant's panel type, kind of
// controllers and battery model, the pairs (panels, battery parallel strings) on the boundary of
// "loss-of-load probability over the weather years at most the target" - the curve of equal
// reliability, array size against storage size. Each pair is a station that can be built: whole
// panels in strings of the variant's length, the arrays each within a controller's limits, whole
// battery strings of the series count the system voltage asks. Plain values in and out.
//
// The search leans on monotonicity: more panels or more battery strings never serve less (the
// dispatch serves the loads first from the sun, then from the store, and a larger array or store
// only adds to what either can give; the one exception, a battery held at its depth-of-discharge
// floor losing to self-discharge in proportion to the larger store it holds there, moves a
// station whose array is far too small by hundredths of a per cent, never one near a target
// that lets the battery cycle). So for each battery string count it bisects the least panel
// count that meets the target, the least found bounding the next count's search from above:
// tens of simulations, not the thousands of the whole grid.

#include "simulation/simulation.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace ses::sim {

// One way of stringing the panels: `arrays` equal arrays of `strings` strings of `series` panels,
// each array on its own controller of rated current `controllerCurrent` (A; 0: no limit).
struct PanelLayout {
    int arrays = 1, series = 1, strings = 1;
    double controllerCurrent = 0;
    QString controller; // Tip_Ctrl, for the texts
    QString controllerCompany;
    int panels() const { return arrays * series * strings; }
    int totalStrings() const { return arrays * strings; }
};

struct SizingProblem {
    // The variant's station: the panel's model, the controllers' kind and losses, the battery's
    // technology, voltage, depth, losses and battery room, the loads. Its arrays and battery
    // capacity are the present design; the candidates replace them.
    StationSetup station;
    double panelPower = 0;              // Psp, W at standard test conditions
    double orientation = 180, tilt = 0; // the face of the candidates' arrays
    double tkPmax = -0.4;               // the panel's, % per degree C
    std::vector<PanelLayout> layouts;   // ascending panel count, each buildable
    double stringCapacity = 0;          // A*h of one parallel battery string
    double chargeCurrentPerString = 0;  // the largest charge current of a string, A; 0: no limit
    int batterySeries = 1;              // batteries in series in a string
    int minStrings = 1;                 // the fewest battery strings tried (the loads' currents)
    int maxStrings = 8;                 // the most battery strings tried
    double target = 1;                  // the loss-of-load probability allowed, %
};

// A station of the search (or the present design) with its results over the weather years.
struct SizingPoint {
    int layout = -1; // index into the layouts; -1: the present design
    int strings = 0; // battery parallel strings
    int panels = 0;
    double panelKw = 0;    // the panels' rated power, kW
    double batteryKwh = 0; // the battery's nominal energy (capacity x system voltage), kW*h
    RunSummary summary;    // lolp, unservedPercent, unusedKwh, fullCycles ... (means)
    double size() const { return panelKw + batteryKwh; }
};

struct SizingResult {
    QString problem; // why there is no curve, in words; empty when there is one
    // The boundary, ascending in battery strings and descending in panels: for each string count
    // that lowers the panels needed, the fewest panels meeting the target.
    std::vector<SizingPoint> boundary;
    int smallest = -1;   // into boundary: the least panel kW + battery kW*h (the first of equals)
    int simulations = 0; // stations simulated by the search (each over all the years, or fewer
                         // when the years run already exceed the target)
    bool stopped = false;
    bool ok() const { return problem.isEmpty() && !boundary.empty(); }
};

// The candidates' weather: for each weather year the hours of one array of 1 W rated power at the
// search's face (weather::arrayYear with power 1). The array's DC power is linear in its rated
// power (P = Pstc x G / 1000 x (1 + TK_Pmax x (Tc - 25)), the cell temperature independent of
// it), so a candidate's hours are these scaled by its panels' power; and equal arrays, each on its
// controller, deliver together exactly what one array of all their strings on a controller of
// their summed rated current delivers (the MPPT and PWM outputs and the current limit are each
// linear in the strings), so a candidate is simulated as that one array.
using SizingWeather = std::vector<YearWeather>;

// The station of layout `layout` with `strings` battery strings.
StationSetup candidateStation(const SizingProblem& p, int layout, int strings);

// Simulates the years as simulateYears does (the first year run once beforehand from a full
// battery), stopping once the years run already put the mean loss-of-load probability over
// `stopAbove` % (the rest could only add to it); every year when stopAbove is infinite.
std::vector<YearResult> simulateYearsUpTo(const Station& station, const LoadSteps& loads,
                                          const std::vector<YearWeather>& years, double stopAbove);

// Whether a mean loss-of-load probability meets the target (to 1e-9 %, so that a boundary met
// exactly is met).
bool meetsTarget(double lolp, double target);

// progress(done, total): battery string counts done out of the most tried; false stops.
using SizingProgress = std::function<bool(int done, int total)>;

SizingResult searchSizing(const SizingProblem& p, const LoadSteps& loads,
                          const SizingWeather& unitYears, const SizingProgress& progress = {});

// The whole grid simulated, layouts x 1 .. maxStrings, each pair's summary (row by layout): what
// the search must agree with, for tests on small grids.
std::vector<std::vector<RunSummary>> sizingGrid(const SizingProblem& p, const LoadSteps& loads,
                                                const SizingWeather& unitYears);

// "3 x 2 x 4": arrays x strings x panels in series ("2 x 4" for one array).
QString layoutText(const PanelLayout& l);

} // namespace ses::sim
