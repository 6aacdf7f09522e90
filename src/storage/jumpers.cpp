#include "storage/jumpers.h"

#include "lib/numbers.h"

#include <cmath>

namespace ses {

namespace {

// The smallest section rated for at least `current`; nullopt when none is.
std::optional<double> smallestFor(double current, const std::vector<JumperRating>& catalog) {
    std::optional<double> best;
    for (const JumperRating& r : catalog)
        if (atLeast(r.current, current) && (!best || r.section < *best))
            best = r.section;
    return best;
}

} // namespace

JumperChoice jumperFor(double current, const std::vector<JumperRating>& catalog) {
    if (const auto one = smallestFor(current, catalog))
        return {*one, 1};
    if (const auto half = smallestFor(current / 2, catalog))
        return {*half, 2};
    return {};
}

QString jumperText(const JumperChoice& j) {
    if (!j.found())
        return QStringLiteral("?");
    return (j.count == 2 ? QStringLiteral("2x") : QString()) + numberToText(j.section) +
           QStringLiteral(" мм2");
}

std::optional<double> stringCurrent(const StoredBattery& b, CurrentBasis basis, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<double> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    switch (basis) {
    case CurrentBasis::Minimum:
        if (!b.izarMin)
            return fail(QStringLiteral("Минимальный ток заряда аккумулятора не задан."));
        return b.izarMin;
    case CurrentBasis::Maximum:
        if (!b.izarMax)
            return fail(QStringLiteral("Максимальный ток заряда аккумулятора не задан."));
        return b.izarMax;
    case CurrentBasis::Calculated:
        if (!b.sizar)
            return fail(QStringLiteral("Общий ток заряда АБ не определен: выберите контроллеры "
                                       "заряда и АБ."));
        if (b.np < 1)
            return fail(QStringLiteral("В АБ нет ни одной параллельной сборки: выберите АБ."));
        return *b.sizar / b.np;
    }
    return std::nullopt;
}

double inverterDraw(const InverterDraw& d) {
    switch (d.basis) {
    case 2:
        return d.imax.value_or(0);
    case 3:
        return d.ipik.value_or(0);
    default:
        return d.inom.value_or(0);
    }
}

DischargeCurrent dischargeCurrent(const BatteryDraws& in) {
    DischargeCurrent d;
    for (const InverterDraw& i : in.inverters)
        d.inverters += inverterDraw(i);
    switch (in.dcBasis) {
    case 1:
        d.dc = in.dcImax.value_or(0);
        break;
    case 2:
        d.dc = in.dcIpik.value_or(0);
        break;
    default:
        d.dc = in.dcInom.value_or(0);
        break;
    }
    return d;
}

StringLoad governingCurrent(double chargePerString, const DischargeCurrent& d, int np) {
    // The strings share the discharge as they share the charge: equal strings, equal currents.
    const double share = np > 0 ? d.total() / np : 0;
    if (!atLeast(chargePerString, share))
        return {share, Governs::Discharge};
    return {chargePerString, Governs::Charge};
}

SchemeLabels schemeLabels(const StringLoad& load, int np, CurrentBasis basis, SchemeShows shows,
                          const std::vector<JumperRating>& catalog) {
    const double is = load.amps;
    SchemeLabels l;
    if (shows == SchemeShows::Current) {
        // A quotient is written to 2 decimals; the bus sums k x Is of the unrounded current, so
        // the last segment reads the whole battery's current.
        const bool quotient =
            basis == CurrentBasis::Calculated || load.governs == Governs::Discharge;
        const auto amps = [quotient](double x) {
            return numberToText(quotient ? roundHalfEven(x, 2) : x) + QStringLiteral(" A");
        };
        l.series = amps(is);
        l.link = amps(is);
        for (int k = 1; k <= np; ++k)
            l.bus << amps(k * is);
        return l;
    }
    std::optional<double> missing;
    const auto section = [&](double current) {
        const JumperChoice j = jumperFor(current, catalog);
        if (!j.found() && (!missing || current < *missing))
            missing = current;
        return jumperText(j);
    };
    l.series = section(is);
    for (int k = 1; k <= np; ++k)
        l.bus << section(k * is);
    if (missing)
        l.missingSection =
            QStringLiteral("Ни одна перемычка справочника (даже две параллельно) не выдерживает "
                           "ток %1 A: такие места отмечены знаком \"?\".")
                .arg(numberToText(roundHalfEven(*missing, 2)));
    return l;
}

QString schemeHeading(SchemeShows shows, CurrentBasis basis, Governs governs) {
    if (governs == Governs::Discharge)
        return shows == SchemeShows::Current
                   ? QStringLiteral("Распределение разрядного тока АБ.")
                   : QStringLiteral("Рекомендуемое сечение перемычек при разрядном токе АБ.");
    if (shows == SchemeShows::Current) {
        switch (basis) {
        case CurrentBasis::Minimum:
            return QStringLiteral("Распределение минимального зарядного тока АБ.");
        case CurrentBasis::Maximum:
            return QStringLiteral("Распределение максимального зарядного тока АБ.");
        case CurrentBasis::Calculated:
            return QStringLiteral("Распределение расчетного зарядного тока АБ.");
        }
    }
    switch (basis) {
    case CurrentBasis::Minimum:
        return QStringLiteral("Рекомендуемое сечение перемычек при минимальном зарядном токе АБ.");
    case CurrentBasis::Maximum:
        return QStringLiteral("Рекомендуемое сечение перемычек при максимальном зарядном токе АБ.");
    case CurrentBasis::Calculated:
        return QStringLiteral("Рекомендуемое сечение перемычек при расчетном зарядном токе АБ.");
    }
    return {};
}

QString governingLine(CurrentBasis basis, double chargePerString, const DischargeCurrent& d,
                      int np) {
    const auto amps = [](double x) {
        return numberToText(roundHalfEven(x, 2)) + QStringLiteral(" A");
    };
    QString charge;
    switch (basis) {
    case CurrentBasis::Minimum:
        charge = QStringLiteral("минимальный зарядный ток");
        break;
    case CurrentBasis::Maximum:
        charge = QStringLiteral("максимальный зарядный ток");
        break;
    case CurrentBasis::Calculated:
        charge = QStringLiteral("расчетный зарядный ток");
        break;
    }
    QStringList parts;
    if (d.inverters > 0)
        parts << QStringLiteral("инверторы - ") + amps(d.inverters);
    if (d.dc > 0)
        parts << QStringLiteral("потребители постоянного тока - ") + amps(d.dc);
    const StringLoad load = governingCurrent(chargePerString, d, np);
    const QString perString = QStringLiteral(" на цепочку");
    if (parts.isEmpty())
        return QStringLiteral("Определяющий ток - зарядный (") + charge + QStringLiteral("): ") +
               amps(chargePerString) + perString +
               QStringLiteral("; разрядного тока нет: у варианта нет инверторов и потребителей "
                              "постоянного тока с известным током.");
    const QString discharge = amps(d.total()) + QStringLiteral(" на АБ (") +
                              parts.join(QStringLiteral(", ")) + QStringLiteral("), ") +
                              amps(np > 0 ? d.total() / np : 0) + perString;
    if (load.governs == Governs::Discharge)
        return QStringLiteral("Определяющий ток - разрядный: ") + discharge + QStringLiteral("; ") +
               charge + QStringLiteral(" - ") + amps(chargePerString) + perString +
               QStringLiteral(".");
    return QStringLiteral("Определяющий ток - зарядный (") + charge + QStringLiteral("): ") +
           amps(chargePerString) + perString + QStringLiteral("; разрядный ток - ") + discharge +
           QStringLiteral(".");
}

} // namespace ses
