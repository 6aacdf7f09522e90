#include "storage/jumpers_store.h"

#include "data/data_module.h"
#include "data/optional_number.h"
#include "lib/numbers.h"

#include <QSqlQuery>

namespace ses {

namespace {

// A circuit protected by a fuse is chosen by the fuse's basis, otherwise (a breaker, or nothing
// chosen yet) by the breaker's.
bool fuseOnly(const QSqlQuery& q, int breakerType, int fuseType) {
    return !q.value(fuseType).toString().isEmpty() && q.value(breakerType).toString().isEmpty();
}

// An inverter's input current at a power, as the inverter window shows it: P / Uвх in whole A.
std::optional<double> inputCurrent(const QVariant& power, const QVariant& voltage) {
    const auto p = optionalNumber(power);
    const auto u = optionalNumber(voltage);
    if (!p || !u || *u == 0)
        return std::nullopt;
    return roundPattern(*p / *u, QStringLiteral("0"));
}

} // namespace

BatteryDraws readBatteryDraws(TDataModule1& dm, qint64 variantKey) {
    BatteryDraws in;
    QSqlQuery v = dm.store().select(
        QStringLiteral("SELECT Inom, Imax, Ipik, Tip_AV_AKB, Tip_Pr_AKB, Par_AV_AKB_Output, "
                       "Par_Pr_AKB_Output, Par_AV_AKB_Inv, Par_Pr_AKB_Inv FROM project1 "
                       "WHERE Kod = ?"),
        {variantKey});
    if (!v.next())
        return in;
    in.dcInom = optionalNumber(v.value(0));
    in.dcImax = optionalNumber(v.value(1));
    in.dcIpik = optionalNumber(v.value(2));
    in.dcBasis = v.value(fuseOnly(v, 3, 4) ? 6 : 5).toInt();
    const int inverterBreakerBasis = v.value(7).toInt();
    const int inverterFuseBasis = v.value(8).toInt();

    QSqlQuery l = dm.store().select(
        QStringLiteral("SELECT Pnom_Inv, Pmax_Inv, Ppik_Inv, Uvh_Inv, Tip_AV_Inv, Tip_Pr_Inv, "
                       "Name_Inv FROM proj_inv WHERE Kod0 = ? ORDER BY Kod"),
        {variantKey});
    while (l.next()) {
        if (l.value(6).toString().isEmpty())
            continue; // no inverter chosen: nothing drawn through it yet
        InverterDraw d;
        d.inom = inputCurrent(l.value(0), l.value(3));
        d.imax = inputCurrent(l.value(1), l.value(3));
        d.ipik = inputCurrent(l.value(2), l.value(3));
        d.basis = fuseOnly(l, 4, 5) ? inverterFuseBasis : inverterBreakerBasis;
        in.inverters.push_back(d);
    }
    return in;
}

std::vector<JumperRating> readJumperCatalog(TDataModule1& dm) {
    std::vector<JumperRating> out;
    QSqlQuery q = dm.store().select(
        QStringLiteral("SELECT Sech, Idop FROM perem WHERE Sech IS NOT NULL AND Idop IS NOT NULL "
                       "ORDER BY Kod"));
    while (q.next())
        out.push_back({q.value(0).toDouble(), q.value(1).toDouble()});
    return out;
}

} // namespace ses
