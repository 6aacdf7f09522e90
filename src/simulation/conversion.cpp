#include "simulation/conversion.h"

#include "lib/months.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ses::sim {

double mpptOutput(double dcPower, double controllerLosses) {
    return std::max(0.0, dcPower) * (1 - controllerLosses / 100);
}

PanelPoint panelAt(const PanelModel& panel, double g, double cell) {
    const double dt = cell - 25;
    const double current = std::max(0.0, g / 1000 * (1 + panel.tkIsc / 100 * dt));
    const double voltage = std::max(0.0, 1 + panel.tkVoc / 100 * dt);
    return {panel.stc.vmp * voltage, panel.stc.imp * current, panel.stc.voc * voltage};
}

double pwmOutput(const PanelModel& panel, int series, int strings, double g, double cell, double u,
                 double dcPower) {
    if (!(g > 0) || !(dcPower > 0) || strings <= 0 || !(u > 0))
        return 0;
    const PanelPoint p = panelAt(panel, g, cell);
    return std::min(dcPower, strings * stringCurrentAt(p, series, u) * u);
}

double controllerLimit(double ratedCurrent, double u) {
    return ratedCurrent > 0 ? ratedCurrent * u : std::numeric_limits<double>::infinity();
}

BatteryTech batteryTech(const QString& type) {
    const QString t = type.trimmed().toLower();
    if (t == QLatin1String("flooded"))
        return BatteryTech::Flooded;
    if (t == QLatin1String("agm"))
        return BatteryTech::Agm;
    if (t == QLatin1String("gel"))
        return BatteryTech::Gel;
    if (t == QLatin1String("lifepo4"))
        return BatteryTech::LiFePO4;
    return BatteryTech::Lithium;
}

bool isLeadAcid(BatteryTech t) {
    return t == BatteryTech::Flooded || t == BatteryTech::Agm || t == BatteryTech::Gel;
}

double chargeVoltage(BatteryTech t, double systemVoltage, double soc) {
    const double perCell = isLeadAcid(t) ? 2.1 + 0.3 * std::clamp(soc, 0.0, 1.0) : 2.25;
    return systemVoltage / 2 * perCell;
}

double selfDischargePerMonth(BatteryTech t) {
    switch (t) {
    case BatteryTech::Flooded:
        return 4;
    case BatteryTech::Agm:
    case BatteryTech::Gel:
        return 2;
    case BatteryTech::LiFePO4:
    case BatteryTech::Lithium:
        return 3;
    }
    return 3;
}

const CycleLifeTable& cycleLifeTable(BatteryTech t) {
    static const CycleLifeTable flooded{{{{20, 4000}, {50, 1500}, {80, 800}, {100, 500}}}, 15};
    static const CycleLifeTable agm{{{{20, 1800}, {50, 600}, {80, 350}, {100, 250}}}, 8};
    static const CycleLifeTable gel{{{{20, 3000}, {50, 1200}, {80, 600}, {100, 400}}}, 12};
    static const CycleLifeTable lfp{{{{20, 10000}, {50, 6000}, {80, 3500}, {100, 2500}}}, 15};
    static const CycleLifeTable lithium{{{{20, 5000}, {50, 2500}, {80, 1500}, {100, 1000}}}, 10};
    switch (t) {
    case BatteryTech::Flooded:
        return flooded;
    case BatteryTech::Agm:
        return agm;
    case BatteryTech::Gel:
        return gel;
    case BatteryTech::LiFePO4:
        return lfp;
    case BatteryTech::Lithium:
        break;
    }
    return lithium;
}

double cycleLife(BatteryTech t, double depth) {
    const auto& p = cycleLifeTable(t).points;
    if (depth <= p.front().depth)
        return p.front().cycles;
    if (depth >= p.back().depth)
        return p.back().cycles;
    for (size_t i = 1; i < p.size(); ++i)
        if (depth <= p[i].depth) {
            const double f = (depth - p[i - 1].depth) / (p[i].depth - p[i - 1].depth);
            return std::exp(std::log(p[i - 1].cycles) +
                            f * (std::log(p[i].cycles) - std::log(p[i - 1].cycles)));
        }
    return p.back().cycles;
}

ServiceLife serviceLife(BatteryTech t, double depth, double fullCyclesPerYear) {
    ServiceLife s;
    const double calendar = cycleLifeTable(t).calendarYears;
    s.years = calendar;
    if (!(depth > 0) || !(fullCyclesPerYear > 0))
        return s;
    // Cycles of the depth reached a year: the equivalent full cycles over that depth.
    const double cyclesPerYear = fullCyclesPerYear / (depth / 100);
    s.cycleYears = cycleLife(t, depth) / cyclesPerYear;
    if (s.cycleYears < calendar) {
        s.years = s.cycleYears;
        s.byCycles = true;
    }
    return s;
}

double intervalEnergy(const std::vector<Interval>& intervals, double a, double b) {
    double e = 0;
    for (const Interval& i : intervals) {
        const double lo = std::max(a, std::min(i.t1, i.t2)), hi = std::min(b, std::max(i.t1, i.t2));
        if (hi > lo)
            e += i.p * (hi - lo);
    }
    return e;
}

LoadSteps loadSteps(const std::vector<SimLoad>& loads, int stepMinutes) {
    LoadSteps s;
    s.stepMinutes = stepMinutes;
    const int n = 24 * 60 / stepMinutes;
    const double h = stepMinutes / 60.0;
    for (int m = 0; m < 12; ++m) {
        s.demand[m].assign(size_t(n), 0);
        s.bus[m].assign(size_t(n), 0);
        const QString& name = monthNames()[m];
        for (const SimLoad& l : loads) {
            if (!monthInRange(name, l.from, l.to))
                continue;
            const double eta = l.ac && l.kinv > 0 ? l.kinv : 1;
            for (int k = 0; k < n; ++k) {
                const double e = intervalEnergy(l.intervals, k * h, (k + 1) * h);
                s.demand[m][size_t(k)] += e;
                s.bus[m][size_t(k)] += e / eta;
            }
        }
    }
    return s;
}

} // namespace ses::sim
