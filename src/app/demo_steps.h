#pragma once
// The steps the worked example is built with, each through the program's own operation (the
// variant dialog's save, the schedule and consumer dialogs, the dispatchers, the equipment
// windows' choices), for building other designs the same way. Each step throws
// std::runtime_error naming what was refused.

#include "load/consumers.h"
#include "storage/cables.h"
#include "storage/protection.h"

#include <QString>

#include <array>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ses {

class TDataModule1;

namespace demo {

// A step that found nothing: what it was and why, in the user's words.
class StepRefused : public std::runtime_error {
public:
    explicit StepRefused(const QString& why) : std::runtime_error(why.toStdString()), m_why(why) {}
    const QString& why() const { return m_why; }

private:
    QString m_why;
};

// A consumer of a consumer-built schedule: its catalog row, how many, and either its own
// operating periods (hours) or the periodic generator's inputs.
struct DemoConsumer {
    CatalogConsumer catalog;
    int quantity = 1;
    std::vector<std::pair<double, double>> periods;
    std::optional<PeriodInputs> generator;
};

// A variant through the variant dialog's own save, from the default parameters, with its
// region's day light; it becomes current. mode: ParamNagr ("1", "2" ...), uses: the voltage.
void addDemoVariant(TDataModule1& dm, const char* name, const char* region, const char* mode,
                    const char* uses, bool peakForInverters);
// An AC load as the dispatcher's grid appends it: only its name; it becomes current.
void addAcLoad(TDataModule1& dm, const QString& name);
// A schedule of the current load (AC) or the variant (DC) entered by intervals {from, to, W}.
void intervalSchedule(TDataModule1& dm, bool ac, const char* name, const char* from, const char* to,
                      std::initializer_list<std::array<const char*, 3>> intervals, double peak);
// A schedule built from consumers as the consumer dialog builds it.
void consumerSchedule(TDataModule1& dm, bool ac, const QString& name, const QString& from,
                      const QString& to, const std::vector<DemoConsumer>& consumers);
// What the dispatchers do on closing: the DC figures, then the chain.
void closeDispatchers(TDataModule1& dm);
// The equipment windows' choices, in the order a design makes them.
void chooseInverters(TDataModule1& dm);
void chooseSolarBattery(TDataModule1& dm, const QString& tip, double largestArray);
void chooseControllers(TDataModule1& dm);
void chooseBattery(TDataModule1& dm, const QString& tip);
void chooseDemoCables(TDataModule1& dm);
void chooseDemoCables(TDataModule1& dm, const CableOptions& options);
void chooseDemoProtection(TDataModule1& dm, const std::array<DeviceKind, kCircuitCount>& kinds);
// The same with the kinds of each circuit tried in turn (the first that offers a device that
// protects the circuit's cable); an empty list tries a breaker, then a fuse.
void chooseDemoProtection(TDataModule1& dm,
                          const std::array<std::vector<DeviceKind>, kCircuitCount>& kinds);

// Catalog consumers and the periodic generator's inputs (an energy over the whole day).
CatalogConsumer ac(const char* name, double pnom, double ipIn, bool pureSine, const char* mode);
CatalogConsumer dc(const char* name, double pnom, double ipIn, double unom, const char* mode);
PeriodInputs byEnergy(const char* wattHours, const char* step);

} // namespace demo

} // namespace ses
