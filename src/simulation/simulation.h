#pragma once
// The station hour by hour (or in steps of 10 minutes) through years of weather: each step the
// arrays' power passes the controllers, the sun serves the loads first, the surplus charges the
// battery within its limits and the rest is unused, a deficit is drawn from the battery down to
// its depth-of-discharge floor and what it cannot give is unserved. The results of a year and of
// several: how often and how much the load is not served, the battery's state of charge and
// cycles, and where the sun's energy goes, loss by loss. Plain values in and out, Qt Core only.

#include "simulation/conversion.h"
#include "solar/array_year.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace ses::sim {

// ---------------------------------------------------------------- the station

struct SimArray {
    QString name;
    weather::ArraySetup setup; // power, tilt, orientation, TK_Pmax; losses 0
    int series = 1, strings = 1;
    double controllerCurrent = 0; // Inom_Ctrl, A; 0 or less: no limit
    QString controller;           // Tip_Ctrl, for the messages
};

struct SimBattery {
    QString type; // Tip_AKB
    BatteryTech tech = BatteryTech::Agm;
    double capacity = 0;         // Cfakt_AKB, A*h
    double voltage = 24;         // Uses, V
    double depth = 50;           // GlubRazryad_AKB, %
    double losses = 20;          // Poteri_AKB, % of the energy through the battery, round trip
    double maxChargeCurrent = 0; // SIzar_max_AKB, A; 0 or less: no limit
    double selfDischarge = 2;    // % of the stored energy a month (selfDischargePerMonth)
    std::array<double, 12> roomCoefficient{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Nominal energy, W*h: Cfakt x Uses.
    double nominal() const { return capacity * voltage; }
};

struct StationSetup {
    std::vector<SimArray> arrays;
    PanelModel panel;
    bool mppt = true;
    double controllerLosses = 10; // Poteri_Ctrl, %; MPPT controllers only
    SimBattery battery;
    std::vector<SimLoad> loads;
};

// One array's hour.
struct ArrayHour {
    double plane = 0; // W/m2
    double cell = 25; // degrees C
    double dc = 0;    // W, the array's maximum power (weather::arrayYear)
};

// Where the energy of a step went, W*h. The arrays got `arraysGot` (their rated power x plane
// irradiance / 1000: the sun on the panels converted at the panels' rated efficiency), and
//   arraysGot = temperature + pwm + controller + limit + unused + chargeLoss + dischargeLoss
//             + selfDischarge + coldRoom + inverter + served + storeChange
// holds for every step (storeChange: the store's growth, negative when it gives).
struct Flows {
    double arraysGot = 0;
    double temperature = 0;   // the cells away from 25 degrees C (negative when colder)
    double pwm = 0;           // PWM controllers holding the arrays at the battery's voltage
    double controller = 0;    // MPPT controllers' conversion losses
    double limit = 0;         // cut by the controllers' rated current
    double supply = 0;        // what the controllers deliver to the bus
    double direct = 0;        // of the supply, to the loads at once
    double chargeIn = 0;      // of the supply, into the battery
    double unused = 0;        // of the supply, neither used nor taken by the battery
    double chargeLoss = 0;    // of chargeIn, lost in the charge
    double fromStore = 0;     // taken from the store to serve the loads
    double dischargeLoss = 0; // of fromStore, lost in the discharge
    double selfDischarge = 0;
    double coldRoom = 0; // stored energy above the capacity of a colder month's battery room
    double demand = 0;   // what the loads ask for, at the consumers
    double bus = 0;      // the same at the battery's bus (AC through Kinv)
    double served = 0;   // at the consumers
    double inverter = 0; // inverter losses of the AC load served
    double unserved = 0; // at the consumers
    double storeChange = 0;

    Flows& operator+=(const Flows& o);
    // The sum of where the energy went, the right side of the balance above.
    double accounted() const;
};

// The battery as the dispatch moves it.
struct BatteryState {
    double energy = 0;   // W*h in the battery
    double capacity = 0; // full in this month's battery room, W*h
    double floor = 0;    // the depth-of-discharge floor, W*h
    int month = -1;      // the month whose battery room `capacity` is of, 0 .. 11
    double soc() const { return capacity > 0 ? energy / capacity : 0; }
};

// The station's figures fixed for a run.
class Station {
public:
    explicit Station(const StationSetup& setup);

    const StationSetup& setup() const { return m_setup; }
    // The battery's full energy in month m (0 .. 11): the nominal energy over the battery room's
    // coefficient, as the year balance and the capacity take it.
    double capacity(int month) const { return m_capacity[size_t(month)]; }
    double floorShare() const { return 1 - m_setup.battery.depth / 100; }
    // A full battery in month m.
    BatteryState full(int month) const;
    // Enters month m: a smaller capacity cuts what is stored above it (returned, W*h).
    double enterMonth(BatteryState& b, int month) const;

    // The controllers' output from the arrays' hour (one entry per array), at the battery's
    // charge voltage for its state; fills arraysGot .. supply of f, W*h over `hours`.
    void convert(const ArrayHour* arrays, const BatteryState& b, double hours, Flows& f) const;
    // One step of month `month` (0 .. 11): enter the month's battery room when the battery is
    // in another, convert, then dispatch against the loads' demand and bus energy (W*h of the
    // step); moves the battery.
    Flows step(const ArrayHour* arrays, double demand, double bus, int month, double hours,
               BatteryState& b) const;

private:
    StationSetup m_setup;
    std::array<double, 12> m_capacity{};
    double m_etaCharge = 1, m_etaDischarge = 1;
    double m_selfPerHour = 0;
};

// ---------------------------------------------------------------- a year

// The hours of a year as the arrays deliver them, on local solar time (the schedules' clock).
struct YearWeather {
    QString title; // "измеренный год (...)", "синтетический год 3"
    bool measured = false;
    std::vector<weather::ArrayYear> arrays; // one per array of the station
};

// A measured year's hours run on its file's clock; the schedules and the day-light table run on
// local mean solar time. Shifts an array's hours by `hours` (solar time = clock + hours): each
// hour of solar time takes the clock's hours it overlaps in proportion, the year wrapping round,
// so that the year's sums stay as they are.
void shiftHours(weather::ArrayYear& a, double hours);
// The shift of a measured year: longitude / 15 - utcOffset; 0 for a synthetic year.
double solarShift(const weather::WeatherYear& year);

struct MonthRow {
    double plane = 0;         // sun on the plane, kW*h/m2 (the arrays' mean by their power)
    double arraysGot = 0;     // kW*h
    double generated = 0;     // the controllers' output, kW*h
    double demand = 0;        // kW*h
    double served = 0;        // kW*h
    double unserved = 0;      // kW*h
    double unused = 0;        // kW*h
    double batteryLosses = 0; // charge, discharge, self-discharge and the cold room, kW*h
    double beforeControl = 0; // what the generation table's Wmonth counts: the arrays' power
                              // after the PWM working point, before the MPPT losses, kW*h
};

// A run of days with unserved energy.
struct DayRun {
    int firstDay = -1; // 0 .. 364; -1 when none
    int days = 0;
};

// One step of the year, for the CSV and the charts (powers as the step's means).
struct StepRecord {
    int day = 0, minute = 0;                      // day of the year 0 .. 364, minute of the day
    double plane = 0;                             // W/m2, the arrays' mean by their power
    double dc = 0;                                // the arrays' maximum power, W
    double supply = 0;                            // the controllers' output, W
    double demand = 0, served = 0, unserved = 0;  // W at the consumers
    double charge = 0, discharge = 0, unused = 0; // W at the bus
    double soc = 0;                               // % at the step's end
};

struct WorstWeek {
    int firstDay = 0;
    // Hour by hour over the 7 days: sun on the plane (W/m2), the load at the consumers (W) and
    // the battery's state of charge at the hour's end (%).
    std::vector<double> sun, load, soc;
};

struct YearResult {
    QString title;
    bool measured = false;
    Flows flow;                      // W*h
    std::array<MonthRow, 12> months; // calendar order
    double loadHours = 0, unservedHours = 0;
    double lolp = 0;            // unserved load-hours / load-hours, %
    double unservedPercent = 0; // of the demand
    double solarFraction = 0;   // served / demand, %
    double directShare = 0; // of the served energy at the bus, the share straight from the sun, %
    int shortDays = 0;      // days with any unserved energy
    DayRun longestRun;
    std::vector<double> dawnSoc;           // 365, % at the start of the first step with sun
    std::vector<char> shortDay;            // 365, 1 where some energy went unserved
    std::vector<double> hourSoc;           // 8 760, % at each hour's end (the day x hour map)
    std::array<double, 10> socHistogram{}; // % of the hours in 0-10 % .. 90-100 %
    double minSoc = 100;                   // %
    double fullCycles = 0;   // equivalent full cycles: the store's discharge / nominal energy
    double depthReached = 0; // % of the capacity: 100 - the lowest state of charge
    ServiceLife life;
    WorstWeek worstWeek;
    double startEnergy = 0, endEnergy = 0; // W*h
};

// Simulates one year from the battery's stored energy `energy` (W*h), which it leaves as the
// year leaves it. `steps` (when given) gets every step.
YearResult simulateYear(const Station& station, const LoadSteps& loads, const YearWeather& weather,
                        double& energy, std::vector<StepRecord>* steps = nullptr);

// ---------------------------------------------------------------- years

struct RunSummary {
    int years = 0;
    double lolp = 0, unservedKwh = 0, unservedPercent = 0, shortDays = 0; // means
    double fullCycles = 0, unusedKwh = 0, solarFraction = 0;              // means
    int worstYear = -1; // index into the years summarised: the most unserved energy
    // The longest run of short days of any year.
    int runYear = -1;
    DayRun longestRun;
    double lifeYears = 0; // the shortest of the years' expected lives
    double minSoc = 100;
};
RunSummary summarize(const std::vector<YearResult>& years);

// Simulates the years one after another, the battery carried from each into the next. The first
// year is run once beforehand from a full battery so that the store on 1 January is what a year
// leaves, not a guess. `progress(done, total)` after each year; false stops (the years done so far
// are returned).
std::vector<YearResult> simulateYears(const Station& station, const LoadSteps& loads,
                                      const std::vector<YearWeather>& years,
                                      std::vector<StepRecord>* firstYearSteps = nullptr,
                                      const std::function<bool(int, int)>& progress = {});

// A variant simulated: the region's measured year on its own (when the region keeps one) and the
// synthetic years in a chain.
struct SimulationRun {
    QString problem; // why the variant cannot be simulated, in words; empty when it ran
    QString variant, region;
    int stepMinutes = 60;
    StationSetup station;
    std::optional<YearResult> measured; // the region's measured year
    std::vector<YearResult> years;      // the synthetic years 1 .. N
    RunSummary summary;                 // over `years`
    // Every step of the first year simulated (the measured one where there is one), when asked.
    std::vector<StepRecord> firstYearSteps;
    bool ok() const { return problem.isEmpty(); }
    // The worst synthetic year, else the measured one; null when none ran.
    const YearResult* worst() const;
};

// "12 янв." of a day of the year (0 .. 364).
QString dayText(int day);

} // namespace ses::sim
