#include "solar/controller_limits.h"

#include "lib/numbers.h"

#include <algorithm>

namespace ses {

namespace {

QString n(double x) {
    return formatPattern(x, QStringLiteral("0.##"));
}

// "ШИМ-контроллер (PWM)" / "MPPT-контроллер" in the genitive: how the sentences name one.
QString kindOf(const QString& algorithm) {
    return algorithm == QLatin1String("MPPT") ? QStringLiteral("MPPT-контроллера")
                                              : QStringLiteral("ШИМ-контроллера (PWM)");
}

bool on(const CatalogController& c, const QString& algorithm) {
    return c.companyOn && c.typeOn && c.algorithm == algorithm;
}

bool atVoltage(const CatalogController& c, double uses) {
    return c.uses && sameValue(*c.uses, uses);
}

} // namespace

QString controllerRefusal(const std::vector<CatalogController>& catalog, const ControllerQuery& q,
                          const QString& arrayName) {
    const QString head =
        QStringLiteral("Выбор контроллера невозможен. В справочнике программы отсутствуют (или "
                       "отключены) контроллеры, удовлетворяющие данным для выбора, "
                       "представленным в панели \"Исходные данные\" диалога.\n\n");
    std::vector<const CatalogController*> kind, here;
    for (const CatalogController& c : catalog)
        if (on(c, q.algorithm)) {
            kind.push_back(&c);
            if (atVoltage(c, q.uses))
                here.push_back(&c);
        }
    if (kind.empty())
        return head + QStringLiteral("Нет ни одного включенного ") + kindOf(q.algorithm) +
               QStringLiteral(".");
    if (here.empty())
        return head + QStringLiteral("Нет ни одного включенного ") + kindOf(q.algorithm) +
               QStringLiteral(" на напряжение %1 В.").arg(n(q.uses));
    const auto most = [&here](auto value) {
        std::optional<double> top;
        for (const CatalogController* c : here)
            if (const auto v = value(*c); v && (!top || *v > *top))
                top = v;
        return top;
    };
    const QString every =
        QStringLiteral("Каждый ") +
        (q.algorithm == QLatin1String("MPPT") ? QStringLiteral("MPPT-контроллер")
                                              : QStringLiteral("ШИМ-контроллер")) +
        QStringLiteral(" справочника на %1 В ").arg(n(q.uses));
    const QString array = QStringLiteral("массива \"%1\"").arg(arrayName);
    QStringList lacks;
    const auto psp = most([](const CatalogController& c) { return c.psp; });
    if (!psp || !atLeast(*psp, q.power))
        lacks << every + QStringLiteral("принимает не более %1 Вт панелей, а мощность %2 - %3 Вт: "
                                        "разделите массив на несколько или выберите панели для "
                                        "другого контроллера.")
                             .arg(n(psp.value_or(0)), array, n(q.power));
    const auto imax = most([](const CatalogController& c) { return c.imax; });
    if (!imax || !(*imax > q.charge && !sameValue(*imax, q.charge)))
        lacks << every + QStringLiteral("допускает ток не более %1 А, а ток %2 - %3 А: уменьшите "
                                        "число параллельных сборок массива.")
                             .arg(n(imax.value_or(0)), array, n(q.charge));
    const auto uxx = most([](const CatalogController& c) { return c.uxx; });
    if (!uxx || !atLeast(*uxx, q.uxx))
        lacks << every + QStringLiteral("допускает напряжение холостого хода не более %1 В, а у "
                                        "сборок %2 при наименьшей температуре эксплуатации - %3 В: "
                                        "уменьшите число панелей в сборке.")
                             .arg(n(uxx.value_or(0)), array, n(q.uxx));
    if (q.algorithm == QLatin1String("MPPT") &&
        std::none_of(here.begin(), here.end(), [&q](const CatalogController* c) {
            return c->umpptMin && c->umpptMax && notAbove(*c->umpptMin, q.umppt) &&
                   atLeast(*c->umpptMax, q.umppt);
        }))
        lacks << every + QStringLiteral("имеет другой диапазон напряжения MPPT: напряжение сборок "
                                        "%1 в рабочей точке - %2 В.")
                             .arg(array, n(q.umppt));
    if (std::none_of(here.begin(), here.end(), [&q](const CatalogController* c) {
            return std::any_of(c->chargeVoltages.begin(), c->chargeVoltages.end(),
                               [&q](const auto& v) { return v.first == q.batteryType; });
        }))
        lacks << every + QStringLiteral("рассчитан на другие типы АБ, а не на \"%1\".")
                             .arg(q.batteryType);
    if (!lacks.isEmpty())
        return head + lacks.join(QLatin1Char(' '));
    return head + QStringLiteral("Каждому требованию по отдельности отвечают разные контроллеры, "
                                 "но ни один - всем сразу.");
}

ControllerReach controllerReach(const std::vector<CatalogController>& catalog,
                                const QString& algorithm, double uses) {
    ControllerReach r;
    for (const CatalogController& c : catalog) {
        if (!on(c, algorithm) || !atVoltage(c, uses))
            continue;
        if (c.psp && (!r.power || *c.psp > *r.power))
            r.power = c.psp;
        if (c.uxx && (!r.uxx || *c.uxx > *r.uxx))
            r.uxx = c.uxx;
    }
    return r;
}

QStringList arrayControllerWarnings(const ControllerReach& reach, const QString& algorithm,
                                    double uses, double power, std::optional<double> uxx) {
    QStringList lines;
    const QString every = QStringLiteral("Ни один ") +
                          (algorithm == QLatin1String("MPPT") ? QStringLiteral("MPPT-контроллер")
                                                              : QStringLiteral("ШИМ-контроллер")) +
                          QStringLiteral(" справочника на %1 В ").arg(n(uses));
    if (!reach.power) {
        lines << QStringLiteral("В справочнике нет включенных ") +
                     (algorithm == QLatin1String("MPPT") ? QStringLiteral("MPPT-контроллеров")
                                                         : QStringLiteral("ШИМ-контроллеров")) +
                     QStringLiteral(" на %1 В: для массива не найдется контроллера.").arg(n(uses));
        return lines;
    }
    if (!notAbove(power, *reach.power))
        lines << every +
                     QStringLiteral("не принимает %1 Вт (наибольший - %2 Вт): разделите массив.")
                         .arg(n(power), n(*reach.power));
    if (uxx && reach.uxx && !notAbove(*uxx, *reach.uxx))
        lines << every +
                     QStringLiteral("не допускает напряжения холостого хода сборки при наименьшей "
                                    "температуре %1 В (наибольшее - %2 В): уменьшите число панелей "
                                    "в сборке.")
                         .arg(n(*uxx), n(*reach.uxx));
    return lines;
}

} // namespace ses
