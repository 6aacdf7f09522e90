// The window kit: the button row and what its buttons do, the export path's failures, forms
// described as data, and the window table's look-up.

#include "fixture.h"

#include "document/document_report_writer.h"
#include "document/report_error.h"
#include "document/report_writer.h"
#include "widgets/dialog_buttons.h"
#include "widgets/form_rows.h"
#include "widgets/look.h"
#include "widgets/number_field.h"
#include "widgets/report_export.h"
#include "widgets/string_grid.h"
#include "widgets/windows.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

namespace ses::test {
namespace {

// A topic that will never have a page: the viewer names it.
const WindowInfo kWindow{QStringLiteral("TTest"), QStringLiteral("Проба."), 9997};

QStringList rowTexts(const DialogButtons& b) {
    QStringList texts;
    for (int i = 0; i < b.layout->count(); ++i)
        if (auto* p = qobject_cast<QPushButton*>(b.layout->itemAt(i)->widget()))
            texts << p->text();
        else if (b.layout->itemAt(i)->spacerItem())
            texts << QStringLiteral("|");
    return texts;
}

QString shownHelp(QWidget& window) {
    auto* browser = window.findChild<QTextBrowser*>();
    return browser ? browser->toPlainText() : QString();
}

TEST(ButtonRow, LaysOutItsButtonsAndWiresThem) {
    struct Case {
        const char* name;
        ButtonRow row;
        QStringList texts;
        const char* cancelName;
        bool okIsDefault;
    } cases[] = {
        {"choosing", {}, {"|", "ОК", "Отмена", "Справка..."}, "cancel", true},
        {"closing", closeRow(), {"|", "Закрыть", "Справка..."}, "close", false},
        {"own texts",
         {.ok = "OK", .cancel = "Закрыть"},
         {"|", "OK", "Закрыть", "Справка..."},
         "close",
         true},
    };
    for (Case& c : cases) {
        QDialog dialog;
        auto* command = new QPushButton(QStringLiteral("Расчет"), &dialog);
        c.row.commands = {command};
        const DialogButtons b = makeDialogButtons(&dialog, kWindow, c.row);
        EXPECT_EQ(rowTexts(b), QStringList({"Расчет"}) + c.texts) << c.name;
        EXPECT_EQ(b.cancel->objectName(), c.cancelName) << c.name;
        EXPECT_EQ(b.ok != nullptr && b.ok->isDefault(), c.okIsDefault) << c.name;
        for (QPushButton* p : dialog.findChildren<QPushButton*>())
            EXPECT_GE(p->minimumWidth(), 90) << c.name << " " << p->text().toStdString();
        if (!b.ok) { // Enter in a grid must not reach a button of a closing row
            for (QPushButton* p : {b.cancel, b.help})
                EXPECT_FALSE(p->autoDefault()) << c.name;
        }

        b.cancel->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.name;
        if (b.ok) {
            b.ok->click();
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
        }
    }
}

TEST(ButtonRow, HelpAndF1OpenTheWindowsTopic) {
    QDialog dialog;
    makeDialogButtons(&dialog, kWindow);
    ASSERT_TRUE(showActive(dialog));
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_TRUE(shownHelp(dialog).contains("Раздел справки 9997 пока не написан."));

    QDialog other;
    const DialogButtons o = makeDialogButtons(&other, {QString(), QString(), 9996});
    o.help->click();
    EXPECT_TRUE(shownHelp(other).contains("Раздел справки 9996 пока не написан."));

    QDialog none;
    const DialogButtons n = makeDialogButtons(&none, {QString(), QString(), -1});
    EXPECT_EQ(n.help, nullptr);
    ASSERT_TRUE(showActive(none));
    QTest::keyClick(&none, Qt::Key_F1);
    EXPECT_EQ(none.findChild<QTextBrowser*>(), nullptr);
}

TEST(ExportReport, AFailedReportIsToldAndTheCursorComesBack) {
    RecordingPrompter prompter;
    exportReport(prompter, QString(), [](ReportWriter& w) {
        w.openReport();
        throw ReportError(QStringLiteral("Не удалось записать отчет."));
    });
    EXPECT_EQ(prompter.texts(), QStringList({"Не удалось записать отчет."}));
    EXPECT_EQ(prompter.entries().front().kind, RecordingPrompter::Kind::Error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Any other failure goes on to the application's boundary, the cursor restored all the same.
    EXPECT_THROW(
        exportReport(prompter, QString(), [](ReportWriter&) { throw std::logic_error("broken"); }),
        std::logic_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(prompter.entries().size(), 1u);
}

// Catches what the export would open in the desktop's application.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

// The report goes where the prompter's save question says, after its title; cancelled, nothing
// is written, opened or told.
TEST(ExportReport, SavesWhereTheUserSaysOrNowhere) {
    QTemporaryDir tmp;
    OpenedFiles opened;
    const auto write = [](ReportWriter& w) {
        w.openReport();
        w.writeTitle(QStringLiteral("Спецификация оборудования варианта.\r"));
    };
    RecordingPrompter prompter;
    const QString chosen = tmp.filePath(QStringLiteral("отчеты/моя спецификация.odt"));
    prompter.choosePath(chosen);
    // The document is headed with the line given.
    QString header;
    inspectExports([&](const DocumentReportWriter& w) { header = w.pageHeader(); });
    exportReport(prompter, QStringLiteral("Проект: Дом. Вариант: Лето."), write);
    inspectExports({});
    EXPECT_EQ(header, QStringLiteral("Проект: Дом. Вариант: Лето."));
    ASSERT_EQ(prompter.entries().size(), 2u) << prompter.last().toStdString();
    EXPECT_EQ(prompter.entries()[0].kind, RecordingPrompter::Kind::SavePath);
    const QFileInfo proposed(prompter.entries()[0].text);
    EXPECT_EQ(proposed.absolutePath(), DocumentReportWriter::defaultReportsDir());
    EXPECT_TRUE(
        proposed.fileName().startsWith(QStringLiteral("Спецификация оборудования варианта 20")))
        << proposed.fileName().toStdString();
    EXPECT_EQ(prompter.last(), QStringLiteral("Отчет сохранен в файле:\n") + chosen);
    EXPECT_EQ(opened.paths, QStringList{chosen});
    EXPECT_GT(QFileInfo(chosen).size(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    prompter.clear();
    prompter.choosePath(std::nullopt);
    exportReport(prompter, QString(), write);
    ASSERT_EQ(prompter.entries().size(), 1u);
    EXPECT_EQ(prompter.entries()[0].kind, RecordingPrompter::Kind::SavePath);
    EXPECT_EQ(opened.paths.size(), 1);
    EXPECT_EQ(QDir(tmp.filePath(QStringLiteral("отчеты"))).count(), 3u); // ".", ".." and the one
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ShownRows, FieldsByNameAndTheirReportLabels) {
    QWidget window;
    auto* form = new QFormLayout(&window);
    ShownRows rows;
    rows.add(form,
             {{QStringLiteral("P"), QStringLiteral("Мощность панели, Вт:")},
              {QStringLiteral("scale"), QStringLiteral("Масштаб:"), QStringLiteral("пиксель/м")}},
             {80, true});
    ASSERT_EQ(form->rowCount(), 2);
    rows.setText(QStringLiteral("P"), QStringLiteral("200"));
    rows.setText(QStringLiteral("scale"), QStringLiteral("30"));
    rows.setText(QStringLiteral("nosuch"), QStringLiteral("1")); // ignored
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("P"))->text(), "200");
    // A compact figure: fixed at no less than the look's width, right-aligned.
    QLabel* p = rows.field(QStringLiteral("P"));
    EXPECT_GE(p->minimumWidth(), 80);
    EXPECT_EQ(p->minimumWidth(), p->maximumWidth());
    EXPECT_TRUE(p->alignment() & Qt::AlignRight);
    const auto pairs = rows.pairs({"P", "scale"});
    ASSERT_EQ(pairs.size(), 2u);
    using Pair = std::pair<QString, QString>;
    EXPECT_EQ(pairs[0], Pair("Мощность панели, Вт", "200"));
    EXPECT_EQ(pairs[1], Pair("Масштаб, пиксель/м", "30"));
    // The unit stands after the field, in the field's row.
    auto* line = qobject_cast<QHBoxLayout*>(form->itemAt(1, QFormLayout::FieldRole)->layout());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(line->itemAt(1)->widget())->text(), "пиксель/м");
    rows.clear();
    EXPECT_TRUE(rows.text(QStringLiteral("P")).isEmpty());
}

TEST(WindowTable, NamesAndCaptionsTheWindow) {
    QDialog dialog;
    const WindowInfo& info = setUpWindow(&dialog, QStringLiteral("TSelSPFrm"));
    EXPECT_EQ(dialog.objectName(), "TSelSPFrm");
    EXPECT_EQ(dialog.windowTitle(), "Выбор солнечной батареи.");
    EXPECT_EQ(info.helpTopic, 53);
    EXPECT_THROW(windowInfo(QStringLiteral("TNoSuchForm")), std::logic_error);
}

TEST(Look, NumberTexts) {
    for (const char* yes : {"0", "2693", "-0,47", "8,75", "1 234,5", "+3", "12,5 %", "0.5",
                            "12 345,60 руб.", "99,5 USD"})
        EXPECT_TRUE(isNumberText(QString::fromUtf8(yes))) << yes;
    for (const char* no : {"", " ", "-", ",", "СП-М-300-24", "12 В", "0 - 9,27; 14,73 - 24", "+",
                           "январь", "1956 x 992", "руб.", "12 345,60 руб. (без цены: 1 поз.)"})
        EXPECT_FALSE(isNumberText(QString::fromUtf8(no))) << no;
    EXPECT_TRUE(alignmentFor(QStringLiteral("8,75")) & Qt::AlignRight);
    EXPECT_TRUE(alignmentFor(QStringLiteral("юг")) & Qt::AlignLeft);
}

TEST(Look, ProblemsNameWhatBreaksTheRules) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* left = new QLineEdit(QStringLiteral("2693"), &dialog);
    left->setObjectName(QStringLiteral("power"));
    layout->addWidget(left);
    auto* name = new QLineEdit(QStringLiteral("Массив 1"), &dialog); // a text may stay left
    layout->addWidget(name);
    auto* empty = new NumberField(&dialog); // right-aligned from birth, even empty
    layout->addWidget(empty);
    auto* grid = new QTableWidget(2, 2, &dialog);
    grid->setObjectName(QStringLiteral("arrays"));
    grid->setItem(0, 0, cellItem(QStringLiteral("Массив 1")));
    grid->setItem(0, 1, cellItem(QStringLiteral("73,8")));
    grid->setItem(1, 1, new QTableWidgetItem(QStringLiteral("9"))); // built by hand: left
    layout->addWidget(grid);
    dialog.resize(400, 300);

    QStringList problems = lookProblems(&dialog, QStringLiteral("W"));
    ASSERT_EQ(problems.size(), 2) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].startsWith("W: ") && problems[0].contains("power"));
    EXPECT_TRUE(problems[1].contains("\"9\"") && problems[1].contains("(2, 2)") &&
                problems[1].contains("arrays"));

    left->setAlignment(Qt::AlignRight);
    grid->item(1, 1)->setTextAlignment(alignmentFor(QStringLiteral("9")));
    EXPECT_TRUE(lookProblems(&dialog, QStringLiteral("W")).isEmpty());

    // A dialog with its title bar must fit the work area of a 1366 x 768 screen.
    dialog.resize(1111, 745);
    problems = lookProblems(&dialog, QStringLiteral("W"));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("1111 x 775"));
    dialog.resize(1366, kWorkArea.height() - kTitleBarHeight);
    EXPECT_TRUE(lookProblems(&dialog, QStringLiteral("W")).isEmpty());
}

// Texts are shown whole: captions, buttons, read-only values and table cells that do not fit
// are named; a small button whose text fits, an editable field, a wrapping caption and a cell
// spanning enough columns are not.
TEST(Look, TextsThatDoNotFitAreNamed) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    const QString longText = QStringLiteral("Стартовый набор: Предохранители А");
    auto* caption = new QLabel(longText, &dialog);
    caption->setFixedWidth(60);
    auto* value = new QLineEdit(longText, &dialog);
    value->setObjectName(QStringLiteral("company"));
    value->setReadOnly(true);
    value->setFixedWidth(90);
    auto* button = new QPushButton(QStringLiteral("Из справочника..."), &dialog);
    button->setFixedWidth(50);
    auto* dots = new QPushButton(QStringLiteral("..."), &dialog);
    dots->setFixedWidth(32);
    auto* typed = new QLineEdit(longText, &dialog); // typed into: it scrolls
    typed->setFixedWidth(90);
    auto* wrapped = new QLabel(longText, &dialog);
    wrapped->setWordWrap(true);
    wrapped->setFixedWidth(60);
    // A cell that does not fit its column is cut; spanning two columns it fits.
    auto* table = new QTableWidget(2, 2, &dialog);
    table->setObjectName(QStringLiteral("remarks"));
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Одновременный пуск")));
    table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Одновременный пуск")));
    table->setSpan(1, 0, 1, 2);
    table->setColumnWidth(0, 80);
    table->setColumnWidth(1, 80);
    for (QWidget* w :
         std::initializer_list<QWidget*>{caption, value, button, dots, typed, wrapped, table})
        layout->addWidget(w);
    dialog.resize(400, 300);

    const QStringList problems = lookProblems(&dialog, QStringLiteral("W"));
    ASSERT_EQ(problems.size(), 4) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems.filter("company").size() == 1 && problems.filter(longText).size() == 2);
    EXPECT_EQ(problems.filter("Из справочника...").size(), 1);
    EXPECT_EQ(problems.filter("remarks").size(), 1);
    // Wide enough for its longest word, the remark wraps whole once its row holds two lines.
    table->setColumnWidth(0, 120);
    table->setRowHeight(0, table->fontMetrics().height() + 2);
    EXPECT_EQ(lookProblems(&dialog, QStringLiteral("W")).filter("remarks").size(), 1);
    table->resizeRowsToContents();
    EXPECT_EQ(lookProblems(&dialog, QStringLiteral("W")).filter("remarks").size(), 0);

    // The main window may be made smaller only down to a size that fits the screen.
    QMainWindow main;
    auto* tall = new QWidget(&main);
    tall->setMinimumSize(400, kWorkArea.height());
    main.setCentralWidget(tall);
    EXPECT_EQ(lookProblems(&main, QStringLiteral("M")).size(), 1);
    tall->setMinimumSize(400, 300);
    EXPECT_TRUE(lookProblems(&main, QStringLiteral("M")).isEmpty());
}

// A grid shows every figure whole or lets the user scroll to it: a title cut by its column, columns
// or rows beyond the viewport with no scroll bar, and a grid cut off by the window are named.
TEST(Look, GridsThatHideFiguresAreNamed) {
    QDialog dialog;
    dialog.setFixedSize(700, 560);
    auto* layout = new QHBoxLayout(&dialog);
    auto* grid = new QTableWidget(12, 4, &dialog);
    grid->setObjectName(QStringLiteral("monthly"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Месяц"), QStringLiteral("Tсут.бс, час."),
                                     QStringLiteral("Wсут.бс, Вт*ч."),
                                     QStringLiteral("Wмакс.бс, Вт*ч")});
    for (int r = 0; r < 12; ++r)
        grid->setItem(r, 3, cellItem(QStringLiteral("1068")));
    grid->verticalHeader()->hide();
    grid->resizeColumnsToContents();
    grid->setFixedSize(200, 150);
    layout->addWidget(grid);
    ASSERT_TRUE(showActive(dialog));
    const auto problems = [&] { return lookProblems(&dialog, QStringLiteral("W")); };
    // Scroll bars as needed: all of it can be reached.
    EXPECT_TRUE(problems().isEmpty()) << problems().join('\n').toStdString();

    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QApplication::processEvents();
    QStringList found = problems();
    ASSERT_EQ(found.size(), 2) << found.join('\n').toStdString();
    EXPECT_TRUE(found[0].contains("столбцы таблицы \"monthly\"")) << found[0].toStdString();
    EXPECT_TRUE(found[1].contains("строки таблицы \"monthly\"")) << found[1].toStdString();

    // Wide and tall enough, but a title cut by a narrowed column.
    grid->setFixedSize(grid->horizontalHeader()->length() + 2 * grid->frameWidth(),
                       grid->horizontalHeader()->height() + grid->verticalHeader()->length() +
                           2 * grid->frameWidth());
    grid->setColumnWidth(1, 30);
    QApplication::processEvents();
    found = problems();
    ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
    EXPECT_TRUE(found[0].contains("заголовок \"Tсут.бс, час.\"")) << found[0].toStdString();
    grid->resizeColumnToContents(1);
    QApplication::processEvents();
    EXPECT_TRUE(problems().isEmpty()) << problems().join('\n').toStdString();

    // Placed past the window's edge, its last column is out of sight.
    layout->removeWidget(grid);
    grid->move(dialog.width() - 100, 10);
    QApplication::processEvents();
    found = problems();
    ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
    EXPECT_TRUE(found[0].contains("обрезана окном")) << found[0].toStdString();
}

// A picture pane at its default scale must fit its pane and fill at least half of it one way:
// too large, too small in both directions, and fitting panes are told apart; a scale set by hand
// and a list-like picture taller than its pane are let pass.
TEST(Look, DrawingsMustFitTheirPanes) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* area = new QScrollArea(&dialog);
    area->setObjectName(QStringLiteral("scheme"));
    area->setWidgetResizable(true);
    auto* label = new QLabel(area);
    area->setWidget(label);
    layout->addWidget(area);
    dialog.resize(500, 400);
    dialog.show();
    QApplication::processEvents();
    const QSize room = area->maximumViewportSize();
    const auto showing = [&](QSize size) {
        QPixmap picture(size);
        picture.fill(Qt::white);
        label->setPixmap(picture);
        return drawingProblems(&dialog, QStringLiteral("W: "));
    };
    struct Case {
        QSize size;
        const char* fault; // a word of the line, or null for none
    } cases[] = {
        {room, nullptr},
        {QSize(room.width() + 1, 10), "не помещается"},
        {QSize(10, room.height() + 1), "не помещается"},
        {QSize(room.width() / 2 - 1, room.height() / 2 - 1), "меньше половины"},
        {QSize(room.width() / 2 + 1, 10), nullptr},
        {QSize(10, room.height() / 2 + 1), nullptr},
    };
    for (const Case& c : cases) {
        const QStringList problems = showing(c.size);
        if (!c.fault) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(problems.size(), 1) << c.size.width() << " x " << c.size.height();
        EXPECT_TRUE(problems[0].startsWith("W: ") && problems[0].contains("scheme") &&
                    problems[0].contains(QString::fromUtf8(c.fault)))
            << problems[0].toStdString();
    }
    // The whole look check includes it.
    showing(room * 2);
    EXPECT_EQ(lookProblems(&dialog, QStringLiteral("W")).filter("scheme").size(), 1);

    area->setProperty(kScaleSetByHand, true);
    EXPECT_TRUE(showing(room * 2).isEmpty());
    area->setProperty(kScaleSetByHand, false);
    area->setProperty(kScrollsDown, true);
    EXPECT_TRUE(showing(QSize(room.width(), room.height() * 3)).isEmpty());
    EXPECT_EQ(showing(QSize(room.width() + 1, 10)).size(), 1);
    EXPECT_EQ(showing(QSize(room.width() / 2 - 1, room.height() * 3)).size(), 1);
    // A pane with its message in place of a picture is not a picture.
    label->setText(QStringLiteral("Рисунок появится после расчета."));
    EXPECT_TRUE(drawingProblems(&dialog, QStringLiteral("W: ")).isEmpty());
}

// Read-only fields are on the window's colour, fields that take typing on the usual white; a
// field that turns read-only takes the look at once.
TEST(Look, ReadOnlyFieldsLookAlike) {
    installReadOnlyLook(qApp);
    QDialog dialog;
    auto* value = valueField(&dialog);
    auto* typed = new QLineEdit(&dialog);
    dialog.show();
    QApplication::processEvents();
    const QPalette usual = QApplication::palette(typed);
    EXPECT_EQ(value->palette().color(QPalette::Base), usual.color(QPalette::Window));
    EXPECT_EQ(typed->palette().color(QPalette::Base), usual.color(QPalette::Base));
    typed->setReadOnly(true);
    EXPECT_EQ(typed->palette().color(QPalette::Base), usual.color(QPalette::Window));
    typed->setReadOnly(false);
    EXPECT_EQ(typed->palette().color(QPalette::Base), usual.color(QPalette::Base));
}

// A tool bar too narrow for its buttons hides the rest behind "»": the buttons hidden are named.
TEST(Look, ToolButtonsHiddenInTheOverflowAreNamed) {
    QMainWindow main;
    auto* bar = main.addToolBar(QStringLiteral("Команды"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (int i = 1; i <= 12; ++i)
        bar->addAction(QStringLiteral("Команда номер %1").arg(i));
    main.setCentralWidget(new QWidget(&main));
    main.resize(400, 300);
    main.show();
    QApplication::processEvents();
    const QStringList problems = lookProblems(&main, QStringLiteral("M"));
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains("\"Команды\"") && problems[0].contains("Команда номер 12"))
        << problems[0].toStdString();
    EXPECT_FALSE(problems[0].contains("Команда номер 1,"));

    main.resize(3000, 300);
    QApplication::processEvents();
    EXPECT_TRUE(lookProblems(&main, QStringLiteral("M")).isEmpty());
}

TEST(Look, StringGridAlignsEachCellByItsText) {
    StringGrid grid;
    grid.setFixedRow(true);
    grid.setColCount(2);
    grid.setRowCount(2);
    grid.setCell(0, 1, QStringLiteral("юг"));
    grid.setCell(1, 1, QStringLiteral("юг"));
    grid.setCell(1, 1, QStringLiteral("180")); // rewritten: the alignment follows the text
    EXPECT_TRUE(grid.item(0, 0)->textAlignment() & Qt::AlignLeft);
    EXPECT_TRUE(grid.item(0, 1)->textAlignment() & Qt::AlignRight);
    EXPECT_TRUE(lookProblems(&grid, QStringLiteral("grid")).isEmpty());
}

} // namespace
} // namespace ses::test

#include "test_kit.moc"
