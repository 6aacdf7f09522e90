// "Отчет по варианту...": the document of the whole variant, its order and what it leaves out,
// the main window's command, the data tool's "report" and the DOCX as LibreOffice reads it.

#include "../data/tool_run.h"
#include "../lib/qt_print.h"
#include "demo_windows.h"

#include "app/commands.h"
#include "app/variant_ops.h"
#include "app/variant_report.h"
#include "document/odf_package.h"
#include "document/recording_report_writer.h"
#include "load/dispatch_ops.h"
#include "load/schedule.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

using namespace ses;
using namespace ses::test;

namespace {

// The first title of every report the document holds, with "landscape" and "portrait" where
// the pages turn; titles without their trailing line breaks.
QStringList reportTitles(const RecordingReportWriter& w) {
    QStringList out;
    bool opened = false;
    for (const auto& b : w.blocks()) {
        if (b.kind == RecordingReportWriter::Block::Open)
            opened = true;
        else if (b.kind == RecordingReportWriter::Block::Landscape)
            out << "landscape";
        else if (b.kind == RecordingReportWriter::Block::Portrait)
            out << "portrait";
        else if (b.kind == RecordingReportWriter::Block::Title && opened) {
            out << QString(b.text).remove(u'\r');
            opened = false;
        }
    }
    return out;
}

int count(const RecordingReportWriter& w, RecordingReportWriter::Block::Kind kind) {
    return int(std::count_if(w.blocks().begin(), w.blocks().end(),
                             [kind](const auto& b) { return b.kind == kind; }));
}

TEST(VariantReport, WritesEveryWindowInTheOrderOfADesign) {
    DemoWindows demo;
    TDataModule1& dm = demo.dm;
    // Somewhere else than the first rows: the document moves them and brings them back.
    dm.tblProj_Inv().moveTo(dm.tblProj_Inv().recordCount() - 1);
    const Bookmark load = dm.tblProj_Inv().bookmark();
    const Bookmark dcSchedule = schedulesView(dm, false).bookmark();

    RecordingReportWriter w;
    ASSERT_TRUE(writeWholeVariantReport(demo.main, w));
    const QStringList expected = {
        "Отчет по варианту расчета «Дача (апрель - сентябрь)»", "Параметры варианта расчета.",
        // The house's load: its schedule, charts and diagrams; the pump's; the DC alarm's.
        "Суточный график \"Апрель - сентябрь\".", "Суточные графики варианта расчета.",
        "Диаграмма расчетных параметров суточных графиков.",
        "Суточный график \"Апрель - сентябрь\".", "Суточные графики варианта расчета.",
        "Диаграмма расчетных параметров суточных графиков.",
        "Суточный график \"Апрель - сентябрь\".", "Суточные графики варианта расчета.",
        "Диаграмма расчетных параметров суточных графиков.", "Инверторы.", "Выбор инвертора.",
        "Выбор инвертора.", "Анализ выбора инверторов.",
        "Выбор солнечных панелей и формирование массивов.",
        "Просмотр параметров схемы солнечной батареи.", "Выбор контроллеров заряда СЭ.",
        "Выбор аккумуляторной батареи.", "Распределение максимального зарядного тока АБ.",
        "Анализ выбора аккумуляторной батареи.", "Выбор проводов (кабелей) СЭ.",
        "Выбор автоматических выключателей СЭ.", "Выбор предохранителей СЭ.", "landscape",
        "Структурная схема солнечной электростанции.", "portrait",
        "Таблица расчетной выработки солнечной электростанции.", "Анализ выбора солнечной батареи.",
        "Моделирование работы станции.", "Подбор по надежности.", "Тестирование варианта расчета.",
        "Спецификация оборудования варианта.", "Стоимость варианта.",
        "Сравнение спецификаций оборудования вариантов.", "Сравнение параметров вариантов."};
    EXPECT_EQ(reportTitles(w), expected);
    EXPECT_EQ(count(w, RecordingReportWriter::Block::Open),
              count(w, RecordingReportWriter::Block::Close));
    // The title page names the project, its author, the variant, the region and the program.
    const auto& pairs = w.blocks()[3].rows;
    ASSERT_GE(pairs.size(), 4u);
    EXPECT_EQ(pairs[0], QStringList({"Проект", kDemoProjectName}));
    EXPECT_EQ(pairs[1], QStringList({"Автор проекта", "Иванов И. И."}));
    EXPECT_EQ(pairs[2], QStringList({"Вариант расчета", "Дача (апрель - сентябрь)"}));
    EXPECT_EQ(pairs[3], QStringList({"Регион размещения солнечной электростанции", "Москва"}));
    EXPECT_TRUE(w.summary().join('\n').contains("Tovrel SES 1.1"));
    // The charts of each load name it: three loads, six captions.
    EXPECT_EQ(
        w.summary().filter("text: Нагрузка переменного напряжения: Дом: освещение и быт.").size(),
        2);
    EXPECT_EQ(w.summary().filter("text: Нагрузка постоянного напряжения АБ.").size(), 2);
    // Nothing told on the way, and the current rows are where they were.
    EXPECT_TRUE(demo.prompter.entries().empty()) << demo.prompter.texts().join('\n').toStdString();
    EXPECT_EQ(dm.tblProj_Inv().bookmark(), load);
    EXPECT_EQ(schedulesView(dm, false).bookmark(), dcSchedule);
    EXPECT_EQ(dm.tblProj1()[QStringLiteral("VarName")].asString(), "Дача (апрель - сентябрь)");
}

// What a variant has not got is not written: a new variant has no loads, no equipment and so no
// list of its own; a project of one variant has nothing to compare.
TEST(VariantReport, LeavesOutWhatTheVariantHasNot) {
    DemoWindows demo;
    TDataModule1& dm = demo.dm;
    VariantParams p = factoryFill(dm);
    p.name = QStringLiteral("Пустой");
    ASSERT_TRUE(addVariant(dm, p));
    ASSERT_EQ(dm.tblProj1()[QStringLiteral("VarName")].asString(), "Пустой");
    RecordingReportWriter w;
    ASSERT_TRUE(writeWholeVariantReport(demo.main, w));
    EXPECT_EQ(reportTitles(w),
              QStringList({"Отчет по варианту расчета «Пустой»", "Параметры варианта расчета.",
                           "Тестирование варианта расчета.",
                           "Сравнение спецификаций оборудования вариантов.",
                           "Сравнение параметров вариантов."}));

    // Only the weather station left: everything of its own, no comparison.
    for (const char* name : {"Пустой", "Дача (апрель - сентябрь)"}) {
        ASSERT_TRUE(dm.tblProj1().locate(QStringLiteral("VarName"), QString::fromUtf8(name)));
        demo.prompter.answer(true);
        ASSERT_TRUE(demo.main.shell().deleteVariant());
    }
    ASSERT_EQ(dm.tblProj1().recordCount(), 1);
    w.clear();
    ASSERT_TRUE(writeWholeVariantReport(demo.main, w));
    const QStringList titles = reportTitles(w);
    EXPECT_EQ(titles.first(), "Отчет по варианту расчета «Метеостанция (круглый год)»");
    EXPECT_EQ(titles.last(), "Стоимость варианта.");
    EXPECT_TRUE(titles.filter("Сравнение").isEmpty());
    EXPECT_EQ(titles.count("Выбор инвертора."), 1); // the laptop's; the station's sensors are DC
}

// A schedule is written through the dialog of the variant's load-entry mode; one typed by its
// figures (mode 0) has no curve, so no schedule chart, only the diagram.
TEST(VariantReport, WritesEachScheduleAsTheDialogOfItsModeShowsIt) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        DemoWindows demo;
        TDataModule1& dm = demo.dm;
        VariantParams p = factoryFill(dm);
        p.name = QStringLiteral("Шкаф");
        p.set(QStringLiteral("ParamNagr"), QString::number(mode));
        ASSERT_TRUE(addVariant(dm, p));
        ScheduleDraft fan;
        fan.name = QStringLiteral("Вентилятор");
        fan.from = QStringLiteral("июнь");
        fan.to = QStringLiteral("август");
        fan.intervals = {{QStringLiteral("0"), QStringLiteral("24"), QStringLiteral("38")}};
        const MonthlyResult r = monthlyRows(parseIntervals(fan.intervals), fan.from, fan.to,
                                            readScheduleInputs(dm, false));
        fan.wpSut = r.params.wpSut;
        fan.pnom = r.params.pnom;
        fan.pmax = r.params.pmax;
        fan.peak = 38;
        fan.monthly = r.rows;
        ASSERT_TRUE(addSchedule(dm, false, fan));

        RecordingReportWriter w;
        ASSERT_TRUE(writeWholeVariantReport(demo.main, w));
        QStringList expected = {"Отчет по варианту расчета «Шкаф»", "Параметры варианта расчета.",
                                "Суточный график \"Вентилятор\"."};
        if (mode != 0)
            expected << "Суточные графики варианта расчета.";
        expected << "Диаграмма расчетных параметров суточных графиков."
                 << "Анализ выбора аккумуляторной батареи."
                 << "Анализ выбора солнечной батареи."
                 << "Тестирование варианта расчета."
                 << "Сравнение спецификаций оборудования вариантов."
                 << "Сравнение параметров вариантов.";
        EXPECT_EQ(reportTitles(w), expected);
        // The schedule's own figures, as its dialog shows them.
        EXPECT_TRUE(w.summary().join('\n').contains("Вентилятор"))
            << w.summary().join('\n').toStdString();
        EXPECT_TRUE(demo.prompter.entries().empty())
            << demo.prompter.texts().join('\n').toStdString();
    }
}

// "Отмена" of the progress stops the writing before the next report; nothing is saved.
TEST(VariantReport, StoppedByTheProgressSavesNothing) {
    DemoWindows demo;
    QTemporaryDir tmp;
    const QString path = tmp.filePath("отчет.odt");
    QStringList seen;
    const QString saved =
        saveWholeVariantReport(demo.main, path, [&seen](int part, int parts, const QString& what) {
            seen << QStringLiteral("%1/%2 %3").arg(part).arg(parts).arg(what);
            return part < 3;
        });
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], QStringLiteral("1/%1 Параметры варианта расчета")
                           .arg(variantReportParts(demo.main).size()));
}

// The command: enabled with a variant; asks where to save, writes, and tells the path; a
// cancelled choice writes nothing.
TEST(VariantReport, MainWindowCommandAsksWritesAndTells) {
    DemoWindows demo;
    QAction* action = demo.main.action(Command::VarReport);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->text(), "Отчет по варианту...");
    QTemporaryDir tmp;
    demo.prompter.choosePath(std::nullopt);
    demo.main.run(Command::VarReport);
    ASSERT_EQ(demo.prompter.entries().size(), 1u);
    EXPECT_TRUE(demo.prompter.entries()[0].text.contains("Отчет по варианту расчета «Дача"))
        << demo.prompter.entries()[0].text.toStdString();
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());

    const QString path = tmp.filePath("дача.docx");
    demo.prompter.choosePath(path);
    demo.main.run(Command::VarReport);
    ASSERT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_EQ(demo.prompter.texts().last(),
              "Отчет сохранен в файле:\n" + QDir::toNativeSeparators(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto entries = readZip(file.readAll());
    ASSERT_TRUE(entries.has_value());
    EXPECT_TRUE(std::any_of(entries->begin(), entries->end(),
                            [](const auto& e) { return e.first == "word/document.xml"; }));
}

class DataToolReport : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApp();
        ASSERT_TRUE(m_tmp.isValid());
        const ToolResult r = tool({"init", "--demo", dir()});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    QString dir() const { return m_tmp.filePath("Data"); }
    QString out(const QString& name) const { return m_tmp.filePath(name); }
    QTemporaryDir m_tmp;
};

TEST_F(DataToolReport, RefusesBadArgumentsAndWritesNothing) {
    const struct {
        QStringList args;
        int code;
        const char* says;
    } cases[] = {
        {{"report", dir(), out("r.odt")}, 2, "Укажите --variant"},
        {{"report", dir(), "--variant", "x", "--format", "odt", out("r.odt")},
         2,
         "некорректное значение для --variant"},
        {{"report", dir(), "--variant", "1", out("r.odt")}, 2, "Укажите --format"},
        {{"report", dir(), "--variant", "1", "--format", "doc", out("r.odt")},
         2,
         "\"doc\" - некорректное значение для --format"},
        {{"report", dir(), "--variant", "1", "--format", "pdf", out("r.odt")},
         2,
         "оканчивается на .odt, а формат отчета - pdf"},
        {{"report", dir(), "--variant", "1", "--format", "odt"}, 2, "Неверное число аргументов"},
        {{"report", dir(), "--variant", "1", "--format", "odt", m_tmp.path()},
         2,
         "это папка: укажите имя файла отчета"},
        {{"report", dir(), "--variant", "99", "--format", "odt", out("r.odt")},
         1,
         "Вариант с кодом 99 не найден."},
        {{"report", out("нет"), "--variant", "1", "--format", "odt", out("r.odt")}, 1, "не найден"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolResult r = tool(c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_FALSE(r.err.trimmed().isEmpty());
        EXPECT_FALSE(QFile::exists(out("r.odt")));
        EXPECT_FALSE(QFile::exists(out("r.odt.pdf")));
    }
}

TEST_F(DataToolReport, WritesTheVariantsDocumentWholeOrNotAtAll) {
    // The format's ending is added to a name without one.
    const ToolResult r =
        tool({"report", dir(), "--variant", "2", "--format", "pdf", out("станция")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString pdf = out("станция.pdf");
    EXPECT_TRUE(r.out.contains("Отчет по варианту 2 \"Метеостанция (круглый год)\""))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Отчет записан в файл " + QDir::toNativeSeparators(pdf)));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");

    // A disk that fills up on the way: told, and no file under the name (nor a piece of one).
    const ToolResult full =
        tool({"report", dir(), "--variant", "1", "--format", "odt", out("дача.odt")}, 64);
    EXPECT_NE(full.code, 0);
    EXPECT_TRUE(full.err.contains("Не удалось записать файл")) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains("на диске нет места")) << full.err.toStdString();
    EXPECT_FALSE(QFile::exists(out("дача.odt")));
}

// LibreOffice's figures of a document it opened: pages and tables.
struct Statistics {
    int pages = -1;
    int tables = -1;
    bool operator==(const Statistics&) const = default;
};
void PrintTo(const Statistics& s, std::ostream* os) {
    *os << s.pages << " pages, " << s.tables << " tables";
}

// The DOCX of a whole variant reads in LibreOffice as the ODT does: as many pages (of the PDF
// it lays out) and tables (in the statistics of the text document it saves).
TEST(VariantReportInLibreOffice, DocxHasThePagesAndTablesOfTheOdt) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (soffice.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "LibreOffice or pdfinfo is not installed";
    DemoWindows demo;
    QTemporaryDir tmp;
    // Two names, so that one LibreOffice run per format converts both.
    const QString odt = saveWholeVariantReport(demo.main, tmp.filePath("дача.odt"));
    const QString docx = saveWholeVariantReport(demo.main, tmp.filePath("дача-docx.docx"));
    ASSERT_FALSE(odt.isEmpty());
    ASSERT_FALSE(docx.isEmpty());
    for (const char* format : {"pdf", "odt"}) {
        QProcess convert;
        convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") +
                                    tmp.filePath(QStringLiteral("profile")),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                QString::fromLatin1(format), QStringLiteral("--outdir"),
                                tmp.filePath(QString::fromLatin1(format)), odt, docx});
        ASSERT_TRUE(convert.waitForFinished(300000));
    }
    const auto statistics = [&](const QString& base) {
        Statistics s;
        QProcess info;
        info.start(pdfinfo, {tmp.filePath("pdf/" + base + ".pdf")});
        info.waitForFinished(60000);
        static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                              QRegularExpression::MultilineOption);
        const auto m = pages.match(QString::fromUtf8(info.readAllStandardOutput()));
        if (m.hasMatch())
            s.pages = m.captured(1).toInt();
        QFile f(tmp.filePath("odt/" + base + ".odt"));
        if (!f.open(QIODevice::ReadOnly))
            return s;
        const auto entries = readZip(f.readAll());
        if (!entries)
            return s;
        for (const auto& [name, data] : *entries) {
            static const QRegularExpression tables(QStringLiteral("meta:table-count=\"(\\d+)\""));
            const auto t = tables.match(QString::fromUtf8(data));
            if (name == "meta.xml" && t.hasMatch())
                s.tables = t.captured(1).toInt();
        }
        return s;
    };
    const Statistics fromOdt = statistics(QStringLiteral("дача"));
    EXPECT_GT(fromOdt.pages, 20);
    EXPECT_GT(fromOdt.tables, 30);
    EXPECT_EQ(statistics(QStringLiteral("дача-docx")), fromOdt);
}

} // namespace
