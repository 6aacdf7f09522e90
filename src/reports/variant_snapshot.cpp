/*
 * Collects what is needed about one variant into a VariantSnapshot: the project1 row, its loads,
 * arrays and DC schedules as column-to-value rows, calculated columns, the wire table and catalog
 * facts. variantSnapshot runs these reads in order and fills per-row vectors that follow row
 * order: controllerBatteryTypes per array, breakerRatings and fuseRatings per load. Catalog
 * lookups are cached by key within one call. The PWM shortfall is computed only when the asked
 * variant is the data module's current one. currentVariantSnapshot takes the variant and array
 * from the current rows of the views.
 */
#include "reports/variant_snapshot.h"

#include "data/data_module.h"
#include "lib/numbers.h"
#include "solar/solar_choice_ops.h"
#include "solar/solar_selection.h"
#include "storage/cable_ops.h"
#include "storage/wiring.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace ses {

namespace {

// The column names of a query's rows, taken once for all of them.
QStringList columnsOf(const QSqlQuery& q) {
    // Names follow result order, so rowOf can read the values by index.
    QStringList names;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    return names;
}

// The names must come from the same query; values are paired with names by position.
SnapshotRow rowOf(const QSqlQuery& q, const QStringList& columns) {
    SnapshotRow r;
    for (int i = 0; i < columns.size(); ++i)
        r.set(columns[i], q.value(i));
    return r;
}

std::vector<SnapshotRow> rowsOf(Store& store, const QString& table, const QVariant& master) {
    std::vector<SnapshotRow> rows;
    // Children of `master` in Kod order; the table name is spliced into the SQL and the key is
    // bound.
    QSqlQuery q = store.select(
        QStringLiteral("SELECT * FROM %1 WHERE Kod0 = ? ORDER BY Kod").arg(table), {master});
    const QStringList columns = columnsOf(q);
    while (q.next())
        rows.push_back(rowOf(q, columns));
    return rows;
}

// The battery types of a controller at the system voltage; nullopt when the maker, the type
// or the voltage is not in the catalog.
std::optional<QStringList> controllerBatteryTypes(Store& store, const QString& company,
                                                  const QString& tip, const QVariant& uses) {
    // The ORDER BY makes the pick deterministic when several catalog rows match.
    QSqlQuery c = store.select(
        QStringLiteral("SELECT c2.Kod FROM Controller0 c0 JOIN Controller1 c1 ON c1.Kod0 = c0.Kod "
                       "JOIN Controller2 c2 ON c2.Kod0 = c1.Kod WHERE c0.Company = ? AND "
                       "c1.Tip = ? AND c2.Uses = ? ORDER BY c0.Kod, c1.Kod, c2.Kod LIMIT 1"),
        {company, tip, uses});
    if (!c.next())
        return std::nullopt;
    // A matching controller with no Controller4 rows gives an empty list, which stays distinct
    // from nullopt (not in the catalog).
    QStringList types;
    QSqlQuery t = store.select(
        QStringLiteral("SELECT TipAKB FROM Controller4 WHERE Kod0 = ? ORDER BY Kod"), {c.value(0)});
    while (t.next())
        types << t.value(0).toString();
    return types;
}

// The inverter ratings of a breaker (AV) or fuse (Pr) at the system voltage.
std::optional<DevicePowerRating> deviceRating(Store& store, bool breaker, const QString& company,
                                              const QString& name, const QVariant& uses) {
    // With no device name, nothing is queried.
    if (name.isEmpty())
        return std::nullopt;
    // The prefix selects the tables AV0 to AV2 for breakers or Pr0 to Pr2 for fuses. Fuses select
    // NULL for the second column, so their second field is always nullopt.
    const QString t = breaker ? QStringLiteral("AV") : QStringLiteral("Pr");
    QSqlQuery q = store.select(
        QStringLiteral("SELECT t2.Pinv_nom, %1 FROM %2 t0 JOIN %3 t1 ON t1.Kod0 = t0.Kod "
                       "JOIN %4 t2 ON t2.Kod0 = t1.Kod WHERE t0.Company = ? AND t1.Name = ? AND "
                       "t2.Uses = ? ORDER BY t0.Kod, t1.Kod, t2.Kod LIMIT 1")
            .arg(breaker ? QStringLiteral("t2.Pinv_pik") : QStringLiteral("NULL"),
                 t + QLatin1Char('0'), t + QLatin1Char('1'), t + QLatin1Char('2')),
        {company, name, uses});
    if (!q.next())
        return std::nullopt;
    const auto opt = [](const QVariant& v) {
        // A null field stays nullopt rather than becoming 0.
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    };
    return DevicePowerRating{opt(q.value(0)), opt(q.value(1))};
}

// The calculated columns the views add to the stored ones, computed as the data module does:
// an array's open-circuit voltage, KolPosled x Voc_SP ("0.##"), and an inverter's currents,
// power / input voltage ("0").
void addCalculated(VariantSnapshot& s) {
    const auto voc = s.variant.number("Voc_SP");
    for (SnapshotRow& a : s.arrays) {
        const auto posled = a.number("KolPosled");
        // For example, KolPosled 3.7 and Voc_SP 22.5 give floor 3 × 22.5 = 67.5 before the pattern
        // is applied. Without either value, SumUxx is null.
        a.set(QStringLiteral("SumUxx"),
              posled && voc
                  ? QVariant(roundPattern(std::floor(*posled) * *voc, QStringLiteral("0.##")))
                  : QVariant());
    }
    for (SnapshotRow& l : s.loads) {
        // Each current is power divided by Uvh_Inv; for example, Pnom_Inv 1200 at 24 gives
        // Inom_Inv 50. A missing or zero voltage leaves the current null.
        const auto u = l.number("Uvh_Inv");
        for (const auto& [power, current] :
             {std::pair{"Pnom_Inv", "Inom_Inv"}, std::pair{"Pmax_Inv", "Imax_Inv"},
              std::pair{"Ppik_Inv", "Ipik_Inv"}}) {
            const auto p = l.number(power);
            l.set(QString::fromLatin1(current),
                  p && u && *u != 0 ? QVariant(roundPattern(*p / *u, QStringLiteral("0")))
                                    : QVariant());
        }
    }
}

} // namespace

VariantSnapshot variantSnapshot(TDataModule1& dm, qint64 kod, std::optional<qint64> selected) {
    VariantSnapshot s;
    Store& store = dm.store();
    QSqlQuery v = store.select(QStringLiteral("SELECT * FROM project1 WHERE Kod = ?"), {kod});
    // An unknown variant returns a snapshot whose exists stays false.
    if (!v.next())
        return s;
    s.exists = true;
    s.variant = rowOf(v, columnsOf(v));
    const QVariant key(kod);
    s.loads = rowsOf(store, QStringLiteral("proj_inv"), key);
    s.arrays = rowsOf(store, QStringLiteral("proj_mas"), key);
    for (SnapshotRow& g : rowsOf(store, QStringLiteral("proj_graf12_0"), key)) {
        // Each DC schedule row is paired with its proj_ep12_0 rows, keyed by the schedule's Kod; a
        // missing Kod is read as 0.
        const QVariant schedule = qint64(g.number("Kod").value_or(0));
        s.dc.push_back({std::move(g), rowsOf(store, QStringLiteral("proj_ep12_0"), schedule)});
    }

    // Runs after the loads and arrays are read, since it adds columns to those rows.
    addCalculated(s);
    s.wires = readWireTable(dm);
    s.minimumStringSection = minimumStringSection();
    // The PWM shortfall as the solar battery window computes it, which reads the current
    // variant: the test runs on the current variant (the window, the data tool's "test").
    if (dm.tblProj1().currentKey().toLongLong() == kod) {
        SolarSelection sel;
        sel.load(readSelectionSource(dm));
        // The stored panel type from the catalog, as the window takes it.
        if (choosePanelType(dm, sel, sel.variant().tip, sel.variant().company) &&
            !sel.rows().empty())
            if (const PwmShortfallResult r = sel.pwmShortfall(); r.shortfall)
                s.pwmShortfall = r.shortfall->text();
    }

    // Defaults to the first array, or -1 when there are none. A matching Kod replaces it, and the
    // last match wins; a missing Kod reads as -1.
    s.selectedArray = s.arrays.empty() ? -1 : 0;
    for (int i = 0; selected && i < int(s.arrays.size()); ++i)
        if (qint64(s.arrays[i].number("Kod").value_or(-1)) == *selected)
            s.selectedArray = i;

    const SnapshotRow& p = s.variant;
    const QString panelCompany = p.text("Company_SP"), panelType = p.text("Tip_SP");
    // panelFound is set whenever the catalog row exists, even when its TK_Vos is null.
    if (!panelCompany.isEmpty() && !panelType.isEmpty()) {
        QSqlQuery q = store.select(
            QStringLiteral("SELECT s1.TK_Vos FROM SunPanel0 s0 JOIN SunPanel1 s1 ON s1.Kod0 = "
                           "s0.Kod WHERE s0.Company = ? AND s1.Tip = ? ORDER BY s0.Kod, s1.Kod "
                           "LIMIT 1"),
            {panelCompany, panelType});
        if (q.next()) {
            s.panelFound = true;
            if (!q.value(0).isNull())
                s.panelTkVos = q.value(0).toDouble();
        }
    }
    // Uses is read from the variant row, which the query is still positioned on.
    const QVariant uses = v.value(QStringLiteral("Uses"));
    // Each catalog row looked up once, however many arrays or loads name it.
    QHash<QString, std::optional<QStringList>> types;
    for (const SnapshotRow& a : s.arrays) {
        // A null controller type or a null Uses pushes nullopt without a query, so the vector
        // stays aligned with s.arrays.
        if (a.isNull("Tip_Ctrl") || uses.isNull()) {
            s.controllerBatteryTypes.push_back(std::nullopt);
            continue;
        }
        // The NUL separator keeps pairs such as ("ab", "c") and ("a", "bc") from sharing a key.
        const QString key = a.text("Company_Ctrl") + QChar(0) + a.text("Tip_Ctrl");
        auto it = types.constFind(key);
        if (it == types.constEnd())
            it = types.insert(key, controllerBatteryTypes(store, a.text("Company_Ctrl"),
                                                          a.text("Tip_Ctrl"), uses));
        s.controllerBatteryTypes.push_back(*it);
    }
    QHash<QString, std::optional<DevicePowerRating>> ratings;
    const auto rating = [&](bool breaker, const QString& company, const QString& name) {
        // The AV/Pr prefix keeps a breaker and a fuse with the same maker and name apart.
        const QString key = (breaker ? QStringLiteral("AV") : QStringLiteral("Pr")) + QChar(0) +
                            company + QChar(0) + name;
        auto it = ratings.constFind(key);
        if (it == ratings.constEnd())
            it = ratings.insert(key, deviceRating(store, breaker, company, name, uses));
        return *it;
    };
    // Exactly one breaker entry and one fuse entry are added per load, in s.loads order.
    for (const SnapshotRow& l : s.loads) {
        s.breakerRatings.push_back(rating(true, l.text("Company_AV_Inv"), l.text("Tip_AV_Inv")));
        s.fuseRatings.push_back(rating(false, l.text("Company_Pr_Inv"), l.text("Tip_Pr_Inv")));
    }
    return s;
}

VariantSnapshot currentVariantSnapshot(TDataModule1& dm) {
    View& variants = dm.tblProj1();
    // With no current variant, the result is a default snapshot whose exists is false.
    if (variants.isEmpty())
        return {};
    View& arrays = dm.tblProj_Mas();
    std::optional<qint64> selected;
    // An array key is passed only when the array view has a current row; otherwise the first array
    // is selected.
    if (!arrays.isEmpty())
        selected = arrays.currentKey().toLongLong();
    return variantSnapshot(dm, variants.currentKey().toLongLong(), selected);
}

} // namespace ses
