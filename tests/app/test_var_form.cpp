// The variant dialog offscreen over a fresh database: its dependent controls, where a refused
// "ОК" puts the focus, the room choice, the defaults and the three operations.

#include "../data/fixture.h"
#include "../lib/qt_print.h"

#include "app/settings.h"
#include "app/ui/var_form.h"
#include "app/variant_ops.h"
#include "lib/months.h"
#include "lib/numbers.h"
#include "storage/capacity.h"
#include "storage/capacity_store.h"
#include "widgets/number_field.h"
#include "widgets/step_buttons.h"
#include "widgets/string_grid.h"

#include "refbooks/catalog_form.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <QTest>
#include <QTimer>

using namespace ses;
using namespace ses::test;

namespace {

// Fixture over a fresh database: one project, two regions with latitudes, one catalog room with
// twelve monthly temperatures, and a variant form built over them; every test gets its own copy.
class VarFormTest : public DbTest {
protected:
    // The rows go in before the form is constructed, since the tests expect the form to show the
    // room "Подвал" and its temperatures as soon as it loads.
    void SetUp() override {
        DbTest::SetUp();
        // Variants are stored under this project row; the saves test checks that a variant's Kod0
        // matches the project's Kod.
        ASSERT_TRUE(add(tbl("project0"), {{"Name", "Дом"}}));
        // Москва is added before Абакан, yet a new variant is expected to start at Абакан, so the
        // form does not offer regions in insertion order.
        ASSERT_TRUE(add(tbl("region0"), {{"Region", "Москва"}, {"Fi", "55.833"}}));
        ASSERT_TRUE(add(tbl("region0"), {{"Region", "Абакан"}, {"Fi", "53.75"}}));
        ASSERT_TRUE(add(tbl("sTempAB0"), {{"PomName", "Подвал"}}));
        // Every month of the room is 15, which is why the tests read "15" in the temperature grid
        // of a freshly loaded form.
        for (int m = 0; m < 12; ++m)
            ASSERT_TRUE(add(tbl("sTempAB1"), {{"MonthName", monthNames()[m]}, {"TempAB", "15"}}));
        // The prompter collects every message and question the form raises; tests read them
        // through last(), texts() and entries(), and set its yes/no reply with answer().
        form = std::make_unique<TVarForm>(*dm, prompter);
    }
    void TearDown() override { form.reset(); }

    // Looks up a control by its column name and casts it to W. A missing control or one of another
    // type records a non-fatal failure naming the column and returns null.
    template <class W> W* ctl(const char* column) {
        auto* w = qobject_cast<W*>(form->control(QString::fromLatin1(column)));
        EXPECT_NE(w, nullptr) << column;
        return w;
    }
    QString text(const char* column) { return ctl<QLineEdit>(column)->text(); }
    void setText(const char* column, const QString& t) { ctl<QLineEdit>(column)->setText(t); }
    // Focus checks need an active window, because QApplication::focusWidget reports focus only
    // inside the active window; returns false if activation does not happen in time.
    bool showActive() {
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }
    // Answers the next modal dialog with one of its buttons.
    void clickLater(const QString& button) {
        QTimer::singleShot(0, [button] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            for (auto* b : dialog->findChildren<QPushButton*>())
                if (b->text() == button && b->isVisible()) {
                    b->click();
                    return;
                }
            ADD_FAILURE() << "no button " << button.toStdString();
        });
    }

    std::unique_ptr<TVarForm> form;
};

// The array voltage and boost voltage stay off until MPPT is switched on. The list still refills
// when the system voltage changes while it is disabled: 79 entries from 60 to 996 agree with a
// step of 12, since (996 − 60) / 12 + 1 = 79.
TEST_F(VarFormTest, ArrayVoltagesAndBoostVoltageFollowTheSystemAndMppt) {
    form->load(TVarForm::Layout::Variant);
    auto* umppt = ctl<QComboBox>("Umppt");
    EXPECT_FALSE(umppt->isEnabled());
    EXPECT_FALSE(ctl<NumberField>("DefUzar_Ctrl")->isEnabled());
    ctl<QComboBox>("Uses")->setCurrentText("48");
    EXPECT_EQ(umppt->count(), 79);
    EXPECT_EQ(umppt->itemText(umppt->count() - 1), "996");
    EXPECT_EQ(umppt->currentText(), "60");
    ctl<QCheckBox>("UseMPPT_Ctrl")->setChecked(true);
    EXPECT_TRUE(umppt->isEnabled());
    EXPECT_TRUE(ctl<NumberField>("DefUzar_Ctrl")->isEnabled());
    // Each step-button pair of the boost voltage is enabled together with its field.
    for (StepButtons* b : form->stepButtons("DefUzar_Ctrl"))
        EXPECT_TRUE(b->isEnabled());
}

// Three switches, each governing only its own dependents: the daily cycle, the table of the
// battery-inverter choice and the breaker basis list.
TEST_F(VarFormTest, DependentControlsFollowTheirSwitches) {
    form->load(TVarForm::Layout::Variant);
    EXPECT_FALSE(ctl<NumberField>("KolHourWithoutSun")->isEnabled()); // daily cycle is on
    ctl<QCheckBox>("SutCikl")->setChecked(false);
    EXPECT_TRUE(ctl<NumberField>("KolHourWithoutSun")->isEnabled());

    EXPECT_TRUE(ctl<QComboBox>("Sel_KL_AKB_Inv")->isEnabled());
    // Index 1 of the table choice turns the cable choice off.
    ctl<QComboBox>("Sel_Tbl_AKB_Inv")->setCurrentIndex(1);
    EXPECT_FALSE(ctl<QComboBox>("Sel_KL_AKB_Inv")->isEnabled());

    EXPECT_FALSE(ctl<NumberField>("Kzap_AV_Inv_I")->isEnabled());
    EXPECT_FALSE(ctl<NumberField>("Kzap_Pr_Inv_U")->isEnabled());
    // Basis index 2 turns on the breaker factors for current and voltage. The fuse factor under
    // its own basis list stays off.
    ctl<QComboBox>("Par_AV_AKB_Inv")->setCurrentIndex(2);
    EXPECT_TRUE(ctl<NumberField>("Kzap_AV_Inv_I")->isEnabled());
    EXPECT_TRUE(ctl<NumberField>("Kzap_AV_Inv_U")->isEnabled());
    EXPECT_FALSE(ctl<NumberField>("Kzap_Pr_Inv_U")->isEnabled());
}

// Pair indexes follow the order of a column's steps: for KdifP_SP pair 0 steps by 0,1 and pair 1
// by 0,01, so -0,47 goes to -0,48. For GlubRazryad_AKB pair 0 is 1 (95 → 96) and pair 1 is 10,
// refused at 95 because 105 would pass 100.
TEST_F(VarFormTest, StepButtonsKeepTheirBounds) {
    form->load(TVarForm::Layout::Variant);
    const struct {
        const char* column;
        int pair; // in the order of the table's steps
        bool up;
        const char* start;
        const char* expected;
    } cases[] = {
        {"KdifP_SP", 0, true, "-0,05", "-0,05"},  {"KdifP_SP", 0, false, "-0,95", "-0,95"},
        {"KdifP_SP", 1, false, "-0,47", "-0,48"}, {"GlubRazryad_AKB", 1, true, "95", "95"},
        {"GlubRazryad_AKB", 0, true, "95", "96"}, {"Poteri_AKB", 0, false, "1", "1"},
        {"Poteri_AKB", 0, false, "", "1"},        {"ZapPnom_Inv", 1, false, "5", "5"},
    };
    // Each case writes its start text, presses one button, and expects either the stepped text or
    // the start text left untouched.
    for (const auto& c : cases) {
        setText(c.column, QString::fromUtf8(c.start));
        StepButtons* b = form->stepButtons(QString::fromLatin1(c.column)).at(c.pair);
        c.up ? b->stepUp() : b->stepDown();
        EXPECT_EQ(text(c.column), QString::fromUtf8(c.expected)) << c.column << " " << c.start;
    }
    // A refused step changes nothing and says nothing: the prompter must stay empty after all the
    // cases.
    EXPECT_TRUE(prompter.texts().isEmpty());
}

// Three faults are raised one after another. Each refusal must show the fault's message, switch to
// the tab that holds it and put the focus on the place to correct.
TEST_F(VarFormTest, RefusedOkShowsTheTabAndFocusesTheField) {
    form->load(TVarForm::Layout::Variant);
    ASSERT_TRUE(showActive());
    // A coefficient of 0 is refused at "ОК", even though the step buttons can reach exactly 0.
    setText("KdifP_SP", "0");
    EXPECT_FALSE(form->checkValues());
    EXPECT_EQ(prompter.last(),
              "Значение коэффициента изменения мощности солнечных панелей должно быть больше 0.");
    // The tab caption is compared as shown, leading space included.
    EXPECT_EQ(form->tabs()->tabText(form->tabs()->currentIndex()), " СБ");
    EXPECT_EQ(QApplication::focusWidget(), form->control("KdifP_SP"));

    setText("KdifP_SP", "-0,47");
    // A disabled widget cannot take the keyboard focus in Qt, so the refusal focuses the enabled
    // basis list that governs the field instead.
    setText("Kzap_Pr_Inv_U", ""); // disabled: its basis list takes the focus
    EXPECT_FALSE(form->checkValues());
    EXPECT_EQ(prompter.last(), "Введите значение коэффициента запаса.");
    EXPECT_EQ(form->tabs()->tabText(form->tabs()->currentIndex()), "Защита");
    EXPECT_EQ(QApplication::focusWidget(), form->control("Par_Pr_AKB_Inv"));

    // The fuse factor is made valid again, so that only the grid fault below remains for
    // checkValues to find.
    setText("Kzap_Pr_Inv_U", "1,2");
    // The sunset typed into a cell still open counts.
    StringGrid* grid = form->dayLightGrid();
    // A sunrise of 8 goes into cell (1, 4). An editor is then opened on the current cell and given
    // 8, without being closed.
    grid->setCell(1, 4, "8");
    grid->setCurrentCell(3, 2);
    grid->editItem(grid->item(3, 2));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText("8");
    // The open editor's text is committed before the check, since cell (2, 4) reads "8"
    // afterwards. Sunrise 8 with sunset 8 then breaks the order rule.
    EXPECT_FALSE(form->checkValues());
    EXPECT_EQ(prompter.last(), "Время заката солнца должно быть больше времени его восхода.");
    EXPECT_EQ(grid->cell(2, 4), "8");
    // The refusal leaves the grid's current cell where it was and gives the focus to the grid
    // itself, not to the closed editor.
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(grid->currentColumn(), 2);
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

// A region added while its catalog dialog is open must appear in the region list of the next
// variant form opened with runAdd.
TEST_F(VarFormTest, ARegionAddedInItsCatalogIsOfferedToTheNextVariant) {
    TsRegForm regions(*dm, prompter);
    regions.show();
    // The row is written straight into region0 while the catalog is shown; the latitude is given
    // with a decimal comma.
    ASSERT_TRUE(add(tbl("region0"), {{"Region", "Сочи"}, {"Fi", "43,6"}}));
    regions.done(QDialog::Rejected);
    QStringList offered;
    // Runs inside runAdd's modal loop: it copies the offered regions and rejects, so runAdd
    // returns and the list can be checked.
    QTimer::singleShot(0, [&] {
        auto* box = ctl<QComboBox>("Region");
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        form->reject();
    });
    form->runAdd();
    EXPECT_TRUE(offered.contains("Сочи")) << offered.join(", ").toStdString();
}

// The room chooser is injected. It receives the current room name, and a nullopt answer stands for
// a cancelled choice.
TEST_F(VarFormTest, RoomChoiceFillsTheRoomAndItsTemperatures) {
    form->load(TVarForm::Layout::Variant);
    EXPECT_EQ(text("Pom_AKB"), "Подвал"); // the catalog's first room
    EXPECT_EQ(form->temperatureGrid()->cell(1, 1), "15");
    QString asked;
    std::optional<RoomChoice> answer;
    form->setRoomChooser([&](const QString& room) {
        asked = room;
        return answer;
    });
    // With answer still empty, the click asks about "Подвал" and changes nothing.
    form->chooseRoomButton()->click(); // cancelled
    EXPECT_EQ(asked, "Подвал");
    EXPECT_EQ(text("Pom_AKB"), "Подвал");

    // All twelve months are -7,5 except index 5, which is empty. Grid rows are 1-based, so index 5
    // shows as an empty row 6 and -7.5 is shown with a comma.
    answer = RoomChoice{"Гараж", std::vector<std::optional<double>>(12, -7.5)};
    answer->temperatures[5] = std::nullopt;
    form->chooseRoomButton()->click();
    EXPECT_EQ(text("Pom_AKB"), "Гараж");
    EXPECT_EQ(form->temperatureGrid()->cell(1, 1), "-7,5");
    EXPECT_EQ(form->temperatureGrid()->cell(1, 6), "");
}

// "По климату региона": an unheated room at the variant's own site, its air temperature + 5 °C
// month by month, carried along when the region changes. Saved with the variant, it gives the
// capacity of a cold site its monthly coefficients by the rule of the catalog's rooms.
TEST_F(VarFormTest, SiteRoomTakesTheRegionsClimate) {
    // Якутск gets monthly air temperatures in region1; Москва gets none, which is the case that
    // must be refused below.
    ASSERT_TRUE(add(tbl("region0"), {{"Region", "Якутск"}, {"Fi", "62.017"}}));
    const char* air[12] = {"-41",  "-35.6", "-21.5", "-6.3", "6.3",   "15",
                           "18.5", "14.9",  "6",     "-8.9", "-29.5", "-39"};
    for (int m = 0; m < 12; ++m)
        ASSERT_TRUE(
            add(tbl("region1"), {{"MonthName", monthNames()[m]}, {"P", "1"}, {"Tsred", air[m]}}))
            << prompter.last().toStdString();
    // Temperature-to-coefficient pairs for the capacity calculation; 25 °C gives 1.
    for (const auto& [t, k] : std::vector<std::pair<QString, QString>>{{"-30", "2.892"},
                                                                       {"-20", "2.022"},
                                                                       {"-10", "1.62"},
                                                                       {"0", "1.377"},
                                                                       {"10", "1.198"},
                                                                       {"20", "1.058"},
                                                                       {"25", "1"},
                                                                       {"30", "0.951"},
                                                                       {"40", "0.88"}})
        ASSERT_TRUE(add(tbl("Ktemp"), {{"T", t}, {"K", k}}));
    // Air + 5 month by month, in the grid's comma form: -41 + 5 = -36, -35,6 + 5 = -30,6, 18,5 + 5
    // = 23,5.
    const QStringList room = {"-36",  "-30,6", "-16,5", "-1,3", "11,3",  "20",
                              "23,5", "19,9",  "11",    "-3,9", "-24,5", "-34"};
    const auto shownRoom = [&] {
        QStringList cells;
        for (int r = 1; r <= 12; ++r)
            cells << form->temperatureGrid()->cell(1, r);
        return cells;
    };
    // QComboBox::activated is emitted only on user interaction, not by setCurrentText, so choose
    // emits it by hand to act as a user's pick.
    auto* region = ctl<QComboBox>("Region");
    const auto choose = [&](const QString& name) {
        region->setCurrentText(name);
        emit region->activated(region->currentIndex());
    };

    // The whole sequence runs inside runAdd's modal loop and ends with accept, which lets runAdd
    // save the variant.
    QTimer::singleShot(0, [&] {
        choose("Якутск"); // a catalog room stays as it is
        EXPECT_EQ(text("Pom_AKB"), "Подвал");
        EXPECT_EQ(shownRoom(), QStringList(12, "15"));
        // Москва has no region1 rows, so the site-room button can only report this, and the room
        // stays "Подвал".
        choose("Москва"); // no air temperatures: told, nothing changes
        form->siteRoomButton()->click();
        EXPECT_EQ(prompter.last(),
                  "В справочнике регионов у региона \"Москва\" нет среднемесячных температур "
                  "воздуха: температуру неотапливаемого помещения не по чему определить. Введите "
                  "температуры региона в справочнике регионов или выберите помещение из "
                  "справочника (кнопка \"Выбор...\").");
        EXPECT_EQ(text("Pom_AKB"), "Подвал");
        choose("Якутск");
        form->siteRoomButton()->click();
        EXPECT_EQ(text("Pom_AKB"), kSiteRoomName);
        EXPECT_EQ(shownRoom(), room);
        // A hand edit of the first month is replaced when the region is chosen again, because the
        // site room is recomputed from the region's air temperatures.
        form->temperatureGrid()->setCell(1, 1, "0");
        choose("Якутск"); // the room follows its region
        EXPECT_EQ(shownRoom(), room);
        form->accept();
    });
    ASSERT_TRUE(form->runAdd()); // each new region's day light is declined: No by default
    EXPECT_EQ(tbl("project1")["Pom_AKB"].asString(), kSiteRoomName);
    EXPECT_EQ(tbl("project1")["Region"].asString(), "Якутск");

    // What the chain and the variant test read: the stored months and their coefficients.
    const CapacityResult r =
        requiredCapacity(capacityInputs(*dm, int(tbl("project1")["Kod"].asInteger())));
    ASSERT_FALSE(r.error.has_value()) << r.error->toStdString();
    // The expected values agree with the Ktemp pairs read with linear interpolation, rounded to
    // two places, and clamped below -30. For example, -16,5 lies between -20 (2.022) and -10
    // (1.62): 2.022 − 0.35·0.402 ≈ 1.881 → 1.88, while -36 and -34 both take 2.892.
    const double expected[12] = {2.892, 2.892, 1.88, 1.41, 1.18, 1.058,
                                 1.02,  1.06,  1.18, 1.47, 2.41, 2.892};
    for (int m = 0; m < 12; ++m) {
        // numberToText turns the stored temperature back into the comma form used by room, so
        // -30.6 compares equal to "-30,6".
        EXPECT_EQ(numberToText(r.months[size_t(m)].temperature), room[m]) << m;
        EXPECT_DOUBLE_EQ(r.months[size_t(m)].ktemp, expected[m]) << m;
    }
}

// Saves a default variant that differs from the factory one in region, losses and January's
// sunrise, and sets sunDayRejim to 1. With that setting the day-light grid takes the default
// variant's periods rather than the catalog's.
TEST_F(VarFormTest, DefaultsButtonsRestoreTheDefaultVariantAndTheDayLight) {
    VariantParams def = factoryFill(*dm);
    def.set("Region", "Москва");
    def.set("Poteri_AKB", "15");
    def.months[0].sunrise = "9,5";
    ASSERT_TRUE(saveDefaultVariant(*dm, def));
    ProgramSettings catalog;
    catalog.sunDayRejim = 1;
    ASSERT_TRUE(writeSettings(dm->tblParam(), catalog));

    form->load(TVarForm::Layout::Variant);
    // A new variant starts at the list's first region, not the default variant's Москва, but still
    // takes the default's losses of 15.
    EXPECT_EQ(ctl<QComboBox>("Region")->currentText(), "Абакан"); // a new variant: first region
    EXPECT_EQ(text("Poteri_AKB"), "15");
    EXPECT_EQ(form->dayLightGrid()->cell(1, 1), "9,5"); // the default variant's own
    form->nameField()->setText("Мой");
    setText("Poteri_AKB", "30");
    form->dayLightGrid()->setCell(1, 1, "1");
    // The defaults button restores every value and the day light from the saved default variant,
    // including its region, but keeps the name typed in.
    form->defaultsButton()->click();
    EXPECT_EQ(form->nameField()->text(), "Мой");
    EXPECT_EQ(text("Poteri_AKB"), "15");
    EXPECT_EQ(ctl<QComboBox>("Region")->currentText(), "Москва");
    EXPECT_EQ(form->dayLightGrid()->cell(1, 1), "9,5");

    form->dayLightGrid()->setCell(2, 12, "20");
    // The day-light defaults button ignores the default variant and fills from the day-light
    // catalog: cell (2, 12) becomes 14,41.
    form->dayLightDefaultsButton()->click();
    EXPECT_EQ(form->dayLightGrid()->cell(2, 12), "14,41"); // the day-light catalog's
}

// With day light by latitude (the factory setting) a new variant takes its region's periods,
// "По умолчанию" gives those of the region shown, and choosing another region offers its own:
// "Да" replaces the grid, "Нет" keeps it.
TEST_F(VarFormTest, DayLightFollowsTheRegionsLatitude) {
    // regionDayLight yields twelve periods per region, or nothing; both are needed for the
    // comparisons below.
    const auto abakan = regionDayLight(*dm, "Абакан");
    const auto moscow = regionDayLight(*dm, "Москва");
    ASSERT_TRUE(abakan && moscow);
    // A row matches when both its start and end cells equal the period's numbers in comma form.
    const auto shown = [&](int row, const DayLightPeriod& p) {
        return form->dayLightGrid()->cell(1, row) == numberToText(p.start) &&
               form->dayLightGrid()->cell(2, row) == numberToText(p.end);
    };
    form->load(TVarForm::Layout::Variant);
    for (int m = 0; m < 12; ++m)
        EXPECT_TRUE(shown(m + 1, (*abakan)[size_t(m)])) << m;
    EXPECT_EQ(form->dayLightGrid()->cell(1, 12), "9,23"); // 53,75 N: an hour after 8,23

    auto* region = ctl<QComboBox>("Region");
    const auto choose = [&](const QString& name) {
        region->setCurrentText(name);
        emit region->activated(region->currentIndex());
    };
    // Answering "Нет" keeps the grid. The question is still asked, once, with the region's name in
    // it.
    prompter.answer(false);
    choose("Москва");
    ASSERT_EQ(prompter.entries().size(), 1u);
    EXPECT_EQ(prompter.entries().back().text,
              "Заменить среднемесячные периоды светлого времени суток периодами по широте "
              "региона \"Москва\"?");
    EXPECT_TRUE(shown(1, (*abakan)[0]));
    prompter.answer(true);
    choose("Москва");
    EXPECT_TRUE(shown(1, (*moscow)[0]));
    EXPECT_TRUE(shown(12, (*moscow)[11]));
    // Choosing the same region again while the grid already holds its periods raises no new
    // question: the count stays at 2.
    choose("Москва"); // the grid already holds them: nothing to ask
    EXPECT_EQ(prompter.entries().size(), 2u);

    // A hand edit of June's end is undone by the day-light defaults button, which here gives
    // Москва's periods, since Москва is the region shown.
    form->dayLightGrid()->setCell(2, 6, "23");
    form->dayLightDefaultsButton()->click();
    EXPECT_TRUE(shown(6, (*moscow)[5]));
}

// Cancelling runAdd writes neither the variant nor its months. Pressing OK writes one variant and
// twelve month rows, with the default name, the first region and the first catalog room.
TEST_F(VarFormTest, CancelWritesNothingOkAddsTheVariant) {
    clickLater("Отмена");
    EXPECT_FALSE(form->runAdd());
    EXPECT_EQ(store->count("project1"), 0);
    EXPECT_EQ(store->count("proj_sunday"), 0);

    clickLater("ОК");
    EXPECT_TRUE(form->runAdd());
    // The title is read after runAdd returns, from the layout it was run with.
    EXPECT_EQ(form->windowTitle(), "Параметры варианта расчета.");
    EXPECT_EQ(store->count("project1"), 1);
    EXPECT_EQ(store->count("proj_sunday"), 12);
    EXPECT_EQ(tbl("project1")["VarName"].asString(), "Вариант 1");
    EXPECT_EQ(tbl("project1")["Region"].asString(), "Абакан");
    EXPECT_EQ(tbl("project1")["Pom_AKB"].asString(), "Подвал");
}

// Editing checks the system voltage against the battery chosen for the variant. 36 V on 24 V cells
// is refused and the form stays open; 48 V then passes.
TEST_F(VarFormTest, EditRewritesTheCurrentVariantAndChecksItsBattery) {
    ASSERT_TRUE(addVariant(*dm, factoryFill(*dm)));
    // The battery's nominal voltage is written straight into the variant row, since addVariant
    // stores the factory values only.
    ASSERT_TRUE(tbl("project1").edit());
    tbl("project1")["VarName"].setString("Летний");
    tbl("project1")["Unom_AKB"].setInteger(24);
    ASSERT_TRUE(tbl("project1").post());

    QTimer::singleShot(0, [this] {
        EXPECT_EQ(form->nameField()->text(), "Летний");
        ctl<QComboBox>("Uses")->setCurrentText("36");
        // The refusal keeps the dialog visible and focuses the system-voltage list.
        form->accept(); // refused: 36 V on 24 V cells
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->focusWidget(), form->control("Uses"));
        ctl<QComboBox>("Uses")->setCurrentText("48");
        form->accept();
    });
    EXPECT_TRUE(form->runEdit());
    // Exactly one message is expected: the accepted second try adds none.
    EXPECT_EQ(prompter.texts(),
              QStringList({"Напряжение системы (36 B) некратно номинальному напряжению АБ (24 В). "
                           "Необходимо выбрать другое напряжение системы."}));
    EXPECT_EQ(tbl("project1")["Uses"].asInteger(), 48);
    // The edit replaces the twelve months rather than adding more.
    EXPECT_EQ(store->count("proj_sunday"), 12);
}

// The default layout hides the name, defaults and export controls. It saves one ParVarDef row with
// twelve ParVarDef1 months, and the room goes into PomName rather than Pom_AKB.
TEST_F(VarFormTest, DefaultLayoutHidesTheNameAndSavesTheDefaultVariant) {
    QTimer::singleShot(0, [this] {
        EXPECT_EQ(form->windowTitle(), "Параметры варианта расчета по умолчанию.");
        EXPECT_FALSE(form->nameField()->isVisible());
        EXPECT_FALSE(form->defaultsButton()->isVisible());
        EXPECT_FALSE(form->exportButton()->isVisible());
        EXPECT_EQ(text("Poteri_AKB"), "20"); // factory values while ParVarDef is empty
        setText("Poteri_AKB", "18");
        form->accept();
    });
    EXPECT_TRUE(form->runDefault());
    EXPECT_EQ(store->count("ParVarDef"), 1);
    EXPECT_EQ(store->count("ParVarDef1"), 12);
    EXPECT_EQ(tbl("ParVarDef")["Poteri_AKB"].asFloat(), 18);
    EXPECT_EQ(tbl("ParVarDef")["PomName"].asString(), "Подвал");
}

} // namespace
