#pragma once
// A whole variant designed in one step from its site, its consumers and its aims, through the
// program's own operations in the order a designer makes them (the variant dialog's save, the
// consumer dialogs, the dispatchers, then each equipment window's choice) and checked by the
// variant test at the end. The new-variant wizard, the data tool's "design" and the worked
// example all design through it.

#include "reports/variant_test.h"
#include "storage/protection.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace ses {

struct CsvTable;
class TDataModule1;

// One line of the loads: a consumer as the consumer dialog takes it, with its hours of work.
struct DesignConsumer {
    QString name;
    bool ac = true;
    double power = 0;      // W, one unit
    double startRatio = 1; // starting current / rated current
    int quantity = 1;
    QString hours; // "6-7, 20-23": intervals; "6": hours a day spread over the day
    int fromMonth = 1, toMonth = 12;
    QString load; // the AC load (inverter) it belongs to; empty: the common one
};

// A line of the loads from its figures, as typed.
DesignConsumer designLine(const QString& name, bool ac, double power, double startRatio,
                          const QString& hours, int quantity = 1);
// What the hours of work say: the intervals, or a number of hours a day.
struct WorkHours {
    std::vector<std::pair<double, double>> periods;
    std::optional<double> perDay;
};
std::variant<WorkHours, QString> parseWorkHours(const QString& text);
// 1..12 from a month's name ("январь", "янв") or number.
std::optional<int> parseMonth(const QString& text);
// Why a line cannot be designed for (row counted from 1), or nullopt.
std::optional<QString> consumerProblem(const DesignConsumer& c, int row);

// The loads of the data tool's CSV: name, current (AC/DC, "~" or "="), power, start, count,
// hours, from, to and optionally load; the first line is the header.
std::variant<std::vector<DesignConsumer>, QString> designConsumersFromCsv(const CsvTable& t);

enum class ControllerChoice { Auto, Mppt, Pwm };

struct DesignRequest {
    QString name;   // the variant's name
    QString region; // region0.Name
    std::vector<DesignConsumer> consumers;
    std::optional<double> autonomyDays; // sets the hours without sun to 24 a day
    // The battery sized for the night of each day (on) or for the hours without sun above, day
    // and night (off); unset: off when autonomyDays is given, else the variant's default.
    std::optional<bool> dailyCycle;
    std::optional<double> depth; // the battery's depth of discharge, %
    ControllerChoice controllers = ControllerChoice::Auto;
    std::optional<int> voltage; // nullopt: by the rule
    QString panelType;          // empty: the type of the least installed power
    QString batteryType;        // empty: the variant's default type, then the others
    // Per circuit the kinds of device tried in turn; empty: a breaker, else a fuse.
    std::array<std::vector<DeviceKind>, kCircuitCount> protection;
};

// The example of the wizard's help: a year-round house near Yekaterinburg, six consumers.
DesignRequest exampleHouse();

// The system voltage by the larger of the inverters' power (the AC loads' maximum) and the
// solar battery's: up to 1 kW 12 V, up to 3 kW 24 V, above that 48 V.
int proposedVoltage(double inverterPower, double arrayPower);
QString voltageRuleText();
// With "выбрать автоматически": MPPT controllers above this solar battery power, W.
inline constexpr double kPwmUpTo = 500;

struct DesignOutcome {
    bool complete = false; // every step chose its equipment
    QStringList lines;     // what each step chose and why
    QString stopped;       // the step that found nothing, and why
    QStringList built;     // what was built before it stopped, as a list's items
    bool kept = false;     // a design that stopped was kept at the caller's word
    VariantTestResult test;
    bool clean() const; // complete and the variant test has no remarks
};

// The wizard's question when a design stopped: what stopped it, what was built, whether to keep it.
QString keepStoppedQuestion(const DesignOutcome& o);
// What the wizard's result page says of a design that stopped (empty for a complete one): why,
// and what was kept or that nothing was.
QString stoppedDesignText(const DesignOutcome& o);

// Designs a new variant of the current project, in one transaction of the store. A step that
// finds nothing stops the design there and says why; what was built then goes, unless
// `keepStopped` (asked with the outcome so far) says to keep it.
DesignOutcome designStation(TDataModule1& dm, const DesignRequest& rq,
                            const std::function<bool(const DesignOutcome&)>& keepStopped = {});

} // namespace ses
