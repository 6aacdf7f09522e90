#pragma once
// The variant dialog's reads and writes over the data module, without the dialog: the values it
// is filled with (the default variant, its factory fill, the current variant) and the three
// saves (a new variant, the current variant, the default variant), each in one transaction.
// A refused or failed save is reported through the data module's prompter and leaves every
// table as it was.

#include "app/variant_params.h"
#include "solar/day_light.h"

#include <array>
#include <optional>

namespace ses {

class TDataModule1;

// The day-light periods of the region named `region` (the region list's first entry when
// empty) by its latitude; nullopt when there is no such region or it has no latitude.
std::optional<std::array<DayLightPeriod, 12>> regionDayLight(TDataModule1& dm,
                                                             const QString& region);

// Whether new variants take their day-light periods from their region's latitude (the program
// setting "по широте региона") rather than from the day-light catalog.
bool dayLightByLatitude(TDataModule1& dm);

// The months' hours of p for its region: by the region's latitude when the setting says so and
// the region has one, else the rows of the day-light catalog (sSun_day).
void fillDayLight(TDataModule1& dm, VariantParams& p);

// The battery room of the first row of the room catalog (sTempAB0) and its temperatures.
void fillFirstRoom(TDataModule1& dm, VariantParams& p);

// The room a variant may take beside the catalog's: an unheated room on the climate of the
// variant's own region. Its name (Pom_AKB) marks it, so that a change of region carries its
// temperatures along.
inline const QString kSiteRoomName = QStringLiteral("Неотапливаемое помещение (климат региона)");
// Its monthly temperatures in `region`: the region's monthly mean air temperature (region1
// Tsred) + kUnheatedRoomOffset (unheatedRoomTemperatures). nullopt when the region has no month
// with an air temperature.
std::optional<std::array<std::optional<double>, 12>> siteRoomTemperatures(TDataModule1& dm,
                                                                          const QString& region);

// The factory values with the region list's first entry, its day-light periods (fillDayLight)
// and the first room of the room catalog.
VariantParams factoryFill(TDataModule1& dm);

// The default variant (ParVarDef with its ParVarDef1 months), or the factory fill while
// ParVarDef has no row.
VariantParams defaultVariantParams(TDataModule1& dm);
bool hasDefaultVariant(TDataModule1& dm);

// The current variant (project1 with its proj_sunday months).
VariantParams currentVariantParams(TDataModule1& dm);

// Facts of the current variant that the checks of its editing use: the voltage of its chosen
// battery cells (nullopt while none is chosen) and the rated voltages of its DC consumers in
// schedule order.
std::optional<int> chosenBatteryUnom(TDataModule1& dm);
QStringList dcConsumerVoltages(TDataModule1& dm);

// Appends a variant to the current project with its twelve proj_sunday rows; it becomes current.
bool addVariant(TDataModule1& dm, const VariantParams& p);
// Rewrites the current variant and replaces its twelve proj_sunday rows.
bool editVariant(TDataModule1& dm, const VariantParams& p);
// Writes ParVarDef (appending its row when there is none) and replaces the ParVarDef1 rows.
bool saveDefaultVariant(TDataModule1& dm, const VariantParams& p);

} // namespace ses
