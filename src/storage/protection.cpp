#include "storage/protection.h"

#include "lib/numbers.h"
#include "storage/wiring.h"

#include <algorithm>

namespace ses {

namespace {

QString text(std::optional<double> x) {
    return x ? numberToText(*x) : QString();
}

QString twoDecimals(std::optional<double> x) {
    return x ? formatPattern(*x, QStringLiteral("0.##")) : QString();
}

// "автоматического выключателя" / "предохранителя": how the texts name one device.
QString ofDevice(DeviceKind k) {
    return k == DeviceKind::Breaker ? QStringLiteral("автоматического выключателя")
                                    : QStringLiteral("предохранителя");
}

QString circuitCaption(DeviceKind k, Circuit c) {
    const QString head = QStringLiteral("Выбор ") + ofDevice(k);
    switch (c) {
    case Circuit::Assembly:
        return head + QStringLiteral(" сборки массива СП.");
    case Circuit::ArrayController:
        return head + QStringLiteral(" контура \"Массив СП - контроллер\".");
    case Circuit::ControllerBattery:
        return head + QStringLiteral(" контура \"Контроллер - АБ\".");
    case Circuit::BatteryInverter:
        return head + QStringLiteral(" контура \"АБ - инвертор\".");
    case Circuit::BatteryDc:
        break;
    }
    return head + QStringLiteral(" контура \"АБ - потребители постоянного напряжения\".");
}

QString noteOf(DeviceKind k, const QString& basis) {
    return QStringLiteral("Выбор ") + ofDevice(k) + QStringLiteral(" выполняется по ") + basis +
           QStringLiteral(" с учетом коэффициентов запаса по току и напряжению.");
}

const QString kSectionLabel = QStringLiteral("Сечение жил провода (кабеля), мм2:");

// Collects the shown values and the missing inputs of one requirement.
struct Builder {
    Requirement r;
    void show(const QString& label, const QString& value) { r.shown.emplace_back(label, value); }
    // A base value: shown, and named when missing (the label without its unit).
    std::optional<double> need(const QString& label, std::optional<double> x, bool shown = true) {
        if (shown)
            show(label, text(x));
        if (!x)
            r.missing << QString(label).section(QLatin1Char(','), 0, 0).remove(QLatin1Char(':'));
        return x;
    }
    void margins(const Margins& m) {
        show(QStringLiteral("Коэффициент запаса по току:"), numberToText(m.current));
        show(QStringLiteral("Коэффициент запаса по напряжению:"), numberToText(m.voltage));
    }
    void section(std::optional<double> s) {
        r.sectionText = text(s);
        if (!s)
            r.missing << QStringLiteral("сечение жил провода (кабеля) (выберите провода (кабели))");
        else
            r.section = *s;
    }
    void require(std::optional<double> current, std::optional<double> voltage, const Margins& m) {
        r.currentBase = current;
        r.voltageBase = voltage;
        if (current)
            r.current = roundHalfEven(*current * m.current, 2);
        if (voltage)
            r.voltage = roundHalfEven(*voltage * m.voltage, 2);
    }
};

std::optional<double> product(std::optional<double> a, std::optional<double> b) {
    if (!a || !b)
        return std::nullopt;
    return roundPattern(*a * *b, QStringLiteral("0.##"));
}

// The controller - battery current: the battery's largest charge current in a one-array variant
// with a battery, else the controller's current of the kind's option. Breakers and fuses share
// the rule, so a fuse is never sized against an absent battery.
bool byBatteryCharge(const ProtectionInputs& in) {
    return in.arrays.size() == 1 && !in.variant.tipAkb.isEmpty();
}

std::optional<double> controllerKey(const ProtectionArray& a, int option) {
    return option == 1 ? a.iakbCtrl : a.inomCtrl;
}

} // namespace

bool StoredDevice::complete() const {
    return !company.isEmpty() && !name.isEmpty() && inom && unom;
}

QString Requirement::missingText() const {
    if (missing.isEmpty())
        return {};
    return QStringLiteral("Выбор невозможен: не заданы исходные данные для выбора (") +
           missing.join(QStringLiteral("; ")) + QStringLiteral(").");
}

double stringCableSection(const WireTable& wires, double current, double minimum) {
    std::vector<WireRating> ratings;
    ratings.reserve(wires.size());
    for (const WireRow& w : wires)
        if (w.idop)
            ratings.push_back(WireRating{w.sech, *w.idop});
    return stringCableSection(ratings, current, minimum);
}

std::optional<double> assemblyVoltage(const std::vector<ProtectionArray>& arrays) {
    std::optional<double> top;
    for (const ProtectionArray& a : arrays)
        if (a.sumUxx && (!top || *a.sumUxx > *top))
            top = a.sumUxx;
    return top;
}

Requirement requirementOf(DeviceKind kind, Circuit circuit, const ProtectionInputs& in,
                          int record) {
    const ProtectionVariant& v = in.variant;
    const KindSettings& s = v.settings(kind);
    const Margins& m = s.margins[int(circuit)];
    Builder b;
    b.r.circuit = circuit;
    b.r.caption = circuitCaption(kind, circuit);
    switch (circuit) {
    case Circuit::Assembly: {
        b.show(QStringLiteral("Ток в рабочей точке СП сборки, А:"), text(v.impSp));
        const auto isc = b.need(QStringLiteral("Ток к.з. СП сборки, А:"), v.iscSp);
        const auto uxx =
            b.need(QStringLiteral("Напряжение х.х. сборки СП, В:"), assemblyVoltage(in.arrays));
        b.margins(m);
        b.require(isc, uxx, m);
        b.section(isc ? std::optional<double>(stringCableSection(in.wires, *isc, in.minimumSection))
                      : std::nullopt);
        if (isc)
            b.r.cable = assemblyCable(in.wires, *isc, in.minimumSection);
        b.r.note = noteOf(kind, QStringLiteral("току короткого замыкания и напряжению холостого "
                                               "хода сборки солнечных панелей"));
        break;
    }
    case Circuit::ArrayController: {
        const ProtectionArray a =
            record >= 0 && record < int(in.arrays.size()) ? in.arrays[record] : ProtectionArray{};
        b.show(QStringLiteral("Рабочий ток СП массива, А:"),
               twoDecimals(product(v.impSp, a.kolVetv)));
        const auto isc =
            b.need(QStringLiteral("Ток к.з. СП массива, А:"), product(v.iscSp, a.kolVetv));
        const auto uxx = b.need(QStringLiteral("Напряжение х.х. СП массива, В:"), a.sumUxx);
        b.margins(m);
        b.require(isc, uxx, m);
        b.section(a.skab);
        b.r.cable = a.cable;
        b.r.note = noteOf(kind, QStringLiteral("току короткого замыкания и напряжению холостого "
                                               "хода массива солнечных панелей"));
        break;
    }
    case Circuit::ControllerBattery: {
        const ProtectionArray a =
            record >= 0 && record < int(in.arrays.size()) ? in.arrays[record] : ProtectionArray{};
        std::optional<double> current;
        if (byBatteryCharge(in)) {
            b.show(QStringLiteral("Минимальный ток АБ, А:"), text(v.sizarMin));
            current = b.need(QStringLiteral("Максимальный ток АБ, А:"), v.sizarMax);
            b.r.note = noteOf(kind, QStringLiteral("максимальному току заряда АБ и напряжению АБ"));
        } else {
            const bool charge = s.ctrlBattery == 1;
            const QString chargeLabel = QStringLiteral("Ток заряда АБ от контроллера, А:");
            const QString maxLabel = QStringLiteral("Максимальный ток контроллера, А:");
            if (charge) {
                current = b.need(chargeLabel, a.iakbCtrl);
                b.show(maxLabel, text(a.inomCtrl));
            } else {
                b.show(chargeLabel, text(a.iakbCtrl));
                current = b.need(maxLabel, a.inomCtrl);
            }
            b.r.note = noteOf(kind, charge ? QStringLiteral("току заряда АБ от контроллера и "
                                                            "напряжению АБ")
                                           : QStringLiteral("максимальному току контроллера и "
                                                            "напряжению АБ"));
        }
        const auto uses = b.need(QStringLiteral("Номинальное напряжение АБ, В:"), v.uses);
        b.margins(m);
        b.require(current, uses, m);
        b.section(a.skabAkb);
        b.r.cable = a.cableAkb;
        break;
    }
    case Circuit::BatteryInverter: {
        const ProtectionLoad l =
            record >= 0 && record < int(in.loads.size()) ? in.loads[record] : ProtectionLoad{};
        const int option = s.inverter >= 0 && s.inverter <= 3 ? s.inverter : 1;
        const QString nomLabel = QStringLiteral("Номинальный ток инвертора, А:");
        const QString maxLabel = QStringLiteral("Максимальный ток инвертора, А:");
        const QString uLabel = QStringLiteral("Номинальное напряжение инвертора, В:");
        if (option == 0) {
            b.r.byPower = true;
            b.show(nomLabel, text(l.inom));
            b.show(maxLabel, text(l.imax));
            const auto uses = b.need(uLabel, v.uses);
            const auto pnom = b.need(QStringLiteral("Номинальная мощность инвертора, Вт:"), l.pnom);
            b.show(QStringLiteral("Максимальная мощность инвертора, Вт:"), text(l.pmax));
            const QString pikLabel = QStringLiteral("Пиковая мощность инвертора, Вт:");
            if (kind == DeviceKind::Breaker) {
                b.r.ppik = b.need(pikLabel, l.ppik);
            } else {
                b.show(pikLabel, text(l.ppik));
            }
            b.r.uses = uses ? int(*uses) : 0;
            b.r.pnom = pnom.value_or(0);
            // The device still stands the battery voltage: not a choice criterion here, but the
            // variant test checks it whatever the basis.
            b.require(std::nullopt, uses, m);
            b.r.note = kind == DeviceKind::Breaker
                           ? QStringLiteral("Выбор автоматического выключателя выполняется по "
                                            "номинальной мощности, пиковой мощности и номинальному "
                                            "напряжению инвертора.")
                           : QStringLiteral("Выбор предохранителя выполняется по номинальной "
                                            "мощности и номинальному напряжению инвертора.");
        } else {
            const std::optional<double> base[] = {l.inom, l.imax, l.ipik};
            const QString labels[] = {nomLabel, maxLabel,
                                      QStringLiteral("Пиковый ток инвертора, А:")};
            std::optional<double> current;
            for (int i = 0; i < 3; ++i) {
                if (i == option - 1)
                    current = b.need(labels[i], base[i]);
                else
                    b.show(labels[i], text(base[i]));
            }
            // The inverter's input runs at the battery voltage: the same voltage the variant
            // test compares the device with.
            const auto uses = b.need(uLabel, v.uses);
            b.margins(m);
            b.require(current, uses, m);
            const QString basis[] = {QStringLiteral("номинальному"),
                                     QStringLiteral("максимальному"), QStringLiteral("пиковому")};
            b.r.note =
                noteOf(kind, basis[option - 1] +
                                 QStringLiteral(" току и номинальному напряжению инвертора"));
        }
        b.section(l.skab);
        b.r.cable = l.cable;
        break;
    }
    case Circuit::BatteryDc: {
        const int option = s.output >= 0 && s.output <= 2 ? s.output : 0;
        const std::optional<double> base[] = {v.inom, v.imax, v.ipik};
        const QString labels[] = {QStringLiteral("Номинальный ток нагрузки, А:"),
                                  QStringLiteral("Максимальный ток нагрузки, А:"),
                                  QStringLiteral("Пиковый ток нагрузки, А:")};
        std::optional<double> current;
        for (int i = 0; i < 3; ++i) {
            if (i == option)
                current = b.need(labels[i], base[i]);
            else
                b.show(labels[i], text(base[i]));
        }
        const auto uses = b.need(QStringLiteral("Номинальное напряжение нагрузки, В:"), v.uses);
        b.margins(m);
        b.require(current, uses, m);
        b.section(v.skabAkb);
        b.r.cable = v.dcCable;
        const QString basis[] = {QStringLiteral("номинальному"), QStringLiteral("максимальному"),
                                 QStringLiteral("пиковому")};
        b.r.note = noteOf(kind, basis[option] +
                                    QStringLiteral(" току и номинальному напряжению нагрузки"));
        break;
    }
    }
    return b.r;
}

bool fits(const CatalogDevice& d, const Requirement& r) {
    if (!d.inUse || !r.missing.isEmpty() || !atLeast(d.skab, r.section) ||
        !protectsCable(d.inom, r))
        return false;
    if (!r.byPower)
        return atLeast(d.unom, r.voltage) && atLeast(d.inom, r.current);
    return std::any_of(d.ratings.begin(), d.ratings.end(), [&r](const InverterRating& x) {
        return x.uses == r.uses && atLeast(x.pnom, r.pnom) && (!r.ppik || atLeast(x.ppik, *r.ppik));
    });
}

std::vector<Candidate> candidatesFor(const DeviceCatalog& catalog, const Requirement& r) {
    std::vector<Candidate> out;
    if (!r.missing.isEmpty())
        return out;
    for (const CatalogDevice& d : catalog) {
        if (!fits(d, r))
            continue;
        Candidate c{d.company, d.name, d.extra, d.inom, d.unom, d.skab, {}, {}};
        if (r.byPower)
            for (const InverterRating& x : d.ratings)
                if (x.uses == r.uses) {
                    c.pinvNom = x.pnom;
                    c.pinvPik = x.ppik;
                    break;
                }
        out.push_back(std::move(c));
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (a.inom != b.inom)
            return a.inom < b.inom;
        return a.unom < b.unom;
    });
    return out;
}

int presentRow(const std::vector<Candidate>& candidates, const StoredDevice& present) {
    if (!present.complete())
        return 0;
    for (int i = 0; i < int(candidates.size()); ++i) {
        const Candidate& c = candidates[i];
        if (c.company == present.company && c.name == present.name &&
            sameValue(c.inom, *present.inom) && sameValue(c.unom, *present.unom))
            return i;
    }
    return 0;
}

bool bulkAvailable(Circuit circuit, int arrays) {
    return (circuit == Circuit::ArrayController || circuit == Circuit::ControllerBattery) &&
           arrays > 1;
}

QString BulkTargets::skippedText(DeviceKind kind) const {
    if (skipped.isEmpty())
        return {};
    const QString what = kind == DeviceKind::Breaker
                             ? QStringLiteral("Автоматический выключатель не подходит")
                             : QStringLiteral("Предохранитель не подходит");
    return what + QStringLiteral(" для массивов ") + skipped.join(QStringLiteral(", ")) +
           QStringLiteral(" (их ток, напряжение или сечение кабеля больше) и для них не "
                          "выбран.");
}

BulkTargets bulkTargets(DeviceKind kind, Circuit circuit, const ProtectionInputs& in, int record,
                        const Candidate& device) {
    BulkTargets t;
    if (record < 0 || record >= int(in.arrays.size()))
        return t;
    t.records.push_back(record);
    if (!bulkAvailable(circuit, int(in.arrays.size())))
        return t;
    const int option = in.variant.settings(kind).ctrlBattery;
    const auto key = [&](const ProtectionArray& a) {
        return circuit == Circuit::ArrayController ? a.kolVetv : controllerKey(a, option);
    };
    const auto own = key(in.arrays[record]);
    if (!own)
        return t;
    const CatalogDevice asCatalog{device.company, device.name, device.extra, device.unom,
                                  device.inom,    device.skab, true,         {}};
    for (int r = 0; r < int(in.arrays.size()); ++r) {
        const auto k = key(in.arrays[r]);
        if (r == record || !k || !sameValue(*k, *own))
            continue;
        if (fits(asCatalog, requirementOf(kind, circuit, in, r)))
            t.records.push_back(r);
        else
            t.skipped << QStringLiteral("\"") + in.arrays[r].name + QStringLiteral("\"");
    }
    return t;
}

CircuitCable assemblyCable(const WireTable& wires, double current, double minimum) {
    const double section = stringCableSection(wires, current, minimum);
    CircuitCable c;
    c.method = layingTexts().front(); // the string wires run open along the frames
    if (const WireRow* w = wireRow(wires, section); w && w->idop)
        c.idop = *w->idop;
    return c;
}

bool protectsCable(double inom, const Requirement& r) {
    return !r.cable.idop || notAbove(inom, *r.cable.idop);
}

namespace {

QString amps(double x) {
    return formatPattern(x, QStringLiteral("0.##"));
}

// Where the user changes the circuit's conductor.
QString wayOutText(Circuit c) {
    return c == Circuit::Assembly
               ? QStringLiteral("увеличьте минимальное сечение провода сборки в окне схемы "
                                "солнечной батареи")
               : QStringLiteral("увеличьте минимальное сечение этой группы цепей в окне выбора "
                                "кабелей и выберите кабели снова");
}

// The cable criterion alone: devices meet everything else, but all are above the cable.
QString cableRefusal(DeviceKind kind, const DeviceCatalog& catalog, const Requirement& r,
                     const WireTable& wires) {
    Requirement unbound = r;
    unbound.cable.idop.reset();
    const std::vector<Candidate> others = candidatesFor(catalog, unbound);
    if (others.empty())
        return {};
    const Candidate& least = others.front();
    const QString leastText = QStringLiteral("\"%1\" на %2 А").arg(least.name, amps(least.inom));
    const QString bound = r.byPower ? QString()
                                    : QStringLiteral(" не менее %1 А (ток цепи с учетом "
                                                     "коэффициента запаса) и")
                                          .arg(amps(r.current));
    QString out = QStringLiteral("Номинальный ток ") + ofDevice(kind) +
                  QStringLiteral(" должен быть%1 не более допустимого тока кабеля %2 А: аппарат "
                                 "с большим номинальным током не защищает кабель от перегрузки. "
                                 "Такого в справочнике нет; наименьший из подходящих по "
                                 "остальным требованиям - %3.")
                      .arg(bound, amps(*r.cable.idop), leastText);
    const std::optional<LargerCable> larger = largerCable(catalog, r, wires);
    if (!larger)
        return out + QStringLiteral(" Ни одно сечение справочника проводов и кабелей при этом "
                                    "способе прокладки не допускает подходящего аппарата.");
    const int count = std::max(1, r.cable.count);
    const QString cable =
        count > 1 ? QStringLiteral("%1 кабеля сечением %2 мм2")
                        .arg(QString::number(count), numberToText(larger->section))
                  : QStringLiteral("кабель сечением %1 мм2").arg(numberToText(larger->section));
    const bool same = larger->device.name == least.name && larger->device.inom == least.inom;
    const QString device =
        same ? QStringLiteral("Его")
             : QStringLiteral("\"%1\" на %2 А").arg(larger->device.name, amps(larger->device.inom));
    return out + QStringLiteral(" ") +
           QStringLiteral("%1 допускает %2 (допустимый ток %3 А): ")
               .arg(device, cable, amps(larger->idop)) +
           wayOutText(r.circuit) + QStringLiteral(".");
}

} // namespace

std::optional<LargerCable> largerCable(const DeviceCatalog& catalog, const Requirement& r,
                                       const WireTable& wires) {
    const auto method = layingOf(r.cable.method);
    if (!method)
        return std::nullopt;
    const int count = std::max(1, r.cable.count);
    for (const WireRow& w : wires) {
        const auto idop = w.current(*method);
        if (!(w.sech > r.section) || !idop)
            continue;
        Requirement wider = r;
        wider.section = w.sech;
        wider.cable.idop = *idop * count;
        const std::vector<Candidate> fit = candidatesFor(catalog, wider);
        if (!fit.empty())
            return LargerCable{w.sech, *wider.cable.idop, fit.front()};
    }
    return std::nullopt;
}

QString refusalText(DeviceKind kind, const DeviceCatalog& catalog, const Requirement& r,
                    const WireTable& wires) {
    if (!r.missing.isEmpty())
        return r.missingText();
    const QString head = noCandidateText(kind) + QStringLiteral("\n\n");
    std::vector<const CatalogDevice*> on;
    for (const CatalogDevice& d : catalog)
        if (d.inUse)
            on.push_back(&d);
    const QString none = QStringLiteral("Нет ни одного включенного ") + ofDevice(kind);
    if (on.empty())
        return head + none + QStringLiteral(".");
    const auto most = [&on](auto value) {
        double top = 0;
        for (const CatalogDevice* d : on)
            top = std::max(top, value(*d));
        return top;
    };
    QStringList lacks;
    if (r.byPower) {
        Requirement power = r;
        power.section = 0;
        power.cable.idop.reset();
        if (!std::any_of(on.begin(), on.end(),
                         [&power](const CatalogDevice* d) { return fits(*d, power); }))
            lacks << (r.ppik ? QStringLiteral(" для инвертора номинальной мощностью %1 Вт и "
                                              "пиковой мощностью %2 Вт при напряжении %3 В")
                                   .arg(numberToText(r.pnom), numberToText(*r.ppik),
                                        QString::number(r.uses))
                             : QStringLiteral(" для инвертора номинальной мощностью %1 Вт при "
                                              "напряжении %2 В")
                                   .arg(numberToText(r.pnom), QString::number(r.uses)));
    } else {
        const double inom = most([](const CatalogDevice& d) { return d.inom; });
        if (!atLeast(inom, r.current))
            lacks << QStringLiteral(" с номинальным током не менее %1 А (наибольший - %2 А)")
                         .arg(amps(r.current), amps(inom));
        const double unom = most([](const CatalogDevice& d) { return d.unom; });
        if (!atLeast(unom, r.voltage))
            lacks << QStringLiteral(" с номинальным напряжением не менее %1 В (наибольшее - %2 В)")
                         .arg(amps(r.voltage), amps(unom));
    }
    const double skab = most([](const CatalogDevice& d) { return d.skab; });
    if (!atLeast(skab, r.section))
        lacks << QStringLiteral(" с зажимами для провода (кабеля) сечением %1 мм2 (наибольшее "
                                "допустимое сечение - %2 мм2)")
                     .arg(numberToText(r.section), numberToText(skab));
    if (!lacks.isEmpty()) {
        QStringList sentences;
        for (const QString& l : lacks)
            sentences << none + l + QStringLiteral(".");
        return head + sentences.join(QLatin1Char(' '));
    }
    if (const QString cable = cableRefusal(kind, catalog, r, wires); !cable.isEmpty())
        return head + cable;
    return head + QStringLiteral("Каждому требованию по отдельности отвечают разные аппараты, но "
                                 "ни один - всем сразу.");
}

QString cableRemark(DeviceKind kind, const QString& type, double inom, const Requirement& r,
                    const QString& circuit) {
    if (protectsCable(inom, r))
        return {};
    const bool breaker = kind == DeviceKind::Breaker;
    return QStringLiteral("Номинальный ток ") + ofDevice(kind) +
           QStringLiteral(" \"%1\" (%2 А) %3 превышает допустимый ток кабеля (%4 А): аппарат не "
                          "защищает кабель от перегрузки. Рекомендуется выбрать %5 с "
                          "номинальным током не более %4 А или кабель большего сечения.")
               .arg(type, amps(inom), circuit, amps(*r.cable.idop),
                    breaker ? QStringLiteral("автоматический выключатель")
                            : QStringLiteral("предохранитель"));
}

QString noCandidateText(DeviceKind kind) {
    return kind == DeviceKind::Breaker
               ? QStringLiteral("Выбор автоматического выключателя невозможен. В справочнике "
                                "программы отсутствуют (или отключены) автоматические "
                                "выключатели, удовлетворяющие данным для выбора, представленным "
                                "в панели \"Исходные данные\" диалога.")
               : QStringLiteral("Выбор предохранителя невозможен. В справочнике программы "
                                "отсутствуют (или отключены) предохранители, удовлетворяющие "
                                "данным для выбора, представленным в панели \"Исходные данные\" "
                                "диалога.");
}

QString kindPlural(DeviceKind kind) {
    return kind == DeviceKind::Breaker ? QStringLiteral("Автоматические выключатели.")
                                       : QStringLiteral("Предохранители.");
}

} // namespace ses
