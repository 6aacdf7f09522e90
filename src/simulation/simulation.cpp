#include "simulation/simulation.h"

#include "lib/months.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ses::sim {

Flows& Flows::operator+=(const Flows& o) {
    arraysGot += o.arraysGot;
    temperature += o.temperature;
    pwm += o.pwm;
    controller += o.controller;
    limit += o.limit;
    supply += o.supply;
    direct += o.direct;
    chargeIn += o.chargeIn;
    unused += o.unused;
    chargeLoss += o.chargeLoss;
    fromStore += o.fromStore;
    dischargeLoss += o.dischargeLoss;
    selfDischarge += o.selfDischarge;
    coldRoom += o.coldRoom;
    demand += o.demand;
    bus += o.bus;
    served += o.served;
    inverter += o.inverter;
    unserved += o.unserved;
    storeChange += o.storeChange;
    return *this;
}

double Flows::accounted() const {
    return temperature + pwm + controller + limit + unused + chargeLoss + dischargeLoss +
           selfDischarge + coldRoom + inverter + served + storeChange;
}

// ---------------------------------------------------------------- the station

Station::Station(const StationSetup& setup) : m_setup(setup) {
    const SimBattery& b = m_setup.battery;
    for (int m = 0; m < 12; ++m) {
        const double k = b.roomCoefficient[size_t(m)];
        m_capacity[size_t(m)] = k > 0 ? b.nominal() / k : b.nominal();
    }
    // The round trip's losses split evenly between the charge and the discharge: the round-trip
    // efficiency is the product of the two (Masters 2013, ch. 9).
    const double roundTrip = std::clamp(1 - b.losses / 100, 0.0, 1.0);
    m_etaCharge = m_etaDischarge = std::sqrt(roundTrip);
    // A month of 730 hours.
    m_selfPerHour = std::max(0.0, b.selfDischarge) / 100 / 730;
}

BatteryState Station::full(int month) const {
    BatteryState b;
    b.month = month;
    b.capacity = capacity(month);
    b.floor = b.capacity * floorShare();
    b.energy = b.capacity;
    return b;
}

double Station::enterMonth(BatteryState& b, int month) const {
    b.month = month;
    b.capacity = capacity(month);
    b.floor = b.capacity * floorShare();
    const double cut = std::max(0.0, b.energy - b.capacity);
    b.energy -= cut;
    return cut;
}

void Station::convert(const ArrayHour* arrays, const BatteryState& b, double hours,
                      Flows& f) const {
    const double u = chargeVoltage(m_setup.battery.tech, m_setup.battery.voltage, b.soc());
    double got = 0, temperature = 0, pwm = 0, controller = 0, limit = 0, supply = 0;
    for (size_t i = 0; i < m_setup.arrays.size(); ++i) {
        const SimArray& a = m_setup.arrays[i];
        const ArrayHour& h = arrays[i];
        const double rated = a.setup.power * h.plane / 1000;
        const double dc = std::max(0.0, h.dc);
        got += rated;
        temperature += rated - dc;
        double out = 0;
        if (m_setup.mppt) {
            out = mpptOutput(dc, m_setup.controllerLosses);
            controller += dc - out;
        } else {
            out = pwmOutput(m_setup.panel, a.series, a.strings, h.plane, h.cell, u, dc);
            pwm += dc - out;
        }
        const double cut = std::max(0.0, out - controllerLimit(a.controllerCurrent, u));
        limit += cut;
        supply += out - cut;
    }
    f.arraysGot = got * hours;
    f.temperature = temperature * hours;
    f.pwm = pwm * hours;
    f.controller = controller * hours;
    f.limit = limit * hours;
    f.supply = supply * hours;
}

Flows Station::step(const ArrayHour* arrays, double demand, double bus, int month, double hours,
                    BatteryState& b) const {
    Flows f;
    if (b.month != month)
        f.coldRoom = enterMonth(b, month);
    const double start = b.energy + f.coldRoom;
    convert(arrays, b, hours, f);
    f.demand = demand;
    f.bus = bus;
    f.direct = std::min(f.supply, bus);
    const double surplus = f.supply - f.direct;
    const double deficit = bus - f.direct;
    double given = 0;
    if (surplus > 0) {
        const double room = std::max(0.0, b.capacity - b.energy) / m_etaCharge;
        const double u = chargeVoltage(m_setup.battery.tech, m_setup.battery.voltage, b.soc());
        const double byCurrent = m_setup.battery.maxChargeCurrent > 0
                                     ? m_setup.battery.maxChargeCurrent * u * hours
                                     : std::numeric_limits<double>::infinity();
        f.chargeIn = std::min({surplus, room, byCurrent});
        const double stored = f.chargeIn * m_etaCharge;
        f.chargeLoss = f.chargeIn - stored;
        b.energy += stored;
        f.unused = surplus - f.chargeIn;
    } else if (deficit > 0) {
        const double available = std::max(0.0, b.energy - b.floor) * m_etaDischarge;
        given = std::min(deficit, available);
        f.fromStore = m_etaDischarge > 0 ? given / m_etaDischarge : 0;
        f.dischargeLoss = f.fromStore - given;
        b.energy = std::max(0.0, b.energy - f.fromStore);
    }
    const double servedShare = bus > 0 ? (f.direct + given) / bus : 0;
    f.served = servedShare * demand;
    f.inverter = servedShare * (bus - demand);
    f.unserved = demand - f.served;
    f.selfDischarge = b.energy * m_selfPerHour * hours;
    b.energy -= f.selfDischarge;
    f.storeChange = b.energy - start;
    return f;
}

// ---------------------------------------------------------------- a year

void shiftHours(weather::ArrayYear& a, double hours) {
    if (hours == 0)
        return;
    for (std::vector<double>* v : {&a.plane, &a.cell, &a.power}) {
        const long n = long(v->size());
        if (n == 0)
            continue;
        std::vector<double> out(static_cast<size_t>(n));
        for (long k = 0; k < n; ++k) {
            const double s = double(k) - hours;
            const double fl = std::floor(s);
            const double frac = s - fl;
            const long i = ((long(fl) % n) + n) % n;
            out[size_t(k)] = (1 - frac) * (*v)[size_t(i)] + frac * (*v)[size_t((i + 1) % n)];
        }
        *v = std::move(out);
    }
}

double solarShift(const weather::WeatherYear& year) {
    return year.utcOffset ? year.longitude / 15 - *year.utcOffset : 0;
}

YearResult simulateYear(const Station& station, const LoadSteps& loads, const YearWeather& weather,
                        double& energy, std::vector<StepRecord>* steps) {
    constexpr int kDays = weather::kDaysInYear;
    const StationSetup& setup = station.setup();
    const size_t arrays = setup.arrays.size();
    const int stepMinutes = loads.stepMinutes;
    const int perDay = 24 * 60 / stepMinutes;
    const double hours = stepMinutes / 60.0;
    double ratedSum = 0;
    for (const SimArray& a : setup.arrays)
        ratedSum += a.setup.power;

    YearResult r;
    r.title = weather.title;
    r.measured = weather.measured;
    r.startEnergy = energy;
    r.dawnSoc.assign(kDays, 0);
    r.shortDay.assign(kDays, 0);
    r.hourSoc.assign(size_t(weather::kHoursInYear), 0);
    std::vector<double> daySoc(kDays, 100), dayUnserved(kDays, 0);
    std::vector<double> hourPlane(size_t(weather::kHoursInYear), 0),
        hourLoad(size_t(weather::kHoursInYear), 0);
    if (steps) {
        steps->clear();
        steps->reserve(size_t(kDays * perDay));
    }

    BatteryState b;
    b.month = -1;
    b.energy = energy;
    std::vector<ArrayHour> hour(arrays);
    int lastHour = -1;
    double plane = 0, dc = 0;
    for (int day = 0; day < kDays; ++day) {
        const int month = weather::monthOfDay(day);
        MonthRow& row = r.months[size_t(month)];
        const std::vector<double>& demand = loads.demand[size_t(month)];
        const std::vector<double>& bus = loads.bus[size_t(month)];
        bool dawn = false;
        for (int k = 0; k < perDay; ++k) {
            const int minute = k * stepMinutes;
            const int h = day * 24 + minute / 60;
            if (h != lastHour) {
                plane = dc = 0;
                for (size_t i = 0; i < arrays; ++i) {
                    const weather::ArrayYear& y = weather.arrays[i];
                    hour[i] = {y.plane[size_t(h)], y.cell[size_t(h)], y.power[size_t(h)]};
                    plane += setup.arrays[i].setup.power * hour[i].plane;
                    dc += hour[i].dc;
                }
                plane = ratedSum > 0 ? plane / ratedSum : 0;
                lastHour = h;
            }
            // The month's room is entered inside the step: keep the state of charge after it
            // for the dawn.
            const double socBefore =
                b.month == month ? b.soc() : std::min(1.0, b.energy / station.capacity(month));
            const Flows f =
                station.step(hour.data(), demand[size_t(k)], bus[size_t(k)], month, hours, b);
            if (!dawn && f.arraysGot > 0) {
                dawn = true;
                r.dawnSoc[size_t(day)] = socBefore * 100;
            }
            r.flow += f;
            row.arraysGot += f.arraysGot;
            row.generated += f.supply;
            row.beforeControl += f.supply + f.controller + f.limit;
            row.demand += f.demand;
            row.served += f.served;
            row.unserved += f.unserved;
            row.unused += f.unused;
            row.batteryLosses += f.chargeLoss + f.dischargeLoss + f.selfDischarge + f.coldRoom;
            row.plane += plane * hours;
            if (f.demand > 0) {
                r.loadHours += hours;
                if (f.unserved > 1e-9 * f.demand)
                    r.unservedHours += hours;
            }
            dayUnserved[size_t(day)] += f.unserved;
            const double soc = b.soc() * 100;
            daySoc[size_t(day)] = std::min(daySoc[size_t(day)], soc);
            r.minSoc = std::min(r.minSoc, soc);
            hourLoad[size_t(h)] += f.demand;
            hourPlane[size_t(h)] = plane;
            if ((minute + stepMinutes) % 60 == 0)
                r.hourSoc[size_t(h)] = soc;
            if (steps) {
                StepRecord s;
                s.day = day;
                s.minute = minute;
                s.plane = plane;
                s.dc = dc;
                s.supply = f.supply / hours;
                s.demand = f.demand / hours;
                s.served = f.served / hours;
                s.unserved = f.unserved / hours;
                s.charge = f.chargeIn / hours;
                s.discharge = f.fromStore / hours;
                s.unused = f.unused / hours;
                s.soc = soc;
                steps->push_back(s);
            }
        }
        if (!dawn)
            r.dawnSoc[size_t(day)] = daySoc[size_t(day)];
    }
    energy = b.energy;
    r.endEnergy = energy;

    // Per kW*h.
    for (MonthRow& m : r.months) {
        m.plane /= 1000;
        for (double* x : {&m.arraysGot, &m.generated, &m.demand, &m.served, &m.unserved, &m.unused,
                          &m.batteryLosses, &m.beforeControl})
            *x /= 1000;
    }
    const Flows& f = r.flow;
    r.lolp = r.loadHours > 0 ? r.unservedHours / r.loadHours * 100 : 0;
    r.unservedPercent = f.demand > 0 ? f.unserved / f.demand * 100 : 0;
    r.solarFraction = f.demand > 0 ? f.served / f.demand * 100 : 0;
    const double servedBus = f.served + f.inverter;
    r.directShare = servedBus > 0 ? f.direct / servedBus * 100 : 0;

    DayRun run;
    for (int d = 0; d < kDays; ++d) {
        // A thousandth of a W*h is no shortage: rounding of the dispatch, not a load unserved.
        const bool shortDay = dayUnserved[size_t(d)] > 1e-3;
        r.shortDay[size_t(d)] = shortDay ? 1 : 0;
        if (!shortDay) {
            run = {};
            continue;
        }
        ++r.shortDays;
        if (run.days == 0)
            run.firstDay = d;
        ++run.days;
        if (run.days > r.longestRun.days)
            r.longestRun = run;
    }
    for (double s : r.hourSoc)
        ++r.socHistogram[size_t(std::clamp(int(s / 10), 0, 9))];
    for (double& x : r.socHistogram)
        x = x / weather::kHoursInYear * 100;

    const double nominal = setup.battery.nominal();
    r.fullCycles = nominal > 0 ? f.fromStore / nominal : 0;
    r.depthReached = std::clamp(100 - r.minSoc, 0.0, 100.0);
    r.life = serviceLife(setup.battery.tech, r.depthReached, r.fullCycles);

    // The worst week: the most energy unserved, else the lowest state of charge.
    double bestUnserved = -1, bestSoc = 1e300;
    for (int d = 0; d + 7 <= kDays; ++d) {
        double u = 0, s = 100;
        for (int i = d; i < d + 7; ++i) {
            u += dayUnserved[size_t(i)];
            s = std::min(s, daySoc[size_t(i)]);
        }
        if (u > bestUnserved + 1e-9 || (std::abs(u - bestUnserved) <= 1e-9 && s < bestSoc)) {
            bestUnserved = u;
            bestSoc = s;
            r.worstWeek.firstDay = d;
        }
    }
    for (int h = r.worstWeek.firstDay * 24; h < (r.worstWeek.firstDay + 7) * 24; ++h) {
        r.worstWeek.sun.push_back(hourPlane[size_t(h)]);
        r.worstWeek.load.push_back(hourLoad[size_t(h)]);
        r.worstWeek.soc.push_back(r.hourSoc[size_t(h)]);
    }
    return r;
}

// ---------------------------------------------------------------- years

RunSummary summarize(const std::vector<YearResult>& years) {
    RunSummary s;
    s.years = int(years.size());
    if (years.empty())
        return s;
    s.lifeYears = std::numeric_limits<double>::infinity();
    double worst = -1;
    for (int i = 0; i < int(years.size()); ++i) {
        const YearResult& y = years[size_t(i)];
        s.lolp += y.lolp;
        s.unservedKwh += y.flow.unserved / 1000;
        s.unservedPercent += y.unservedPercent;
        s.shortDays += y.shortDays;
        s.fullCycles += y.fullCycles;
        s.unusedKwh += y.flow.unused / 1000;
        s.solarFraction += y.solarFraction;
        s.lifeYears = std::min(s.lifeYears, y.life.years);
        s.minSoc = std::min(s.minSoc, y.minSoc);
        const double u = y.flow.unserved + y.lolp * 1e-6;
        if (u > worst) {
            worst = u;
            s.worstYear = i;
        }
        if (y.longestRun.days > s.longestRun.days) {
            s.longestRun = y.longestRun;
            s.runYear = i;
        }
    }
    const double n = double(years.size());
    for (double* x : {&s.lolp, &s.unservedKwh, &s.unservedPercent, &s.shortDays, &s.fullCycles,
                      &s.unusedKwh, &s.solarFraction})
        *x /= n;
    return s;
}

std::vector<YearResult> simulateYears(const Station& station, const LoadSteps& loads,
                                      const std::vector<YearWeather>& years,
                                      std::vector<StepRecord>* firstYearSteps,
                                      const std::function<bool(int, int)>& progress) {
    std::vector<YearResult> out;
    if (years.empty())
        return out;
    double energy = station.capacity(0);
    simulateYear(station, loads, years.front(), energy);
    out.reserve(years.size());
    for (size_t i = 0; i < years.size(); ++i) {
        out.push_back(
            simulateYear(station, loads, years[i], energy, i == 0 ? firstYearSteps : nullptr));
        if (progress && !progress(int(i) + 1, int(years.size())))
            break;
    }
    return out;
}

const YearResult* SimulationRun::worst() const {
    if (summary.worstYear >= 0 && summary.worstYear < int(years.size()))
        return &years[size_t(summary.worstYear)];
    return measured ? &*measured : nullptr;
}

QString dayText(int day) {
    static const char* const kShort[] = {"янв.", "февр.", "марта", "апр.", "мая",   "июня",
                                         "июля", "авг.",  "сент.", "окт.", "нояб.", "дек."};
    const int d = std::clamp(day, 0, weather::kDaysInYear - 1);
    const int m = weather::monthOfDay(d);
    return QStringLiteral("%1 %2")
        .arg(d - daysBeforeMonth(m + 1) + 1)
        .arg(QString::fromUtf8(kShort[m]));
}

} // namespace ses::sim
