// tovrel-ses-data: creates, checks, exports and imports the tables of a data directory, and
// writes the document of a whole variant.

#include "app/demo.h"
#include "app/recalc.h"
#include "app/shell.h"
#include "app/station_design.h"
#include "app/ui/main_form.h"
#include "app/variant_report.h"
#include "cost/cost_text.h"
#include "cost/sizing_cost.h"
#include "data/catalog_csv.h"
#include "data/csv.h"
#include "data/data_dir.h"
#include "data/data_files.h"
#include "data/data_module.h"
#include "data/store.h"
#include "document/report_error.h"
#include "lib/command_line.h"
#include "lib/file_read.h"
#include "lib/file_write.h"
#include "lib/months.h"
#include "lib/numbers.h"
#include "load/book_figures.h"
#include "load/rebuild.h"
#include "reports/variant_snapshot.h"
#include "simulation/simulation_sheet.h"
#include "simulation/simulation_store.h"
#include "simulation/simulation_text.h"
#include "simulation/sizing_store.h"
#include "solar/region_import.h"
#include "solar/region_weather.h"
#include "solar/station_set.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>
#include <memory>

using namespace ses;

namespace {

// Prints the optional reason first, then the list of every command, to err. Every path that ends
// here exits with 2, which keeps a wrong command line apart from a run that failed (exit 1). The
// command helpers also refuse bad option values through this function.
int usage(QTextStream& err, const QString& why = QString()) {
    if (!why.isEmpty())
        err << why << "\n";
    err << "Использование:\n"
           "  tovrel-ses-data init КАТАЛОГ [--bare]     создать каталог данных (--bare: без "
           "стартовых справочников)\n"
           "  tovrel-ses-data init --demo КАТАЛОГ      то же с демонстрационным проектом\n"
           "  tovrel-ses-data recalc КАТАЛОГ [--variant КОД]  пересчитать суточные графики "
           "вариантов (мощности, помесячные параметры, итоги нагрузок), расчетную мощность СБ, "
           "угол наклона и емкость АБ; без --variant - и параметры графиков справочников\n"
           "  tovrel-ses-data test КАТАЛОГ [--variant КОД]    протестировать варианты (только "
           "чтение)\n"
           "  tovrel-ses-data check КАТАЛОГ            проверить базу и вывести число записей "
           "каждой таблицы\n"
           "  tovrel-ses-data export КАТАЛОГ ТАБЛИЦА ФАЙЛ   выгрузить таблицу в CSV\n"
           "  tovrel-ses-data import КАТАЛОГ ТАБЛИЦА ФАЙЛ   загрузить CSV в таблицу (все строки "
           "или ни одной)\n"
           "  tovrel-ses-data export-catalog КАТАЛОГ КЛАСС ПАПКА   выгрузить справочник окна "
           "КЛАСС в CSV, по файлу на таблицу\n"
           "  tovrel-ses-data import-catalog КАТАЛОГ КЛАСС ПАПКА [--replace]   загрузить "
           "справочник из CSV (добавить строки или с --replace заменить справочник; все строки "
           "или ни одной)\n"
           "  tovrel-ses-data import-climate КАТАЛОГ ФАЙЛ [--name РЕГИОН] [--lat ШИРОТА] "
           "[--replace]   регион из файла погоды (EPW, PVGIS CSV/JSON, NASA POWER CSV); --lat, "
           "когда в файле нет широты; --replace заменяет регион с тем же названием\n"
           "  tovrel-ses-data station-region КАТАЛОГ (--name ТЕКСТ | --lat X [--lon Y]) [--pick N] "
           "[--region РЕГИОН] [--replace]   ближайшие станции справочника; с --pick N - регион "
           "из N-й станции списка (оценка радиации по солнечному сиянию)\n"
           "  tovrel-ses-data design КАТАЛОГ --loads ФАЙЛ.csv --region РЕГИОН [--autonomy ДНИ] "
           "[--mppt auto|on|off] [--name ВАРИАНТ]   спроектировать новый вариант первого проекта "
           "(мастер нового варианта): столбцы CSV name,current,power,start,count,hours,from,to"
           "[,load]\n"
           "  tovrel-ses-data report КАТАЛОГ --variant КОД --format odt|docx|pdf ФАЙЛ   отчет по "
           "варианту: титульный лист, содержание и отчеты всех окон варианта одним документом "
           "(окончание файла добавляется, если его нет)\n"
           "  tovrel-ses-data weather КАТАЛОГ --region РЕГИОН [--year K] [--hours ФАЙЛ.csv]   "
           "погода региона по часам: суммы по месяцам и самые длинные серии пасмурных дней года "
           "K (0 - измеренный год из файла погоды, 1..N - синтетические; по умолчанию "
           "измеренный, если он есть, иначе 1); --hours записывает часы года в CSV\n"
           "  tovrel-ses-data simulate КАТАЛОГ [--variant КОД] [--years N] [--step 60|10] "
           "[--hours ФАЙЛ.csv]   моделирование работы станции по часам: измеренный год региона "
           "(если есть) и N синтетических лет погоды (по умолчанию - число лет из параметров "
           "программы), шаг 60 или 10 мин; сводка по каждому варианту; --hours записывает каждый "
           "шаг первого года в CSV (нужен один вариант)\n"
           "  tovrel-ses-data size КАТАЛОГ --variant КОД [--target ПРОЦЕНТ]   подбор по "
           "надежности: станции кривой равной надежности (для каждого числа параллельных цепочек "
           "АБ - наименьшее число панелей) с допустимой вероятностью недоотпуска энергии "
           "(по умолчанию - параметр варианта), станция варианта, наименьшая станция и самая "
           "дешевая за срок службы (по ценам справочников и варианта)\n"
           "  tovrel-ses-data cost КАТАЛОГ --variant КОД [--years N]   стоимость варианта за срок "
           "службы станции: начальная стоимость оборудования, замены (число и годы), "
           "обслуживание, остаточная стоимость, стоимость жизненного цикла, энергия, отпущенная "
           "за год, и стоимость 1 кВт*ч по моделированию через N синтетических лет погоды (по "
           "умолчанию - число лет из параметров программы); позиции без цены\n";
    // Code 2 is used for every usage error, whether split found it or a command checked an
    // option's value later.
    return 2;
}

// The words of a command line: its options (each allowed one, with a value where it takes one)
// and its plain arguments. An unknown option, a missing value or a wrong count of arguments is
// said in words.
struct Words {
    // The arguments that neither begin with "--" nor were taken as an option's value, in the order
    // given. Commands index them by position, with plain[0] always the data directory.
    QStringList plain;
    // Maps each option seen to its value. A flag maps to an empty string, so whether an option was
    // given is tested with contains and never by its value.
    QMap<QString, QString> options;
    // Empty when the line is acceptable. Otherwise it holds the first fault found, and the other
    // fields may be only partly filled.
    QString problem;
};

// Sorts args into plain words and options. `flags` take no value, `valued` take the next word, and
// exactly `count` plain words are required. Example: ["dir", "--variant", "7"] with valued
// {--variant} and count 1 gives plain ["dir"] and options {--variant: "7"}. ["dir", "--variant"]
// stops with the missing-value problem.
Words split(const QStringList& args, const QStringList& flags, const QStringList& valued,
            int count) {
    Words w;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Anything not beginning with two dashes is a plain word, including a word that begins
        // with a single dash.
        if (!a.startsWith(QLatin1String("--"))) {
            w.plain << a;
        } else if (w.options.contains(a)) {
            w.problem = QStringLiteral("Параметр %1 задан дважды.").arg(a);
            return w;
        } else if (flags.contains(a)) {
            w.options.insert(a, QString());
        } else if (valued.contains(a) && i + 1 < args.size() &&
                   !args[i + 1].startsWith(QLatin1String("--"))) {
            w.options.insert(a, args[++i]);
        } else if (valued.contains(a)) {
            w.problem = QStringLiteral("Параметру %1 не задано значение.").arg(a);
            return w;
        } else {
            w.problem = QStringLiteral("Неизвестный параметр %1.").arg(a);
            return w;
        }
    }
    // The count is checked only after every word was read. The loop returns at the first option
    // fault, so this message never hides one of those.
    if (w.plain.size() != count)
        w.problem = QStringLiteral("Неверное число аргументов: нужно %1, задано %2.")
                        .arg(count)
                        .arg(w.plain.size());
    // A plain word made only of spaces is refused, but only when no problem was found before it,
    // so a count mismatch is reported instead of this.
    for (const QString& p : w.plain)
        if (w.problem.isEmpty() && p.trimmed().isEmpty())
            w.problem = QStringLiteral("Пустой аргумент: укажите каталог, таблицу или файл.");
    return w;
}

// The key of --variant: a whole positive number, else nullopt with the reason in problem.
std::optional<QString> variantOption(const Words& w, QString& problem) {
    // An absent --variant is no error here. nullopt with problem untouched means "every variant",
    // and the commands that need one variant test for nullopt themselves.
    if (!w.options.contains(QStringLiteral("--variant")))
        return std::nullopt;
    const QString text = w.options.value(QStringLiteral("--variant"));
    bool ok = false;
    // When the text is not a whole number, ok is false and kod is 0.
    const qlonglong kod = text.toLongLong(&ok);
    // Refuses non-numbers, zero, negatives and text with surrounding spaces. problem is set, but a
    // value is still returned below, so callers must test problem before using the result.
    if (!ok || kod <= 0 || text.trimmed() != text)
        problem = QStringLiteral("\"%1\" - некорректное значение для --variant: нужен код "
                                 "варианта, целое число больше 0.")
                      .arg(text);
    // The key is rebuilt from the number, so "07" is returned as "7". That is the form it is
    // compared in against currentKey().toString() of the variant rows.
    return QString::number(kod);
}

// --years N: the number of synthetic weather years, 0 .. the most kept; -1 when not given (the
// program settings' number). A problem is set only when none is set yet.
int yearsOption(const Words& w, QString& problem) {
    // A problem set earlier wins: nothing is parsed and -1 is returned, so only the first fault
    // reaches the user. -1 also stands for "not given".
    if (!problem.isEmpty() || !w.options.contains(QStringLiteral("--years")))
        return -1;
    const QString text = w.options.value(QStringLiteral("--years"));
    bool ok = false;
    const int years = text.toInt(&ok);
    // Both ends are inclusive: 0 and kMaxWeatherYearCount are accepted, -1 and
    // kMaxWeatherYearCount + 1 are refused.
    if (!ok || years < 0 || years > kMaxWeatherYearCount) {
        problem = QStringLiteral("\"%1\" - некорректное значение для --years: нужно целое "
                                 "число от 0 до %2.")
                      .arg(text)
                      .arg(kMaxWeatherYearCount);
        return -1;
    }
    return years;
}

// Makes the variant with key `kod` and its project current; false when there is none.
bool makeVariantCurrent(TDataModule1& dm, const QString& kod) {
    // Walks the variants project by project. On a match it returns at once and leaves both cursors
    // on the matched rows, which the callers then read. For example, costCommand prints VarName
    // and Name from them.
    View& projects = dm.tblProj0();
    View& variants = dm.tblProj1();
    for (projects.first(); !projects.eof(); projects.next())
        for (variants.first(); !variants.eof(); variants.next())
            if (variants.currentKey().toString() == kod)
                return true;
    // With no match both loops have run to their ends, so the cursors point at no variant.
    return false;
}

// "Суточный график "Летний сезон" нагрузки "Дом": Pnom30min 170 -> 320 Вт, ...": the figures
// of a rebuilt schedule that changed.
QString scheduleChangeText(const ScheduleFigureChange& c) {
    // Collects only the figures that differ between before and after, in the order Wp_sut,
    // Pnom30min, Pmax10min.
    QStringList moved;
    const auto add = [&moved](const char* name, double before, double after, const char* unit) {
        // Exact comparison, so any difference is listed. Example: pnom going from 170 to 320 adds
        // "Pnom30min 170 -> 320 Вт", and a figure that stayed the same adds nothing.
        if (before != after)
            moved << QStringLiteral("%1 %2 -> %3 %4")
                         .arg(QString::fromLatin1(name), numberToText(before), numberToText(after),
                              QString::fromUtf8(unit));
    };
    add("Wp_sut", c.before.wpSut, c.after.wpSut, "Вт*ч");
    add("Pnom30min", c.before.pnom, c.after.pnom, "Вт");
    add("Pmax10min", c.before.pmax, c.after.pmax, "Вт");
    // A change whose load name is empty belongs to the DC loads, not to a named load.
    const QString owner = c.load.isEmpty() ? QStringLiteral("нагрузки постоянного напряжения")
                                           : QStringLiteral("нагрузки \"%1\"").arg(c.load);
    return QStringLiteral("Суточный график \"%1\" %2: %3")
        .arg(c.schedule, owner, moved.join(QStringLiteral(", ")));
}

// Recalculates the chain figures of each variant, or only the one of --variant. Without --variant
// it also rebuilds the catalog schedules. Everything runs in one transaction under the directory
// lock. Returns 0 when every processed variant is complete, and 1 on chain problems, on no match
// or when the database refuses a write.
int recalc(const QString& dir, const std::optional<QString>& variant, QTextStream& out,
           QTextStream& err) {
    // The lock is held until the function returns, covering the open, the transaction and the
    // commit.
    DataDirLock lock(dir);
    bool found = false, complete = true;
    // An absent figure is printed as "не рассчитано" rather than as a number.
    const auto figure = [](const std::optional<double>& v) {
        return v ? numberToText(*v) : QStringLiteral("не рассчитано");
    };
    // Every variant or none: one transaction for the whole run, and the figures told only once
    // they are written.
    QString report;
    // Lines go to this buffer and reach out only after the commit. A run cancelled by DbError
    // therefore prints no figures that were never saved.
    QTextStream told(&report);
    // What a refused row said, for the message of a cancelled run.
    RecordingPrompter prompter;
    try {
        auto store = Store::open(dir);
        TDataModule1 dm(*store, prompter);
        View& projects = dm.tblProj0();
        View& variants = dm.tblProj1();
        // Covers every variant and the book figures. It is committed only at the end of the try
        // block, so a DbError thrown anywhere before that leaves it uncommitted.
        Transaction tr(*store);
        for (projects.first(); !projects.eof(); projects.next()) {
            for (variants.first(); !variants.eof(); variants.next()) {
                // Variants whose key differs from --variant are skipped. found records whether any
                // variant was processed, for the message after the loop.
                if (variant && variants.currentKey().toString() != *variant)
                    continue;
                found = true;
                const VariantRecalc v = recalcVariant(dm);
                const ChainResult& r = v.chain;
                told << "Вариант " << variants.currentKey().toString() << " \""
                     << variants["VarName"].asString() << "\" (проект \""
                     << projects["Name"].asString() << "\"): Pras_SP = " << figure(r.pras)
                     << " Вт, B = " << figure(r.tilt) << " град., Cras_AKB = " << figure(r.capacity)
                     << " А*ч\n";
                for (const ScheduleFigureChange& c : v.schedules.changes)
                    told << "  " << scheduleChangeText(c) << "\n";
                if (v.schedules.dcChoiceCleared)
                    told << "  Мощности нагрузок постоянного напряжения изменились: кабель и "
                            "защита цепи \"АБ - нагрузка постоянного напряжения\" сброшены, "
                            "выберите их заново.\n";
                for (const QString& load : v.unfitInverters)
                    told << "  Инвертор нагрузки \"" << load
                         << "\" не удовлетворяет ее мощностям: выберите инвертор заново.\n";
                for (const QString& p : r.problems)
                    told << "  " << p << "\n";
                // A variant with problems still has its figures committed. complete only decides
                // the exit code.
                complete = complete && r.problems.isEmpty();
            }
        }
        // The books' schedules follow the same rule; they belong to no variant.
        if (!variant)
            buildBookFigures(*store);
        tr.commit();
    } catch (const DbError& e) {
        err << e.message() << "\n";
        // The prompter's recorded errors are printed as well, except one equal to the exception's
        // own message, which would otherwise appear twice.
        for (const RecordingPrompter::Entry& entry : prompter.entries())
            if (entry.kind == RecordingPrompter::Kind::Error && entry.text != e.message())
                err << entry.text << "\n";
        // Commits happen only at the end of the try block, so reaching this catch means the
        // transaction was never committed.
        err << "Пересчет отменен: ни один вариант не изменен, база данных осталась прежней.\n";
        return 1;
    }
    told.flush();
    out << report;
    // This check comes after the commit. With no --variant the book figures are saved even when
    // the database has no variants at all.
    if (!found) {
        err << (variant ? QStringLiteral("Вариант с кодом %1 не найден.\n").arg(*variant)
                        : QStringLiteral("В базе нет вариантов расчета.\n"));
        return 1;
    }
    // Exit 1 when any processed variant reported a chain problem, although its figures were saved.
    return complete ? 0 : 1;
}

// The variant test of each variant (or of one), as its window shows the sections. Reads only.
int testVariants(const QString& dir, const std::optional<QString>& variant, QTextStream& out,
                 QTextStream& err) {
    // Opened read-only and checked for the current layout before anything is read, so this command
    // only reads.
    auto store = Store::openReadOnly(dir);
    store->requireCurrentLayout();
    RecordingPrompter prompter;
    TDataModule1 dm(*store, prompter);
    bool found = false;
    View& projects = dm.tblProj0();
    View& variants = dm.tblProj1();
    for (projects.first(); !projects.eof(); projects.next()) {
        for (variants.first(); !variants.eof(); variants.next()) {
            if (variant && variants.currentKey().toString() != *variant)
                continue;
            found = true;
            out << "Вариант " << variants.currentKey().toString() << " \""
                << variants["VarName"].asString() << "\" (проект \"" << projects["Name"].asString()
                << "\"):\n";
            // The variant is tested on a snapshot taken by its key, and lines holds one list per
            // section, indexed 0 to kTestSectionCount - 1.
            const auto lines = shownTestLines(
                testVariant(variantSnapshot(dm, variants.currentKey().toLongLong())));
            for (int s = 0; s < kTestSectionCount; ++s) {
                out << "  " << testSectionLabel(TestSection(s)) << "\n";
                for (const QString& l : lines[s])
                    out << "    " << l << "\n";
            }
            // The year section: the station simulated through the weather years, judged against
            // the loss-of-load probability the variant allows.
            out << "  Моделирование работы станции.\n";
            // A variant whose LOLP_dop is null is judged against 1.0.
            const double allowed =
                variants["LOLP_dop"].isNull() ? 1.0 : variants["LOLP_dop"].asFloat();
            // Only the data module and the key are passed here, while the simulate command also
            // passes years, step and the hours flag.
            const sim::SimulationRun run =
                sim::simulateVariant(dm, variants.currentKey().toLongLong());
            for (const QString& l : sim::yearSectionLines(run, allowed))
                out << "    " << l << "\n";
        }
    }
    if (!found) {
        err << (variant ? QStringLiteral("Вариант с кодом %1 не найден.\n").arg(*variant)
                        : QStringLiteral("В базе нет вариантов расчета.\n"));
        return 1;
    }
    return 0;
}

// The twelve months as they will be stored, then the outcome of writing them.
int writeRegion(const QString& dir, const QString& name, const ClimateYear& c,
                const QStringList& summary, bool replace, QTextStream& out, QTextStream& err) {
    // The summary and the warnings are printed before the directory is locked, so they appear even
    // when the write is later declined or refused.
    for (const QString& l : summary)
        out << l << "\n";
    for (const QString& w : c.warnings)
        out << "Внимание: " << w << "\n";
    // The lock is taken and the store opened for writing only after the printouts.
    DataDirLock lock(dir);
    auto store = Store::open(dir);
    RecordingPrompter prompter;
    TDataModule1 dm(*store, prompter);
    out << "Месяц\tГориз., кВт*ч/(м2*день)\tЕ, кВт*ч/(м2*день)\tTср., град.\tB, град.\n";
    // The month rows are computed with the data module's optimUgolDay setting and printed as
    // tab-separated columns under the header above.
    for (const RegionMonthRow& r : regionMonthRows(c, dm.optimUgolDay()))
        out << r.month << "\t" << numberToText(r.radiation) << "\t" << numberToText(r.plane) << "\t"
            << numberToText(r.temperature) << "\t" << numberToText(r.tilt) << "\n";
    // With --replace the prompter is given a yes answer in advance, for writeClimateRegion's
    // question. Without it, the Declined branch tells the user to add --replace.
    if (replace)
        prompter.answer(true);
    // Three outcomes. Written exits 0. Declined, when the name is taken, exits 1. Refused exits 1
    // after the prompter's recorded errors.
    switch (writeClimateRegion(dm, prompter, name, c)) {
    case RegionWrite::Written:
        out << "Регион \"" << name.trimmed() << "\" записан в справочник регионов.\n";
        return 0;
    case RegionWrite::Declined:
        err << "Регион \"" << name.trimmed()
            << "\" уже есть в справочнике; он не изменен. Чтобы заменить его, добавьте "
               "--replace.\n";
        return 1;
    case RegionWrite::Refused:
        break;
    }
    // Reached only on Refused. The reasons are whatever errors the prompter recorded while
    // writing.
    for (const auto& e : prompter.entries())
        if (e.kind == RecordingPrompter::Kind::Error)
            err << e.text << "\n";
    err << "Регион не записан.\n";
    return 1;
}

// The value of a numeric option within [lo, hi]; nullopt, with the reason said, otherwise.
std::optional<double> numberOption(const Words& w, const QString& option, double lo, double hi,
                                   QTextStream& err) {
    // Text that parseNumber cannot read, an absent option included, fails the same way as a value
    // out of range.
    const auto v = parseNumber(w.options.value(option));
    // Both bounds are inclusive: --lat 90 and --lat -90 pass, 90.5 does not.
    if (v && *v >= lo && *v <= hi)
        return v;
    err << "\"" << w.options.value(option) << "\" - некорректное значение для " << option << " (от "
        << numberToText(lo) << " до " << numberToText(hi) << ").\n";
    return std::nullopt;
}

// Reads the weather file named by the second plain word and lets --lat set its latitude. It then
// picks the region name and writes the region into the directory named by the first plain word.
// File problems exit 1 and a bad --lat exits 2.
int importClimate(const Words& w, QTextStream& out, QTextStream& err) {
    const QString path = w.plain[1];
    const FileBytes bytes = readFileBytes(path);
    // An unreadable file stops the command before any parsing and before the data directory is
    // touched.
    if (!bytes.bytes) {
        err << bytes.error << "\nРегион не записан.\n";
        return 1;
    }
    const QString fileName = QFileInfo(path).fileName();
    // r stays mutable because --lat may overwrite the latitude it read.
    ClimateRead r = readClimateFile(*bytes.bytes, fileName);
    if (!r.data) {
        err << r.error << "\nРегион не записан.\n";
        return 1;
    }
    // --lat replaces whatever latitude the file gave. A bad value exits 2 like a usage error.
    if (w.options.contains(QStringLiteral("--lat"))) {
        const auto lat = numberOption(w, QStringLiteral("--lat"), -90, 90, err);
        if (!lat)
            return 2;
        r.data->latitude = lat;
    }
    QString name = w.options.value(QStringLiteral("--name"));
    // Without --name the file's site is used, or the file name without its last suffix when the
    // site is empty: "data.2020.epw" gives "data.2020". Either is cut to its first 30 characters.
    // A name given with --name is not cut here.
    if (name.isEmpty())
        name =
            (r.data->site.isEmpty() ? QFileInfo(path).completeBaseName() : r.data->site).left(30);
    return writeRegion(w.plain[0], name, *r.data, climateSummary(*r.data, fileName),
                       w.options.contains(QStringLiteral("--replace")), out, err);
}

// Lists bundled stations whose name matches --name (at most 20) or that lie nearest to --lat (at
// most 10). With --pick N it builds a region from the N-th listed station and writes it through
// writeRegion.
int stationRegion(const Words& w, QTextStream& out, QTextStream& err) {
    const bool byName = w.options.contains(QStringLiteral("--name"));
    const bool byLat = w.options.contains(QStringLiteral("--lat"));
    // Exactly one of --name and --lat is required: giving both or neither is a usage error with
    // exit 2.
    if (byName == byLat)
        return usage(err, QStringLiteral("Укажите --name или --lat (с --lon)."));
    const std::vector<Station>& stations = bundledStations();
    std::vector<StationMatch> found;
    if (byName) {
        found = stationsByName(stations, w.options.value(QStringLiteral("--name")), 20);
    } else {
        const auto lat = numberOption(w, QStringLiteral("--lat"), -90, 90, err);
        if (!lat)
            return 2;
        // --lon is only range-checked. The search below uses latitude alone, as the printed note
        // says.
        if (w.options.contains(QStringLiteral("--lon"))) {
            if (!numberOption(w, QStringLiteral("--lon"), -180, 180, err))
                return 2;
            out << "В справочнике станций нет долгот: станции подобраны по широте, а расстояние "
                   "измерено по меридиану; действительное расстояние может быть больше.\n";
        }
        found = stationsNearLatitude(stations, *lat, 10);
    }
    if (found.empty()) {
        err << "Станции с названием, содержащим \"" << w.options.value(QStringLiteral("--name"))
            << "\", не найдены. Названия станций - латиницей, как в списке ISD (например, "
               "MOSKVA).\n";
        return 1;
    }
    // Numbered from 1 so that the printed number is what --pick takes. found holds indices into
    // stations, not the stations themselves.
    for (size_t i = 0; i < found.size(); ++i) {
        const Station& s = stations[found[i].index];
        out << i + 1 << ". " << s.city << " (" << s.country << ", " << s.id << "), широта "
            << numberToText(s.latitude);
        // The distance part is printed only when the match carries one, rounded to whole
        // kilometres.
        if (found[i].distanceKm)
            out << ", по меридиану " << numberToText(roundHalfEven(*found[i].distanceKm, 0))
                << " км";
        out << "\n";
    }
    // Without --pick the command only lists and exits 0, and the data directory is never opened.
    if (!w.options.contains(QStringLiteral("--pick")))
        return 0;
    const QString pickText = w.options.value(QStringLiteral("--pick"));
    bool whole = false;
    const int pick = pickText.toInt(&whole);
    // --pick counts from 1 in the printed list. With 10 stations found, 1 to 10 are accepted, and
    // 0 or 11 exit 2.
    if (!whole || pick < 1 || pick > int(found.size())) {
        err << "\"" << pickText << "\" - нет станции с таким номером в списке (1 - " << found.size()
            << ").\n";
        return 2;
    }
    const Station& s = stations[found[pick - 1].index];
    const ClimateYear c = stationClimate(s);
    // An absent --region gives the station's default name, and an empty one falls back to the same
    // name below.
    const QString name = w.options.value(QStringLiteral("--region"), stationRegionName(s));
    return writeRegion(
        w.plain[0], name.isEmpty() ? stationRegionName(s) : name, c,
        climateSummary(c, s.city + QStringLiteral(" (") + s.id + QStringLiteral(")")),
        w.options.contains(QStringLiteral("--replace")), out, err);
}

// The new-variant wizard over a CSV of loads: a new variant of the first project (a new project
// when there is none), every step's choice printed, then the variant test.
int design(const Words& w, QTextStream& out, QTextStream& err) {
    // Every option is checked and the loads file is read into rq before the data directory is
    // locked or opened. Input mistakes therefore leave the directory untouched.
    DesignRequest rq;
    rq.region = w.options.value(QStringLiteral("--region"));
    // Both --loads and --region are required. An empty --region value counts as missing.
    if (rq.region.isEmpty() || !w.options.contains(QStringLiteral("--loads")))
        return usage(err, QStringLiteral("Укажите --loads и --region."));
    rq.name = w.options.value(QStringLiteral("--name"),
                              QStringLiteral("Новый вариант (%1)").arg(rq.region));
    if (w.options.contains(QStringLiteral("--autonomy"))) {
        const auto days = parseNumber(w.options.value(QStringLiteral("--autonomy")));
        // The negated comparison also refuses a NaN. Accepted values are above 0 and up to 30, so
        // 0 itself is refused despite the message's wording.
        if (!days || !(*days > 0) || *days > 30)
            return usage(err, QStringLiteral("--autonomy: число дней автономии от 0 до 30."));
        rq.autonomyDays = *days;
    }
    // An absent --mppt means auto, which leaves rq.controllers as DesignRequest sets it. Any word
    // other than auto, on or off is a usage error.
    const QString mppt = w.options.value(QStringLiteral("--mppt"), QStringLiteral("auto"));
    if (mppt == QLatin1String("on"))
        rq.controllers = ControllerChoice::Mppt;
    else if (mppt == QLatin1String("off"))
        rq.controllers = ControllerChoice::Pwm;
    else if (mppt != QLatin1String("auto"))
        return usage(err, QStringLiteral("--mppt: auto, on или off."));
    QString error;
    const auto table = readCsvFile(w.options.value(QStringLiteral("--loads")), &error);
    // An unreadable or malformed CSV exits 1 with readCsvFile's message.
    if (!table) {
        err << error << "\n";
        return 1;
    }
    const auto consumers = designConsumersFromCsv(*table);
    // consumers holds either the list of loads or a message. A message ends the command, naming
    // the file.
    if (const QString* e = std::get_if<QString>(&consumers)) {
        err << "Файл \"" << w.options.value(QStringLiteral("--loads")) << "\": " << *e << "\n";
        return 1;
    }
    rq.consumers = std::get<std::vector<DesignConsumer>>(consumers);
    // The lock is taken only now, after every input check has passed.
    DataDirLock lock(w.plain[0]);
    auto store = Store::open(w.plain[0]);
    RecordingPrompter prompter;
    TDataModule1 dm(*store, prompter);
    Shell shell(dm, prompter);
    // The project made for the design goes with it when the design stops: a refused design
    // leaves the folder as it was.
    Transaction whole(*store);
    // With no project at all, one named "Новый проект" is created inside the transaction, so a
    // stopped design takes it away again.
    if (!dm.tblProj0().first()) {
        ProjectFields f = shell.newProjectFields();
        f.name = QStringLiteral("Новый проект");
        if (!shell.createProject(f)) {
            err << "Проект не создан.\n";
            return 1;
        }
    }
    QElapsedTimer clock;
    clock.start();
    // The clock started just before the design, so the time printed also covers the commit and the
    // printing of the test lines.
    const DesignOutcome o = designStation(dm, rq);
    for (const QString& l : o.lines)
        out << l << "\n";
    // Returning here skips the commit below, so the transaction is never committed, and the
    // message says nothing was saved.
    if (!o.complete) {
        err << "Проектирование остановлено. " << o.stopped
            << " Ничего не сохранено: данные остались прежними.\n";
        return 1;
    }
    // Committed only after a complete design. The test lines are printed after the commit.
    whole.commit();
    const auto lines = shownTestLines(o.test);
    for (int s = 0; s < kTestSectionCount; ++s) {
        out << testSectionLabel(TestSection(s)) << "\n";
        for (const QString& l : lines[s])
            out << "  " << l << "\n";
    }
    out << "Вариант \"" << rq.name << "\" спроектирован за "
        << formatPattern(clock.elapsed() / 1000.0, QStringLiteral("0.00")) << " с.\n";
    return 0;
}

// The file the report goes to: the format's ending added when the name has none of the three; a
// name ending in another format's is refused (nullopt, the reason in `problem`).
std::optional<QString> reportFile(const QString& file, const QString& format, QString& problem) {
    // The suffix is lower-cased, so "Отчет.PDF" with --format pdf is returned unchanged.
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == format)
        return file;
    // Only these three endings count as a format. Any other suffix counts as no ending, including
    // the text after a dot inside the name: "отчет 1.5 кВт" with pdf becomes "отчет 1.5 кВт.pdf".
    for (const char* other : {"odt", "docx", "pdf"}) {
        if (suffix == QLatin1String(other)) {
            problem = QStringLiteral("Файл \"%1\" оканчивается на .%2, а формат отчета - %3: "
                                     "укажите файл с окончанием .%3 или другой --format.")
                          .arg(file, suffix, format);
            // A name ending in another report format is refused, e.g. "отчет.docx" with --format
            // pdf, rather than saved under a misleading ending.
            return std::nullopt;
        }
    }
    // The ending is appended to the name as given, so "Отчет" with docx becomes "Отчет.docx".
    return file + u'.' + format;
}

// The document of variant `kod` of the database in dir. Reads only; the windows are built but
// never shown.
int reportVariant(const QString& dir, const QString& kod, const QString& file, QTextStream& out,
                  QTextStream& err) {
    // Opened read-only and checked for the current layout, so building the report writes nothing
    // to the database.
    auto store = Store::openReadOnly(dir);
    store->requireCurrentLayout();
    RecordingPrompter prompter;
    TDataModule1 dm(*store, prompter);
    View& projects = dm.tblProj0();
    View& variants = dm.tblProj1();
    bool found = false;
    // Both loops break on the match, so the cursors stay on the variant and its project for the
    // lines below.
    for (projects.first(); !projects.eof(); projects.next()) {
        for (variants.first(); !variants.eof(); variants.next()) {
            if (variants.currentKey().toString() == kod) {
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    if (!found) {
        err << "Вариант с кодом " << kod << " не найден.\n";
        return 1;
    }
    // After the form is built, the variants cursor is checked again. If it no longer rests on kod,
    // it is moved back with locate on the Kod field, and a failed locate ends the command as not
    // found.
    TMainForm main(dm, prompter);
    if (variants.currentKey().toString() != kod && !variants.locate(QStringLiteral("Kod"), kod)) {
        err << "Вариант с кодом " << kod << " не найден.\n";
        return 1;
    }
    out << "Отчет по варианту " << kod << " \"" << variants["VarName"].asString() << "\" (проект \""
        << projects["Name"].asString() << "\"):\n";
    const QString saved =
        saveWholeVariantReport(main, file, [&out](int part, int parts, const QString& what) {
            out << "  " << part << "/" << parts << " " << what << "\n";
            out.flush();
            return true;
        });
    // What a window would have told on the way: the document is written all the same.
    for (const RecordingPrompter::Entry& e : prompter.entries())
        if (e.kind == RecordingPrompter::Kind::Error ||
            e.kind == RecordingPrompter::Kind::Information)
            err << "Сообщение окна: " << e.text << "\n";
    // saved is the path returned by saveWholeVariantReport, printed with the platform's
    // separators.
    out << "Отчет записан в файл " << QDir::toNativeSeparators(saved) << "\n";
    return 0;
}

// Why the file of --hours may not be written, told before the hours are computed; empty without
// the option or when it may.
QString hoursRefusal(const Words& w) {
    // Lets a command refuse an unwritable --hours path before the long computation, not after it.
    return w.options.contains(QStringLiteral("--hours"))
               ? writeRefusal(w.options.value(QStringLiteral("--hours")))
               : QString();
}

// The hours of a year as CSV: UTF-8, a header, a decimal point; the hour of the day as the year
// keeps it (solar time of a synthetic year, the file's clock of a measured one).
QString writeHoursCsv(const weather::WeatherYear& y, const QString& path) {
    // The header row is encoded as UTF-8, like the number rows appended below.
    QByteArray text = QStringLiteral("месяц,день,час,суммарная (Вт/м2),рассеянная (Вт/м2),"
                                     "температура (град.)\n")
                          .toUtf8();
    // Reserves about 32 bytes per hour row so the buffer is not regrown for every line.
    text.reserve(text.size() + weather::kHoursInYear * 32);
    for (int i = 0; i < weather::kHoursInYear; ++i) {
        // Rows follow the hour index i of the year. Example: i = 800 gives day index 33 and hour
        // 8, and the month is taken from the day index as a zero-based number.
        const int d = i / 24, m = weather::monthOfDay(d);
        const weather::WeatherHour& h = y.hours[size_t(i)];
        // Month and day are written one-based. The day of the month is the day index minus the
        // days before that month, plus 1. A missing dhi leaves its field empty between two commas,
        // and each value keeps one decimal.
        text += QByteArray::number(m + 1) + ',' +
                QByteArray::number(d - daysBeforeMonth(m + 1) + 1) + ',' +
                QByteArray::number(i % 24) + ',' + QByteArray::number(h.ghi, 'f', 1) + ',' +
                (h.dhi ? QByteArray::number(*h.dhi, 'f', 1) : QByteArray()) + ',' +
                QByteArray::number(h.temperature, 'f', 1) + '\n';
    }
    // The whole text is written at once. The returned string is empty on success and otherwise
    // holds the reason.
    return writeFileWhole(path, text);
}

int weatherCommand(const Words& w, QTextStream& out, QTextStream& err) {
    const QString name = w.options.value(QStringLiteral("--region"));
    // A region name of spaces only counts as missing and is a usage error.
    if (name.trimmed().isEmpty())
        return usage(err, QStringLiteral("Укажите регион: --region РЕГИОН."));
    auto store = Store::openReadOnly(w.plain[0]);
    store->requireCurrentLayout();
    // The --hours target is checked before the region's weather is computed.
    if (const QString refusal = hoursRefusal(w); !refusal.isEmpty()) {
        err << refusal << "\n";
        return 1;
    }
    const std::optional<qint64> kod = regionKeyByName(*store, name);
    if (!kod) {
        err << "Региона \"" << name << "\" нет в справочнике регионов.\n";
        return 1;
    }
    const RegionClimate region = regionClimate(*store, *kod);
    const int count = weatherYearCount(*store);
    // The default year is the measured one (0) when the region has it, otherwise synthetic year 1.
    int year = region.measured ? 0 : 1;
    if (w.options.contains(QStringLiteral("--year"))) {
        const QString text = w.options.value(QStringLiteral("--year"));
        bool ok = false;
        year = text.toInt(&ok);
        // The range runs from 0 to the number of synthetic years in the settings. Year 0 passes
        // this check whether or not a measured year exists, and regionYear's result is checked
        // below.
        if (!ok || year < 0 || year > count) {
            err << "\"" << text << "\" - некорректное значение для --year: нужен 0 (измеренный "
                << "год) или номер синтетического года от 1 до " << count
                << " (число лет задано в параметрах программы).\n";
            return 2;
        }
    }
    const RegionWeatherYear y = regionYear(*store, region, year);
    // y.year is empty when the chosen year cannot be built, and y.problem says why.
    if (!y.year) {
        err << y.problem << "\n";
        return 1;
    }
    const WeatherFigures f = weatherFigures(*y.year);
    out << "Регион \"" << region.name << "\", " << y.title << ".\n";
    for (const QStringList& row : weatherMonthRows(f, region.site))
        out << row.join(QLatin1Char('\t')) << "\n";
    for (const QString& l : weatherDullRunLines(f))
        out << l << "\n";
    if (w.options.contains(QStringLiteral("--hours"))) {
        const QString path = w.options.value(QStringLiteral("--hours"));
        const QString problem = writeHoursCsv(*y.year, path);
        if (!problem.isEmpty()) {
            err << problem << "\n";
            return 1;
        }
        out << "Часы года записаны в " << path << " (" << weather::kHoursInYear << " строк).\n";
    }
    return 0;
}

// Each variant (or the one of --variant) simulated hour by hour: its summary; with --hours every
// step of its first year to CSV.
int simulateCommand(const Words& w, QTextStream& out, QTextStream& err) {
    // Each option parser sets problem only when none is set yet, so the first bad option is the
    // one reported.
    QString problem;
    const std::optional<QString> variant = variantOption(w, problem);
    // years is -1 when --years is absent, meaning the program settings' count. step defaults to 60
    // minutes.
    int years = yearsOption(w, problem), step = 60;
    if (problem.isEmpty() && w.options.contains(QStringLiteral("--step"))) {
        const QString text = w.options.value(QStringLiteral("--step"));
        // Only the exact texts "60" and "10" are accepted. "60.0" or " 10" map to 0 and are
        // refused.
        step = text == QLatin1String("60") ? 60 : text == QLatin1String("10") ? 10 : 0;
        if (step == 0)
            problem = QStringLiteral("\"%1\" - некорректное значение для --step: нужно 60 или 10 "
                                     "(минут).")
                          .arg(text);
    }
    const bool hours = w.options.contains(QStringLiteral("--hours"));
    if (!problem.isEmpty())
        return usage(err, problem);
    auto store = Store::openReadOnly(w.plain[0]);
    // The --hours target is checked before any variant is read or simulated.
    if (const QString refusal = hoursRefusal(w); !refusal.isEmpty()) {
        err << refusal << "\n";
        return 1;
    }
    RecordingPrompter prompter;
    TDataModule1 dm(*store, prompter);
    // The variants are collected before anything is simulated, so their count is known in advance.
    std::vector<std::pair<qint64, QString>> chosen; // key, "Вариант K "name" (проект "...")"
    View& projects = dm.tblProj0();
    View& variants = dm.tblProj1();
    for (projects.first(); !projects.eof(); projects.next())
        for (variants.first(); !variants.eof(); variants.next()) {
            if (variant && variants.currentKey().toString() != *variant)
                continue;
            chosen.emplace_back(variants.currentKey().toLongLong(),
                                QStringLiteral("Вариант %1 \"%2\" (проект \"%3\"):")
                                    .arg(variants.currentKey().toString(),
                                         variants["VarName"].asString(),
                                         projects["Name"].asString()));
        }
    if (chosen.empty()) {
        err << (variant ? QStringLiteral("Вариант с кодом %1 не найден.\n").arg(*variant)
                        : QStringLiteral("В базе нет вариантов расчета.\n"));
        return 1;
    }
    // --hours with several variants is refused before any simulation starts, since only one
    // variant's steps are written.
    if (hours && chosen.size() > 1)
        return usage(err, QStringLiteral("С параметром --hours укажите один вариант: --variant "
                                         "КОД."));
    // A failed run sets exit 1 but the remaining variants are still simulated.
    int rc = 0;
    for (const auto& [kod, title] : chosen) {
        out << title << "\n";
        // The last argument asks the run to keep the first year's steps only when --hours was
        // given.
        const sim::SimulationRun run = sim::simulateVariant(dm, kod, years, step, {}, hours);
        for (const QString& l : sim::runSummaryLines(run))
            out << "  " << l << "\n";
        if (!run.ok()) {
            rc = 1;
            continue;
        }
        // worst may be null, and then the month table is left out.
        if (const sim::YearResult* worst = run.worst()) {
            out << "  По месяцам (" << worst->title << "):\n";
            for (const QStringList& row : sim::monthTableRows(*worst))
                out << "    " << row.join(QLatin1Char('\t')) << "\n";
        }
        if (hours) {
            const QString path = w.options.value(QStringLiteral("--hours"));
            const QByteArray text = sim::stepsCsv(run.firstYearSteps);
            // A failed write ends the command at once with exit 1.
            if (const QString problem = writeFileWhole(path, text); !problem.isEmpty()) {
                err << problem << "\n";
                return 1;
            }
            out << "Шаги первого года записаны в " << path << " (" << run.firstYearSteps.size()
                << " строк).\n";
        }
    }
    return rc;
}

// The curve of equal reliability of one variant: its stations, the variant's own and the
// smallest.
int sizeCommand(const Words& w, QTextStream& out, QTextStream& err) {
    // Requires --variant, checks --target, finds the variant, runs the sizing study and then
    // prices its stations. Bad options exit 2, an unknown variant or a failed study exits 1.
    QString problem;
    const std::optional<QString> variant = variantOption(w, problem);
    if (problem.isEmpty() && !variant)
        problem = QStringLiteral("Укажите --variant КОД: код варианта, который подбирается.");
    std::optional<double> target;
    if (problem.isEmpty() && w.options.contains(QStringLiteral("--target"))) {
        const QString text = w.options.value(QStringLiteral("--target"));
        target = parseNumber(text);
        // The negated comparison refuses a NaN. 0 and 100 are both accepted. An absent --target
        // leaves target empty, which is passed to the study as such.
        if (!target || !(*target >= 0) || *target > 100)
            problem = QStringLiteral("\"%1\" - некорректное значение для --target: нужна "
                                     "вероятность недоотпуска энергии от 0 до 100 (%).")
                          .arg(text);
    }
    if (!problem.isEmpty())
        return usage(err, problem);
    auto store = Store::openReadOnly(w.plain[0]);
    RecordingPrompter prompter;
    TDataModule1 dm(*store, prompter);
    // Leaves the data module's cursors on the variant, which sizeCurrentVariant works on.
    if (!makeVariantCurrent(dm, *variant)) {
        err << QStringLiteral("Вариант с кодом %1 не найден.\n").arg(*variant);
        return 1;
    }
    const sim::SizingStudy s = sim::sizeCurrentVariant(dm, target);
    for (const QString& l : sim::sizingLines(s))
        out << l << "\n";
    // A failed study exits 1 after its lines are printed, and no prices are computed.
    if (!s.ok())
        return 1;
    // What the stations cost over the station's life, as the sizing window shows it.
    const SizingCosts costs = priceSizing(dm, variant->toLongLong(), s);
    out << sizingCostLine(s, costs) << "\n";
    for (const QStringList& row : withSizingCosts(sim::sizingRows(s), costs))
        out << "  " << row.join(QLatin1Char('\t')) << "\n";
    return 0;
}

// The life cost of one variant: its totals, replacements and the rows without a price.
int costCommand(const Words& w, QTextStream& out, QTextStream& err) {
    // Requires --variant and reads --years, finds the variant and prints its life cost lines. It
    // exits 1 when costRefusal has a reason, even though the lines were printed.
    QString problem;
    const std::optional<QString> variant = variantOption(w, problem);
    if (problem.isEmpty() && !variant)
        problem = QStringLiteral("Укажите --variant КОД: код варианта, стоимость которого "
                                 "считается.");
    // Parsed after --variant so that only the first problem is reported.
    const int years = yearsOption(w, problem);
    if (!problem.isEmpty())
        return usage(err, problem);
    auto store = Store::openReadOnly(w.plain[0]);
    store->requireCurrentLayout();
    RecordingPrompter prompter;
    TDataModule1 dm(*store, prompter);
    if (!makeVariantCurrent(dm, *variant)) {
        err << QStringLiteral("Вариант с кодом %1 не найден.\n").arg(*variant);
        return 1;
    }
    // The names come from the cursors that makeVariantCurrent left on the variant and its project.
    out << QStringLiteral("Вариант %1 \"%2\" (проект \"%3\"):")
               .arg(*variant, dm.tblProj1()["VarName"].asString(), dm.tblProj0()["Name"].asString())
        << "\n";
    const VariantCost c = variantCost(dm, variant->toLongLong(), years);
    for (const QString& l : costLines(c))
        out << "  " << l << "\n";
    return costRefusal(c).isEmpty() ? 0 : 1;
}

// Dispatches on the first word. Each command splits the rest with its own flags, valued options
// and plain-word count, and a problem from split is a usage error with exit 2.
int run(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty())
        return usage(err);
    const QString cmd = args[0];
    const QStringList rest = args.mid(1);
    if (cmd == QLatin1String("init")) {
        const Words w = split(rest, {QStringLiteral("--bare"), QStringLiteral("--demo")}, {}, 1);
        if (!w.problem.isEmpty())
            return usage(err, w.problem);
        // --bare and --demo are flags of the same command but cannot be combined.
        if (w.options.contains(QStringLiteral("--bare")) &&
            w.options.contains(QStringLiteral("--demo")))
            return usage(err, QStringLiteral("Параметры --bare и --demo несовместимы."));
        const QString dir = w.plain[0];
        if (w.options.contains(QStringLiteral("--demo"))) {
            // Returns false when the directory already holds a database, which is then left as it
            // was.
            if (!createDataDirectoryWithExample(dir)) {
                err << "В каталоге " << dir << " уже есть база данных; она не изменена.\n";
                return 1;
            }
            out << "Каталог данных с демонстрационным проектом создан: " << dir << "\n";
            return 0;
        }
        // --bare creates the directory without the starter catalogs, otherwise they are included.
        initDataDirectory(dir, w.options.contains(QStringLiteral("--bare"))
                                   ? InitContent::Bare
                                   : InitContent::StarterCatalogs);
        out << "Каталог данных создан: " << dir << "\n";
        return 0;
    }
    if (cmd == QLatin1String("recalc")) {
        const Words w = split(rest, {}, {QStringLiteral("--variant")}, 1);
        QString problem = w.problem;
        const std::optional<QString> variant = variantOption(w, problem);
        if (!problem.isEmpty())
            return usage(err, problem);
        return recalc(w.plain[0], variant, out, err);
    }
    if (cmd == QLatin1String("test")) {
        const Words w = split(rest, {}, {QStringLiteral("--variant")}, 1);
        QString problem = w.problem;
        const std::optional<QString> variant = variantOption(w, problem);
        if (!problem.isEmpty())
            return usage(err, problem);
        return testVariants(w.plain[0], variant, out, err);
    }
    if (cmd == QLatin1String("check")) {
        const Words w = split(rest, {}, {}, 1);
        if (!w.problem.isEmpty())
            return usage(err, w.problem);
        // The check's lines go to out and its problems to err. The exit code follows r.ok.
        const CheckReport r = checkDataDirectory(w.plain[0]);
        for (const QString& l : r.lines)
            out << l << "\n";
        for (const QString& p : r.problems)
            err << p << "\n";
        out << (r.ok ? "Проверка пройдена.\n" : "Проверка не пройдена.\n");
        return r.ok ? 0 : 1;
    }
    if (cmd == QLatin1String("export")) {
        const Words w = split(rest, {}, {}, 3);
        if (!w.problem.isEmpty())
            return usage(err, w.problem);
        exportTable(w.plain[0], w.plain[1], w.plain[2]);
        out << "Таблица " << w.plain[1] << " выгружена в " << w.plain[2] << "\n";
        return 0;
    }
    if (cmd == QLatin1String("import")) {
        const Words w = split(rest, {}, {}, 3);
        if (!w.problem.isEmpty())
            return usage(err, w.problem);
        // The import holds the directory lock for its whole run. A refused row cancels every row,
        // as the message says.
        DataDirLock lock(w.plain[0]);
        const ImportReport r = importTable(w.plain[0], w.plain[1], w.plain[2]);
        if (!r.ok()) {
            for (const QString& l : r.refusals)
                err << l << "\n";
            err << "Импорт отменен: отклонено строк: " << r.refusals.size()
                << "; таблица не изменена.\n";
            return 1;
        }
        out << "Загружено записей: " << r.imported << "\n";
        return 0;
    }
    if (cmd == QLatin1String("export-catalog") || cmd == QLatin1String("import-catalog")) {
        const bool importing = cmd == QLatin1String("import-catalog");
        // --replace is a known flag only for import-catalog, so export-catalog refuses it as an
        // unknown option.
        const Words w = split(
            rest, importing ? QStringList{QStringLiteral("--replace")} : QStringList{}, {}, 3);
        if (!w.problem.isEmpty())
            return usage(err, w.problem);
        // The second plain word names the catalog by its window class. An unknown name lists every
        // class and exits 2.
        const CatalogDef* def = findCatalog(w.plain[1]);
        if (!def) {
            err << "Нет справочника с окном " << w.plain[1] << ". Справочники:";
            for (const CatalogDef& d : catalogDefs())
                err << " " << d.className;
            err << "\n";
            return 2;
        }
        // The lock is taken only for an import. An export only reads.
        std::optional<DataDirLock> lock;
        if (importing)
            lock.emplace(w.plain[0]);
        auto store = Store::open(w.plain[0]);
        RecordingPrompter prompter;
        TDataModule1 dm(*store, prompter);
        if (!importing) {
            exportCatalog(dm, *def, w.plain[2]);
            out << "Справочник " << def->className << " выгружен в " << w.plain[2] << "\n";
            return 0;
        }
        const CatalogImportReport r =
            importCatalog(dm, *def, w.plain[2],
                          w.options.contains(QStringLiteral("--replace")) ? ImportMode::Replace
                                                                          : ImportMode::Add);
        if (!r.ok()) {
            for (const QString& l : r.refusals)
                err << l << "\n";
            err << "Импорт отменен: отклонено строк: " << r.refusals.size()
                << "; справочник не изменен.\n";
            return 1;
        }
        out << "Загружено записей: " << r.imported << "\n";
        return 0;
    }
    if (cmd == QLatin1String("import-climate")) {
        const Words w = split(rest, {QStringLiteral("--replace")},
                              {QStringLiteral("--name"), QStringLiteral("--lat")}, 2);
        if (!w.problem.isEmpty())
            return usage(err, w.problem);
        return importClimate(w, out, err);
    }
    if (cmd == QLatin1String("station-region")) {
        const Words w =
            split(rest, {QStringLiteral("--replace")},
                  {QStringLiteral("--name"), QStringLiteral("--lat"), QStringLiteral("--lon"),
                   QStringLiteral("--pick"), QStringLiteral("--region")},
                  1);
        if (!w.problem.isEmpty())
            return usage(err, w.problem);
        return stationRegion(w, out, err);
    }
    if (cmd == QLatin1String("design")) {
        const Words w = split(rest, {},
                              {QStringLiteral("--loads"), QStringLiteral("--region"),
                               QStringLiteral("--autonomy"), QStringLiteral("--mppt"),
                               QStringLiteral("--name")},
                              1);
        if (!w.problem.isEmpty())
            return usage(err, w.problem);
        return design(w, out, err);
    }
    if (cmd == QLatin1String("report")) {
        // Two plain words: the data directory and the report file.
        const Words w =
            split(rest, {}, {QStringLiteral("--variant"), QStringLiteral("--format")}, 2);
        QString problem = w.problem;
        const std::optional<QString> variant = variantOption(w, problem);
        if (!problem.isEmpty())
            return usage(err, problem);
        // Unlike recalc and test, report has no "every variant" mode, so --variant is required.
        if (!variant)
            return usage(err, QStringLiteral("Укажите --variant КОД: код варианта, по которому "
                                             "составляется отчет."));
        const QString format = w.options.value(QStringLiteral("--format"));
        // The format must be exactly one of these lower-case words, so "PDF" is refused.
        if (!QStringList{QStringLiteral("odt"), QStringLiteral("docx"), QStringLiteral("pdf")}
                 .contains(format))
            return usage(err, w.options.contains(QStringLiteral("--format"))
                                  ? QStringLiteral("\"%1\" - некорректное значение для "
                                                   "--format: нужно odt, docx или pdf.")
                                        .arg(format)
                                  : QStringLiteral("Укажите --format: odt, docx или pdf."));
        // An existing directory given as the file is refused before any ending is added.
        if (QFileInfo(w.plain[1]).isDir())
            return usage(
                err,
                QStringLiteral("\"%1\" - это папка: укажите имя файла отчета.").arg(w.plain[1]));
        // The file may come back with the format's ending added, and it is that final name that is
        // checked for writing.
        const std::optional<QString> file = reportFile(w.plain[1], format, problem);
        if (!file)
            return usage(err, problem);
        // A target that may not be written is told before the document is built.
        protectDataDirectory(w.plain[0]);
        // The write check runs before the document is built, so an unwritable target fails fast.
        if (const QString refusal = writeRefusal(*file); !refusal.isEmpty()) {
            err << refusal << "\n";
            return 1;
        }
        try {
            // ReportError is caught here. Other exceptions reach main.
            return reportVariant(w.plain[0], *variant, *file, out, err);
        } catch (const ReportError& e) {
            err << e.message() << "\n";
            return 1;
        }
    }
    if (cmd == QLatin1String("weather")) {
        const Words w = split(
            rest, {},
            {QStringLiteral("--region"), QStringLiteral("--year"), QStringLiteral("--hours")}, 1);
        if (!w.problem.isEmpty())
            return usage(err, w.problem);
        return weatherCommand(w, out, err);
    }
    if (cmd == QLatin1String("simulate")) {
        const Words w = split(rest, {},
                              {QStringLiteral("--variant"), QStringLiteral("--years"),
                               QStringLiteral("--step"), QStringLiteral("--hours")},
                              1);
        if (!w.problem.isEmpty())
            return usage(err, w.problem);
        return simulateCommand(w, out, err);
    }
    if (cmd == QLatin1String("size")) {
        const Words w =
            split(rest, {}, {QStringLiteral("--variant"), QStringLiteral("--target")}, 1);
        if (!w.problem.isEmpty())
            return usage(err, w.problem);
        return sizeCommand(w, out, err);
    }
    if (cmd == QLatin1String("cost")) {
        const Words w =
            split(rest, {}, {QStringLiteral("--variant"), QStringLiteral("--years")}, 1);
        if (!w.problem.isEmpty())
            return usage(err, w.problem);
        return costCommand(w, out, err);
    }
    // Any other first word is a usage error with exit 2.
    return usage(err, QStringLiteral("Неизвестная команда %1.").arg(cmd));
}

} // namespace

// Raw arguments are checked first, then a QApplication is created for report or a QCoreApplication
// for everything else, and run does the rest. Exceptions escaping run end as a message and exit 1.
int main(int argc, char** argv) {
    // A file that may not grow further is a full disk to the tool, not a reason to die.
    std::signal(SIGXFSZ, SIG_IGN);
    // The arguments as the system gave them, before the application decodes them: a path that
    // is not valid in the file system's encoding would come out with U+FFFD in place of its bad
    // bytes and name another file.
    if (const QString refusal = argumentRefusal(argc, argv); !refusal.isEmpty()) {
        // The refusal is written through a stream made on the spot, since no application exists
        // yet. It exits 2 like a usage error.
        QTextStream(stderr) << refusal << "\n";
        return 2;
    }
    // The report draws the windows' tables and pictures: that command alone needs the windows'
    // application, on the offscreen platform where there is no display.
    const bool windows = argc > 1 && qstrcmp(argv[1], "report") == 0;
    // Offscreen is chosen only for report and only when no platform and no display is set, so a
    // user's own QT_QPA_PLATFORM is kept.
    if (windows && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only report needs the window classes. Every other command runs on a QCoreApplication.
    std::unique_ptr<QCoreApplication> app;
    if (windows)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout), err(stderr);
    // Every failure ends here, told in words, with a non-zero exit: nothing is left half-written.
    try {
        // arguments() returns the decoded arguments, which argumentRefusal has already checked,
        // and mid(1) drops the program name.
        return run(QCoreApplication::arguments().mid(1), out, err);
    } catch (const DbError& e) {
        // A database error escaping any command is printed as its message and ends with the exit 1
        // below.
        err << e.message() << "\n";
    } catch (const std::exception& e) {
        err << QString::fromStdString(e.what()) << "\n";
    }
    return 1;
}
