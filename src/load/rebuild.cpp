#include "load/rebuild.h"

#include "data/data_module.h"
#include "lib/numbers.h"
#include "load/dispatch_ops.h"
#include "load/schedule_store.h"
#include "load/typed_schedule.h"

namespace ses {

namespace {

// Whether a rebuild recomputes the figures of the schedules with intervals or keeps them.
enum class Scope { MonthlyRows, Figures };

// The monthly rows of a typed schedule: the energies the user typed, month by month, completed
// by the current inputs.
std::vector<MonthlyRow> typedRows(const ScheduleDraft& d, const ScheduleInputs& in) {
    const std::vector<MonthlyRow> frame = typedFrame(d.from, d.to, in);
    std::vector<TypedEnergies> typed;
    for (const MonthlyRow& row : frame) {
        TypedEnergies e;
        for (const MonthlyRow& stored : d.monthly)
            if (stored.month == row.month) {
                e.wsut = numberToText(stored.wsutDark);
                e.wmax = numberToText(stored.wmaxDark);
            }
        typed.push_back(e);
    }
    return typedMonthlyRows(frame, typed, d.wpSut.value_or(0), in).rows;
}

ScheduleParams storedFigures(const ScheduleDraft& d) {
    return {d.wpSut.value_or(0), d.pnom.value_or(0), d.pmax.value_or(0)};
}

// Rebuilds every schedule of the view as it stands (the view follows its owner); the schedules
// whose figures changed are added to `changes` under the owner's name.
bool rebuildSchedules(TDataModule1& dm, View& schedules, bool ac, Scope scope, const QString& owner,
                      std::vector<ScheduleFigureChange>* changes) {
    if (schedules.isEmpty())
        return true;
    const Bookmark mark = schedules.bookmark();
    const ScheduleInputs in = readScheduleInputs(dm, ac);
    for (int r = 0; r < schedules.recordCount(); ++r) {
        if (!schedules.moveTo(r))
            return false;
        ScheduleDraft d = loadSchedule(dm, schedules, ac);
        if (!d.intervals.empty()) {
            const MonthlyResult m = monthlyRows(parseIntervals(d.intervals), d.from, d.to, in);
            d.monthly = m.rows;
            if (scope == Scope::Figures) {
                const ScheduleParams before = storedFigures(d);
                d.wpSut = m.params.wpSut;
                d.pnom = m.params.pnom;
                d.pmax = m.params.pmax;
                if (changes && (before.wpSut != m.params.wpSut || before.pnom != m.params.pnom ||
                                before.pmax != m.params.pmax))
                    changes->push_back({owner, d.name, before, m.params});
            }
        } else {
            // A schedule given by its parameters keeps what the user typed.
            d.monthly = typedRows(d, in);
        }
        // The monthly rows alone follow new parameters: the intervals stay as they are.
        if (scope == Scope::MonthlyRows)
            d.intervals.clear();
        if (!storeSchedule(dm, schedules, ac, true, d))
            return false;
    }
    schedules.gotoBookmark(mark);
    return true;
}

View& acSchedules(TDataModule1& dm) {
    return dm.tbl(QStringLiteral("proj_graf0"));
}

View& dcSchedules(TDataModule1& dm) {
    return dm.tbl(QStringLiteral("proj_graf12_0"));
}

// Every AC load's schedules, then the DC ones; with the figures, each load's aggregates follow
// its schedules.
bool rebuildVariant(TDataModule1& dm, Scope scope, std::vector<ScheduleFigureChange>* changes) {
    View& loads = dm.tblProj_Inv();
    const Bookmark loadMark = loads.bookmark();
    for (int r = 0; r < loads.recordCount(); ++r) {
        if (!loads.moveTo(r))
            return false;
        const QString name = loads[QStringLiteral("Nagr_Name")].asString();
        if (!rebuildSchedules(dm, acSchedules(dm), true, scope, name, changes))
            return false;
        if (scope == Scope::Figures && !refreshLoadAggregates(dm))
            return false;
    }
    loads.gotoBookmark(loadMark);
    return rebuildSchedules(dm, dcSchedules(dm), false, scope, QString(), changes);
}

} // namespace

bool rebuildMonthlyRows(TDataModule1& dm) {
    if (dm.tblProj1().isEmpty())
        return true;
    Transaction tr(dm.store());
    if (!rebuildVariant(dm, Scope::MonthlyRows, nullptr))
        return false;
    tr.commit();
    return true;
}

bool rebuildLoadMonthlyRows(TDataModule1& dm) {
    if (dm.tblProj1().isEmpty() || dm.tblProj_Inv().isEmpty())
        return true;
    Transaction tr(dm.store());
    if (!rebuildSchedules(dm, acSchedules(dm), true, Scope::MonthlyRows, QString(), nullptr))
        return false;
    tr.commit();
    return true;
}

std::optional<ScheduleRebuild> rebuildScheduleFigures(TDataModule1& dm) {
    ScheduleRebuild r;
    View& variant = dm.tblProj1();
    if (variant.isEmpty())
        return r;
    Transaction tr(dm.store());
    if (!rebuildVariant(dm, Scope::Figures, &r.changes))
        return std::nullopt;
    bool hadDcChoice = false;
    for (const QString& c : dcProtectionColumns())
        hadDcChoice = hadDcChoice || !variant[c].isNull();
    r.dcChoiceCleared = storeDcFigures(dm) && hadDcChoice;
    tr.commit();
    return r;
}

} // namespace ses
