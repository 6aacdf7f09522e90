#include "app/settings.h"

#include "data/view.h"
#include "lib/entry.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace ses {

namespace {

struct Column {
    const char* name;
    int ProgramSettings::*member;
};

constexpr Column kColumns[] = {
    {"SutGr_Pnom_Time", &ProgramSettings::pnomTime},
    {"SutGr_Pmax_Time", &ProgramSettings::pmaxTime},
    {"KproizTable", &ProgramSettings::kproizTable},
    {"Score_Isp", &ProgramSettings::scoreIsp},
    {"OptimUgolRejim", &ProgramSettings::optimUgolRejim},
    {"OptimUgolDay", &ProgramSettings::optimUgolDay},
    {"SunDayRejim", &ProgramSettings::sunDayRejim},
    {"ExportSilent", &ProgramSettings::exportSilent},
    {"WeatherYears", &ProgramSettings::weatherYears},
};

const QString kExportDir = QStringLiteral("ExportDir");
const QString kExportType = QStringLiteral("ExportType");
// The types of document a report is saved as, by their names' endings; the first one unless
// another was chosen.
const QString kExportTypes[] = {QStringLiteral("odt"), QStringLiteral("docx"),
                                QStringLiteral("pdf")};

bool isExportType(const QString& suffix) {
    return std::find(std::begin(kExportTypes), std::end(kExportTypes), suffix) !=
           std::end(kExportTypes);
}

// Puts the settings row in editing, appending it (with every default) when the table is empty,
// lets `fill` set its columns and posts it. A refused row is not left half-edited in the table.
bool postSettingsRow(View& param, const std::function<void()>& fill) {
    const bool appended = param.isEmpty();
    const bool started = appended ? param.append() : param.first() && param.edit();
    if (!started)
        return false;
    if (appended) {
        const ProgramSettings defaults;
        for (const Column& c : kColumns)
            param.field(QString::fromLatin1(c.name)).setInteger(defaults.*c.member);
    }
    fill();
    try {
        if (param.post())
            return true;
    } catch (...) {
        param.cancel();
        throw;
    }
    param.cancel();
    return false;
}

} // namespace

ProgramSettings readSettings(View& param) {
    ProgramSettings s;
    if (param.isEmpty())
        return s;
    for (const Column& c : kColumns) {
        const Field f = param.field(QString::fromLatin1(c.name));
        if (!f.isNull())
            s.*c.member = f.asInteger();
    }
    if (s.weatherYears < 1 || s.weatherYears > kMaxWeatherYears)
        s.weatherYears = ProgramSettings{}.weatherYears;
    return s;
}

bool writeSettings(View& param, const ProgramSettings& s) {
    return postSettingsRow(param, [&] {
        for (const Column& c : kColumns)
            param.field(QString::fromLatin1(c.name)).setInteger(s.*c.member);
    });
}

QString lastExportFolder(View& param) {
    return param.isEmpty() ? QString() : param.field(kExportDir).asString();
}

QString lastExportType(View& param) {
    const QString type =
        param.isEmpty() ? QString() : param.field(kExportType).asString().toLower();
    return isExportType(type) ? type : kExportTypes[0];
}

bool rememberExport(View& param, const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    QString type = QFileInfo(path).suffix().toLower();
    if (!isExportType(type))
        type = kExportTypes[0];
    if (!param.isEmpty() && lastExportFolder(param) == folder &&
        param.field(kExportType).asString() == type)
        return true;
    return postSettingsRow(param, [&] {
        param.field(kExportDir).setString(folder);
        param.field(kExportType).setString(type);
    });
}

QString withExportType(const QString& path, const QString& type) {
    const QFileInfo info(path);
    const QString base =
        isExportType(info.suffix().toLower()) ? info.completeBaseName() : info.fileName();
    const QDir dir = info.dir();
    QString typed = dir.filePath(base + u'.' + type);
    for (int n = 2; QFileInfo::exists(typed); ++n)
        typed = dir.filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(type));
    return typed;
}

QString exportDialogStart(const QString& proposedPath, const QString& lastFolder,
                          const QString& lastType) {
    QString start = proposedPath;
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        start = QDir(lastFolder).filePath(QFileInfo(proposedPath).fileName());
    return withExportType(start, lastType);
}

std::optional<QString>
chooseExportPath(View& param, const QString& proposedPath,
                 const std::function<std::optional<QString>(const QString& start)>& ask) {
    if (readSettings(param).exportSilent == 1)
        return withExportType(proposedPath, lastExportType(param));
    const std::optional<QString> chosen =
        ask(exportDialogStart(proposedPath, lastExportFolder(param), lastExportType(param)));
    if (chosen && !chosen->isEmpty()) {
        // Only a convenience for the next time: a store that cannot keep it does not stop the
        // report from being saved.
        try {
            rememberExport(param, *chosen);
        } catch (const DbError&) {
        }
    }
    if (chosen && chosen->isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<SettingsRefusal> checkLoadWindows(const QString& pnomText, const QString& pmaxText) {
    if (auto e = checkNonZeroWhole(pnomText, QStringLiteral("длительности номинальной нагрузки")))
        return SettingsRefusal{*e, SettingsField::PnomTime};
    if (auto e = checkNonZeroWhole(pmaxText, QStringLiteral("длительности максимальной нагрузки")))
        return SettingsRefusal{*e, SettingsField::PmaxTime};
    if (*parseInteger(pnomText) < *parseInteger(pmaxText))
        return SettingsRefusal{
            QStringLiteral("Значение \"Длительность номинальной нагрузки более, мин.\" не должно "
                           "быть меньше значения параметра \"Длительность максимальной нагрузки "
                           "не более, мин.\"."),
            SettingsField::PnomTime};
    return std::nullopt;
}

bool tiltsNeedRecompute(const ProgramSettings& before, const ProgramSettings& after) {
    return after.optimUgolRejim == 0 && after.optimUgolDay != before.optimUgolDay;
}

} // namespace ses
