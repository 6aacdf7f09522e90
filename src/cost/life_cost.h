#pragma once
// The cost of a station over its life, the method of life-cycle costing for stand-alone PV
// systems (Sandia National Laboratories, "Stand-Alone Photovoltaic Systems: A Handbook of
// Recommended Design Practices", SAND87-7023, ch. "Life-Cycle Cost Analysis"): every cost is
// brought to the present with the real discount rate d, a single cost in year n by 1 / (1 + d)^n
// and a yearly one by the sum of those factors over the years 1..N. An item whose life is shorter
// than the station's is bought again at each end of its life while the station runs; what life is
// left in the last one bought when the station ends is credited at the end as its residual value,
// straight-line (EN 15459-1:2017, the economic evaluation's final value). The cost of one kW*h is
// the levelized cost: the present value of all costs over the present value of the energy served
// (Short, Packey & Holt, "A Manual for the Economic Evaluation of Energy Efficiency and Renewable
// Energy Technologies", NREL/TP-462-5173, 1995). Plain values in and out.

#include <QString>

#include <optional>
#include <vector>

namespace ses {

// The variant's figures (SrokSES, StavkaDisk, DolyaZamen, DolyaObsl).
struct CostParams {
    int lifeYears = 20;          // the station's service life
    double discountPct = 5;      // real discount rate, % a year
    double replacementPct = 100; // a replacement's cost, % of the item's price
    double maintenancePct = 1;   // yearly maintenance, % of the equipment's price
};

// The variant's figures as the windows and reports name them, in CostParams' order: the column
// and its label ("Срок службы станции, лет" ...).
struct CostParamLabel {
    const char* column;
    const char* label;
};
inline constexpr CostParamLabel kCostParamLabels[] = {
    {"SrokSES", "Срок службы станции, лет"},
    {"StavkaDisk", "Ставка дисконтирования (реальная), % в год"},
    {"DolyaZamen", "Стоимость замены оборудования, % от его цены"},
    {"DolyaObsl", "Ежегодные затраты на обслуживание, % от стоимости оборудования"},
};

// One priced position: what it costs now and how long it lasts (nullopt: the station's life).
struct CostItem {
    QString name;
    double price = 0; // the position's whole price: unit price x quantity
    std::optional<double> lifeYears;
    QString lifeSource; // where the life comes from ("simulation", "catalog", "default by kind")
};

enum class FlowKind { Purchase, Replacement, Maintenance, Residual };

struct CashFlow {
    int year = 0; // 0: bought before the station starts
    FlowKind kind = FlowKind::Purchase;
    QString what;
    double amount = 0;       // as paid; a residual value is negative
    double presentValue = 0; // discounted to year 0
};

// The years an item of `itemLife` years is bought again in a station of `stationLife` years:
// whole years, each end of a life that falls before the station's end (an item is replaced in
// the year it reaches its end of life; a life under one year counts as one).
std::vector<int> replacementYears(double itemLife, int stationLife);

// 1 / (1 + d)^year with d in %.
double discountFactor(double ratePct, double year);
// The sum of the factors over the years 1..years: the present value of 1 a year.
double annuityFactor(double ratePct, int years);

struct ItemCost {
    CostItem item;
    std::vector<int> replacements; // years
    double replacementsPv = 0;
    double residualPv = 0; // credited, positive
};

struct LifeCost {
    CostParams params;
    std::vector<ItemCost> items;
    std::vector<CashFlow> flows; // year by year: purchases, replacements, maintenance, residuals
    double initial = 0;          // the equipment's price
    double replacementsPv = 0;
    double maintenancePv = 0;
    double residualPv = 0; // credited
    double total = 0;      // initial + replacements + maintenance - residual
    std::optional<double> servedKwhPerYear;
    double servedPv = 0;              // kW*h served, discounted like money
    std::optional<double> costPerKwh; // total / servedPv; nullopt without energy served
    int replacementCount() const;
};

// The flows of one year summed by kind, as paid (a residual value negative) and discounted.
struct YearFlow {
    int year = 0;
    double purchase = 0, replacement = 0, maintenance = 0, residual = 0;
    double presentValue = 0; // of the year's flows together

    double paid() const { return purchase + replacement + maintenance + residual; }
};

// Every year of the station's life from 0 to its last, with what falls in it (nothing for a year
// without flows).
std::vector<YearFlow> flowsByYear(const LifeCost& cost);

// The life cost of the items; `servedKwhPerYear` the energy the loads get in a mean year (from the
// simulation), nullopt when unknown.
LifeCost lifeCost(const std::vector<CostItem>& items, const CostParams& params,
                  std::optional<double> servedKwhPerYear);

} // namespace ses
