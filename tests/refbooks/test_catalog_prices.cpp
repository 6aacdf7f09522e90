// The catalogs' prices in their editors: the price column beside the catalog's own, the price
// dialog's writes and refusals, and a price that follows its item when the item is renamed and
// goes with it when the item is deleted.

#include "../data/fixture.h"

#include "refbooks/catalog_form.h"
#include "refbooks/price_dialog.h"
#include "reports/price_store.h"
#include "widgets/bound_grid.h"

#include <QLineEdit>
#include <QPushButton>

using namespace ses;
using namespace ses::test;

namespace {

class CatalogPriceTest : public DbTest {
protected:
    void SetUp() override {
        ensureApp();
        ASSERT_TRUE(m_tmp.isValid());
        initDataDirectory(dir(), InitContent::StarterCatalogs);
        reopen();
    }
    std::unique_ptr<TCatalogForm> form(const char* className) {
        return std::unique_ptr<TCatalogForm>(
            makeCatalogForm(QString::fromLatin1(className), *dm, prompter, nullptr));
    }
    static PriceEntry entry(double price, const QString& currency = QStringLiteral("руб.")) {
        PriceEntry e;
        e.price = price;
        e.currency = currency;
        return e;
    }
    // The shown text of a row's price column, counted from the grid's last column.
    static QString cell(BoundGrid* grid, int row, int fromLast) {
        const int column = grid->model()->columnCount() - 1 - fromLast;
        return grid->model()->index(row, column).data().toString();
    }
    qint64 priceRows() { return store->count("price"); }
};

TEST_F(CatalogPriceTest, ThePriceColumnShowsTheStoredPriceOfEachRowsItem) {
    struct Case {
        const char* form;
        const char* table;
        const char* kind;
        int fromLast; // price columns after this one in the grid
        double price;
        QString currency;
        QString shown;
        bool firstRowToo; // the first row has the same item (the fuses' shared holder)
    };
    const Case cases[] = {
        {"TsInvForm", "Invert1", "inverter", 0, 12500, "руб.", "12 500,00 руб.", false},
        {"TsPrForm", "Pr1", "fuse", 1, 85.5, "руб.", "85,50 руб.", false},
        {"TsPrForm", "Pr1", "holder", 0, 1240, "USD", "1 240,00 USD", true},
        {"TsKabelFm", "kl", "cable", 0, 96, "", "96,00 руб.", false},
        {"TsMCForm", "mc_y", "splitter", 0, 300, "руб.", "300,00 руб.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto f = form(c.form);
        f->show();
        BoundGrid* grid = f->grid(QString::fromLatin1(c.table));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->view().moveTo(1));
        const std::optional<PriceKey> key = f->priceKey(QString::fromLatin1(c.kind));
        ASSERT_TRUE(key);
        setCatalogPrice(*dm, *key, entry(c.price, c.currency));
        f->pricesChanged();
        EXPECT_EQ(cell(grid, 1, c.fromLast), c.shown);
        EXPECT_EQ(cell(grid, 0, c.fromLast), c.firstRowToo ? c.shown : "");
        const int column = grid->model()->columnCount() - 1 - c.fromLast;
        EXPECT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString(),
                  QString::fromLatin1(c.kind) == "holder"  ? "Цена держателя"
                  : QString::fromLatin1(c.kind) == "cable" ? "Цена 1 м жилы"
                                                           : "Цена");
        EXPECT_TRUE(grid->model()->index(1, column).data(Qt::TextAlignmentRole).toInt() &
                    Qt::AlignRight);
        EXPECT_FALSE(grid->viewModel()->isEditable(column));
    }
    // A cable's item is its section as the equipment list writes it, with no maker.
    auto f = form("TsKabelFm");
    ASSERT_TRUE(tbl("kl").locate("Sech", 2.5));
    EXPECT_EQ(f->priceKey("cable")->item, "2,5");
    EXPECT_EQ(f->priceKey("cable")->company, "");
}

TEST_F(CatalogPriceTest, TheDialogWritesReplacesAndRemovesTheCurrentItemsPrice) {
    auto f = form("TsInvForm");
    f->show();
    ASSERT_TRUE(tbl("Invert1").first());
    std::unique_ptr<TPriceForm> dialog = f->priceForm();
    ASSERT_NE(dialog, nullptr);
    const PriceKey key = dialog->key();
    EXPECT_EQ(key.company, tbl("Invert0")["Company"].asString());
    EXPECT_EQ(key.item, tbl("Invert1")["Name"].asString());
    // A new price: today, in roubles, no remove.
    EXPECT_EQ(dialog->fields().currency, "руб.");
    EXPECT_EQ(dialog->fields().date, QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_FALSE(dialog->removeButton()->isEnabled());
    EXPECT_LE(dialog->sizeHint().width(), 1366);
    EXPECT_LE(dialog->sizeHint().height() + 30, 728);

    dialog->setFields({"12 500,5", "руб.", "01.02.2024", "прайс-лист", "12"});
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    f->pricesChanged();
    std::optional<PriceEntry> stored = catalogPrice(*dm, key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->price, 12500.5);
    EXPECT_EQ(stored->date, "2024-02-01");
    EXPECT_EQ(stored->source, "прайс-лист");
    EXPECT_EQ(stored->life, 12.0);
    EXPECT_EQ(cell(f->grid("Invert1"), 0, 0), "12 500,50 руб.");

    // Opened again: the stored price, which a second OK replaces in its one row.
    dialog = f->priceForm();
    EXPECT_EQ(dialog->fields().price, "12500,5");
    EXPECT_EQ(dialog->fields().date, "01.02.2024");
    EXPECT_TRUE(dialog->removeButton()->isEnabled());
    dialog->field("price")->setText("13000");
    dialog->field("life")->setText("");
    dialog->accept();
    stored = catalogPrice(*dm, key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->price, 13000);
    EXPECT_FALSE(stored->life);
    EXPECT_EQ(priceRows(), 1);

    // "Удалить цену": asked first; "Нет" keeps it.
    dialog = f->priceForm();
    EXPECT_FALSE(dialog->removePrice());
    EXPECT_TRUE(catalogPrice(*dm, key));
    prompter.answer(true);
    dialog->removeButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(catalogPrice(*dm, key));
    f->pricesChanged();
    EXPECT_EQ(cell(f->grid("Invert1"), 0, 0), "");
}

TEST_F(CatalogPriceTest, ABadEntryIsNamedAndChangesNothing) {
    auto f = form("TsAKBForm");
    f->show();
    ASSERT_TRUE(tbl("akb2").first());
    const PriceKey key = *f->priceKey("battery");
    PriceEntry kept = entry(9000);
    kept.date = "2024-01-10";
    setCatalogPrice(*dm, key, kept);
    // The window's fields take no more characters than the store keeps: a longer text is for
    // the checks alone.
    const struct {
        PriceFields fields;
        QString message;
        bool typed = true;
    } cases[] = {
        {{"", "руб.", "", "", ""}, "Введите цену."},
        {{"12a", "руб.", "", "", ""}, "Цена \"12a\" не является числом."},
        {{"-5", "руб.", "", "", ""}, "Цена не может быть отрицательной."},
        {{"100", " ", "", "", ""}, "Укажите валюту цены (например, \"руб.\")."},
        {{"100", "доллар США", "", "", ""}, ""}, // ten characters: taken (not written here)
        {{"100", "доллары США", "", "", ""},
         "Обозначение валюты \"доллары США\" длиннее 10 символов.",
         false},
        {{"100", "руб.", "31.02.2024", "", ""},
         "\"31.02.2024\" - не дата. Введите дату цены в виде ДД.ММ.ГГГГ (например, 31.03.2024) "
         "или оставьте поле пустым."},
        {{"100", "руб.", "", "", "много"}, "Срок службы \"много\" не является числом."},
        {{"100", "руб.", "", "", "0"},
         "Срок службы должен быть больше нуля (или оставьте поле пустым)."},
        {{"100", "руб.", "", QString(121, 'x'), ""}, "Источник цены длиннее 120 символов.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const PriceFieldsCheck check = checkPriceFields(c.fields);
        EXPECT_EQ(check.error, c.message);
        EXPECT_EQ(check.entry.has_value(), c.message.isEmpty());
        if (c.message.isEmpty() || !c.typed) {
            continue;
        }
        // Through the window: the message, the window open, the stored price as it was.
        std::unique_ptr<TPriceForm> dialog = f->priceForm();
        ASSERT_NE(dialog, nullptr);
        dialog->setFields(c.fields);
        prompter.clear();
        dialog->accept();
        EXPECT_EQ(prompter.last(), c.message);
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        const std::optional<PriceEntry> stored = catalogPrice(*dm, key);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->price, 9000);
        EXPECT_EQ(stored->date, "2024-01-10");
    }
    EXPECT_EQ(priceRows(), 1);
}

TEST_F(CatalogPriceTest, AnEmptyTableHasNothingToPrice) {
    auto f = form("TsMCForm");
    View& splitters = tbl("mc_y");
    while (!splitters.isEmpty()) {
        ASSERT_TRUE(splitters.first());
        ASSERT_TRUE(splitters.remove());
    }
    EXPECT_EQ(f->priceForm("splitter"), nullptr);
    EXPECT_EQ(prompter.last(),
              "В таблице \"Коннекторы-разветвители\" нет записей: задать цену не для чего.");
    EXPECT_NE(f->priceForm("connector"), nullptr);
}

// Edits through the views, as the grids make them: the price moves with a renamed item or maker,
// stays with the name while another row keeps it (a holder of two fuses), and goes with the last
// row of that name.
TEST_F(CatalogPriceTest, APriceFollowsItsRenamedItemAndGoesWithItsDeletedOne) {
    auto f = form("TsPrForm");
    View& makers = tbl("Pr0");
    View& fuses = tbl("Pr1");
    ASSERT_TRUE(makers.first());
    ASSERT_TRUE(fuses.first());
    const QString maker = makers["Company"].asString();
    const QString holder = fuses["NameDerzh"].asString();
    ASSERT_GE(fuses.recordCount(), 2);
    ASSERT_EQ(fuses.valueAt(1, fuses.table().columnIndex("NameDerzh")).toString(), holder);
    const PriceKey fuse = *f->priceKey("fuse");
    setCatalogPrice(*dm, fuse, entry(85));
    setCatalogPrice(*dm, {SpecKind::Holder, maker, holder}, entry(300));

    // The fuse renamed: its price under the new name, in the same save.
    ASSERT_TRUE(fuses.edit());
    fuses["Name"].setString("ПР-новый");
    ASSERT_TRUE(fuses.post());
    EXPECT_FALSE(catalogPrice(*dm, fuse));
    ASSERT_TRUE(catalogPrice(*dm, {SpecKind::Fuse, maker, "ПР-новый"}));
    EXPECT_EQ(catalogPrice(*dm, {SpecKind::Fuse, maker, "ПР-новый"})->price, 85);

    // A holder another fuse still has: the new name takes a copy, the old keeps its own.
    ASSERT_TRUE(fuses.locate("Name", "ПР-новый"));
    ASSERT_TRUE(fuses.edit());
    fuses["NameDerzh"].setString("Держатель новый");
    ASSERT_TRUE(fuses.post());
    EXPECT_EQ(catalogPrice(*dm, {SpecKind::Holder, maker, "Держатель новый"})->price, 300);
    EXPECT_TRUE(catalogPrice(*dm, {SpecKind::Holder, maker, holder}));

    // The maker renamed: every price of its items follows.
    ASSERT_TRUE(makers.edit());
    makers["Company"].setString("Новая компания");
    ASSERT_TRUE(makers.post());
    EXPECT_TRUE(catalogPrice(*dm, {SpecKind::Fuse, "Новая компания", "ПР-новый"}));
    EXPECT_TRUE(catalogPrice(*dm, {SpecKind::Holder, "Новая компания", holder}));
    EXPECT_TRUE(catalogPrice(*dm, {SpecKind::Holder, "Новая компания", "Держатель новый"}));
    EXPECT_EQ(priceRows(), 3);

    // A refused rename (a name the maker has already) moves nothing.
    ASSERT_TRUE(fuses.locate("Name", "ПР-новый"));
    const QString other =
        fuses.valueAt(fuses.recNo() == 0 ? 1 : 0, fuses.table().columnIndex("Name")).toString();
    ASSERT_TRUE(fuses.edit());
    fuses["Name"].setString(other);
    EXPECT_FALSE(fuses.post());
    fuses.cancel();
    EXPECT_TRUE(catalogPrice(*dm, {SpecKind::Fuse, "Новая компания", "ПР-новый"}));

    // Deleted: the fuse's price and the holder only it had go; the shared holder stays.
    ASSERT_TRUE(fuses.locate("Name", "ПР-новый"));
    ASSERT_TRUE(fuses.remove());
    EXPECT_FALSE(catalogPrice(*dm, {SpecKind::Fuse, "Новая компания", "ПР-новый"}));
    EXPECT_FALSE(catalogPrice(*dm, {SpecKind::Holder, "Новая компания", "Держатель новый"}));
    EXPECT_TRUE(catalogPrice(*dm, {SpecKind::Holder, "Новая компания", holder}));

    // The maker deleted: nothing of its prices stays behind.
    ASSERT_TRUE(makers.remove());
    EXPECT_EQ(priceRows(), 0);

    // A catalog without makers: a cable's section edited and deleted.
    View& cables = tbl("kl");
    ASSERT_TRUE(cables.locate("Sech", 2.5));
    setCatalogPrice(*dm, {SpecKind::Cable, QString(), "2,5"}, entry(40));
    ASSERT_TRUE(cables.edit());
    cables["Sech"].setString("2,6");
    ASSERT_TRUE(cables.post());
    EXPECT_EQ(catalogPrice(*dm, {SpecKind::Cable, QString(), "2,6"})->price, 40);
    ASSERT_TRUE(cables.locate("Sech", 2.6));
    ASSERT_TRUE(cables.remove());
    EXPECT_EQ(priceRows(), 0);
}

} // namespace
