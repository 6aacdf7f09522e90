#include "solar/equal_arrays.h"

#include <algorithm>

namespace ses {

namespace {

int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// `count` arrays of `strings` strings each added through the array window's given-power
// calculation at the orientation and tilt of `first`; the error of the first refusal.
std::optional<QString> addArrays(SolarSelection& sel, int count, int strings, int series,
                                 const ArrayRow& first, std::vector<ArrayRow>* rows) {
    const double psp = sel.type()->panel.power;
    for (int i = 0; i < count; ++i) {
        const ArrayWindowInput in = sel.arrayWindowInput(-1);
        ArrayRequest rq;
        rq.criterion = Criterion::GivenPower;
        // Half a panel above the whole strings, so that rounding never loses one.
        rq.givenPower = psp * series * strings + psp / 2;
        rq.orientation = first.orientation;
        rq.tilt = first.tilt;
        const ArrayCalculation c = calculateArray(in, rq);
        if (!c.ok())
            return c.error ? *c.error : *c.information;
        rq.givenPower = c.result.power;
        const ArrayRow row = arrayRow(in.row.name, rq, *c.k, c.result, sel.boptForNewRow());
        sel.add(row);
        if (rows)
            rows->push_back(row);
    }
    return std::nullopt;
}

} // namespace

EqualArraysPlan planEqualArrays(const SolarSelection& sel, std::optional<int> count,
                                const ControllerTest& controllerTakes, int maxCount) {
    EqualArraysPlan plan;
    if (!sel.type()) {
        plan.refusal = QStringLiteral("Выберите тип солнечной панели.");
        return plan;
    }
    const ArrayWindowInput in = sel.arrayWindowInput(-1);
    plan.required = in.dopP;
    if (!(in.dopP > 0)) {
        plan.refusal = QStringLiteral("Требуемая мощность солнечной батареи уже покрыта "
                                      "массивами: разбивать нечего.");
        return plan;
    }
    // One array for all of it: the strings the requirement asks for.
    ArrayRequest whole;
    whole.criterion = Criterion::RequiredPower;
    whole.orientation = in.row.orientation;
    whole.tilt = in.row.tilt;
    whole.maxStrings = 100000;
    const ArrayCalculation c = calculateArray(in, whole);
    if (!c.ok()) {
        plan.refusal = c.error ? *c.error : *c.information;
        return plan;
    }
    plan.wholeStrings = c.result.strings;
    plan.series = c.result.series;
    ArrayRow first = in.row;

    const int from = count ? *count : 1;
    const int to = count ? *count : std::min(maxCount, plan.wholeStrings);
    if (from < 1 || from > plan.wholeStrings) {
        plan.refusal = QStringLiteral("Число массивов должно быть от 1 до %1: требуемую мощность "
                                      "дают %1 сборок по %2 шт. солнечных панелей.")
                           .arg(plan.wholeStrings)
                           .arg(plan.series);
        return plan;
    }
    QString lastRefusal;
    for (int n = from; n <= to; ++n) {
        // With PWM controllers strings are added to each array until the arrays cover the
        // requirement at the battery's voltage; more strings never make a controller's work
        // lighter, so the first refusal ends this count.
        const int least = ceilDiv(plan.wholeStrings, n);
        for (int s = least; s <= 2 * least + 4; ++s) {
            SolarSelection trial = sel;
            EqualArrays e;
            e.count = n;
            e.series = plan.series;
            e.stringsEach = s;
            if (const auto error = addArrays(trial, n, s, plan.series, first, &e.rows)) {
                plan.refusal = *error;
                return plan;
            }
            e.powerEach = e.rows.front().power;
            if (const auto refused = controllerTakes(e.rows.front())) {
                lastRefusal = *refused;
                break;
            }
            const PwmShortfallResult pwm = trial.pwmShortfall();
            if (pwm.error) {
                plan.refusal = *pwm.error;
                return plan;
            }
            if (pwm.shortfall) {
                lastRefusal = pwm.shortfall->text();
                continue;
            }
            plan.arrays = std::move(e);
            return plan;
        }
    }
    plan.refusal = count ? lastRefusal
                         : QStringLiteral("Ни при одном числе равных массивов от 1 до %1 нет "
                                          "контроллера, принимающего массив. %2")
                               .arg(to)
                               .arg(lastRefusal);
    return plan;
}

void addEqualArrays(SolarSelection& sel, const EqualArrays& plan) {
    for (const ArrayRow& row : plan.rows)
        sel.add(row);
}

} // namespace ses
