#include "solar/pwm.h"

#include "lib/months.h"
#include "lib/numbers.h"

#include <algorithm>
#include <cmath>

namespace ses {

double meanChargeVoltage(double systemVoltage) {
    return systemVoltage * kChargeVoltagePerCell / 2;
}

std::optional<QString> pwmPanelProblem(const QString& tip, const PanelPoint& p) {
    if (p.vmp > 0 && p.imp > 0 && p.voc > p.vmp)
        return std::nullopt;
    return QStringLiteral("Для солнечной панели \"%1\" не заданы (или не больше 0) напряжение и "
                          "ток в рабочей точке или напряжение холостого хода не больше напряжения "
                          "в рабочей точке: мощность массивов при напряжении АБ (ШИМ-контроллеры) "
                          "не может быть рассчитана. Исправьте панель в справочнике и выберите "
                          "солнечную батарею заново.")
        .arg(tip);
}

double stringCurrentAt(const PanelPoint& p, int series, double u) {
    const double vmp = series * p.vmp, voc = series * p.voc;
    if (series <= 0 || u >= voc)
        return 0;
    if (u <= vmp)
        return p.imp;
    return p.imp * (voc - u) / (voc - vmp);
}

double pwmPower(const PanelPoint& p, const PwmArray& a, double u) {
    if (a.strings <= 0 || !(u > 0))
        return 0;
    return std::min(a.strings * stringCurrentAt(p, a.series, u) * u, a.rated);
}

double pwmShare(const std::vector<WeightedPwmArray>& arrays, const PanelPoint& p, double u,
                double kt) {
    double delivered = 0, maximum = 0;
    for (const WeightedPwmArray& w : arrays) {
        const double mppt = w.array.rated * kt;
        delivered += w.coefficient * std::max(0.0, std::min(pwmPower(p, w.array, u), mppt));
        maximum += w.coefficient * mppt;
    }
    if (!(maximum > 0))
        return 0;
    return roundPattern(delivered / maximum, QStringLiteral("0.###"));
}

double panelTemperatureFactor(const SizingSettings& s, double tsred) {
    return s.panelTemperature ? 1 + s.kdifP * (tsred - 25) / 100 : 1;
}

QString PwmShortfall::text() const {
    const QString vmp =
        stringVmp ? QStringLiteral(" (%1 В)").arg(formatPattern(*stringVmp, QStringLiteral("0.##")))
                  : QString();
    QString t =
        QStringLiteral("ШИМ-контроллер подключает массив прямо к АБ: панели работают при среднем "
                       "напряжении заряда АБ %1 В, а не в точке максимальной мощности%2, и отдают "
                       "%3 Вт из %4 Вт (%5\u00a0%). ")
            .arg(formatPattern(voltage, QStringLiteral("0.##")), vmp,
                 formatPattern(atBattery, QStringLiteral("0")),
                 formatPattern(rated, QStringLiteral("0")),
                 formatPattern(rated > 0 ? atBattery / rated * 100 : 0, QStringLiteral("0.#")));
    t += QStringLiteral("Требуемой мощности не хватает: в месяце \"%1\" требуется %2 Вт, массивы "
                        "дают %3 Вт, недостает %4 Вт. ")
             .arg(monthNames()[month - 1], formatPattern(required, QStringLiteral("0")),
                  formatPattern(delivered, QStringLiteral("0")),
                  formatPattern(deficit, QStringLiteral("0")));
    if (add <= 0)
        return t + QStringLiteral("При этом напряжении массивы не отдают мощности: примените "
                                  "МРРТ-контроллеры или панели с большим напряжением в рабочей "
                                  "точке.");
    return t + QStringLiteral("Добавьте около %1 Вт панелей%2.")
                   .arg(formatPattern(add, QStringLiteral("0")),
                        mpptCovers ? QStringLiteral(" или примените МРРТ-контроллеры") : QString());
}

PwmShortfallResult pwmShortfall(const std::array<double, 12>& requirement,
                                const std::vector<OrientedPwmArray>& arrays,
                                const QString& panelTip, const PanelPoint& panel,
                                double systemVoltage, const RegionYear& region,
                                const std::vector<LossRow>& loss, const SizingSettings& s) {
    PwmShortfallResult out;
    if (arrays.empty())
        return out;
    if (const auto problem = pwmPanelProblem(panelTip, panel)) {
        out.error = problem;
        return out;
    }
    PwmShortfall f;
    f.voltage = meanChargeVoltage(systemVoltage);
    f.mpptCovers = true;
    for (const OrientedPwmArray& a : arrays) {
        f.rated += a.array.rated;
        f.atBattery += pwmPower(panel, a.array, f.voltage);
        const double vmp = a.array.series * panel.vmp;
        if (&a == &arrays.front())
            f.stringVmp = vmp;
        else if (f.stringVmp && !sameValue(*f.stringVmp, vmp))
            f.stringVmp.reset();
    }
    std::optional<double> worst; // the panel power the worst month asks for more
    for (int m = 0; m < 12; ++m) {
        if (!region[m] || !(requirement[m] > 0))
            continue;
        const double kt = panelTemperatureFactor(s, region[m]->tsred);
        double delivered = 0, mppt = 0;
        for (const OrientedPwmArray& a : arrays) {
            const double angle =
                std::hypot(region[m]->tilt - a.tilt, 180 - a.orientation); // unrounded
            const auto k = performanceCoefficient(loss, angle);
            if (!k) {
                out.error = coefficientRefusal(roundHalfEven(angle, 1));
                return out;
            }
            mppt += *k * a.array.rated;
            if (kt > 0)
                delivered += *k *
                             std::max(0.0, std::min(pwmPower(panel, a.array, f.voltage),
                                                    a.array.rated * kt)) /
                             kt;
        }
        if (roundHalfAway(requirement[m] - mppt, 0) > 0)
            f.mpptCovers = false;
        const double deficit = roundHalfAway(requirement[m] - delivered, 0);
        if (deficit <= 0)
            continue;
        // Panels like the present ones deliver delivered / rated a watt in this month.
        const double add = delivered > 0 ? std::ceil(deficit * f.rated / delivered - 1e-9) : 0;
        const bool worse = !worst || (add <= 0 && *worst > 0) || (*worst > 0 && add > *worst);
        if (worse) {
            worst = add;
            f.month = m + 1;
            f.required = requirement[m];
            f.delivered = delivered;
            f.deficit = deficit;
            f.add = add;
        }
    }
    if (worst)
        out.shortfall = f;
    return out;
}

} // namespace ses
