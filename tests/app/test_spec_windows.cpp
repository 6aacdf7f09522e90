// The equipment list's prices in its windows: the price columns and the total over the demo, the
// variant's own price set and removed through its dialog, and the comparison's sums.

#include "../lib/qt_print.h"
#include "demo_windows.h"

#include "document/recording_report_writer.h"
#include "reports/price_store.h"
#include "reports/ui/com_spec_form.h"
#include "reports/ui/spec_form.h"
#include "reports/ui/variant_price_dialog.h"
#include "reports/variant_equipment.h"
#include "widgets/string_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace ses;
using namespace ses::test;

namespace {

// The demo with its example prices put aside: each test prices what it needs.
struct SpecDemo : DemoWindows {
    SpecDemo() {
        dm.store().exec(QStringLiteral("DELETE FROM price"));
        main.refreshAll();
    }
};

// Prices every catalog item of the variant's list but its cables, 100 a unit of each.
void priceAllButCables(TDataModule1& dm, qint64 variant) {
    for (const PricedRow& r : priceVariant(dm, variant).rows)
        if (r.key && r.key->kind != SpecKind::Cable)
            setCatalogPrice(dm, *r.key, PriceEntry{100, "руб.", "2026-03-01", "пример", 8});
}

int rowOf(const TSpecForm& spec, SpecKind kind) {
    for (size_t i = 0; i < spec.rows().size(); ++i)
        if (spec.rows()[i].kind == kind)
            return int(i);
    return -1;
}

// Runs `answer` on the dialog the command opens; false when none opened. The timer lives no
// longer than the call, so a command that opens nothing leaves nothing behind.
bool answerDialog(const std::function<void(VariantPriceDialog&)>& answer,
                  const std::function<void()>& command) {
    bool opened = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* d = dynamic_cast<VariantPriceDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            answer(*d);
            if (d->isVisible())
                d->reject();
        } else if (QWidget* other = QApplication::activeModalWidget()) {
            other->close();
        }
    });
    timer.start(0);
    command();
    return opened;
}

} // namespace

TEST(SpecPriceWindows, ColumnsTotalAndRowsWithoutAPrice) {
    SpecDemo demo; // the summer house
    TSpecForm& spec = demo.main.specForm();
    spec.rebuild();
    // No prices yet: the columns stand, empty and unmarked, and the total says why there is none.
    EXPECT_EQ(spec.shownRows().front().mid(4),
              QStringList({"Цена за ед., руб.", "Сумма, руб.", "Примечание"}));
    EXPECT_EQ(spec.totalLine()->text(), "Итог не подсчитан: цены не заданы.");
    const std::vector<QStringList> empty = spec.shownRows();
    for (auto r = empty.begin() + 1; r != empty.end(); ++r)
        EXPECT_EQ(r->mid(4), QStringList({"", "", ""}));
    EXPECT_TRUE(spec.totalLine()->toolTip().isEmpty());

    const qint64 key = currentVariantKey(demo.dm);
    priceAllButCables(demo.dm, key);
    spec.rebuild();
    const VariantPricing pricing = priceVariant(demo.dm, key);
    EXPECT_EQ(spec.totalLine()->text(), totalText(pricing.total));
    EXPECT_TRUE(spec.totalLine()->text().startsWith("Итого (неполный: без цены "));
    double sum = 0;
    for (size_t i = 0; i < spec.rows().size(); ++i) {
        const SpecRow& r = spec.rows()[i];
        const bool cable = r.kind == SpecKind::Cable;
        EXPECT_EQ(spec.grid()->cell(6, int(i) + 1), cable ? "нет цены" : "")
            << r.designation.toStdString();
        EXPECT_EQ(spec.grid()->cellBackground(6, int(i) + 1).isValid(), cable);
        if (cable) {
            EXPECT_TRUE(spec.totalLine()->toolTip().contains(r.designation));
        }
        if (r.kind == SpecKind::Battery) {
            EXPECT_EQ(spec.grid()->cell(4, int(i) + 1), "100,00");
            EXPECT_EQ(spec.grid()->cell(5, int(i) + 1), moneyText(100 * r.quantity));
        }
        sum += spec.prices()[i].amount.value_or(0);
    }
    EXPECT_NEAR(sum, pricing.total.sum, 1e-6);
    const auto align = spec.grid()->item(0, 5)->textAlignment();
    EXPECT_TRUE(align & Qt::AlignRight);

    // The report and the file end with the total; the form carries the prices before its note.
    RecordingReportWriter w;
    spec.writeReport(w);
    EXPECT_EQ(w.blocks()[4].rows, withWholeFigures(spec.shownRows()));
    EXPECT_EQ(w.blocks()[5].text, "\r" + totalText(pricing.total) + "\r");
    EXPECT_TRUE(w.blocks()[6].text.startsWith("Без цены: Провод (кабель): "));
    spec.standardForm()->setChecked(true);
    w.clear();
    spec.writeReport(w);
    // Its eleven columns on a turned page.
    EXPECT_EQ(w.summary()[1], "landscape");
    EXPECT_EQ(w.summary().back(), "portrait");
    EXPECT_EQ(w.blocks()[5].rows.front().mid(8),
              QStringList({"Цена за ед., руб.", "Сумма, руб.", "Примечание"}));
    spec.standardForm()->setChecked(false);
}

TEST(SpecPriceWindows, TheVariantsOwnPriceSetCheckedAndRemoved) {
    SpecDemo demo;
    TSpecForm& spec = demo.main.specForm();
    const qint64 key = currentVariantKey(demo.dm);
    for (const VariantRef& v : currentProjectVariants(demo.dm))
        priceAllButCables(demo.dm, v.key);
    spec.rebuild();
    const int battery = rowOf(spec, SpecKind::Battery);
    ASSERT_GE(battery, 0);
    const PriceKey batteryKey = spec.prices()[size_t(battery)].keys.at(0);
    spec.grid()->selectRow(battery);

    // Bad input is told and changes nothing; a good one is the variant's price.
    const bool opened = answerDialog(
        [&](VariantPriceDialog& d) {
            EXPECT_EQ(d.price()->text(), "100"); // the catalog's, as a start
            EXPECT_EQ(d.life()->text(), "8");
            EXPECT_EQ(d.catalogLine()->text(),
                      "Цена справочника: 100,00 руб. за шт. (пример, 2026-03-01).");
            EXPECT_FALSE(d.removeButton()->isEnabled());
            for (const char* bad : {"", "сто", "-5"}) {
                d.price()->setText(bad);
                d.okButton()->click();
                EXPECT_TRUE(d.isVisible()) << bad;
            }
            d.price()->setText("1 250,5");
            d.life()->setText("0");
            d.okButton()->click();
            EXPECT_TRUE(d.isVisible());
            d.life()->setText("");
            d.currency()->setCurrentText("руб.");
            d.source()->setText("счет продавца");
            d.okButton()->click();
        },
        [&] { spec.priceButton()->click(); });
    ASSERT_TRUE(opened);
    const QStringList errors = {"Введите цену.", "Цена \"сто\" не является числом.",
                                "Цена не может быть отрицательной.",
                                "Срок службы \"0\" должен быть числом лет больше нуля."};
    ASSERT_EQ(demo.prompter.entries().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(demo.prompter.entries()[i].text, errors[int(i)]);
    PriceBook book = readPriceBook(demo.dm, key);
    ASSERT_EQ(book.variant.count(batteryKey), 1u);
    EXPECT_DOUBLE_EQ(book.variant[batteryKey].price, 1250.5);
    EXPECT_EQ(book.variant[batteryKey].source, "счет продавца");
    EXPECT_FALSE(book.variant[batteryKey].life);
    EXPECT_EQ(spec.grid()->cell(4, battery + 1), "1 250,50");
    EXPECT_EQ(spec.grid()->cell(6, battery + 1), "цена варианта");
    // The other variant keeps the catalog's price.
    demo.dm.tblProj1().next();
    spec.rebuild();
    EXPECT_EQ(spec.grid()->cell(6, rowOf(spec, SpecKind::Battery) + 1), "");
    demo.dm.tblProj1().first();
    spec.rebuild();

    // "Удалить" brings the catalog's price back; double-clicking the price opens the dialog.
    ASSERT_TRUE(answerDialog(
        [](VariantPriceDialog& d) {
            EXPECT_EQ(d.price()->text(), "1250,5");
            EXPECT_EQ(d.source()->text(), "счет продавца");
            ASSERT_TRUE(d.removeButton()->isEnabled());
            d.removeButton()->click();
        },
        [&] { emit spec.grid()->cellDoubleClicked(battery, 4); }));
    EXPECT_TRUE(readPriceBook(demo.dm, key).variant.empty());
    EXPECT_EQ(spec.grid()->cell(4, battery + 1), "100,00");
    EXPECT_EQ(spec.grid()->cell(6, battery + 1), "");
    // Cancelled: nothing written.
    ASSERT_TRUE(answerDialog([](VariantPriceDialog& d) { d.reject(); },
                             [&] { spec.editVariantPrice(battery); }));
    EXPECT_TRUE(readPriceBook(demo.dm, key).variant.empty());
    EXPECT_EQ(demo.prompter.entries().size(), 4u);
}

TEST(SpecPriceWindows, ARowNoCatalogItemStandsForCannotBePriced) {
    SpecDemo demo;
    demo.dm.store().exec("DELETE FROM mc");
    TSpecForm& spec = demo.main.specForm();
    spec.rebuild();
    const int connector = rowOf(spec, SpecKind::Connector);
    ASSERT_GE(connector, 0);
    ASSERT_TRUE(spec.rows()[size_t(connector)].notInCatalog);
    EXPECT_FALSE(
        answerDialog([](VariantPriceDialog&) {}, [&] { spec.editVariantPrice(connector); }));
    EXPECT_FALSE(answerDialog([](VariantPriceDialog&) {}, [&] { spec.editVariantPrice(-1); }));
    ASSERT_EQ(demo.prompter.entries().size(), 2u);
    EXPECT_EQ(demo.prompter.entries()[0].text,
              "Строке \"Коннектор: тип не найден в справочнике\" нельзя задать цену: подходящей "
              "позиции нет в справочнике. Добавьте ее в справочник и откройте спецификацию снова.");
    EXPECT_EQ(demo.prompter.entries()[1].text,
              "Выделите строку спецификации, цену которой нужно задать.");
    EXPECT_TRUE(readPriceBook(demo.dm, currentVariantKey(demo.dm)).variant.empty());
}

TEST(SpecPriceWindows, TheComparisonSumsEachVariantAndTotalsThem) {
    SpecDemo demo;
    for (const VariantRef& v : currentProjectVariants(demo.dm))
        priceAllButCables(demo.dm, v.key);
    TComSpecF& cmp = demo.main.specComparison();
    cmp.prepare();
    ASSERT_EQ(cmp.prices().size(), 2u);
    StringGrid& g = *cmp.grid();
    ASSERT_EQ(g.colCount(), 7);
    EXPECT_EQ(g.cell(5, 0), "Дача (апрель - сентябрь), руб.");
    EXPECT_EQ(g.cell(6, 0), "Метеостанция (круглый год), руб.");
    const int last = g.rowCount() - 1;
    ASSERT_EQ(last, int(cmp.rows().size()) + 1);
    EXPECT_EQ(g.cell(0, last), "Итого");
    EXPECT_EQ(g.cellBackground(5, last), kSilver);
    for (int v = 0; v < 2; ++v) {
        const PriceTotal& t = cmp.prices()[size_t(v)].total;
        EXPECT_EQ(g.cell(3 + v, last), totalStatus(t));
        EXPECT_TRUE(g.cell(3 + v, last).startsWith("без цены: ")); // the cables
        EXPECT_EQ(g.cell(5 + v, last), moneyText(t.sum));
    }
    // A cable row: no price in either variant that has it.
    for (size_t r = 0; r < cmp.rows().size(); ++r)
        if (cmp.rows()[r].kind == SpecKind::Cable) {
            for (int v = 0; v < 2; ++v) {
                const bool has = cmp.rows()[r].quantities[size_t(v)].has_value();
                EXPECT_EQ(g.cell(5 + v, int(r) + 1), has ? "нет цены" : "");
            }
        }

    RecordingReportWriter w;
    cmp.writeReport(w);
    EXPECT_EQ(w.blocks()[3].rows, withWholeFigures(cmp.shownRows()));
    EXPECT_EQ(w.blocks().back().text,
              "Метеостанция (круглый год). " + totalText(cmp.prices()[1].total) + "\r");
}
