#pragma once
// The program settings: the single row of the param table, the defaults shown while the row or
// a column is empty, the checks of the settings dialog and the rule that decides when the
// regions' optimal tilts must be recomputed.

#include <QString>

#include <functional>
#include <optional>

namespace ses {

class View;

struct ProgramSettings {
    int pnomTime = 30;      // SutGr_Pnom_Time: nominal-load window, minutes (captions only)
    int pmaxTime = 10;      // SutGr_Pmax_Time: maximum-load window, minutes: longer is nominal
    int kproizTable = 1;    // KproizTable: 0 = Kproiz (table 1), 1 = Kproiz1 (table 2)
    int scoreIsp = 0;       // Score_Isp: PWM array current from 0 = Imp, 1 = Isc
    int optimUgolRejim = 0; // OptimUgolRejim: 0 = tilts computed, 1 = typed by hand
    int optimUgolDay = 22;  // OptimUgolDay: day of the month for the computed tilts, 1..28
    int sunDayRejim = 0;    // SunDayRejim: new variants' day light 0 = by latitude, 1 = catalog
    int exportSilent = 0;   // ExportSilent: 1 = reports saved into the reports folder unasked
    int weatherYears = 20;  // WeatherYears: synthetic weather years of a region, 1..100

    bool operator==(const ProgramSettings&) const = default;
};

// Days the dialog offers for the computed tilts.
inline constexpr int kFirstTiltDay = 1;
inline constexpr int kLastTiltDay = 28;
// The synthetic weather years a region may have.
inline constexpr int kMaxWeatherYears = 100; // as solar/region_weather.h reads it
// Upper bound of the step buttons of the two load windows, minutes.
inline constexpr int kLoadWindowStepLimit = 60;

// The settings row with the default of every null column; all defaults when there is no row.
ProgramSettings readSettings(View& param);

// Writes every column into the first row, appending it when the table is empty. False when
// the table's rules refused the row (their message is shown); store errors throw DbError.
bool writeSettings(View& param, const ProgramSettings& s);

// The folder the last report was saved in through the save dialog; empty when none yet.
QString lastExportFolder(View& param);
// The type of document chosen last in the save dialog, as its name's ending: "odt", "docx" or
// "pdf"; "odt" while none was chosen.
QString lastExportType(View& param);
// Keeps `folder` and the type of `path` ("odt" for a name of any other ending) for the next save
// dialog (appending the settings row when there is none). False when the row was refused; store
// errors throw DbError.
bool rememberExport(View& param, const QString& path);

// `path` with the ending of `type` ("odt", "docx", "pdf") in place of its own (added to a name of
// any other ending), " (2)", " (3)"... added to the name when a file is there already.
QString withExportType(const QString& path, const QString& type);

// The path the save dialog opens with: the proposed file name, given the ending of the type
// chosen last, in the folder used last while that folder exists, else in the proposed folder.
QString exportDialogStart(const QString& proposedPath, const QString& lastFolder,
                          const QString& lastType);

// Where "Экспорт..." saves a report proposed under `proposedPath` (a free name in the reports
// folder): there, unasked, in the type chosen last, when the settings say so; otherwise where
// `ask` says, asked with exportDialogStart(). The folder and the type of an asked path are
// remembered for the next time. nullopt when the user cancels.
std::optional<QString>
chooseExportPath(View& param, const QString& proposedPath,
                 const std::function<std::optional<QString>(const QString& start)>& ask);

// Which field a refused entry points at.
enum class SettingsField { PnomTime, PmaxTime };

struct SettingsRefusal {
    QString message;
    SettingsField field;
};

// The dialog's checks on "ОК", in order, over the texts of the two load-window fields.
std::optional<SettingsRefusal> checkLoadWindows(const QString& pnomText, const QString& pmaxText);

// Whether saving `after` over `before` must recompute the regions' tilts: only in automatic
// mode and only when the day changed. Switching from hand entry to automatic alone does not.
bool tiltsNeedRecompute(const ProgramSettings& before, const ProgramSettings& after);

} // namespace ses
