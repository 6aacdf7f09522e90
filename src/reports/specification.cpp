/*
 * Builds a variant's equipment list from its stored equipment and a few catalog facts, and turns
 * such lists into the screen table, the equipment-list form and a side-by-side comparison. build
 * walks the variant in a fixed order: inverters, battery, panels, controllers, protective devices,
 * holders, cables, connectors, jumpers. Each helper forms a SpecRow and hands it to an
 * Accumulator, which adds up the quantities of rows with equal keys. take then stable-sorts the
 * rows by kind group, so each kind keeps its first-met order. The two public builders differ only
 * in whether the maker is part of the key, and mergeSpecifications lines up several finished lists
 * by kind and designation.
 */
#include "reports/specification.h"

#include "lib/numbers.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace ses {

// Every enumerator returns its own name; the trailing empty string is reached only by a value
// outside the enum.
QString specKindName(SpecKind kind) {
    switch (kind) {
    case SpecKind::Inverter:
        return QStringLiteral("Инвертор");
    case SpecKind::Battery:
        return QStringLiteral("Аккумулятор");
    case SpecKind::Panel:
        return QStringLiteral("Солнечная панель");
    case SpecKind::Controller:
        return QStringLiteral("Контроллер");
    case SpecKind::Breaker:
        return QStringLiteral("Автоматический выключатель");
    case SpecKind::Fuse:
        return QStringLiteral("Предохранитель");
    case SpecKind::Holder:
        return QStringLiteral("Держатель предохранителя");
    case SpecKind::Cable:
        return QStringLiteral("Провод (кабель)");
    case SpecKind::Connector:
        return QStringLiteral("Коннектор");
    case SpecKind::Splitter:
        return QStringLiteral("Коннектор разветвитель");
    case SpecKind::Jumper:
        return QStringLiteral("Перемычка");
    }
    return {};
}

// Cable is counted in metres, connectors and splitters in sets, and every other kind in pieces.
QString specUnit(SpecKind kind) {
    switch (kind) {
    case SpecKind::Cable:
        return QStringLiteral("м");
    case SpecKind::Connector:
    case SpecKind::Splitter:
        return QStringLiteral("комп.");
    default:
        return QStringLiteral("шт.");
    }
}

// A splitter takes the connector's number, so the stable sorts in take and mergeSpecifications
// keep connectors and splitters in one group, in their first-met order. They are not placed as all
// connectors followed by all splitters.
int specGroup(SpecKind kind) {
    return kind == SpecKind::Splitter ? int(SpecKind::Connector) : int(kind);
}

namespace {

// Rows in the order first met, added up by key; grouped by kind at the end.
class Accumulator {
public:
    explicit Accumulator(bool byMaker) : m_byMaker(byMaker) {}

    // A row whose key is already present only adds its quantity: the first row's type,
    // characteristics and notInCatalog stay. Without m_byMaker, breakers of one type from makers A
    // and B become one row with the quantities summed and an empty maker. A later row from A finds
    // "" != "A" and clears the maker again, so it stays empty.
    void add(SpecRow row) {
        const Key key{row.kind, row.designation, m_byMaker ? row.maker : QString()};
        const auto found = m_index.find(key);
        if (found != m_index.end()) {
            SpecRow& r = m_rows[found->second];
            r.quantity += row.quantity;
            if (!m_byMaker && r.maker != row.maker)
                r.maker.clear(); // one row of several makers names none
            return;
        }
        // The index holds positions in m_rows, which stay valid because rows are only appended
        // until take.
        m_index.emplace(key, m_rows.size());
        m_rows.push_back(std::move(row));
    }

    // The sort is stable, so rows of one group keep the order in which add first met them. The
    // rows are moved out, so the accumulator yields its list once.
    std::vector<SpecRow> take() {
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const SpecRow& a, const SpecRow& b) {
            return specGroup(a.kind) < specGroup(b.kind);
        });
        return std::move(m_rows);
    }

private:
    using Key = std::tuple<SpecKind, QString, QString>;
    bool m_byMaker;
    std::map<Key, size_t> m_index;
    std::vector<SpecRow> m_rows;
};

// The designation is the type alone when there are no characteristics, otherwise "type
// (characteristics)". For example, type "X" with "10 A; 24 B" gives "X (10 A; 24 B)".
SpecRow item(SpecKind kind, const QString& type, const QString& characteristics,
             const QString& maker, double quantity) {
    SpecRow r;
    r.kind = kind;
    r.type = type;
    r.characteristics = characteristics;
    r.designation = characteristics.isEmpty()
                        ? type
                        : type + QStringLiteral(" (") + characteristics + QLatin1Char(')');
    r.maker = maker;
    r.quantity = quantity;
    return r;
}

// An empty type or a count of zero adds nothing, which drops the assembly devices of arrays at or
// under the unprotected limit. The mounting is looked up by maker and type. If it is missing, it
// is left out of the characteristics and the row is flagged notInCatalog.
void addBreaker(Accumulator& acc, const SpecBreaker& b, double count, const SpecCatalogs& c) {
    if (b.type.isEmpty() || count <= 0)
        return;
    QString ch = b.inom + QStringLiteral(" A; ") + b.unom + QStringLiteral(" B");
    const auto mounting = c.breakerMounting.find({b.company, b.type});
    if (mounting != c.breakerMounting.end())
        ch += QStringLiteral("; тип крепления - ") + mounting->second;
    SpecRow r = item(SpecKind::Breaker, b.type, ch, b.company, count);
    r.notInCatalog = mounting == c.breakerMounting.end();
    acc.add(std::move(r));
}

// Fuses are not looked up in any catalog, so their rows are never flagged notInCatalog.
void addFuse(Accumulator& acc, const SpecFuse& f, double count) {
    if (f.type.isEmpty() || count <= 0)
        return;
    acc.add(item(SpecKind::Fuse, f.type,
                 f.inom + QStringLiteral(" A; ") + f.unom + QStringLiteral(" B"), f.company,
                 count));
}

// The holder is listed under the fuse's company, with no characteristics, and is skipped when the
// fuse names no holder.
void addHolder(Accumulator& acc, const SpecFuse& f, double count) {
    if (f.holder.isEmpty() || count <= 0)
        return;
    acc.add(item(SpecKind::Holder, f.holder, QString(), f.company, count));
}

// "2x" cables (laid open, or one two-core wire in a pipe) count their length once; two
// single-core wires count it twice. `parallel` cables of a circuit each run the whole length.
void addCable(Accumulator& acc, const SpecCable& cable, double parallel = 1) {
    // A circuit without a section is not listed at all, even when it has a length; a missing
    // length lists the section with 0 m. Take section 6 and length 10: "открыто" gives "2x6 мм2",
    // 10 m, and any other method gives "1x6 мм2", 20 m. Cables carry no maker, so equal sections
    // merge across all circuits.
    if (!cable.section)
        return;
    const bool twoCore = cable.method == QStringLiteral("открыто") ||
                         cable.method == QStringLiteral("один 2-жильный провод в трубе");
    const QString designation = (twoCore ? QStringLiteral("2x") : QStringLiteral("1x")) +
                                numberToText(*cable.section) + QStringLiteral(" мм2");
    const double length = cable.length.value_or(0) * (twoCore ? 1 : 2) * parallel;
    acc.add(item(SpecKind::Cable, designation, QString(), QString(), length));
}

void addConnector(Accumulator& acc, SpecKind kind, const std::vector<ConnectorRating>& catalog,
                  double current, double count) {
    // An empty result means the catalog has nothing for this current. All such rows share the
    // kTypeNotFound designation and merge into one, and their type is cleared so the form's type
    // column stays empty while its note names the gap.
    const QString type = connectorFor(catalog, current);
    SpecRow r = item(kind, type.isEmpty() ? kTypeNotFound : type, QString(), QString(), count);
    r.notInCatalog = type.isEmpty();
    if (r.notInCatalog)
        r.type.clear();
    acc.add(std::move(r));
}

// `places` jumpers carrying `current`; each place takes one jumper, or two in parallel when no
// single section carries the current.
void addJumpers(Accumulator& acc, const std::vector<JumperRating>& catalog, double current,
                double places) {
    if (places <= 0)
        return;
    // A found section gives j.count jumpers per place. Without one, each place counts one row unit
    // under kSectionNotFound, and the row is flagged for the note column.
    const JumperChoice j = jumperFor(current, catalog);
    SpecRow r;
    r.kind = SpecKind::Jumper;
    if (j.found()) {
        r.designation = numberToText(j.section) + QStringLiteral(" мм2");
        r.type = r.designation;
        r.quantity = places * j.count;
    } else {
        r.designation = kSectionNotFound;
        r.notInCatalog = true;
        r.quantity = places;
    }
    acc.add(std::move(r));
}

std::vector<SpecRow> build(const VariantEquipment& v, const SpecCatalogs& c, bool byMaker) {
    Accumulator acc(byMaker);

    // Each load with a name is one inverter; loads without a name are skipped here but still take
    // part in the breakers, fuses and cables below.
    for (const SpecLoad& l : v.loads) {
        if (l.name.isEmpty())
            continue;
        acc.add(item(SpecKind::Inverter, l.name,
                     l.pnom + QLatin1Char('/') + l.pmax + QLatin1Char('/') + l.ppik +
                         QStringLiteral(" Вт; ") + l.uvh + QLatin1Char('/') + l.uvuh +
                         QStringLiteral(" В; ") + l.forma,
                     l.company, 1));
    }

    if (!v.batteryName.isEmpty())
        acc.add(item(SpecKind::Battery, v.batteryName,
                     v.batteryType + QStringLiteral("; ") + v.batteryCnom +
                         QStringLiteral(" А*ч; ") + v.batteryUnom + QStringLiteral(" B"),
                     v.batteryCompany, v.batteryCount));

    // A structure found but empty adds no prefix and is not flagged; only a maker and type missing
    // from the map sets notInCatalog.
    if (!v.panelType.isEmpty()) {
        const auto s = c.panelStructure.find({v.panelCompany, v.panelType});
        QString ch;
        if (s != c.panelStructure.end() && !s->second.isEmpty())
            ch = s->second + QStringLiteral("; ");
        ch += v.panelPower + QStringLiteral(" Вт; ") + v.panelVoltage + QStringLiteral(" B");
        SpecRow r = item(SpecKind::Panel, v.panelType, ch, v.panelCompany, v.panelCount);
        r.notInCatalog = s == c.panelStructure.end();
        acc.add(std::move(r));
    }

    // Controllers follow the panel pattern: the algorithm is a prefix when known, and a missing
    // catalog entry flags the row.
    for (const SpecArray& a : v.arrays) {
        if (a.controller.isEmpty())
            continue;
        const auto m = c.controllerMethod.find({a.company, a.controller});
        QString ch;
        if (m != c.controllerMethod.end() && !m->second.isEmpty())
            ch = m->second + QStringLiteral("; ");
        ch += a.unom + QStringLiteral(" B; ") + a.inom + QStringLiteral(" A");
        SpecRow r = item(SpecKind::Controller, a.controller, ch, a.company, 1);
        r.notInCatalog = m == c.controllerMethod.end();
        acc.add(std::move(r));
    }

    // Protection is listed only for a station that has a solar battery.
    if (!v.arrays.empty()) {
        // Every string of an array above the unprotected limit has its own device.
        const auto assembly = [&](const SpecArray& a) {
            // With a limit of 2, an array of 3 strings gets 3 assembly devices, while one of 2
            // gets 0, which the add helpers skip.
            return a.strings > v.maxUnprotectedStrings ? double(a.strings) : 0.0;
        };
        // The loops are repeated per device kind, so within breakers, fuses and holders the rows
        // come in the same order: assembly, array circuits, loads, then the DC circuit.
        for (const SpecArray& a : v.arrays)
            addBreaker(acc, v.assemblyBreaker, assembly(a), c);
        for (const SpecArray& a : v.arrays) {
            addBreaker(acc, a.toControllerBreaker, 1, c);
            addBreaker(acc, a.toBatteryBreaker, 1, c);
        }
        for (const SpecLoad& l : v.loads)
            addBreaker(acc, l.breaker, 1, c);
        addBreaker(acc, v.dcBreaker, 1, c);

        for (const SpecArray& a : v.arrays)
            addFuse(acc, v.assemblyFuse, assembly(a));
        for (const SpecArray& a : v.arrays) {
            addFuse(acc, a.toControllerFuse, 1);
            addFuse(acc, a.toBatteryFuse, 1);
        }
        for (const SpecLoad& l : v.loads)
            addFuse(acc, l.fuse, 1);
        addFuse(acc, v.dcFuse, 1);

        for (const SpecArray& a : v.arrays)
            addHolder(acc, v.assemblyFuse, assembly(a));
        for (const SpecArray& a : v.arrays) {
            addHolder(acc, a.toControllerFuse, 1);
            addHolder(acc, a.toBatteryFuse, 1);
        }
        for (const SpecLoad& l : v.loads)
            addHolder(acc, l.fuse, 1);
        addHolder(acc, v.dcFuse, 1);
    }

    for (const SpecArray& a : v.arrays) {
        addCable(acc, a.toController);
        addCable(acc, a.toBattery);
    }
    for (const SpecLoad& l : v.loads) {
        // Each parallel feed cable runs the whole length; none stored means one.
        const double parallel = l.cableCount && *l.cableCount > 0 ? *l.cableCount : 1;
        addCable(acc, l.cable, parallel);
    }
    addCable(acc, v.dcCable);

    // A string's current: MPPT controllers work at the maximum-power point; PWM arrays are
    // counted from the short-circuit current when the settings say so.
    const double i1 = (!v.mppt && c.currentFromIsc ? v.isc : v.imp).value_or(0);
    for (const SpecArray& a : v.arrays) {
        // For n strings, one string needs a single connector at i1. Each k from 2 to n adds
        // connectors at k·i1 (one for k = 2, two after) and one splitter at k·i1. For n = 3 this
        // gives connector(2·i1)×1, splitter(2·i1)×1, connector(3·i1)×2 and splitter(3·i1)×1; n = 0
        // adds none.
        const int n = a.strings;
        if (n == 1)
            addConnector(acc, SpecKind::Connector, c.connectors, i1, 1);
        for (int k = 2; k <= n; ++k) {
            addConnector(acc, SpecKind::Connector, c.connectors, k * i1, k == 2 ? 1 : 2);
            addConnector(acc, SpecKind::Splitter, c.splitters, k * i1, 1);
        }
    }

    // A string's jumpers carry the battery's maximum charge current or its share of the
    // discharge to the inverters and DC consumers, whichever is larger: the same conductors
    // carry both (ПУЭ 7th ed. ch. 1.3, a conductor for its permissible continuous current).
    const double is = v.batteryStrings > 0
                          ? governingCurrent(v.batteryChargeMax.value_or(0),
                                             dischargeCurrent(v.draws), v.batteryStrings)
                                .amps
                          : 0;
    // No parallel battery strings, or a zero governing current, lists no jumpers at all.
    if (is > 0) {
        // Each string has series − 1 places at is; with 4 in series and 2 strings that gives 6
        // places.
        if (v.batterySeries > 1)
            addJumpers(acc, c.jumpers, is, double(v.batterySeries - 1) * v.batteryStrings);
        // Two places at each multiple of is, from one string's current up to all strings'
        // together; with 2 strings, 2 places at is and 2 at 2·is.
        for (int i = 1; i <= v.batteryStrings; ++i)
            addJumpers(acc, c.jumpers, i * is, 2);
    }

    return acc.take();
}

} // namespace

std::vector<SpecRow> buildSpecification(const VariantEquipment& v, const SpecCatalogs& c) {
    return build(v, c, false);
}

std::vector<SpecRow> buildSpecificationByMaker(const VariantEquipment& v, const SpecCatalogs& c) {
    return build(v, c, true);
}

// The header comes first, and reserve counts it as the extra row.
std::vector<QStringList> specificationTable(const std::vector<SpecRow>& rows) {
    std::vector<QStringList> out;
    out.reserve(rows.size() + 1);
    out.push_back({QStringLiteral("Наименование оборудования"), QStringLiteral("Тип оборудования"),
                   QStringLiteral("Ед. изм."), QStringLiteral("Количество")});
    for (const SpecRow& r : rows)
        out.push_back({r.kindName(), r.designation, r.unit(), numberToText(r.quantity)});
    return out;
}

// Positions are numbered from 1 in row order. Product code and unit mass stay empty. The note
// repeats the not-found text that fits the kind: the section text for jumpers, the type text for
// everything else.
std::vector<QStringList> equipmentListTable(const std::vector<SpecRow>& rows) {
    std::vector<QStringList> out;
    out.reserve(rows.size() + 1);
    out.push_back({QStringLiteral("Позиция"),
                   QStringLiteral("Наименование и техническая характеристика"),
                   QStringLiteral("Тип, марка, обозначение документа, опросного листа"),
                   QStringLiteral("Код продукции"), QStringLiteral("Поставщик"),
                   QStringLiteral("Единица измерения"), QStringLiteral("Количество"),
                   QStringLiteral("Масса 1 ед., кг"), QStringLiteral("Примечание")});
    int position = 0;
    for (const SpecRow& r : rows) {
        QString name = r.kindName();
        if (!r.characteristics.isEmpty())
            name += QStringLiteral(", ") + r.characteristics;
        QString note;
        if (r.notInCatalog)
            note = r.kind == SpecKind::Jumper ? kSectionNotFound : kTypeNotFound;
        out.push_back({QString::number(++position), name, r.type, QString(), r.maker, r.unit(),
                       numberToText(r.quantity), QString(), note});
    }
    return out;
}

// Each row gets one quantity slot per list, nullopt until that list contributes. Equal keys within
// one list, as maker-keyed lists can have, add up in the same slot.
std::vector<MergedSpecRow> mergeSpecifications(const std::vector<std::vector<SpecRow>>& lists) {
    std::vector<MergedSpecRow> rows;
    std::map<std::pair<SpecKind, QString>, size_t> index;
    for (size_t v = 0; v < lists.size(); ++v)
        for (const SpecRow& r : lists[v]) {
            const auto key = std::make_pair(r.kind, r.designation);
            auto found = index.find(key);
            if (found == index.end()) {
                MergedSpecRow m;
                m.kind = r.kind;
                m.designation = r.designation;
                m.quantities.assign(lists.size(), std::nullopt);
                found = index.emplace(key, rows.size()).first;
                rows.push_back(std::move(m));
            }
            std::optional<double>& q = rows[found->second].quantities[v];
            q = q.value_or(0) + r.quantity;
        }
    std::stable_sort(rows.begin(), rows.end(), [](const MergedSpecRow& a, const MergedSpecRow& b) {
        return specGroup(a.kind) < specGroup(b.kind);
    });
    // Each quantity is compared with the first, missing ones as 0. So {2, nullopt, 2} differs,
    // while {nullopt, 0} does not.
    for (MergedSpecRow& m : rows)
        for (const auto& q : m.quantities)
            if (!sameValue(q.value_or(0), m.quantities.front().value_or(0)))
                m.differs = true;
    return rows;
}

// The header's quantity columns follow variantNames, one per name; the row cells follow each row's
// quantities, which are as many as the merged lists.
std::vector<QStringList> comparisonTable(const std::vector<MergedSpecRow>& rows,
                                         const QStringList& variantNames) {
    std::vector<QStringList> out;
    out.reserve(rows.size() + 1);
    QStringList header{QStringLiteral("Наименование оборудования"),
                       QStringLiteral("Тип оборудования"), QStringLiteral("Ед. изм.")};
    header += variantNames;
    out.push_back(header);
    for (const MergedSpecRow& m : rows) {
        QStringList line{specKindName(m.kind), m.designation, specUnit(m.kind)};
        for (const auto& q : m.quantities)
            line << (q && !sameValue(*q, 0) ? numberToText(*q) : QString());
        out.push_back(line);
    }
    return out;
}

} // namespace ses
