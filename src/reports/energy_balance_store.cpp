/*
 * Builds a variant's yearly energy-balance inputs from the store and runs energyBalance on them,
 * or returns a reason in Russian why the balance cannot be computed. yearBalance checks the
 * battery first, then the solar array. It then fills each calendar month with the day's
 * generation, the battery's usable energy scaled by the room's temperature coefficient, and the
 * day and dark loads of the schedules covering that month. Months lacking region data or a room
 * temperature are gathered over all twelve months, so that one message names them all.
 */
#include "reports/energy_balance_store.h"

#include "data/data_module.h"
#include "lib/months.h"
#include "solar/generation_store.h"
#include "storage/capacity_store.h"

#include <QSqlQuery>

#include <algorithm>

namespace ses {

namespace {

// Appended to every refusal, so that each reason ends by saying the balance was not computed.
const QString kNotComputed = QStringLiteral(" Баланс энергии не рассчитан.");

} // namespace

BalanceReading yearBalance(TDataModule1& dm, qint64 kod) {
    BalanceReading r;
    QSqlQuery v = dm.store().select(
        QStringLiteral("SELECT Cfakt_AKB, Uses, GlubRazryad_AKB, Tip_AKB, "
                       "(SELECT COUNT(*) FROM proj_mas WHERE Kod0 = p.Kod) FROM project1 p "
                       "WHERE Kod = ?"),
        {kod});
    if (!v.next()) {
        r.reason = QStringLiteral("Нет варианта расчета.") + kNotComputed;
        return r;
    }
    const double cfakt = v.value(0).toDouble(), uses = v.value(1).toDouble(),
                 depth = v.value(2).toDouble();
    // The battery needs a type and a positive capacity, voltage and depth; writing `!(x > 0)`
    // rather than `x <= 0` also rejects NaN.
    if (v.value(3).isNull() || !(cfakt > 0) || !(uses > 0) || !(depth > 0)) {
        r.reason = QStringLiteral("Аккумуляторная батарея варианта не сформирована (или не заданы "
                                  "ее емкость, напряжение и глубина разряда).") +
                   kNotComputed;
        return r;
    }
    // The schedules, the day-light rows and the temperature coefficients from the chain's one
    // read; the generation's own inputs without the schedules.
    const GenerationInputs gen = generationInputs(dm, kod, false);
    // Column 4 counts the variant's proj_mas rows. With none of them, or without a positive total
    // power, there is no array to generate from.
    if (v.value(4).toInt() == 0 || !gen.totalPower || !(*gen.totalPower > 0)) {
        r.reason = QStringLiteral("Солнечная батарея варианта не сформирована.") + kNotComputed;
        return r;
    }
    // The region's rows by calendar month, the later row of a month winning.
    std::array<const RegionMonthRow*, 12> region{};
    for (const RegionMonthRow& m : gen.months)
        if (const int i = monthIndex(m.month))
            region[i - 1] = &m;
    const ChainSnapshot chain = chainSnapshot(dm, int(kod));
    const CapacityInputs& cap = chain.capacity;
    QStringList noRegion, noRoom;
    BalanceInputs in;
    in.controllerLosses = gen.settings.controllerLosses;
    in.batteryLosses = gen.settings.batteryLosses;
    for (int m = 1; m <= 12; ++m) {
        const QString& name = monthNames()[m - 1];
        BalanceMonth& month = in.months[m - 1];
        // A month without region data also skips the room check, so noRoom only names months that
        // have region data.
        if (!region[m - 1]) {
            noRegion << name;
            continue;
        }
        const DailyGeneration g = dailyGeneration(gen, *region[m - 1]);
        if (g.refusal) {
            r.reason = *g.refusal + kNotComputed;
            return r;
        }
        month.generation = g.g * 1000;
        // The battery room's temperature makes the usable energy smaller or larger, as it does
        // the required capacity.
        const auto room = std::find_if(cap.daylight.begin(), cap.daylight.end(),
                                       [&](const DaylightRow& d) { return d.month == name; });
        const double k = room == cap.daylight.end() || !room->batteryTemp
                             ? 0
                             : batteryTempCoef(cap.tempCoefficients, *room->batteryTemp);
        // Catches a month with no room row, no battery temperature, or a coefficient that is zero,
        // negative or NaN; the division by k below needs k positive.
        if (!(k > 0)) {
            noRoom << name;
            continue;
        }
        // Capacity × voltage × depth % ÷ k, for example 200 × 24 × 80 / 100 / 1.25 = 3072.
        month.usable = cfakt * uses * depth / 100 / k;
        // chain.wpSut is indexed alongside cap.schedules, so both must list the same schedules in
        // the same order.
        for (size_t i = 0; i < cap.schedules.size(); ++i) {
            const CapacitySchedule& s = cap.schedules[i];
            if (!monthInRange(name, s.from, s.to))
                continue;
            const auto row =
                std::find_if(s.months.begin(), s.months.end(),
                             [&](const ScheduleMonthEnergy& x) { return x.month == name; });
            if (row == s.months.end())
                continue;
            // AC loads pass through the inverter, so their energy is divided by its efficiency
            // kinv, while DC loads use 1. A schedule with a non-positive efficiency is left out of
            // the month rather than divided by.
            const double eta = s.ac ? s.kinv : 1;
            if (!(eta > 0))
                continue;
            // The dark share is split off the daily energy. With wpSut 5000, wsutDark 2000 and
            // kinv 0.9, dayLoad grows by 3333.3 and darkLoad by 2222.2.
            month.dayLoad += (chain.wpSut[i] - row->wsutDark) / eta;
            month.darkLoad += row->wsutDark / eta;
        }
    }
    // Region gaps are reported before room gaps. With no region rows at all, the region itself is
    // named as missing instead of twelve months.
    if (!noRegion.isEmpty()) {
        r.reason = (gen.months.empty()
                        ? QStringLiteral("Для варианта не задан регион или его нет в справочнике "
                                         "регионов.")
                        : QStringLiteral("В справочнике регионов для региона \"%1\" нет данных за "
                                         "месяц: %2.")
                              .arg(gen.region, noRegion.join(QStringLiteral(", ")))) +
                   kNotComputed;
        return r;
    }
    if (!noRoom.isEmpty()) {
        r.reason = QStringLiteral("Нет температуры помещения АБ (или температурного коэффициента "
                                  "АБ) за месяц: %1.")
                       .arg(noRoom.join(QStringLiteral(", "))) +
                   kNotComputed;
        return r;
    }
    r.inputs = in;
    r.balance = energyBalance(in);
    // An empty result from energyBalance is reported as losses of 100 % or more; r.inputs is kept
    // either way.
    if (!r.balance)
        r.reason = QStringLiteral("Потери в АБ или в контроллере составляют 100 % или более.") +
                   kNotComputed;
    return r;
}

} // namespace ses
