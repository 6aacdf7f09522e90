#pragma once
// The station's conversion after the arrays, step by step: the charge controllers, the battery's
// voltage, self-discharge and cycle life by technology, and the loads of a step integrated from
// their schedules. Plain values in and out, Qt Core only; the arrays' plane irradiance, cell
// temperature and DC power come from weather::arrayYear.

#include "load/schedule.h"
#include "solar/pwm.h"

#include <QString>

#include <array>
#include <vector>

namespace ses::sim {

// ---------------------------------------------------------------- controllers

// An MPPT controller holds the array at its maximum-power point and converts that power down to
// the battery's voltage, losing the variant's Poteri_Ctrl on the way (a DC-DC converter's
// efficiency; Masters, "Renewable and Efficient Electric Power Systems", 2nd ed., Wiley 2013,
// ch. 9, on maximum power point trackers), W.
double mpptOutput(double dcPower, double controllerLosses);

// The panel's figures that move with irradiance and cell temperature.
struct PanelModel {
    PanelPoint stc;       // Vmp, Imp, Voc at standard test conditions
    double tkVoc = -0.33; // TK_Vos: change of the voltages, % per degree C
    // Change of the current, % per degree C: the catalog has none; +0,05 %/K is the usual figure
    // of crystalline silicon (Masters 2013, ch. 8, table of module temperature coefficients).
    double tkIsc = 0.05;
};

// The panel's operating point at plane irradiance g (W/m2) and cell temperature `cell` (degrees
// C) by the simple translation of IEC 60891 (procedure 1, without the series-resistance term):
// the currents in proportion to the irradiance and by tkIsc with temperature, the voltages by
// tkVoc with temperature (Duffie & Beckman, "Solar Engineering of Thermal Processes", 4th ed.,
// Wiley 2013, sec. 23.2).
PanelPoint panelAt(const PanelModel& panel, double g, double cell);

// A PWM (series) controller connects the array straight to the battery: the array delivers its
// string current at the battery's voltage u (solar/pwm.h's straight-line I-V knee), strings x
// I(u) x u, and never more than its maximum power `dcPower` of the hour, W.
double pwmOutput(const PanelModel& panel, int series, int strings, double g, double cell, double u,
                 double dcPower);

// Either kind is limited by its rated current (Inom_Ctrl) at the battery's voltage; a rating of 0
// or less sets no limit, W.
double controllerLimit(double ratedCurrent, double u);

// ---------------------------------------------------------------- battery

enum class BatteryTech { Flooded, Agm, Gel, LiFePO4, Lithium };

// The technology of the catalog's type text ("AGM", "GEL", "Flooded", "LiFePo4" ...; any other
// lithium type and an empty one count as lithium, as the temperature tables do).
BatteryTech batteryTech(const QString& type);
bool isLeadAcid(BatteryTech t);

// The battery's terminal voltage while it charges, V. A lead-acid cell rises roughly linearly with
// its state of charge from about 2,1 V to the 2,4 V regulation set point (Sandia, "Stand-Alone
// Photovoltaic Systems: A Handbook of Recommended Design Practices", SAND87-7023, 1995, the
// chapter on batteries): U = Uses / 2 x (2,1 + 0,3 x SOC); its mean over a charge is the 2,25 V a
// cell of solar/pwm.h. A lithium-iron-phosphate battery charges on its plateau (about 3,4 V a cell,
// 13,6 V for 12 V): the same 2,25 V per 2 V of nominal voltage throughout.
double chargeVoltage(BatteryTech t, double systemVoltage, double soc);

// Self-discharge at 20-25 degrees C, % of the stored charge a month (Linden & Reddy, "Handbook of
// Batteries", 4th ed., McGraw-Hill 2011: lead-acid flooded with lead-antimony grids 3-5 %
// (ch. 16), valve-regulated AGM and gel 1-3 % (ch. 17), lithium-ion including LiFePO4 2-3 %
// (ch. 26)).
double selfDischargePerMonth(BatteryTech t);

// Cycles to the end of life (80 % of the rated capacity left) against the depth of each cycle,
// and the life in float service that bounds it; the figures typical of the makers' data sheets
// as summarised by Linden & Reddy 2011 (ch. 16, 17, 26) and the Sandia handbook SAND87-7023
// (cycle life against depth of discharge of deep-cycle lead-acid batteries).
struct CycleLifePoint {
    double depth = 0; // % of the capacity
    double cycles = 0;
};
struct CycleLifeTable {
    std::array<CycleLifePoint, 4> points{}; // ascending depth
    double calendarYears = 0;               // float life at 20-25 degrees C
};
const CycleLifeTable& cycleLifeTable(BatteryTech t);
// Cycles at `depth` %: interpolated linearly in the logarithm of the cycles between the table's
// points, the end points held beyond them.
double cycleLife(BatteryTech t, double depth);

// Expected service life, years: the cycles at the depth reached over the cycles of that depth a
// year (the equivalent full cycles over the depth), never more than the float life. A battery
// that is never discharged lives its float life.
struct ServiceLife {
    double years = 0;
    double cycleYears = 0; // the cycles' bound alone; 0 when cycles do not bind
    bool byCycles = false; // the cycles bind rather than the float life
};
ServiceLife serviceLife(BatteryTech t, double depth, double fullCyclesPerYear);

// ---------------------------------------------------------------- loads

// Energy a schedule draws from hour a to hour b of a day, W*h: each interval's power times its
// overlap with [a, b], exactly.
double intervalEnergy(const std::vector<Interval>& intervals, double a, double b);

// One schedule as the simulation takes it.
struct SimLoad {
    QString name;
    bool ac = true;
    double kinv = 1; // the inverter's efficiency, per unit; AC loads only
    QString from = QStringLiteral("январь"), to = QStringLiteral("декабрь");
    std::vector<Interval> intervals;
};

// The loads of each step of a day, month by month: what the consumers draw (demand) and what that
// takes at the battery's bus (AC through Kinv, DC direct), W*h.
struct LoadSteps {
    int stepMinutes = 60;
    std::array<std::vector<double>, 12> demand, bus; // 24 x 60 / stepMinutes steps each
};
LoadSteps loadSteps(const std::vector<SimLoad>& loads, int stepMinutes);

} // namespace ses::sim
