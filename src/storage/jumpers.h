#pragma once
// The currents in the conductors of a storage battery and the battery jumpers they need. The same
// jumpers carry the charge current from the controllers and the discharge current to the
// inverters and the DC consumers, so every place is sized for the larger of the two (a conductor
// is chosen by its permissible continuous current, ПУЭ 7th ed. ch. 1.3). Every series jumper of a
// string carries the string current Is, the bus segment after string k carries k x Is, and a
// jumper is the smallest catalog section rated for the current (two in parallel when no single
// one is). The labels of the battery scheme view come from here. Plain values in and out.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ses {

// A row of the jumper catalog: section (mm2) and permissible current (A).
struct JumperRating {
    double section = 0;
    double current = 0;
};

// The jumper for a current: `count` jumpers of `section` in parallel; count 0 when the catalog
// has none rated for even half of the current.
struct JumperChoice {
    double section = 0;
    int count = 0;
    bool found() const { return count > 0; }
};

// The smallest section whose permissible current is at least I (6 decimals), as one jumper; else
// the smallest rated for I / 2, as two.
JumperChoice jumperFor(double current, const std::vector<JumperRating>& catalog);
// "10 мм2", "2x10 мм2", or "?" when none fits.
QString jumperText(const JumperChoice& j);

enum class CurrentBasis { Minimum, Maximum, Calculated };
enum class SchemeShows { Current, Section };

// What the scheme view reads of the variant's stored battery.
struct StoredBattery {
    int ns = 0, np = 0;
    double lengthMm = 0, widthMm = 0;
    std::optional<double> izarMin, izarMax;     // one battery's passport charge currents, A
    std::optional<double> sizar;                // SIzar_AKB, A
    QString cfakt, kol, cnom, unom, name, uses; // as stored, for the captions
};

// The string current by the basis; nullopt with `error` set when it cannot be had (an empty
// current, or the calculated current over no strings).
std::optional<double> stringCurrent(const StoredBattery& b, CurrentBasis basis, QString* error);

// ---------------------------------------------------------------- the discharge

// An AC load's inverter as its battery - inverter circuit draws on the battery: the input
// currents at rated, maximum and peak power (power / input voltage, whole A, as the inverter
// window shows them) and the basis the circuit's protection is chosen by (Par_AV_AKB_Inv for a
// breaker, Par_Pr_AKB_Inv for a fuse): 0 rated power, 1 rated, 2 maximum, 3 peak current.
struct InverterDraw {
    std::optional<double> inom, imax, ipik; // A
    int basis = 0;
};

// What the battery feeds: every AC load's inverter and the DC consumers with their currents
// (Inom, Imax, Ipik of the variant) and the basis of their circuit's protection
// (Par_AV_AKB_Output or Par_Pr_AKB_Output): 0 rated, 1 maximum, 2 peak current.
struct BatteryDraws {
    std::vector<InverterDraw> inverters;
    std::optional<double> dcInom, dcImax, dcIpik; // A
    int dcBasis = 0;
};

// The battery's discharge current, A: all inverters and the DC consumers at once.
struct DischargeCurrent {
    double inverters = 0;
    double dc = 0;
    double total() const { return inverters + dc; }
};

// An inverter's current by its basis: the rated-power basis takes the rated current, the one
// the inverter draws continuously at that power; an empty current counts as 0.
double inverterDraw(const InverterDraw& d);
DischargeCurrent dischargeCurrent(const BatteryDraws& in);

enum class Governs { Charge, Discharge };

// The current one string carries: the larger of its charge current and its share of the
// discharge (total / np); the charge current governs a tie.
struct StringLoad {
    double amps = 0;
    Governs governs = Governs::Charge;
};

StringLoad governingCurrent(double chargePerString, const DischargeCurrent& d, int np);

// ---------------------------------------------------------------- the scheme view

// The labels of every place: one text for all series jumpers and for every string link, one per
// bus segment (k = 1..np, the same on both buses).
struct SchemeLabels {
    QString series;
    QString link;           // empty in the section view: links carry no label there
    QStringList bus;        // bus[k - 1]
    QString missingSection; // a line naming the smallest current no jumper fits; empty otherwise
};

// A string current that is a quotient (the calculated charge current or a share of the
// discharge) is written to 2 decimals; a passport current as it is.
SchemeLabels schemeLabels(const StringLoad& load, int np, CurrentBasis basis, SchemeShows shows,
                          const std::vector<JumperRating>& catalog);

// The heading above the drawing: the charge current of the basis, or the discharge current
// when that governs.
QString schemeHeading(SchemeShows shows, CurrentBasis basis, Governs governs = Governs::Charge);

// The line under the heading saying which current governs, with both per string and the
// discharge's parts.
QString governingLine(CurrentBasis basis, double chargePerString, const DischargeCurrent& d,
                      int np);

} // namespace ses
