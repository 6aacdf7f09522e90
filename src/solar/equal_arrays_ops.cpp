#include "solar/equal_arrays_ops.h"

#include "solar/controller_limits.h"
#include "solar/controller_limits_store.h"
#include "solar/controller_ops.h"

#include <memory>

namespace ses {

ControllerTest controllerTestFor(TDataModule1& dm, const SolarSelection& sel) {
    ControllerSource s;
    s.variant = readControllerVariant(dm);
    if (const CatalogPanel* t = sel.type()) {
        s.variant.panelCompany = sel.arrayWindowInput(-1).company;
        s.variant.panelType = t->tip;
        s.variant.unomSp = t->unom;
        s.variant.vocSp = t->voc;
        s.variant.vmpSp = t->vmp;
        s.variant.impSp = t->imp;
    }
    s.kt = temperatureFactor(panelTkVos(dm, s.variant.panelCompany, s.variant.panelType),
                             s.variant.tmin);
    auto catalog = std::make_shared<ControllerCatalog>(dm);
    auto whole = std::make_shared<std::vector<CatalogController>>(readControllerCatalog(dm));
    return [s, catalog, whole](const ArrayRow& row) -> std::optional<QString> {
        ControllerArray a;
        a.name = row.name;
        a.power = row.power;
        a.current = row.current;
        a.series = row.series;
        a.strings = row.strings;
        const QueryOrRefusal q = catalog->rowQuery(s, a);
        if (!q.query)
            return q.error;
        if (catalog->query(*q.query).empty())
            return controllerRefusal(*whole, *q.query, row.name);
        return std::nullopt;
    };
}

} // namespace ses
