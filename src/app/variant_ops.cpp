/*
 * Reads and saves variant parameters against the data module's tables: the current variant
 * (tblProj1 with proj_sunday months), the default variant (ParVarDef with ParVarDef1) and factory
 * values completed from the region and room catalogs. The readers map columns into VariantParams
 * through paramsFromColumns and put month rows into p.months by month name. The three savers each
 * run inTransaction, posting the master row first and then writing the twelve month rows under it.
 */
#include "app/variant_ops.h"

#include "app/settings.h"
#include "data/data_module.h"
#include "lib/battery_temp.h"
#include "lib/months.h"
#include "lib/numbers.h"

#include <QSqlQuery>

namespace ses {

namespace {

// A null value becomes an empty string rather than a zero, so an unset cell stays blank in the
// dialog.
QString numberText(const QVariant& v) {
    return v.isNull() ? QString() : numberToText(v.toDouble());
}

// The month rows of a view (all of its rows: a detail shows those of its master's current row),
// each put in the row of its month.
void readMonths(View& v, VariantParams& p, bool hours, bool temperature) {
    const int month = v.table().columnIndex(QStringLiteral("MonthName"));
    const int rise = v.table().columnIndex(QStringLiteral("Voshod10"));
    const int set = v.table().columnIndex(QStringLiteral("Zakat10"));
    const int temp = v.table().columnIndex(QStringLiteral("TempAB"));
    for (int r = 0; r < v.recordCount(); ++r) {
        // monthIndex returns 1 to 12 for a month name; a 0 (an unrecognised name) skips the row,
        // and the rest index months from 0.
        const int m = monthIndex(v.valueAt(r, month).toString());
        if (m == 0)
            continue;
        MonthRow& row = p.months[m - 1];
        if (hours) {
            row.sunrise = numberText(v.valueAt(r, rise));
            row.sunset = numberText(v.valueAt(r, set));
        }
        if (temperature)
            row.temperature = numberText(v.valueAt(r, temp));
    }
}

VariantParams readRow(View& v, ParamTable table) {
    return paramsFromColumns(
        [&v](const QString& column) {
            const int i = v.table().columnIndex(column);
            // A column the table lacks, or an empty view, yields a null QVariant, leaving the
            // parameter as paramsFromColumns makes of null.
            return i < 0 || v.isEmpty() ? QVariant() : v.currentValue(i);
        },
        table);
}

void writeColumns(View& v, const std::vector<std::pair<QString, QVariant>>& columns) {
    for (const auto& [column, value] : columns)
        v[column].setValue(value);
}

// Appends the twelve month rows under the master's current row.
bool appendMonths(View& months, const VariantParams& p) {
    // Writes all twelve rows of p.months. An empty or unparsable text is stored as 0, so blanks do
    // not survive a save.
    for (const MonthRow& m : p.months) {
        if (!months.append())
            return false;
        months[QStringLiteral("MonthName")].setString(m.month);
        months[QStringLiteral("Voshod10")].setValue(parseNumber(m.sunrise).value_or(0));
        months[QStringLiteral("Zakat10")].setValue(parseNumber(m.sunset).value_or(0));
        months[QStringLiteral("TempAB")].setValue(parseNumber(m.temperature).value_or(0));
        if (!months.post())
            return false;
    }
    return true;
}

// Runs body in one transaction. A refusal (body returns false after the rule has told the user)
// or a store error cancels the editing of `views` and rolls everything back; `anchor` is then
// put back on the row it stood on.
bool inTransaction(TDataModule1& dm, View& anchor, std::initializer_list<View*> views,
                   const std::function<bool()>& body) {
    // The bookmark is taken before the transaction so the anchor can be put back after it ends. A
    // successful body commits and returns inside the block.
    const Bookmark mark = anchor.bookmark();
    bool done = false;
    {
        Transaction tr(dm.store(), views);
        try {
            done = body();
        } catch (const DbError& e) {
            dm.prompter().error(e.message());
        }
        if (done) {
            tr.commit();
            return true;
        }
    }
    anchor.gotoBookmark(mark);
    return false;
}

} // namespace

std::optional<std::array<DayLightPeriod, 12>> regionDayLight(TDataModule1& dm,
                                                             const QString& region) {
    // In the order of the region list the variant dialog shows.
    View& regions = dm.tbl(QStringLiteral("region0"));
    const int name = regions.table().columnIndex(QStringLiteral("Region"));
    const int fi = regions.table().columnIndex(QStringLiteral("Fi"));
    // An empty region matches the first row of region0. A matching row with no latitude gives
    // nullopt at once, without looking at later rows.
    for (int r = 0; r < regions.recordCount(); ++r) {
        if (!region.isEmpty() && regions.valueAt(r, name).toString() != region)
            continue;
        const QVariant latitude = regions.valueAt(r, fi);
        if (latitude.isNull())
            return std::nullopt;
        return latitudeDayLight(latitude.toDouble());
    }
    return std::nullopt;
}

bool dayLightByLatitude(TDataModule1& dm) {
    return readSettings(dm.tblParam()).sunDayRejim == 0;
}

// The region's latitude periods are used only in latitude mode and when the region has a latitude;
// otherwise the hours come from the sSun_day table. In either case only sunrise and sunset are
// touched.
void fillDayLight(TDataModule1& dm, VariantParams& p) {
    if (dayLightByLatitude(dm)) {
        if (const auto periods = regionDayLight(dm, p.text(QStringLiteral("Region")))) {
            for (size_t m = 0; m < 12; ++m) {
                p.months[m].sunrise = numberToText((*periods)[m].start);
                p.months[m].sunset = numberToText((*periods)[m].end);
            }
            return;
        }
    }
    readMonths(dm.tbl(QStringLiteral("sSun_day")), p, true, false);
}

void fillFirstRoom(TDataModule1& dm, VariantParams& p) {
    View& rooms = dm.tbl(QStringLiteral("sTempAB0"));
    // An empty room catalog leaves p's room name and temperatures as they were.
    if (rooms.isEmpty())
        return;
    const QVariant kod = rooms.valueAt(0, rooms.table().columnIndex(QStringLiteral("Kod")));
    p.set(QStringLiteral("Pom_AKB"),
          rooms.valueAt(0, rooms.table().columnIndex(QStringLiteral("PomName"))).toString());
    // The room catalog's current row may stand elsewhere: read the first room's months apart.
    View all(dm.store(), QStringLiteral("sTempAB1"), QStringLiteral("Kod0"));
    const int owner = all.table().columnIndex(QStringLiteral("Kod0"));
    const int month = all.table().columnIndex(QStringLiteral("MonthName"));
    const int temp = all.table().columnIndex(QStringLiteral("TempAB"));
    for (int r = 0; r < all.recordCount(); ++r) {
        // Only the month rows whose Kod0 equals the first room's Kod are taken; rows with an
        // unknown month name are skipped.
        if (all.valueAt(r, owner) != kod)
            continue;
        const int m = monthIndex(all.valueAt(r, month).toString());
        if (m > 0)
            p.months[m - 1].temperature = numberText(all.valueAt(r, temp));
    }
}

std::optional<std::array<std::optional<double>, 12>> siteRoomTemperatures(TDataModule1& dm,
                                                                          const QString& region) {
    std::array<std::optional<double>, 12> air;
    bool any = false;
    QSqlQuery q = dm.store().select(
        QStringLiteral("SELECT r1.MonthName, r1.Tsred FROM region0 r0 JOIN region1 r1 "
                       "ON r1.Kod0 = r0.Kod WHERE r0.Region = ? ORDER BY r1.Kod"),
        {region});
    // Months missing from the query or holding a null Tsred stay empty. Only when no month has a
    // value is nullopt returned; otherwise the air temperatures go to unheatedRoomTemperatures.
    while (q.next()) {
        const int m = monthIndex(q.value(0).toString());
        if (m > 0 && !q.value(1).isNull()) {
            air[size_t(m - 1)] = q.value(1).toDouble();
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    return unheatedRoomTemperatures(air);
}

VariantParams factoryFill(TDataModule1& dm) {
    VariantParams p = factoryParams();
    // fillDayLight reads p's Region, so the day light follows the factory region, and the first
    // room's temperatures are filled after it.
    fillDayLight(dm, p);
    fillFirstRoom(dm, p);
    return p;
}

bool hasDefaultVariant(TDataModule1& dm) {
    return !dm.tbl(QStringLiteral("ParVarDef")).isEmpty();
}

VariantParams defaultVariantParams(TDataModule1& dm) {
    // Without a stored default row, the dialog gets factory values completed from the catalogs.
    if (!hasDefaultVariant(dm))
        return factoryFill(dm);
    VariantParams p = readRow(dm.tbl(QStringLiteral("ParVarDef")), ParamTable::Default);
    readMonths(dm.tbl(QStringLiteral("ParVarDef1")), p, true, true);
    return p;
}

VariantParams currentVariantParams(TDataModule1& dm) {
    // Both columns and months come from the variant table's current row and its proj_sunday detail
    // rows, hours and temperatures alike.
    VariantParams p = readRow(dm.tblProj1(), ParamTable::Variant);
    readMonths(dm.tbl(QStringLiteral("proj_sunday")), p, true, true);
    return p;
}

std::optional<int> chosenBatteryUnom(TDataModule1& dm) {
    View& v = dm.tblProj1();
    // No variant, or a variant whose battery voltage is still null, gives nullopt.
    if (v.isEmpty() || v[QStringLiteral("Unom_AKB")].isNull())
        return std::nullopt;
    return v[QStringLiteral("Unom_AKB")].asInteger();
}

QStringList dcConsumerVoltages(TDataModule1& dm) {
    QStringList r;
    View& schedules = dm.tbl(QStringLiteral("proj_graf12_0"));
    if (schedules.isEmpty())
        return r;
    // Collects the Unom of every consumer of every schedule in proj_graf12_0, in schedule order.
    // Duplicates are kept, and a null Unom gives an empty string.
    View consumers(dm.store(), QStringLiteral("proj_ep12_0"), QStringLiteral("Kod0"));
    const int kod = schedules.table().columnIndex(QStringLiteral("Kod"));
    const int owner = consumers.table().columnIndex(QStringLiteral("Kod0"));
    const int unom = consumers.table().columnIndex(QStringLiteral("Unom"));
    for (int s = 0; s < schedules.recordCount(); ++s) {
        const QVariant schedule = schedules.valueAt(s, kod);
        for (int c = 0; c < consumers.recordCount(); ++c)
            if (consumers.valueAt(c, owner) == schedule)
                r << numberText(consumers.valueAt(c, unom));
    }
    return r;
}

bool addVariant(TDataModule1& dm, const VariantParams& p) {
    View& variants = dm.tblProj1();
    View& months = dm.tbl(QStringLiteral("proj_sunday"));
    return inTransaction(dm, variants, {&months, &variants}, [&] {
        if (!variants.append())
            return false;
        writeColumns(variants, paramColumns(p, ParamTable::Variant));
        // The variant row is posted first, so the months are appended under it as the master's
        // current row.
        return variants.post() && appendMonths(months, p);
    });
}

bool editVariant(TDataModule1& dm, const VariantParams& p) {
    View& variants = dm.tblProj1();
    View& months = dm.tbl(QStringLiteral("proj_sunday"));
    // With no current variant there is nothing to edit; false is returned and no transaction is
    // opened.
    if (variants.isEmpty())
        return false;
    return inTransaction(dm, variants, {&months, &variants}, [&] {
        if (!variants.edit())
            return false;
        writeColumns(variants, paramColumns(p, ParamTable::Variant));
        // The old month rows are removed and all twelve are appended again, not updated in place.
        return variants.post() && months.removeAll() && appendMonths(months, p);
    });
}

bool saveDefaultVariant(TDataModule1& dm, const VariantParams& p) {
    View& def = dm.tbl(QStringLiteral("ParVarDef"));
    View& months = dm.tbl(QStringLiteral("ParVarDef1"));
    return inTransaction(dm, def, {&months, &def}, [&] {
        // The table holds one row; a first save appends it.
        def.first();
        if (!def.edit())
            return false;
        writeColumns(def, paramColumns(p, ParamTable::Default));
        // As with editing, the default's month rows are replaced whole after its single row is
        // posted.
        return def.post() && months.removeAll() && appendMonths(months, p);
    });
}

} // namespace ses
