#include "app/station_design.h"

#include "app/demo_steps.h"
#include "app/variant_ops.h"
#include "data/csv.h"
#include "data/data_module.h"
#include "data/store.h"
#include "lib/months.h"
#include "lib/numbers.h"
#include "lib/text_checks.h"
#include "reports/variant_snapshot.h"
#include "solar/controllers.h"
#include "solar/equal_arrays_ops.h"
#include "solar/region_weather.h"
#include "solar/solar_choice_ops.h"
#include "storage/battery_ops.h"
#include "storage/inverter_ops.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace ses {

using namespace demo;

// ---------------------------------------------------------------- the lines of the loads

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

qsizetype digitsEnd(QStringView t, qsizetype i) {
    while (i < t.size() && isDigit(t[i]))
        ++i;
    return i;
}

qsizetype spacesEnd(QStringView t, qsizetype i) {
    while (i < t.size() && t[i].isSpace())
        ++i;
    return i;
}

// A number of hours at i: digits with an optional fraction after a point or, where
// `decimalComma`, after a comma. Its value and the index past it; nullopt when there are no
// digits at i or none after the separator.
std::optional<std::pair<double, qsizetype>> hoursAt(QStringView t, qsizetype i, bool decimalComma) {
    const qsizetype whole = digitsEnd(t, i);
    if (whole == i)
        return std::nullopt;
    qsizetype end = whole;
    if (whole < t.size() && (t[whole] == u'.' || (decimalComma && t[whole] == u','))) {
        end = digitsEnd(t, whole + 1);
        if (end == whole + 1)
            return std::nullopt;
    }
    QString text = t.sliced(i, end - i).toString();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return std::pair{v, end};
}

} // namespace

// Hours of work as typed: a number of hours a day ("6", "0,5"), or intervals of the day from 0 to
// 24 h ("6-7, 20-23") apart by a comma, a semicolon, a plus or spaces.
//
// A comma between digits may be a decimal comma or the comma between intervals, so it is read by
// this rule:
//  - before an interval's hyphen it is a decimal comma: "8,5-9" is 8,5 to 9 h;
//  - after an interval's end it is the comma between intervals when a whole interval follows
//    (digits and a hyphen): "6-7,20-23" is 6 to 7 and 20 to 23 h;
//  - after an interval's end with no hyphen after its digits ("6-7,5") it could be 7,5 h or an
//    interval cut short, so it is refused with both spellings offered: an end's fraction takes a
//    point ("6-7.5").
// A comma with a space after it, a semicolon and a plus always stand between intervals.
std::variant<WorkHours, QString> parseWorkHours(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Укажите часы работы: интервалы (например, \"6-7, 20-23\") или "
                              "число часов в сутки (например, \"6\").");
    WorkHours w;
    const QString notIntervals =
        QStringLiteral("\"%1\" - не интервалы вида \"6-7, 20-23\" (начало и конец в часах от 0 "
                       "до 24 через дефис, интервалы через запятую, точку с запятой или пробел).")
            .arg(t);
    if (!t.contains(QLatin1Char('-'))) {
        const auto h = hoursAt(t, 0, true);
        if (!h || h->second != t.size() || !(h->first > 0) || h->first > 24)
            return QStringLiteral("\"%1\" - не число часов в сутки (больше 0 и не больше 24) и "
                                  "не интервалы вида \"6-7, 20-23\".")
                .arg(t);
        w.perDay = h->first;
        return w;
    }
    qsizetype i = 0;
    while (true) {
        const qsizetype from = i;
        const auto start = hoursAt(t, i, true);
        if (!start)
            return notIntervals;
        i = spacesEnd(t, start->second);
        if (i == t.size() || t[i] != u'-')
            return notIntervals;
        const auto end = hoursAt(t, spacesEnd(t, i + 1), false);
        if (!end)
            return notIntervals;
        i = end->second;
        bool commaBetween = false;
        if (i + 1 < t.size() && t[i] == u',' && isDigit(t[i + 1])) {
            const qsizetype digits = digitsEnd(t, i + 1);
            const qsizetype after = spacesEnd(t, digits);
            if (after == t.size() || t[after] != u'-') {
                const QString whole = t.sliced(from, end->second - from).trimmed();
                const QString fraction = t.sliced(i + 1, digits - i - 1);
                return QStringLiteral("Часы работы \"%1\": запятая в \"%2,%3\" неоднозначна - "
                                      "это может быть дробная часть конца интервала или начало "
                                      "следующего. Напишите \"%2.%3\" (дробная часть конца "
                                      "интервала через точку) или \"%2, %3-...\" (интервалы "
                                      "через запятую с пробелом).")
                    .arg(t, whole, fraction);
            }
            commaBetween = true;
        }
        const double a = start->first, b = end->first;
        if (!(a < b) || b > 24)
            return QStringLiteral("Интервал \"%1\": начало должно быть меньше конца, конец - "
                                  "не больше 24.")
                .arg(t.sliced(from, end->second - from).trimmed());
        w.periods.push_back({a, b});
        if (commaBetween) {
            ++i;
            continue;
        }
        const qsizetype spaced = spacesEnd(t, i);
        if (spaced == t.size())
            break;
        i = spaced;
        if (t[i] == u',' || t[i] == u';' || t[i] == u'+')
            i = spacesEnd(t, i + 1);
        else if (spaced == end->second)
            return notIntervals; // no separator at all: "6-7x"
    }
    std::sort(w.periods.begin(), w.periods.end());
    for (size_t k = 1; k < w.periods.size(); ++k)
        if (w.periods[k].first < w.periods[k - 1].second)
            return QStringLiteral("Интервалы \"%1\" перекрываются.").arg(t);
    return w;
}

std::optional<int> parseMonth(const QString& text) {
    const QString t = text.trimmed().toLower();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok)
        return n >= 1 && n <= 12 ? std::optional(n) : std::nullopt;
    if (t.size() < 3)
        return std::nullopt;
    for (int m = 0; m < 12; ++m)
        if (monthNames()[m].toLower().startsWith(t))
            return m + 1;
    return std::nullopt;
}

std::optional<QString> consumerProblem(const DesignConsumer& c, int row) {
    const QString at = QStringLiteral("Строка %1: ").arg(row);
    if (c.name.trimmed().isEmpty())
        return at + QStringLiteral("укажите наименование электроприемника.");
    // 1 MW: far beyond any consumer of an off-grid station; a figure past it is a typing slip.
    if (!(c.power > 0) || c.power > 1e6)
        return at + QStringLiteral("мощность электроприемника должна быть больше 0 и не больше "
                                   "1 000 000 Вт (1 МВт).");
    if (!(c.startRatio >= 1) || c.startRatio > 20)
        return at + QStringLiteral("кратность пускового тока должна быть от 1 до 20.");
    if (c.quantity < 1 || c.quantity > 1000)
        return at + QStringLiteral("количество должно быть целым от 1 до 1000.");
    if (c.fromMonth < 1 || c.fromMonth > 12 || c.toMonth < c.fromMonth || c.toMonth > 12)
        return at + QStringLiteral("месяцы работы - с января по декабрь, первый не позже "
                                   "последнего.");
    const auto h = parseWorkHours(c.hours);
    if (const QString* e = std::get_if<QString>(&h))
        return at + *e;
    return std::nullopt;
}

std::variant<std::vector<DesignConsumer>, QString> designConsumersFromCsv(const CsvTable& t) {
    const QStringList columns = {QStringLiteral("name"),  QStringLiteral("current"),
                                 QStringLiteral("power"), QStringLiteral("start"),
                                 QStringLiteral("count"), QStringLiteral("hours"),
                                 QStringLiteral("from"),  QStringLiteral("to")};
    // Columns are found by their names in any case and without the spaces around them, so two
    // names that read the same are one column named twice.
    QStringList names;
    for (const QString& h : t.header)
        names << h.trimmed();
    qsizetype first = -1;
    if (const qsizetype again = repeatedName(names, &first, Qt::CaseInsensitive); again >= 0)
        return QStringLiteral("Строка %1: столбец \"%2\" указан в заголовке дважды (%3-й и %4-й "
                              "столбцы).")
            .arg(t.headerLine)
            .arg(names[again])
            .arg(first + 1)
            .arg(again + 1);
    std::map<QString, int> at;
    for (int i = 0; i < names.size(); ++i)
        at[names[i].toLower()] = i;
    for (const QString& c : columns)
        if (!at.count(c))
            return QStringLiteral("В заголовке нет столбца \"%1\"; нужны столбцы: %2 (и "
                                  "необязательный load).")
                .arg(c, columns.join(QStringLiteral(",")));
    std::vector<DesignConsumer> out;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const QStringList& f = t.rows[r];
        const int line = r < t.lineNumbers.size() ? t.lineNumbers[r] : int(r) + 2;
        const auto field = [&](const QString& c) {
            const auto it = at.find(c);
            return it != at.end() && it->second < f.size() ? f[it->second].trimmed() : QString();
        };
        const QString where = QStringLiteral("Строка %1: ").arg(line);
        const auto number = [&](const QString& c) -> std::optional<double> {
            return parseNumber(field(c));
        };
        DesignConsumer c;
        c.name = field(QStringLiteral("name"));
        const QString current = field(QStringLiteral("current")).toUpper();
        if (current == QLatin1String("AC") || current == QLatin1String("~") ||
            current == QStringLiteral("ПЕРЕМЕННЫЙ"))
            c.ac = true;
        else if (current == QLatin1String("DC") || current == QLatin1String("=") ||
                 current == QStringLiteral("ПОСТОЯННЫЙ"))
            c.ac = false;
        else
            return where + QStringLiteral("род тока \"%1\" - укажите AC или DC.")
                               .arg(field(QStringLiteral("current")));
        const auto power = number(QStringLiteral("power"));
        const auto start = number(QStringLiteral("start"));
        const auto count = number(QStringLiteral("count"));
        if (!power || !start || !count || *count != std::floor(*count))
            return where + QStringLiteral("мощность, кратность пуска и количество должны быть "
                                          "числами (количество - целым).");
        c.power = *power;
        c.startRatio = *start;
        // Out of the int range the count is told by consumerProblem's limits, not cast.
        c.quantity = *count >= 1 && *count <= 1000 ? int(*count) : 0;
        c.hours = field(QStringLiteral("hours"));
        const auto from = parseMonth(field(QStringLiteral("from")));
        const auto to = parseMonth(field(QStringLiteral("to")));
        if (!from || !to)
            return where + QStringLiteral("месяцы \"%1\" и \"%2\" - укажите названия или номера.")
                               .arg(field(QStringLiteral("from")), field(QStringLiteral("to")));
        c.fromMonth = *from;
        c.toMonth = *to;
        c.load = field(QStringLiteral("load"));
        if (const auto p = consumerProblem(c, line))
            return *p;
        out.push_back(c);
    }
    if (out.empty())
        return QStringLiteral("В файле нет ни одного электроприемника.");
    return out;
}

DesignConsumer designLine(const QString& name, bool ac, double power, double startRatio,
                          const QString& hours, int quantity) {
    DesignConsumer c;
    c.name = name;
    c.ac = ac;
    c.power = power;
    c.startRatio = startRatio;
    c.hours = hours;
    c.quantity = quantity;
    return c;
}

DesignRequest exampleHouse() {
    DesignRequest rq;
    rq.name = QStringLiteral("Дом круглый год");
    rq.region = QStringLiteral("Екатеринбург");
    rq.consumers = {designLine(QStringLiteral("Холодильник бытовой"), true, 150, 5, "8"),
                    designLine(QStringLiteral("Освещение светодиодное"), true, 200, 1, "18-23"),
                    designLine(QStringLiteral("Насос скважинный погружной"), true, 750, 3, "7-8"),
                    designLine(QStringLiteral("Телевизор светодиодный"), true, 100, 1.5, "19-23"),
                    designLine(QStringLiteral("Ноутбук"), true, 60, 1, "9-17"),
                    designLine(QStringLiteral("Роутер Wi-Fi"), false, 10, 1, "0-24")};
    return rq;
}

// ---------------------------------------------------------------- rules

int proposedVoltage(double inverterPower, double arrayPower) {
    const double p = std::max(inverterPower, arrayPower);
    return p <= 1000 ? 12 : p <= 3000 ? 24 : 48;
}

QString voltageRuleText() {
    return QStringLiteral("Напряжение системы - по большей из мощностей инверторов (наибольшая "
                          "мощность нагрузок переменного тока) и солнечной батареи (расчетная "
                          "мощность): до 1 кВт - 12 В, до 3 кВт - 24 В, свыше 3 кВт - 48 В. "
                          "Так ток батареи и кабелей остается в пределах 100 А.");
}

bool DesignOutcome::clean() const {
    if (!complete || !test.tested)
        return false;
    for (const SectionRemarks& s : test.sections)
        if (!s.remarks.isEmpty())
            return false;
    return true;
}

QString keepStoppedQuestion(const DesignOutcome& o) {
    return QStringLiteral("Проектирование остановлено. %1\nПостроено: %2.\nСохранить "
                          "построенное, чтобы продолжить в окнах оборудования? (\"Нет\" - "
                          "ничего не сохранять.)")
        .arg(o.stopped, o.built.join(QStringLiteral(", ")));
}

QString stoppedDesignText(const DesignOutcome& o) {
    if (o.complete)
        return {};
    if (o.kept)
        return QStringLiteral("Проектирование остановлено. %1 Сохранено: %2; продолжите в "
                              "окнах оборудования.")
            .arg(o.stopped, o.built.join(QStringLiteral(", ")));
    return QStringLiteral("Проектирование остановлено. %1 Ничего не сохранено: проект остался "
                          "прежним.")
        .arg(o.stopped);
}

namespace {

QString watts(double w) {
    return formatPattern(w, QStringLiteral("0")) + QStringLiteral(" Вт");
}

// The months of a schedule "январь" .. "декабрь" from 1..12.
QString monthText(int m) {
    return monthNames()[m - 1].toLower();
}

DemoConsumer demoConsumer(const DesignConsumer& c, int uses) {
    DemoConsumer d;
    d.catalog.name = c.name.trimmed();
    d.catalog.pnom = c.power;
    d.catalog.ipIn = c.startRatio;
    d.catalog.clearSinus = c.ac && c.startRatio > 1; // motors want a pure sine
    if (!c.ac)
        d.catalog.unom = uses;
    d.quantity = c.quantity;
    const WorkHours w = std::get<WorkHours>(parseWorkHours(c.hours));
    const bool wholeDay =
        w.periods.size() == 1 && w.periods[0].first == 0 && w.periods[0].second == 24;
    d.catalog.rejim =
        w.perDay || wholeDay ? QStringLiteral("автоматический") : QStringLiteral("ручной");
    if (w.perDay) {
        PeriodInputs in;
        in.energyBasis = false;
        in.time = formatPattern(*w.perDay, QStringLiteral("0.##"));
        in.begin = QStringLiteral("0");
        in.end = QStringLiteral("24");
        in.step = QStringLiteral("1");
        d.generator = in;
    } else {
        d.periods = w.periods;
    }
    return d;
}

// The schedules of one load: the year cut where the set of working consumers changes, one
// schedule of those consumers for each run of months in which some work.
void loadSchedules(TDataModule1& dm, bool ac, const std::vector<const DesignConsumer*>& list,
                   int uses) {
    int m = 1;
    while (m <= 12) {
        const auto working = [&](int month) {
            std::vector<const DesignConsumer*> w;
            for (const DesignConsumer* c : list)
                if (c->fromMonth <= month && month <= c->toMonth)
                    w.push_back(c);
            return w;
        };
        const auto set = working(m);
        int end = m;
        while (end < 12 && working(end + 1) == set)
            ++end;
        if (!set.empty()) {
            std::vector<DemoConsumer> consumers;
            for (const DesignConsumer* c : set)
                consumers.push_back(demoConsumer(*c, uses));
            const QString name =
                m == 1 && end == 12
                    ? QStringLiteral("Круглый год")
                    : QStringLiteral("%1%2 - %3")
                          .arg(monthText(m).left(1).toUpper(), monthText(m).mid(1), monthText(end));
            consumerSchedule(dm, ac, name, monthText(m), monthText(end), consumers);
        }
        m = end + 1;
    }
}

// The variant through the variant dialog's own save, with the aims of the request.
void addVariant(TDataModule1& dm, const DesignRequest& rq, int uses, bool mppt, bool peak) {
    VariantParams p = factoryFill(dm);
    p.name = rq.name;
    p.set(QStringLiteral("Region"), rq.region);
    fillDayLight(dm, p);
    p.set(QStringLiteral("ParamNagr"), QStringLiteral("2"));
    p.set(QStringLiteral("Uses"), QString::number(uses));
    p.setOn(QStringLiteral("UsePpik_Inv"), peak);
    p.setOn(QStringLiteral("UseMPPT_Ctrl"), mppt);
    // MPPT: strings of twice the system voltage, two 24 V panels for 24 V.
    p.set(QStringLiteral("Umppt"), mppt ? QString::number(2 * uses) : QString());
    if (rq.autonomyDays)
        p.set(QStringLiteral("KolHourWithoutSun"),
              formatPattern(std::round(*rq.autonomyDays * 24), QStringLiteral("0")));
    // Days of autonomy mean that many hours without sun, day and night: the battery is sized for
    // them only with the daily cycle off (with it on, it carries each night alone).
    if (rq.dailyCycle || rq.autonomyDays)
        p.setOn(QStringLiteral("SutCikl"), rq.dailyCycle.value_or(false));
    if (rq.depth)
        p.set(QStringLiteral("GlubRazryad_AKB"), formatPattern(*rq.depth, QStringLiteral("0.##")));
    if (!rq.batteryType.isEmpty())
        p.set(QStringLiteral("DefTipAKB_Ctrl"), rq.batteryType);
    if (const auto e = checkParams(p, CheckContext{}))
        throw StepRefused(e->message);
    if (!ses::addVariant(dm, p))
        throw StepRefused(QStringLiteral("вариант \"%1\" не добавлен").arg(p.name));
}

// The loads: the AC ones grouped by their load (one inverter each), the DC ones on the variant.
void addLoads(TDataModule1& dm, const DesignRequest& rq, int uses) {
    std::vector<QString> groups;
    std::map<QString, std::vector<const DesignConsumer*>> ac;
    std::vector<const DesignConsumer*> dc;
    for (const DesignConsumer& c : rq.consumers) {
        if (!c.ac) {
            dc.push_back(&c);
            continue;
        }
        const QString g = c.load.trimmed().isEmpty() ? QStringLiteral("Нагрузка переменного тока")
                                                     : c.load.trimmed();
        if (!ac.count(g))
            groups.push_back(g);
        ac[g].push_back(&c);
    }
    for (const QString& g : groups) {
        addAcLoad(dm, g);
        loadSchedules(dm, true, ac[g], uses);
    }
    if (!dc.empty()) {
        dm.tblProj_Inv().first();
        loadSchedules(dm, false, dc, uses);
    }
    closeDispatchers(dm);
}

// The AC loads' maximum power, as the inverter window reads the loads.
double acMaximum(TDataModule1& dm) {
    double sum = 0;
    for (const InverterLoad& load : readInverterLoads(dm))
        sum += load.pmax.value_or(0);
    return sum;
}

struct Sized {
    double acPower = 0, arrayPower = 0;
};

// The variant's loads and the chain's figures at a trial voltage, rolled back: what the rule of
// the voltage and of the controllers' kind reads.
Sized trialSizing(TDataModule1& dm, const DesignRequest& rq) {
    Transaction trial(dm.store());
    addVariant(dm, rq, 24, false, false);
    addLoads(dm, rq, 24);
    Sized s;
    s.acPower = acMaximum(dm);
    s.arrayPower = dm.tblProj1()[QStringLiteral("Pras_SP")].asFloat();
    return s; // rolled back
}

// The panel type: the one whose equal arrays install the least power for the requirement, then
// the larger panel; or the type asked for.
EqualArrays chooseArrays(TDataModule1& dm, const QString& asked, QString* chosen, QString* why) {
    SolarSelection sel;
    sel.load(readSelectionSource(dm));
    if (sel.sizingProblem())
        throw StepRefused(*sel.sizingProblem());
    struct Best {
        QString company;
        CatalogPanel type;
        EqualArrays arrays;
    };
    std::optional<Best> best;
    QString lastRefusal;
    int tried = 0;
    for (const PanelCompany& c : panelCompanies(dm))
        for (const CatalogPanel& t : panelTypes(dm, c.kod, sel.variant().system)) {
            if (!asked.isEmpty() && t.tip != asked)
                continue;
            ++tried;
            SolarSelection trial = sel;
            trial.chooseType(c.company, &t);
            const EqualArraysPlan plan =
                planEqualArrays(trial, std::nullopt, controllerTestFor(dm, trial));
            if (!plan.arrays) {
                lastRefusal = t.tip + QStringLiteral(": ") + plan.refusal;
                continue;
            }
            const auto better = [&](const Best& b) {
                const EqualArrays& x = *plan.arrays;
                if (x.total() != b.arrays.total())
                    return x.total() < b.arrays.total();
                if (t.panel.power != b.type.panel.power)
                    return t.panel.power > b.type.panel.power;
                return x.count < b.arrays.count;
            };
            if (!best || better(*best))
                best = Best{c.company, t, *plan.arrays};
        }
    if (!best) {
        if (tried == 0)
            throw StepRefused(asked.isEmpty()
                                  ? QStringLiteral("в справочнике нет солнечных панелей на "
                                                   "напряжение системы")
                                  : QStringLiteral("нет солнечной панели \"%1\" на напряжение "
                                                   "системы")
                                        .arg(asked));
        throw StepRefused(lastRefusal);
    }
    sel.chooseType(best->company, &best->type);
    addEqualArrays(sel, best->arrays);
    if (const auto refusal = sel.okRefusal(true))
        throw StepRefused(*refusal);
    storeChoice(dm, sel.storedChoice());
    *chosen = best->company + QLatin1Char(' ') + best->type.tip;
    *why = asked.isEmpty()
               ? QStringLiteral("из %1 типов на напряжение системы - наименьшая установленная "
                                "мощность")
                     .arg(tried)
               : QStringLiteral("тип задан");
    return best->arrays;
}

// The battery: the type asked for, else the variant's default type, then every other type of
// the catalog; the first that gives an assembly.
QString chooseBatteryOfTypes(TDataModule1& dm, const QString& asked) {
    QStringList types;
    if (!asked.isEmpty()) {
        types << asked;
    } else {
        types << dm.tblProj1()[QStringLiteral("DefTipAKB_Ctrl")].asString();
        for (const BatteryMaker& m : batteryMakers(dm))
            for (const BatteryType& t : batteryTypes(dm, m.kod))
                if (!types.contains(t.tip))
                    types << t.tip;
    }
    QStringList refusals;
    for (const QString& t : types) {
        try {
            Transaction step(dm.store());
            chooseBattery(dm, t);
            step.commit();
            return t;
        } catch (const StepRefused& e) {
            refusals << e.why();
        }
    }
    throw StepRefused(refusals.join(QStringLiteral("; ")));
}

// "Step: why." as one sentence ending with one full stop; the reasons joined inside it keep a
// space after each of their own stops.
QString refusalSentence(const QString& step, QString why) {
    why = why.trimmed();
    static const QRegularExpression glued(QStringLiteral("([.;:!?])(?=[А-ЯЁA-Z])"));
    why.replace(glued, QStringLiteral("\\1 "));
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return QStringLiteral("%1: %2.").arg(step, why);
}

} // namespace

DesignOutcome designStation(TDataModule1& dm, const DesignRequest& rq,
                            const std::function<bool(const DesignOutcome&)>& keepStopped) {
    DesignOutcome out;
    if (rq.name.trimmed().isEmpty()) {
        out.stopped = QStringLiteral("Укажите наименование варианта.");
        return out;
    }
    if (rq.consumers.empty()) {
        out.stopped = QStringLiteral("Укажите хотя бы один электроприемник.");
        return out;
    }
    for (size_t i = 0; i < rq.consumers.size(); ++i)
        if (const auto p = consumerProblem(rq.consumers[i], int(i) + 1)) {
            out.stopped = *p;
            return out;
        }
    if (!regionKeyByName(dm.store(), rq.region)) {
        out.stopped = QStringLiteral("Региона \"%1\" нет в справочнике регионов.").arg(rq.region);
        return out;
    }
    QString step = QStringLiteral("Исходные данные");
    Transaction tr(dm.store());
    try {
        // The voltage and the controllers' kind from the loads alone.
        const Sized trial = trialSizing(dm, rq);
        const int uses = rq.voltage.value_or(proposedVoltage(trial.acPower, trial.arrayPower));
        const QString acText =
            trial.acPower > 0
                ? QStringLiteral("нагрузки переменного тока до %1").arg(watts(trial.acPower))
                : QStringLiteral("нагрузок переменного тока нет");
        out.lines << (rq.voltage
                          ? QStringLiteral("Напряжение системы %1 В - задано.").arg(uses)
                          : QStringLiteral("Напряжение системы %1 В: %2, расчетная мощность СБ "
                                           "%3 (до 1 кВт - 12 В, до 3 кВт - 24 В, свыше - 48 В).")
                                .arg(uses)
                                .arg(acText, watts(trial.arrayPower)));
        const bool mppt = rq.controllers == ControllerChoice::Mppt ||
                          (rq.controllers == ControllerChoice::Auto && trial.arrayPower > kPwmUpTo);
        out.lines << (rq.controllers == ControllerChoice::Auto
                          ? QStringLiteral("Контроллеры %1: расчетная мощность СБ %2 %3 %4 (ШИМ "
                                           "держит массив на напряжении АБ и теряет до четверти "
                                           "мощности панелей; MPPT ее сохраняет).")
                                .arg(algorithmName(mppt), watts(trial.arrayPower),
                                     mppt ? QStringLiteral("больше") : QStringLiteral("не больше"),
                                     watts(kPwmUpTo))
                          : QStringLiteral("Контроллеры %1 - заданы.").arg(algorithmName(mppt)));
        bool peak = false;
        for (const DesignConsumer& c : rq.consumers)
            peak = peak || (c.ac && c.startRatio > 1);

        step = QStringLiteral("Вариант и нагрузки");
        addVariant(dm, rq, uses, mppt, peak);
        addLoads(dm, rq, uses);
        out.built << QStringLiteral("вариант \"%1\" с нагрузками (электроприемников: %2)")
                         .arg(rq.name.trimmed())
                         .arg(rq.consumers.size());
        View& v = dm.tblProj1();
        out.lines << QStringLiteral("Электроприемников: %1; расчетная мощность СБ %2, угол "
                                    "наклона %3°, расчетная емкость АБ %4 А*ч.")
                         .arg(rq.consumers.size())
                         .arg(watts(v[QStringLiteral("Pras_SP")].asFloat()))
                         .arg(formatPattern(v[QStringLiteral("B")].asFloat(), QStringLiteral("0")))
                         .arg(formatPattern(v[QStringLiteral("Cras_AKB")].asFloat(),
                                            QStringLiteral("0.##")));
        if (peak)
            out.lines << QStringLiteral("Инверторы выбираются и по пиковой мощности: у "
                                        "электроприемников переменного тока есть пусковой ток.");

        step = QStringLiteral("Инверторы");
        if (dm.tblProj_Inv().recordCount() > 0) {
            chooseInverters(dm);
            View& inv = dm.tblProj_Inv();
            for (int r = 0; r < inv.recordCount(); ++r) {
                inv.moveTo(r);
                out.lines << QStringLiteral("Инвертор нагрузки \"%1\": %2 %3, %4.")
                                 .arg(inv[QStringLiteral("Nagr_Name")].asString(),
                                      inv[QStringLiteral("Company_Inv")].asString(),
                                      inv[QStringLiteral("Name_Inv")].asString(),
                                      watts(inv[QStringLiteral("Pnom_Inv")].asFloat()));
            }
        }

        if (dm.tblProj_Inv().recordCount() > 0)
            out.built << QStringLiteral("инверторы");
        step = QStringLiteral("Солнечная батарея");
        QString panel, why;
        const EqualArrays arrays = chooseArrays(dm, rq.panelType, &panel, &why);
        out.lines << QStringLiteral("Солнечные панели %1 (%2).").arg(panel, why);
        out.lines << QStringLiteral("Равные массивы: %1 шт. по %2, всего %3 (сборок в массиве: "
                                    "%4, панелей в сборке: %5) - наименьшее число массивов, "
                                    "каждый из которых принимает контроллер.")
                         .arg(arrays.count)
                         .arg(watts(arrays.powerEach), watts(arrays.total()))
                         .arg(arrays.stringsEach)
                         .arg(arrays.series);

        out.built << QStringLiteral("солнечная батарея");
        step = QStringLiteral("Контроллеры");
        chooseControllers(dm);
        out.built << QStringLiteral("контроллеры");
        {
            View& m = dm.tblProj_Mas();
            m.first();
            out.lines << QStringLiteral("Контроллер каждого массива: %1 %2.")
                             .arg(m[QStringLiteral("Company_Ctrl")].asString(),
                                  m[QStringLiteral("Tip_Ctrl")].asString());
        }

        step = QStringLiteral("Аккумуляторная батарея");
        const QString type = chooseBatteryOfTypes(dm, rq.batteryType);
        out.lines << QStringLiteral("Аккумуляторная батарея %1: %2 %3, %4 шт., параллельных "
                                    "цепей: %5; емкость %6 А*ч при расчетной %7 А*ч и токе "
                                    "заряда от контроллеров %8 А (батарея с наименьшим числом "
                                    "аккумуляторов, принимающая этот ток).")
                         .arg(type, v[QStringLiteral("Company_AKB")].asString(),
                              v[QStringLiteral("Name_AKB")].asString())
                         .arg(v[QStringLiteral("Kol_AKB")].asInteger())
                         .arg(v[QStringLiteral("KolVetv_AKB")].asInteger())
                         .arg(formatPattern(v[QStringLiteral("Cfakt_AKB")].asFloat(),
                                            QStringLiteral("0.##")),
                              formatPattern(v[QStringLiteral("Cras_AKB")].asFloat(),
                                            QStringLiteral("0.##")),
                              formatPattern(v[QStringLiteral("SIzar_AKB")].asFloat(),
                                            QStringLiteral("0.#")));

        out.built << QStringLiteral("аккумуляторная батарея");
        step = QStringLiteral("Кабели");
        chooseDemoCables(dm);
        out.built << QStringLiteral("кабели");
        out.lines << QStringLiteral("Кабели подобраны по допустимому току и падению напряжения.");

        step = QStringLiteral("Аппараты защиты");
        chooseDemoProtection(dm, rq.protection);
        out.lines << QStringLiteral("Аппараты защиты выбраны так, что каждый защищает свой "
                                    "кабель.");
        out.complete = true;
    } catch (const StepRefused& e) {
        out.stopped = refusalSentence(step, e.why());
    }
    // A design that stopped is kept only when the caller asks for it; otherwise nothing of it
    // stays (the transaction rolls back).
    if (out.complete || (keepStopped && !out.built.isEmpty() && keepStopped(out))) {
        out.kept = !out.complete;
        tr.commit();
    }
    if (out.complete) {
        out.test = testVariant(currentVariantSnapshot(dm));
        out.lines << (out.clean() ? QStringLiteral("Тест варианта: замечаний нет.")
                                  : QStringLiteral("Тест варианта: есть замечания - см. окно "
                                                   "\"Тест варианта\"."));
    }
    return out;
}

} // namespace ses
