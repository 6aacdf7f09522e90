/*
 * Computes the discounted life-cycle cost. Each item is bought in year 0 and bought again, at a
 * share of its price, at every multiple of its whole-year life that falls before the station's
 * end. The unused part of the last unit bought is credited back at the end, and maintenance is a
 * yearly share of the initial cost. Every flow is discounted at the given rate and kept in one
 * list sorted by year; flowsByYear buckets that list into the yearly rows the picture and the
 * table use.
 */
#include "cost/life_cost.h"

#include <algorithm>
#include <cmath>

namespace ses {

// The life is truncated to whole years and is at least 1, and replacements fall strictly before
// the station's end. A life of 10 in a station of 25 gives years 10 and 20; a life of 25 gives
// none; a life of 0.4 gives every year. A life or station of zero or less gives none.
std::vector<int> replacementYears(double itemLife, int stationLife) {
    std::vector<int> years;
    if (!(itemLife > 0) || stationLife <= 0)
        return years;
    const int life = std::max(1, int(std::floor(itemLife + 1e-9)));
    for (int y = life; y < stationLife; y += life)
        years.push_back(y);
    return years;
}

double discountFactor(double ratePct, double year) {
    // (1 + rate/100) to the power -year: at 8%, year 10 gives about 0.463.
    return std::pow(1 + ratePct / 100, -year);
}

double annuityFactor(double ratePct, int years) {
    double sum = 0;
    // Sums the factors of years 1 to years: at 0% this is just years, and with zero years it is 0.
    for (int y = 1; y <= years; ++y)
        sum += discountFactor(ratePct, y);
    return sum;
}

int LifeCost::replacementCount() const {
    int n = 0;
    for (const ItemCost& i : items)
        n += int(i.replacements.size());
    return n;
}

LifeCost lifeCost(const std::vector<CostItem>& items, const CostParams& params,
                  std::optional<double> servedKwhPerYear) {
    LifeCost r;
    r.params = params;
    const int n = params.lifeYears;
    const double d = params.discountPct;
    for (const CostItem& item : items) {
        ItemCost ic;
        ic.item = item;
        r.initial += item.price;
        // The purchase is in year 0, so its present value equals its price.
        r.flows.push_back({0, FlowKind::Purchase, item.name, item.price, item.price});
        if (item.lifeYears) {
            ic.replacements = replacementYears(*item.lifeYears, n);
            // Each replacement costs replacementPct of the price.
            const double cost = item.price * params.replacementPct / 100;
            for (int y : ic.replacements) {
                const double pv = cost * discountFactor(d, y);
                ic.replacementsPv += pv;
                r.flows.push_back({y, FlowKind::Replacement, item.name, cost, pv});
            }
            // The last one bought, at the start or at the last replacement, has life left when
            // the station ends: that share of its cost comes back.
            const int life = std::max(1, int(std::floor(*item.lifeYears + 1e-9)));
            const int last = ic.replacements.empty() ? 0 : ic.replacements.back();
            // With a life of 10 and a station of 25, the last replacement is in year 20 and lasts
            // until 30, so 5 years are left: half of the replacement's cost comes back. A life of
            // 30 with no replacements leaves 5 years, 5/30 of the price.
            const int left = last + life - n;
            if (left > 0) {
                const double bought = ic.replacements.empty() ? item.price : cost;
                const double value = bought * double(left) / life;
                ic.residualPv = value * discountFactor(d, n);
                // The residual is a negative flow, so adding up the flows subtracts it.
                r.flows.push_back({n, FlowKind::Residual, item.name, -value, -ic.residualPv});
            }
        }
        r.replacementsPv += ic.replacementsPv;
        r.residualPv += ic.residualPv;
        r.items.push_back(std::move(ic));
    }
    // Maintenance is a share of the initial cost only and runs from year 1 to the end. Its present
    // value computed by annuityFactor equals the sum of the flows pushed here.
    const double yearly = r.initial * params.maintenancePct / 100;
    if (yearly > 0)
        for (int y = 1; y <= n; ++y)
            r.flows.push_back({y, FlowKind::Maintenance, QStringLiteral("обслуживание"), yearly,
                               yearly * discountFactor(d, y)});
    r.maintenancePv = yearly * annuityFactor(d, n);
    // The stable sort keeps the order of flows within one year: items in list order, then
    // maintenance.
    std::stable_sort(r.flows.begin(), r.flows.end(),
                     [](const CashFlow& a, const CashFlow& b) { return a.year < b.year; });
    r.total = r.initial + r.replacementsPv + r.maintenancePv - r.residualPv;
    r.servedKwhPerYear = servedKwhPerYear;
    // The cost of a kWh is the total divided by the discounted energy over the life. Zero or
    // missing energy leaves it unset.
    if (servedKwhPerYear && *servedKwhPerYear > 0) {
        r.servedPv = *servedKwhPerYear * annuityFactor(d, n);
        r.costPerKwh = r.total / r.servedPv;
    }
    return r;
}

std::vector<YearFlow> flowsByYear(const LifeCost& cost) {
    // One row for each year from 0 to the life inclusive; flows outside that range are skipped.
    std::vector<YearFlow> years(size_t(std::max(0, cost.params.lifeYears)) + 1);
    for (size_t y = 0; y < years.size(); ++y)
        years[y].year = int(y);
    for (const CashFlow& f : cost.flows) {
        if (f.year < 0 || f.year >= int(years.size()))
            continue;
        YearFlow& y = years[size_t(f.year)];
        switch (f.kind) {
        case FlowKind::Purchase:
            y.purchase += f.amount;
            break;
        case FlowKind::Replacement:
            y.replacement += f.amount;
            break;
        case FlowKind::Maintenance:
            y.maintenance += f.amount;
            break;
        case FlowKind::Residual:
            y.residual += f.amount;
            break;
        }
        y.presentValue += f.presentValue;
    }
    return years;
}

} // namespace ses
