#include "solar/controller_limits_store.h"

#include "data/data_module.h"
#include "data/optional_number.h"
#include "data/store.h"

#include <QHash>
#include <QSqlQuery>

namespace ses {

std::vector<CatalogController> readControllerCatalog(TDataModule1& dm) {
    Store& store = dm.store();
    QHash<qint64, std::vector<std::pair<QString, std::optional<double>>>> voltages;
    QSqlQuery v = store.select(
        QStringLiteral("SELECT Kod0, TipAKB, Upodzar FROM controller4 ORDER BY Kod0, Kod"), {});
    while (v.next())
        voltages[v.value(0).toLongLong()].emplace_back(v.value(1).toString(),
                                                       optionalNumber(v.value(2)));
    std::vector<CatalogController> out;
    QSqlQuery q = store.select(
        QStringLiteral("SELECT c0.Company, c0.UseCtrl, c1.Tip, c1.Algoritm1, c1.Imax_sp, "
                       "c1.ProvSechMax, c1.UseCtrl, c2.Uses, c2.Psp, c2.Uxx_sp, c2.Umppt_min, "
                       "c2.Umppt_max, c2.Kod FROM controller0 c0 JOIN controller1 c1 ON "
                       "c1.Kod0 = c0.Kod JOIN controller2 c2 ON c2.Kod0 = c1.Kod "
                       "ORDER BY c0.Kod, c1.Kod, c2.Kod"),
        {});
    while (q.next()) {
        CatalogController c;
        c.company = q.value(0).toString();
        c.companyOn = q.value(1).toBool();
        c.tip = q.value(2).toString();
        c.algorithm = q.value(3).toString();
        c.imax = optionalNumber(q.value(4));
        c.section = optionalNumber(q.value(5));
        c.typeOn = q.value(6).toBool();
        c.uses = optionalNumber(q.value(7));
        c.psp = optionalNumber(q.value(8));
        c.uxx = optionalNumber(q.value(9));
        c.umpptMin = optionalNumber(q.value(10));
        c.umpptMax = optionalNumber(q.value(11));
        c.chargeVoltages = voltages.value(q.value(12).toLongLong());
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace ses
