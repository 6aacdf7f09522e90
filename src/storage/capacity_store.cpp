#include "storage/capacity_store.h"

#include "data/data_module.h"
#include "lib/kinv.h"
#include "lib/numbers.h"

#include <QHash>

namespace ses {

namespace {

std::optional<double> opt(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

// The rows of one table under the variant's schedules (AC: through its loads), grouped by the
// schedule they hang from, in key order.
QString underSchedules(bool ac, const QString& columns, const QString& table) {
    return ac ? QStringLiteral("SELECT %1 FROM %2 x JOIN proj_graf0 g ON x.Kod0 = g.Kod JOIN "
                               "proj_inv i ON g.Kod0 = i.Kod WHERE i.Kod0 = ? ORDER BY x.Kod0, "
                               "x.Kod")
                    .arg(columns, table)
              : QStringLiteral("SELECT %1 FROM %2 x JOIN proj_graf12_0 g ON x.Kod0 = g.Kod WHERE "
                               "g.Kod0 = ? ORDER BY x.Kod0, x.Kod")
                    .arg(columns, table);
}

// Every schedule of the variant of one kind with its monthly rows, intervals and consumers, in
// five reads whatever their number.
void readSchedules(TDataModule1& dm, bool ac, int variantKod, bool useUser,
                   const std::optional<double>& user, std::vector<CapacitySchedule>& out,
                   std::vector<double>* wpSut) {
    Store& store = dm.store();
    const size_t first = out.size();
    QHash<qint64, size_t> byKod; // schedule key -> index in out
    {
        EngineQuery g(store,
                      ac ? QStringLiteral("SELECT g.Kod, g.MonthName1, g.MonthName2, g.Pnom30min, "
                                          "g.Pmax10min, g.Wp_pik, g.SutGrafName, g.Wp_sut, i.Kod, "
                                          "i.Kpd_Inv, i.Nagr_Name FROM proj_inv i JOIN proj_graf0 "
                                          "g ON g.Kod0 = i.Kod WHERE i.Kod0 = ? ORDER BY i.Kod, "
                                          "g.Kod")
                         : QStringLiteral("SELECT g.Kod, g.MonthName1, g.MonthName2, g.Pnom30min, "
                                          "g.Pmax10min, g.Wp_pik, g.SutGrafName, g.Wp_sut FROM "
                                          "proj_graf12_0 g WHERE g.Kod0 = ? ORDER BY g.Kod"),
                      {variantKod});
        while (g.next()) {
            CapacitySchedule s;
            s.ac = ac;
            s.kinv = ac ? kinv(useUser, user, opt(g.value(9))) : 1;
            s.loadKod = ac ? g.value(8).toInt() : 0;
            s.load = ac ? g.value(10).toString() : QStringLiteral("Нагрузка АБ");
            s.name = g.value(6).toString();
            s.from = g.value(1).toString();
            s.to = g.value(2).toString();
            s.pnom = g.value(3).toDouble();
            s.pmax = g.value(4).toDouble();
            s.wpPik = g.value(5).toDouble();
            if (wpSut)
                wpSut->push_back(g.value(7).toDouble());
            byKod.insert(g.value(0).toLongLong(), out.size());
            out.push_back(std::move(s));
        }
    }
    if (out.size() == first)
        return;
    const auto at = [&](const EngineQuery& q) -> CapacitySchedule* {
        const auto it = byKod.constFind(q.value(0).toLongLong());
        return it == byKod.constEnd() ? nullptr : &out[*it];
    };
    {
        EngineQuery m(
            store,
            underSchedules(ac,
                           QStringLiteral("x.Kod0, x.MonthName, x.Wsut_dark, "
                                          "x.Wmax_dark"),
                           ac ? QStringLiteral("proj_gr_prm") : QStringLiteral("proj_gr12_prm")),
            {variantKod});
        while (m.next())
            if (CapacitySchedule* s = at(m))
                s->months.push_back(
                    {m.value(1).toString(), m.value(2).toDouble(), m.value(3).toDouble()});
    }
    {
        EngineQuery i(
            store,
            underSchedules(ac, QStringLiteral("x.Kod0, x.T1, x.T2, x.P"),
                           ac ? QStringLiteral("proj_graf1") : QStringLiteral("proj_graf12_1")),
            {variantKod});
        while (i.next())
            if (CapacitySchedule* s = at(i))
                s->intervals.push_back(
                    {i.value(1).toDouble(), i.value(2).toDouble(), i.value(3).toDouble()});
    }
    QHash<qint64, std::pair<size_t, size_t>> consumers; // consumer key -> schedule, index
    {
        EngineQuery c(
            store,
            underSchedules(ac,
                           ac ? QStringLiteral("x.Kod0, x.Kod, x.Name, x.SPnom, "
                                               "x.SPpik, x.ClearSinus, x.Rejim")
                              : QStringLiteral("x.Kod0, x.Kod, x.Name, x.SPnom, "
                                               "x.SPpik, 0, x.Rejim"),
                           ac ? QStringLiteral("proj_ep0") : QStringLiteral("proj_ep12_0")),
            {variantKod});
        while (c.next())
            if (CapacitySchedule* s = at(c)) {
                consumers.insert(c.value(1).toLongLong(),
                                 {size_t(s - out.data()), s->consumers.size()});
                s->consumers.push_back({c.value(2).toString(),
                                        c.value(3).toDouble(),
                                        c.value(4).toDouble(),
                                        c.value(5).toInt() != 0,
                                        {},
                                        c.value(6).toString()});
            }
    }
    if (consumers.isEmpty())
        return;
    const QString periods =
        ac ? QStringLiteral("SELECT x.Kod0, x.T1, x.T2 FROM proj_ep1 x JOIN proj_ep0 c ON x.Kod0 "
                            "= c.Kod JOIN proj_graf0 g ON c.Kod0 = g.Kod JOIN proj_inv i ON "
                            "g.Kod0 = i.Kod WHERE i.Kod0 = ? ORDER BY x.Kod0, x.Kod")
           : QStringLiteral("SELECT x.Kod0, x.T1, x.T2 FROM proj_ep12_1 x JOIN proj_ep12_0 c ON "
                            "x.Kod0 = c.Kod JOIN proj_graf12_0 g ON c.Kod0 = g.Kod WHERE g.Kod0 "
                            "= ? ORDER BY x.Kod0, x.Kod");
    EngineQuery p(store, periods, {variantKod});
    while (p.next()) {
        const auto it = consumers.constFind(p.value(0).toLongLong());
        if (it == consumers.constEnd())
            continue;
        const double t1 = p.value(1).toDouble(), t2 = p.value(2).toDouble();
        out[it->first].consumers[it->second].periods.push_back(
            {numberToText(t1), numberToText(t2), t1, t2});
    }
}

} // namespace

namespace {

CapacityInputs readInputs(TDataModule1& dm, int variantKod, std::vector<double>* wpSut) {
    CapacityInputs in;
    EngineQuery v(
        dm.store(),
        QStringLiteral("SELECT ParamNagr, Uses, GlubRazryad_AKB, Poteri_AKB, Krazr_nom, Krazr_max, "
                       "Krazr_pik, SutCikl, KolHourWithoutSun, Tip_AKB, DefTipAKB_Ctrl, "
                       "UseUserKpd_Inv, UserKpd_Inv FROM project1 WHERE Kod = ?"),
        {variantKod});
    if (!v.next())
        return in;
    StorageSettings& s = in.settings;
    // Empty divisors read as 0 so that the computation refuses them instead of guessing.
    s.loadMode = v.value(0).toInt();
    s.uses = v.value(1).toDouble();
    s.depthOfDischarge = v.value(2).toDouble();
    s.batteryLosses = v.value(3).toDouble();
    s.krazrNom = v.value(4).toDouble();
    s.krazrMax = v.value(5).toDouble();
    s.krazrPik = v.value(6).toDouble();
    s.dailyCycle = v.value(7).toInt() != 0;
    s.hoursWithoutSun = v.value(8).isNull() ? 24 : v.value(8).toDouble();
    QString type = v.value(9).toString();
    if (type.isEmpty())
        type = v.value(10).toString();
    const bool useUser = v.value(11).toInt() != 0;
    const std::optional<double> user = opt(v.value(12));

    EngineQuery p(dm.store(), QStringLiteral("SELECT SutGr_Pmax_Time FROM param"));
    if (p.next() && !p.value(0).isNull())
        s.maxMinutes = p.value(0).toInt();
    EngineQuery sun(dm.store(),
                    QStringLiteral("SELECT MonthName, Voshod10, Zakat10, TempAB FROM proj_sunday "
                                   "WHERE Kod0 = ? ORDER BY Kod"),
                    {variantKod});
    while (sun.next())
        in.daylight.push_back({sun.value(0).toString(), sun.value(1).toDouble(),
                               sun.value(2).toDouble(), opt(sun.value(3))});
    EngineQuery k(
        dm.store(),
        QStringLiteral("SELECT T, K FROM %1 WHERE T IS NOT NULL AND K IS NOT NULL ORDER BY T")
            .arg(usesLeadAcidTable(type) ? QStringLiteral("Ktemp") : QStringLiteral("Ktemp1")));
    while (k.next())
        in.tempCoefficients.push_back({k.value(0).toDouble(), k.value(1).toDouble()});

    readSchedules(dm, true, variantKod, useUser, user, in.schedules, wpSut);
    readSchedules(dm, false, variantKod, useUser, user, in.schedules, wpSut);
    return in;
}

} // namespace

CapacityInputs capacityInputs(TDataModule1& dm, int variantKod) {
    return readInputs(dm, variantKod, nullptr);
}

ChainSnapshot chainSnapshot(TDataModule1& dm, int variantKod) {
    ChainSnapshot s;
    s.capacity = readInputs(dm, variantKod, &s.wpSut);
    return s;
}

std::optional<double> storedCapacity(TDataModule1& dm, int variantKod) {
    EngineQuery v(dm.store(), QStringLiteral("SELECT Cras_AKB FROM project1 WHERE Kod = ?"),
                  {variantKod});
    return v.next() ? opt(v.value(0)) : std::nullopt;
}

} // namespace ses
