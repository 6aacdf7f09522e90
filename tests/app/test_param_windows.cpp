// The program-settings dialog, the reports' save dialog and the battery-room catalog over a fresh
// database with the starter catalogs, offscreen.

#include "../data/fixture.h"

#include "app/ui/app_prompter.h"
#include "app/ui/param_form.h"
#include "data/data_dir.h"
#include "refbooks/temp_ab_form.h"
#include "widgets/bound_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace ses;
using namespace ses::test;

namespace {

// Each test gets a fresh data directory with the starter catalogs; reopen() comes after the
// directory is filled so the tables are opened over it.
class StarterDbTest : public DbTest {
protected:
    void SetUp() override {
        ensureApp();
        ASSERT_TRUE(m_tmp.isValid());
        initDataDirectory(dir(), InitContent::StarterCatalogs);
        reopen();
    }
    // B of the first region's January row, as stored.
    QString januaryTilt() {
        // region1 is searched only after region0 stands on its first row, so the month found
        // belongs to the first region.
        tbl("region0").first();
        View& months = tbl("region1");
        EXPECT_TRUE(months.locate("MonthName", QStringLiteral("январь")));
        return months["B"].asString();
    }
};

using ParamFormTest = StarterDbTest;

TEST_F(ParamFormTest, SavesANewRowAndRecomputesTheTiltsForANewDay) {
    ASSERT_TRUE(tbl("param").isEmpty());
    ASSERT_EQ(januaryTilt(), "74"); // latitude 53,75 on day 22
    TParamFrm form(*dm, prompter);
    // A zero-delay timer edits and accepts once run() has entered the dialog's loop; called before
    // run() the edits would come before the form loaded.
    QTimer::singleShot(0, &form, [&] {
        form.findChild<QLineEdit*>("SutGr_Pnom_Time")->setText("45");
        // Changing the day to 1 makes saving recompute the tilts: January's goes from 74 to 77.
        form.findChild<QComboBox*>("OptimUgolDay")->setCurrentText("1");
        form.accept();
    });
    EXPECT_TRUE(form.run());
    EXPECT_TRUE(prompter.entries().empty()) << prompter.last().toStdString();
    ASSERT_EQ(tbl("param").recordCount(), 1);
    EXPECT_EQ(tbl("param")["SutGr_Pnom_Time"].asInteger(), 45);
    // Not edited, yet stored as 10 from the form's own value.
    EXPECT_EQ(tbl("param")["SutGr_Pmax_Time"].asInteger(), 10);
    EXPECT_EQ(tbl("param")["OptimUgolDay"].asInteger(), 1);
    EXPECT_EQ(januaryTilt(), "77");
}

TEST_F(ParamFormTest, RefusedEntriesSaveNothing) {
    TParamFrm form(*dm, prompter);
    // load() without run(): the form is not modal, so accept() can be called directly and its
    // refusal inspected.
    form.load();
    form.findChild<QLineEdit*>("SutGr_Pnom_Time")->setText("10");
    // A nominal duration of 10 below the maximum's 30 is refused with the message below.
    form.findChild<QLineEdit*>("SutGr_Pmax_Time")->setText("30");
    form.findChild<QComboBox*>("OptimUgolDay")->setCurrentText("1");
    form.accept();
    EXPECT_EQ(prompter.last(),
              "Значение \"Длительность номинальной нагрузки более, мин.\" не должно быть меньше "
              "значения параметра \"Длительность максимальной нагрузки не более, мин.\".");
    EXPECT_NE(form.result(), QDialog::Accepted);
    // A refused accept writes neither the settings row nor new tilts.
    EXPECT_TRUE(tbl("param").isEmpty());
    EXPECT_EQ(januaryTilt(), "74");
}

// The program's save dialog proposes the type of document chosen in it last, also after the
// program is started again.
TEST_F(ParamFormTest, TheSaveDialogProposesTheTypeChosenLast) {
    // The proposed name ends in .odt; the returned path shows whether the chosen type replaced
    // that extension.
    const QString proposed = m_tmp.path() + "/Спецификация 2024-03-05 14-07-09.odt";
    // Opens the dialog of `prompter`, notes its type and name, picks the type at `pick` (none
    // when negative) and saves.
    const auto save = [&](ApplicationPrompter& app, int pick, QString& filter, QString& name) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            filter = dialog->selectedNameFilter();
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(combo, nullptr);
            ASSERT_NE(edit, nullptr);
            name = edit->text();
            if (pick >= 0) {
                combo->setCurrentIndex(pick);
                // setCurrentIndex does not emit textActivated, which Qt emits only on user action,
                // so the test emits it to make the dialog react as to a pick.
                emit combo->textActivated(combo->itemText(pick));
            }
            static_cast<QDialog*>(dialog)->accept();
        });
        return app.savePath(proposed);
    };
    QString filter, name;
    {
        ApplicationPrompter app;
        app.setSettings(&tbl("param"));
        EXPECT_EQ(save(app, 2, filter, name),
                  m_tmp.path() + "/Спецификация 2024-03-05 14-07-09.pdf");
        EXPECT_EQ(filter, "Текстовый документ ODF (*.odt)");
        EXPECT_EQ(name, "Спецификация 2024-03-05 14-07-09.odt");
    }
    reopen();
    ApplicationPrompter app;
    app.setSettings(&tbl("param"));
    // With no pick the dialog's proposed type, now PDF, is accepted as it stands.
    EXPECT_EQ(save(app, -1, filter, name), m_tmp.path() + "/Спецификация 2024-03-05 14-07-09.pdf");
    EXPECT_EQ(filter, "Документ PDF (*.pdf)");
    EXPECT_EQ(name, "Спецификация 2024-03-05 14-07-09.pdf");
}

class RoomsFormTest : public StarterDbTest {
protected:
    void SetUp() override {
        StarterDbTest::SetUp();
        form = std::make_unique<TsTempABF>(*dm, prompter);
    }
    void TearDown() override { form.reset(); }
    // Moves the rooms table; its months appear in sTempAB1.
    bool toRoom(int row) { return tbl("sTempAB0").moveTo(row); }
    std::unique_ptr<TsTempABF> form;
};

TEST_F(RoomsFormTest, StaysOpenOnARoomWithMissingMonths) {
    ASSERT_TRUE(toRoom(1));
    ASSERT_TRUE(tbl("sTempAB1").locate("MonthName", QStringLiteral("март")));
    // Removing March leaves the second room with 11 months.
    ASSERT_TRUE(tbl("sTempAB1").remove());
    ASSERT_TRUE(toRoom(0));
    form->show();
    form->done(QDialog::Rejected); // "Закрыть" and the window's close button end here
    EXPECT_EQ(prompter.last(),
              "Таблица \"Температура эксплуатации АБ\" должна содержать по 12 записей для каждого "
              "помещения размещения АБ - по 1 записи для каждого месяца года. Для помещения "
              "\"Неотапливаемое помещение (климат Москвы)\" таких записей только 11. Введите "
              "записи для недостающих месяцев.");
    EXPECT_TRUE(form->isVisible());
    // Closing is refused and the form is left on the second room, the one the message names.
    EXPECT_EQ(tbl("sTempAB0").recNo(), 1);

    ASSERT_TRUE(add(tbl("sTempAB1"), {{"MonthName", "март"}, {"TempAB", "2,6"}}));
    ASSERT_TRUE(toRoom(0)); // the walk ends on the last room; closing returns here
    prompter.clear();
    form->done(QDialog::Rejected);
    // With all twelve months present, closing gives no message and hides the form.
    EXPECT_TRUE(prompter.entries().empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(tbl("sTempAB0").recNo(), 0);
}

TEST_F(RoomsFormTest, ChoosingReturnsTheRoomAndItsTwelveTemperatures) {
    const QString room = QStringLiteral("Уличный шкаф (климат Москвы)");
    QTimer::singleShot(0, form.get(), [&] {
        // choose() puts the grid on the named room, here the third row, before the dialog shows.
        EXPECT_EQ(form->roomsGrid()->currentIndex().row(), 2);
        form->accept();
    });
    const auto choice = form->choose(room);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->room, room);
    // Twelve values in month order, January first.
    const std::vector<std::optional<double>> expected = {-7.5, -6,   -0.4, 8,   15.1, 18.7,
                                                         20.3, 18.8, 13.3, 7.1, 0.8,  -4.2};
    EXPECT_EQ(choice->temperatures, expected);

    QTimer::singleShot(0, form.get(), [&] { form->reject(); });
    // Rejecting the dialog yields no choice.
    EXPECT_FALSE(form->choose(room).has_value());
}

TEST_F(RoomsFormTest, MonthIsPickedFromTheListNeverTyped) {
    form->show();
    BoundGrid* grid = form->monthsGrid();
    View& months = tbl("sTempAB1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 0));
    // A typed key neither starts an edit nor changes the month.
    QTest::keyClick(grid, Qt::Key_5);
    EXPECT_FALSE(months.isEditing());
    EXPECT_EQ(months["MonthName"].asString(), "февраль");

    grid->edit(grid->currentIndex());
    auto* list = grid->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 12);
    list->setCurrentIndex(11);
    // As with the file dialog, activated is emitted by hand since setCurrentIndex does not emit
    // it; the pick then puts the row into editing.
    emit list->activated(11);
    EXPECT_TRUE(months.isEditing());
    EXPECT_EQ(months["MonthName"].asString(), "декабрь");
    // Cancels the edit so the pick is not stored.
    months.cancel();
}

} // namespace
