/*
 * Builds, once, a fixed list of fifteen reference-catalog descriptions and serves them by class
 * name. For each catalog, makeDescs fills a CatalogDesc with its grids (table key, heading,
 * row/column placement, visible row count, column specs and price columns) and with its note, hint
 * and help text. catalogDescs keeps the result in a function-local static, so every caller shares
 * one vector for the rest of the run. catalogDesc scans that vector for an exact class name and
 * throws std::logic_error when none matches. The structures hold only descriptions; no row data is
 * read or written here.
 */
#include "refbooks/catalog_desc.h"

#include "lib/months.h"

#include <stdexcept>

namespace ses {

namespace {

// Assembles every catalog description in a fixed order. Each catalog and each grid is built in its
// own brace block around a fresh local, which is then moved into its container. Because each local
// goes out of scope right after the move, no moved-from object can be touched by mistake. The same
// pattern repeats for all fifteen catalogs, so adding a catalog means adding another
// self-contained block before the return.
std::vector<CatalogDesc> makeDescs() {
    // Filled by value and returned whole. catalogDescs calls this only once, so the cost of
    // building all the QString lists is paid a single time.
    std::vector<CatalogDesc> descs;
    {
        // Every catalog block starts from a default CatalogDesc and sets only the fields it needs.
        // Fields it does not assign, such as topLine, helpLines, copyHint or independentGrids
        // here, keep whatever default CatalogDesc gives them.
        CatalogDesc d;
        // The class name is the only key catalogDesc matches on. It must stay unique across all
        // blocks, because catalogDesc returns the first match and would never reach a later entry
        // with the same name.
        d.className = QStringLiteral("TsInvForm");
        {
            // Grids are appended to d.grids in the order they are built, so this company grid is
            // element 0 and the item grid that follows is element 1.
            GridDesc g;
            g.table = QStringLiteral("Invert0");
            g.heading = QStringLiteral("Компании.");
            // Row 0, column 0 for this grid and row 0, column 1 for the next one put the company
            // table and the inverter table in the same row, next to each other.
            g.row = 0;
            g.column = 0;
            // Both grids of this catalog use 14 visible rows, so the two side-by-side tables have
            // matching heights.
            g.visibleRows = 14;
            // Each column entry is, in order: the column key, the header text, a ListKind, a list
            // of preset strings, and an integer that is 0 everywhere except one MonthName column
            // in TsTempABF. The "+"/"-" pair with ListKind::Choice is the on/off pattern used by
            // every Use* column in this file.
            g.columns = {
                {QStringLiteral("Company"),
                 QStringLiteral("Компания - производитель"),
                 ListKind::None,
                 {},
                 0},
                {QStringLiteral("UseInv"),
                 QStringLiteral("Вкл."),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
            };
            // After this move g is left moved-from, but the closing brace ends its scope at once.
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("Invert1");
            g.heading = QStringLiteral("Инверторы.");
            g.row = 0;
            g.column = 1;
            g.visibleRows = 14;
            // The inverter columns pair free-entry numeric fields (ListKind::None with an empty
            // list) with fixed-choice fields. The input-voltage list 12, 24, 36, 48, 60, 96 recurs
            // unchanged in Controller2, sKab_inv1, AV2, Pr2 and Inv_zu1, so a new system voltage
            // has to be added to each of those lists.
            g.columns = {
                {QStringLiteral("Name"), QStringLiteral("Тип"), ListKind::None, {}, 0},
                {QStringLiteral("Pnom"), QStringLiteral("Pном., Вт"), ListKind::None, {}, 0},
                {QStringLiteral("Pmax"), QStringLiteral("Pмакс., Вт"), ListKind::None, {}, 0},
                {QStringLiteral("Ppik"), QStringLiteral("Pпик., Вт"), ListKind::None, {}, 0},
                {QStringLiteral("Uvuh"),
                 QStringLiteral("Uвых., В"),
                 ListKind::Choice,
                 {QStringLiteral("220"), QStringLiteral("380")},
                 0},
                {QStringLiteral("Uvh"),
                 QStringLiteral("Uвх., В"),
                 ListKind::Choice,
                 {QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("36"),
                  QStringLiteral("48"), QStringLiteral("60"), QStringLiteral("96")},
                 0},
                {QStringLiteral("Forma"),
                 QStringLiteral("Форма сигнала"),
                 ListKind::Choice,
                 {QStringLiteral("чистый синус"), QStringLiteral("модиф. синус")},
                 0},
                {QStringLiteral("Kpd"), QStringLiteral("КПД, о.е."), ListKind::None, {}, 0},
                {QStringLiteral("UseInv"),
                 QStringLiteral("Вкл."),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
            };
            // A price entry is a {key, header} pair kept apart from the columns list. The keys
            // used across the file (inverter, battery, panel, controller, cable, breaker, fuse,
            // holder, jumper, connector, splitter) are all distinct.
            g.prices = {{QStringLiteral("inverter"), QStringLiteral("Цена")}};
            d.grids.push_back(std::move(g));
        }
        // The note lines are stored in display order. Lines starting with a run of dashes act as
        // section headers naming the table whose column lines follow, so a reordered grid needs
        // its note section moved to match.
        d.note = {
            QStringLiteral("----- Таблица \"Компании\"."),
            QStringLiteral("Компания-производитель - компания-производитель инвертора."),
            QStringLiteral("Вкл. - включение всех инверторов компании для использования (\"+\" - "
                           "да, \"-\" - нет)."),
            QStringLiteral("----- Таблица \"Инверторы\"."),
            QStringLiteral("Тип - тип инвертора."),
            QStringLiteral("Рном., Вт - номинальная мощность инвертора, Вт."),
            QStringLiteral("Рмакс., Вт - максимальная мощность инвертора, Вт."),
            QStringLiteral("Рпик., Вт - пиковая мощность инвертора, Вт."),
            QStringLiteral("Uвых., В - выходное напряжение переменного тока инвертора, В."),
            QStringLiteral("Uвх., В - входное напряжение постоянного тока инвертора, В."),
            QStringLiteral("Форма сигнала - форма выходного сигнала инвертора."),
            QStringLiteral("КПД, о.е. - коэффициент полезного действия инвертора, о.е."),
            QStringLiteral(
                "Вкл. - включение инвертора для использования (\"+\" - да, \"-\" - нет)."),
            QStringLiteral("Цена - цена инвертора с валютой; "
                           "кнопка \"Цена...\" или двойной щелчок по цене."),
        };
        // copyHint and pasteHint are set only on the six equipment catalogs that have a company
        // table with a Use column: TsInvForm, TsAKBForm, TsSunPanF, TsContFrm, TsAVForm and
        // TsPrForm. The other nine catalogs leave both at their defaults.
        d.copyHint = QStringLiteral("Копирование записи с данными инвертора");
        d.pasteHint = QStringLiteral("Вставка записи с данными инвертора");
        // Pushing d by move transfers its grids and strings into the vector without copying each
        // QString list.
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        // TsAKBForm has three grids: akb0 at (0,0), akb1 at (0,1) and akb2 at row 2 spanning two
        // columns. The same UseAKB key appears in all three.
        d.className = QStringLiteral("TsAKBForm");
        {
            GridDesc g;
            g.table = QStringLiteral("akb0");
            g.heading = QStringLiteral("Компании.");
            g.row = 0;
            g.column = 0;
            // Seven visible rows for each of the two upper grids leave room for the taller akb2
            // grid placed under them.
            g.visibleRows = 7;
            g.columns = {
                {QStringLiteral("Company"),
                 QStringLiteral("Компания-производитель"),
                 ListKind::None,
                 {},
                 0},
                {QStringLiteral("UseAKB"),
                 QStringLiteral("Вкл."),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("akb1");
            // The technology list AGM, GEL, Flooded, LiFePo4 here is repeated verbatim in
            // Controller4 and Inv_zu2, and without LiFePo4 in akb_zaryad0. A new battery
            // technology has to be added in each place that should offer it.
            g.heading = QStringLiteral("Типы аккумуляторов.");
            g.row = 0;
            g.column = 1;
            g.visibleRows = 7;
            g.columns = {
                {QStringLiteral("Tip"),
                 QStringLiteral("Тип (технология)"),
                 ListKind::Choice,
                 {QStringLiteral("AGM"), QStringLiteral("GEL"), QStringLiteral("Flooded"),
                  QStringLiteral("LiFePo4")},
                 0},
                {QStringLiteral("UseAKB"),
                 QStringLiteral("Вкл."),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("akb2");
            g.heading = QStringLiteral("Аккумуляторы.");
            // Row 2 is the only lower row used anywhere in this file; no grid sets row 1.
            g.row = 2;
            g.column = 0;
            // columnSpan is set only here and for Inv_zu1. Every other grid keeps the default, so
            // akb2 is the only grid in this catalog spanning both columns above it.
            g.columnSpan = 2;
            g.visibleRows = 10;
            // The nominal-voltage choices here, 2 through 60, differ from the 12 to 96
            // system-voltage list used elsewhere, so the two lists cannot be merged into one
            // shared constant.
            g.columns = {
                {QStringLiteral("Name"), QStringLiteral("Наименование"), ListKind::None, {}, 0},
                {QStringLiteral("C"), QStringLiteral("Cном., А*ч"), ListKind::None, {}, 0},
                {QStringLiteral("U"),
                 QStringLiteral("Uном., В"),
                 ListKind::Choice,
                 {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                  QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("12"),
                  QStringLiteral("24"), QStringLiteral("48"), QStringLiteral("60")},
                 0},
                {QStringLiteral("Izar_min"), QStringLiteral("Iз.мин., А"), ListKind::None, {}, 0},
                {QStringLiteral("Izar_max"), QStringLiteral("Iз.макс., А"), ListKind::None, {}, 0},
                {QStringLiteral("Irazr_max"), QStringLiteral("Iр.макс., А"), ListKind::None, {}, 0},
                {QStringLiteral("L"), QStringLiteral("L, мм"), ListKind::None, {}, 0},
                {QStringLiteral("S"), QStringLiteral("S, мм"), ListKind::None, {}, 0},
                {QStringLiteral("H"), QStringLiteral("H, мм"), ListKind::None, {}, 0},
                {QStringLiteral("UseAKB"),
                 QStringLiteral("Вкл."),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
            };
            // Only the item grid akb2 carries a price; the company and technology grids have none.
            g.prices = {{QStringLiteral("battery"), QStringLiteral("Цена")}};
            d.grids.push_back(std::move(g));
        }
        // Three dash-prefixed section lines divide the note into the three tables, in the same
        // order as d.grids.
        d.note = {
            QStringLiteral("----- Таблица \"Компании\"."),
            QStringLiteral("Компания-производитель - компания-производитель аккумулятора."),
            QStringLiteral("Вкл. - включение всех аккумуляторов компании для использования (\"+\" "
                           "- да, \"-\" - нет)."),
            QStringLiteral("----- Таблица \"Типы аккумуляторов\"."),
            QStringLiteral("Тип (технология) - тип (технология изготовления) аккумулятора."),
            QStringLiteral("Вкл. - включение всех аккумуляторов типа для использования (\"+\" - "
                           "да, \"-\" - нет)."),
            QStringLiteral("----- Таблица \"Аккумуляторы\"."),
            QStringLiteral("Наименование - наименование (модель) аккумулятора."),
            QStringLiteral("Сном., А*ч - номинальная емкость аккумулятора, А*ч."),
            QStringLiteral("Uном., В - номинальное напряжение аккумулятора, В."),
            QStringLiteral("Iз.мин., А - минимальный ток заряда аккумулятора, А."),
            QStringLiteral("Iз.макс., А - максимальный ток заряда аккумулятора, А."),
            QStringLiteral("Iр.макс., А - максимальный ток разряда аккумулятора (пусковой), А."),
            QStringLiteral("L, мм - длина аккумулятора, мм."),
            QStringLiteral("S, мм - ширина аккумулятора, мм."),
            QStringLiteral("Н, мм - высота аккумулятора, мм."),
            QStringLiteral(
                "Вкл. - включение аккумулятора для использования (\"+\" - да, \"-\" - нет)."),
            QStringLiteral("Цена - цена аккумулятора с валютой; "
                           "кнопка \"Цена...\" или двойной щелчок по цене."),
        };
        d.copyHint = QStringLiteral("Копирование записи с данными аккумулятора");
        d.pasteHint = QStringLiteral("Вставка записи с данными аккумулятора");
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        // TsSunPanF has two grids stacked in column 0, SunPanel0 at row 0 and SunPanel1 at row 2.
        // No grid uses column 1 and none sets columnSpan.
        d.className = QStringLiteral("TsSunPanF");
        {
            GridDesc g;
            g.table = QStringLiteral("SunPanel0");
            g.heading = QStringLiteral("Компании.");
            g.row = 0;
            g.column = 0;
            g.visibleRows = 6;
            g.columns = {
                {QStringLiteral("Company"),
                 QStringLiteral("Компания-производитель"),
                 ListKind::None,
                 {},
                 0},
                {QStringLiteral("UseSP"),
                 QStringLiteral("Вкл."),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("SunPanel1");
            g.heading = QStringLiteral("Солнечные панели.");
            g.row = 2;
            g.column = 0;
            // The panel grid shows twice as many rows as the company grid above it, 12 against 6.
            g.visibleRows = 12;
            // The panel columns keep the ListKind::Choice lists short: Structure offers two values
            // and Unom only 12 and 24, narrower than the six-value voltage list used by inverters
            // and controllers.
            g.columns = {
                {QStringLiteral("Tip"), QStringLiteral("Тип"), ListKind::None, {}, 0},
                {QStringLiteral("Structure"),
                 QStringLiteral("Структура"),
                 ListKind::Choice,
                 {QStringLiteral("монокристаллическая"), QStringLiteral("поликристаллическая")},
                 0},
                {QStringLiteral("P"), QStringLiteral("Wp, Вт"), ListKind::None, {}, 0},
                {QStringLiteral("Unom"),
                 QStringLiteral("Uном., В"),
                 ListKind::Choice,
                 {QStringLiteral("12"), QStringLiteral("24")},
                 0},
                {QStringLiteral("Voc"), QStringLiteral("Uxx, В"), ListKind::None, {}, 0},
                {QStringLiteral("Isc"), QStringLiteral("Iкз, А"), ListKind::None, {}, 0},
                {QStringLiteral("Vmp"), QStringLiteral("Up, В"), ListKind::None, {}, 0},
                {QStringLiteral("Imp"), QStringLiteral("Ip, А"), ListKind::None, {}, 0},
                {QStringLiteral("TK_Pmax"),
                 QStringLiteral("Kт_Pмакс., %/град."),
                 ListKind::None,
                 {},
                 0},
                {QStringLiteral("TK_Vos"),
                 QStringLiteral("Kт_Uхх, %/град."),
                 ListKind::None,
                 {},
                 0},
                {QStringLiteral("H"), QStringLiteral("H, мм"), ListKind::None, {}, 0},
                {QStringLiteral("S"), QStringLiteral("S, мм"), ListKind::None, {}, 0},
                {QStringLiteral("Kpd"), QStringLiteral("КПД, %"), ListKind::None, {}, 0},
                {QStringLiteral("UseSP"),
                 QStringLiteral("Вкл."),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
            };
            // The "panel" price key is attached to SunPanel1, the grid that also carries the
            // per-item UseSP column.
            g.prices = {{QStringLiteral("panel"), QStringLiteral("Цена")}};
            d.grids.push_back(std::move(g));
        }
        d.note = {
            QStringLiteral("----- Таблица \"Компании\"."),
            QStringLiteral("Компания-производитель - компания-производитель СП."),
            QStringLiteral(
                "Вкл. - включение всех СП компании для использования (\"+\" - да, \"-\" - нет)."),
            QStringLiteral("----- Таблица \"Солнечные панели\"."),
            QStringLiteral("Тип - тип (модель) СП."),
            QStringLiteral("Структура - структура СП (монокристаллическая, поликристаллическая). "),
            QStringLiteral("Wp, Вт - максимальная мощность СП при стандартных условиях, Вт."),
            QStringLiteral("Uном., В - номинальное напряжение СП, В."),
            QStringLiteral("Uхх, В - напряжение холостого хода, В."),
            QStringLiteral("Iкз, А - ток короткого замыкания, А."),
            QStringLiteral("Uр, В - напряжение в рабочей точке, В."),
            QStringLiteral("Iр, А - ток в рабочей точке, А."),
            QStringLiteral(
                "Кт_Рмакс., %/град. - температурный коэффициент по максимальной мощности, %/град."),
            QStringLiteral("Кт_Uхх, %/град. - температурный коэффициент по напряжению холостого "
                           "хода, %/град."),
            QStringLiteral("Н, мм - высота отдельной СП, мм."),
            QStringLiteral("S, мм - ширина отдельной СП, мм."),
            QStringLiteral("КПД, % - коэффициент полезного действия (эффективность) СП, %."),
            QStringLiteral(
                "Вкл. - включение отдельной СП для использования (\"+\" - да, \"-\" - нет)."),
            QStringLiteral("Цена - цена СП с валютой; "
                           "кнопка \"Цена...\" или двойной щелчок по цене."),
        };
        // The hint strings are plain display text; nothing in this file parses them.
        d.copyHint = QStringLiteral("Копирование записи с данными солнечной панели");
        d.pasteHint = QStringLiteral("Вставка записи  с данными солнечной панели");
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        // TsContFrm lays four grids out two by two: Controller0 and Controller1 in row 0,
        // Controller2 and Controller4 in row 2. Only the first two carry a UseCtrl column.
        d.className = QStringLiteral("TsContFrm");
        {
            GridDesc g;
            g.table = QStringLiteral("Controller0");
            g.heading = QStringLiteral("Компании.");
            g.row = 0;
            g.column = 0;
            g.visibleRows = 7;
            g.columns = {
                {QStringLiteral("Company"),
                 QStringLiteral("Компания-производитель"),
                 ListKind::None,
                 {},
                 0},
                {QStringLiteral("UseCtrl"),
                 QStringLiteral("Вкл."),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("Controller1");
            g.heading = QStringLiteral("Контроллеры.");
            g.row = 0;
            g.column = 1;
            g.visibleRows = 7;
            // ProvSechMax here offers a cross-section list that starts at 2,5 and includes 13,
            // unlike the cable lists in kl, sKab_inv1, AV1, Pr1 and perem. Decimal values are
            // written with a comma ("2,5"), so the choice text is not the same as a dot-decimal
            // rendering of the number.
            g.columns = {
                {QStringLiteral("Tip"), QStringLiteral("Тип"), ListKind::None, {}, 0},
                {QStringLiteral("Algoritm1"),
                 QStringLiteral("Алгоритм"),
                 ListKind::Choice,
                 {QStringLiteral("PWM"), QStringLiteral("MPPT")},
                 0},
                {QStringLiteral("Imax_sp"), QStringLiteral("Iмакс, А"), ListKind::None, {}, 0},
                {QStringLiteral("Imax_nagr"), QStringLiteral("Iнагр., А"), ListKind::None, {}, 0},
                {QStringLiteral("ProvSechMax"),
                 QStringLiteral("S, мм2"),
                 ListKind::Choice,
                 {QStringLiteral("2,5"), QStringLiteral("4"), QStringLiteral("6"),
                  QStringLiteral("10"), QStringLiteral("13"), QStringLiteral("16"),
                  QStringLiteral("25"), QStringLiteral("35"), QStringLiteral("50"),
                  QStringLiteral("70"), QStringLiteral("95")},
                 0},
                {QStringLiteral("UseCtrl"),
                 QStringLiteral("Вкл."),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
            };
            // The price sits on Controller1, the per-model grid, not on the company grid.
            g.prices = {{QStringLiteral("controller"), QStringLiteral("Цена")}};
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("Controller2");
            g.heading = QStringLiteral("Мощности СП.");
            g.row = 2;
            g.column = 0;
            // Controller2 has no Use column and no price; its rows are parameters rather than
            // selectable items.
            g.visibleRows = 6;
            // Psp is the first ListKind::Open column in the file; like the other Open columns, it
            // supplies preset values while differing in kind from the Choice columns around it.
            g.columns = {
                {QStringLiteral("Uses"),
                 QStringLiteral("Uном., В"),
                 ListKind::Choice,
                 {QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("36"),
                  QStringLiteral("48"), QStringLiteral("60"), QStringLiteral("96")},
                 0},
                {QStringLiteral("Psp"),
                 QStringLiteral("Pсп, Вт"),
                 ListKind::Open,
                 {QStringLiteral("70"), QStringLiteral("150"), QStringLiteral("200"),
                  QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("600"),
                  QStringLiteral("800"), QStringLiteral("1200"), QStringLiteral("1600"),
                  QStringLiteral("3200")},
                 0},
                {QStringLiteral("Uxx_sp"), QStringLiteral("Uxx.сп, В"), ListKind::None, {}, 0},
                {QStringLiteral("Umppt_min"),
                 QStringLiteral("Umppt.мин., В"),
                 ListKind::None,
                 {},
                 0},
                {QStringLiteral("Umppt_max"),
                 QStringLiteral("Umppt.макс., В"),
                 ListKind::None,
                 {},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("Controller4");
            g.heading = QStringLiteral("Типы АБ.");
            g.row = 2;
            g.column = 1;
            g.visibleRows = 6;
            // Controller4 reuses the four-technology list from akb1. Its charge-voltage column is
            // free entry.
            g.columns = {
                {QStringLiteral("TipAKB"),
                 QStringLiteral("Тип АБ"),
                 ListKind::Choice,
                 {QStringLiteral("AGM"), QStringLiteral("GEL"), QStringLiteral("Flooded"),
                  QStringLiteral("LiFePo4")},
                 0},
                {QStringLiteral("Upodzar"), QStringLiteral("Uзар., В"), ListKind::None, {}, 0},
            };
            d.grids.push_back(std::move(g));
        }
        // The note includes a price line even though the price is defined on Controller1 only, so
        // the line describes that grid's price column.
        d.note = {
            QStringLiteral("Компания-производитель - компания-производитель контроллера."),
            QStringLiteral("----- Таблица \"Компании\""),
            QStringLiteral("Вкл. - включение всех контроллеров компании для использования (\"+\" - "
                           "да, \"-\" - нет)."),
            QStringLiteral("Тип - тип (модель) контроллера."),
            QStringLiteral("----- Таблица \"Контроллеры\""),
            QStringLiteral("Алгоритм - алгоритм заряда подключаемой АБ."),
            QStringLiteral("Iмакс, А - максимальный ток подключаемого массива СП (заряда АБ), А."),
            QStringLiteral("Iнагр., А - максимальный ток подключаемой нагрузки, А."),
            QStringLiteral("S, мм2 - максимальное сечение подключаемых проводов, мм2."),
            QStringLiteral(
                "Вкл. - включение контроллера для использования (\"+\" - да, \"-\" - нет)."),
            QStringLiteral("----- Таблица \"Мощности СП\""),
            QStringLiteral("Uном., В - номинальное напряжение системы (АБ), В."),
            QStringLiteral("Рсп, Вт - максимальная мощность подключаемого массива СП, Вт."),
            QStringLiteral(
                "Uxx.сп, В - максимальное напряжение холостого хода подключаемых СП, В."),
            QStringLiteral("Umppt.мин., В - минимальное напряжение МРРТ-диапазона контроллера, В "
                           "(для МРРТ-контроллера)."),
            QStringLiteral("Umppt.макс., В - максимальное напряжение МРРТ-диапазона контроллера, В "
                           "(для МРРТ-контроллера)."),
            QStringLiteral("----- Таблица \"Типы АБ\""),
            QStringLiteral("Тип АБ - тип (технология изготовления) подключаемой АБ."),
            QStringLiteral("Uзар., В - напряжение ускоренного заряда АБ, В."),
            QStringLiteral("Цена - цена контроллера с валютой; "
                           "кнопка \"Цена...\" или двойной щелчок по цене."),
        };
        d.copyHint = QStringLiteral("Копирование записи  с данными контроллера заряда");
        d.pasteHint = QStringLiteral("Вставка записи с данными контроллера заряда");
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        // TsKabelFm is a single-grid catalog with no company table, no Use column and no copy or
        // paste hints.
        d.className = QStringLiteral("TsKabelFm");
        {
            GridDesc g;
            g.table = QStringLiteral("kl");
            // The heading names the source table that the current columns come from, and the note
            // below repeats that reference.
            g.heading = QStringLiteral("Данные проводов и кабелей (ПУЭ, табл. 1.3.4).");
            g.row = 0;
            g.column = 0;
            g.visibleRows = 16;
            // The Sech list here runs from 1 to 240 but has no 1,5 entry, unlike the 16-value
            // lists in sKab_inv1, AV1, Pr1 and perem.
            g.columns = {
                {QStringLiteral("Sech"),
                 QStringLiteral("S, мм2"),
                 ListKind::Choice,
                 {QStringLiteral("1"), QStringLiteral("2,5"), QStringLiteral("4"),
                  QStringLiteral("6"), QStringLiteral("10"), QStringLiteral("16"),
                  QStringLiteral("25"), QStringLiteral("35"), QStringLiteral("50"),
                  QStringLiteral("70"), QStringLiteral("95"), QStringLiteral("120"),
                  QStringLiteral("150"), QStringLiteral("185"), QStringLiteral("240")},
                 0},
                {QStringLiteral("Idop"), QStringLiteral("Io, А"), ListKind::None, {}, 0},
                {QStringLiteral("Idop_2_1zh"),
                 QStringLiteral("Iт (2х1ж), А"),
                 ListKind::None,
                 {},
                 0},
                {QStringLiteral("Idop_1_2zh"),
                 QStringLiteral("Iт (1х2ж), А"),
                 ListKind::None,
                 {},
                 0},
                {QStringLiteral("Ro"), QStringLiteral("рo, Ом м"), ListKind::None, {}, 0},
            };
            // The price header here is per metre of a single core rather than per item, and the
            // same header is used for jumpers in TsPeremFm.
            g.prices = {{QStringLiteral("cable"), QStringLiteral("Цена 1 м жилы")}};
            d.grids.push_back(std::move(g));
        }
        // The sixth note line tells users that a current of 0 A in a row means that cross-section
        // is not selected for that laying method, so a zero in these columns carries meaning and
        // is not a missing value.
        d.note = {
            QStringLiteral("S, мм2 - сечение жилы провода (кабеля), мм2."),
            QStringLiteral(
                "Iо, А - длительно допустимый ток проводов (кабелей) при открытой прокладке, А."),
            QStringLiteral("Iт (2х1ж), А - длительно допустимый ток двух 1-жильных проводов "
                           "(кабелей) при прокладке в трубе, А."),
            QStringLiteral("Iт (1х2ж), А - длительно допустимый ток одного 2-жильного провода "
                           "(кабеля) при прокладке в трубе, А."),
            QStringLiteral("ро, Ом м - активное сопротивление жилы кабеля (провода), Ом м."),
            QStringLiteral(
                "Ток 0 А - для этого сечения и способа прокладки в табл. 1.3.4 ПУЭ стоит "
                "прочерк: при таком способе прокладки сечение не выбирается."),
            QStringLiteral("Цена 1 м жилы - цена метра одной жилы этого сечения; "
                           "кнопка \"Цена...\" или двойной щелчок по цене."),
        };
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        // TsKabInvF is the only catalog that sets topLine. It has no prices, no Use columns and no
        // hints.
        d.className = QStringLiteral("TsKabInvF");
        d.topLine =
            QStringLiteral("Таблицы содержат данные оптимальных сечений проводов (кабелей), "
                           "прокладываемых от АБ к инверторам. Длина провода (кабеля) - 2 м.");
        {
            GridDesc g;
            g.table = QStringLiteral("sKab_inv0");
            g.heading = QStringLiteral("Мощности инверторов.");
            g.row = 0;
            g.column = 0;
            g.visibleRows = 12;
            // Pinv is a single-column grid of ListKind::Open presets from 150 to 6000 W.
            g.columns = {
                {QStringLiteral("Pinv"),
                 QStringLiteral("Pинв., Вт"),
                 ListKind::Open,
                 {QStringLiteral("150"), QStringLiteral("250"), QStringLiteral("500"),
                  QStringLiteral("1000"), QStringLiteral("1500"), QStringLiteral("2000"),
                  QStringLiteral("2500"), QStringLiteral("3000"), QStringLiteral("3500"),
                  QStringLiteral("4000"), QStringLiteral("4500"), QStringLiteral("6000")},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("sKab_inv1");
            g.heading = QStringLiteral("Данные проводов (кабелей).");
            g.row = 0;
            g.column = 1;
            g.visibleRows = 12;
            // Kol_vo offers only 1 and 2 as presets but is ListKind::Open rather than Choice.
            g.columns = {
                {QStringLiteral("Uakb"),
                 QStringLiteral("Uаб, В"),
                 ListKind::Choice,
                 {QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("36"),
                  QStringLiteral("48"), QStringLiteral("60"), QStringLiteral("96")},
                 0},
                {QStringLiteral("Sech"),
                 QStringLiteral("S, мм2"),
                 ListKind::Choice,
                 {QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("2,5"),
                  QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("10"),
                  QStringLiteral("16"), QStringLiteral("25"), QStringLiteral("35"),
                  QStringLiteral("50"), QStringLiteral("70"), QStringLiteral("95"),
                  QStringLiteral("120"), QStringLiteral("150"), QStringLiteral("185"),
                  QStringLiteral("240")},
                 0},
                {QStringLiteral("Kol_vo"),
                 QStringLiteral("Кол-во, шт."),
                 ListKind::Open,
                 {QStringLiteral("1"), QStringLiteral("2")},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        // This note has no section separators, since both grids sit in one row and their column
        // names do not overlap.
        d.note = {
            QStringLiteral("Ринв., Вт - номинальная мощность инвертора, Вт."),
            QStringLiteral("Uаб, В - номинальное напряжение АБ, В."),
            QStringLiteral("S, мм2 - сечение жилы провода (кабеля), мм2."),
            QStringLiteral("Кол-во, шт. - количество параллельных проводов (кабелей), шт."),
        };
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        // TsAVForm has the company/item pair in row 0 and a parameter grid at (2,1), leaving
        // position (2,0) empty.
        d.className = QStringLiteral("TsAVForm");
        {
            GridDesc g;
            g.table = QStringLiteral("AV0");
            g.heading = QStringLiteral("Компании.");
            g.row = 0;
            g.column = 0;
            g.visibleRows = 7;
            g.columns = {
                {QStringLiteral("Company"),
                 QStringLiteral("Компания - производитель"),
                 ListKind::None,
                 {},
                 0},
                {QStringLiteral("UseAV"),
                 QStringLiteral("Вкл."),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("AV1");
            g.heading = QStringLiteral("Автоматические выключатели.");
            g.row = 0;
            g.column = 1;
            g.visibleRows = 7;
            // Inom and Tip_krep are ListKind::Open, while Skab is ListKind::Choice. The Inom
            // preset list, 6 through 250 with "12,5", is identical to the one in Pr1.
            g.columns = {
                {QStringLiteral("Name"), QStringLiteral("Тип"), ListKind::None, {}, 0},
                {QStringLiteral("Inom"),
                 QStringLiteral("Iном., А"),
                 ListKind::Open,
                 {QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10"),
                  QStringLiteral("12,5"), QStringLiteral("16"), QStringLiteral("20"),
                  QStringLiteral("25"), QStringLiteral("32"), QStringLiteral("40"),
                  QStringLiteral("50"), QStringLiteral("63"), QStringLiteral("80"),
                  QStringLiteral("100"), QStringLiteral("125"), QStringLiteral("160"),
                  QStringLiteral("175"), QStringLiteral("200"), QStringLiteral("250")},
                 0},
                {QStringLiteral("Unom"), QStringLiteral("Uном., В"), ListKind::None, {}, 0},
                {QStringLiteral("Tip_krep"),
                 QStringLiteral("Тип крепления"),
                 ListKind::Open,
                 {QStringLiteral("панель"), QStringLiteral("DIN-рейка")},
                 0},
                {QStringLiteral("Skab"),
                 QStringLiteral("S, мм2"),
                 ListKind::Choice,
                 {QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("2,5"),
                  QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("10"),
                  QStringLiteral("16"), QStringLiteral("25"), QStringLiteral("35"),
                  QStringLiteral("50"), QStringLiteral("70"), QStringLiteral("95"),
                  QStringLiteral("120"), QStringLiteral("150"), QStringLiteral("185"),
                  QStringLiteral("240")},
                 0},
                {QStringLiteral("UseAV"),
                 QStringLiteral("Вкл."),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
            };
            // The "breaker" price attaches to AV1, the grid with the per-item UseAV column.
            g.prices = {{QStringLiteral("breaker"), QStringLiteral("Цена")}};
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("AV2");
            g.heading = QStringLiteral("Параметры инверторов.");
            // noteUnder is set only on AV2 and Pr2, the two inverter-parameter grids. Every other
            // grid leaves it at its default.
            g.noteUnder = QStringLiteral(
                "В таблицу вводятся данные инверторов, которые могут быть подключены к "
                "автоматическому выключателю (контуры \"АБ - инвертор\").");
            // Row 2, column 1 with no span places this grid under the item grid AV1 rather than
            // under the company grid.
            g.row = 2;
            g.column = 1;
            g.visibleRows = 5;
            // AV2 has three columns: the system voltage choice plus two free-entry inverter
            // powers. Pr2 repeats the first two but has no peak-power column.
            g.columns = {
                {QStringLiteral("Uses"),
                 QStringLiteral("Uсэс., В"),
                 ListKind::Choice,
                 {QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("36"),
                  QStringLiteral("48"), QStringLiteral("60"), QStringLiteral("96")},
                 0},
                {QStringLiteral("Pinv_nom"), QStringLiteral("Pном., Вт"), ListKind::None, {}, 0},
                {QStringLiteral("Pinv_pik"), QStringLiteral("Pпик., Вт"), ListKind::None, {}, 0},
            };
            d.grids.push_back(std::move(g));
        }
        // Dash-prefixed section lines split the note into the three tables in grid order, with the
        // price line last.
        d.note = {
            QStringLiteral("----- Таблица \"Компании\""),
            QStringLiteral("Компания-производитель - компания-производитель автомата."),
            QStringLiteral(
                "Вкл. - включение автоматов компании для использования (\"+\" - да, \"-\" - нет)."),
            QStringLiteral("----- Таблица \"Автоматические выключатели\""),
            QStringLiteral("Тип - тип (модель) автомата."),
            QStringLiteral("Iном., А - номинальный ток автомата, А."),
            QStringLiteral("Uном., В - номинальное напряжение автомата, В."),
            QStringLiteral("Тип крепления - тип крепления автомата (панель, DIN-рейка)."),
            QStringLiteral(
                "S, мм2 - максимальное сечение жилы подключаемого кабеля (провода), мм2."),
            QStringLiteral(
                "Вкл. - включение автомата для использования (\"+\" - да, \"-\" - нет)."),
            QStringLiteral("----- Таблица \"Параметры инверторов\""),
            QStringLiteral("Uсэс, В - напряжение солнечной электростанции, В."),
            QStringLiteral("Рном., Вт - номинальная мощность подключаемого инвертора, Вт."),
            QStringLiteral("Рпик., Вт - пиковая мощность подключаемого инвертора, Вт."),
            QStringLiteral("Цена - цена автомата с валютой; "
                           "кнопка \"Цена...\" или двойной щелчок по цене."),
        };
        d.copyHint = QStringLiteral("Копирование записи с данными автоматического выключателя");
        d.pasteHint = QStringLiteral("Вставка записи с данными автоматического выключателя");
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        // TsPrForm mirrors TsAVForm: the company/item pair in row 0 and a parameter grid at (2,1).
        d.className = QStringLiteral("TsPrForm");
        {
            GridDesc g;
            g.table = QStringLiteral("Pr0");
            g.heading = QStringLiteral("Компании.");
            g.row = 0;
            g.column = 0;
            g.visibleRows = 7;
            g.columns = {
                {QStringLiteral("Company"),
                 QStringLiteral("Компания - производитель"),
                 ListKind::None,
                 {},
                 0},
                {QStringLiteral("UsePr"),
                 QStringLiteral("Вкл."),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("Pr1");
            g.heading = QStringLiteral("Предохранители.");
            g.row = 0;
            g.column = 1;
            g.visibleRows = 7;
            // The columns match AV1's Inom, Unom, Skab and UsePr pattern but add a holder name and
            // drop the mounting-type column.
            g.columns = {
                {QStringLiteral("Name"),
                 QStringLiteral("Тип предохранителя"),
                 ListKind::None,
                 {},
                 0},
                {QStringLiteral("NameDerzh"), QStringLiteral("Держатель"), ListKind::None, {}, 0},
                {QStringLiteral("Inom"),
                 QStringLiteral("Iном., А"),
                 ListKind::Open,
                 {QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10"),
                  QStringLiteral("12,5"), QStringLiteral("16"), QStringLiteral("20"),
                  QStringLiteral("25"), QStringLiteral("32"), QStringLiteral("40"),
                  QStringLiteral("50"), QStringLiteral("63"), QStringLiteral("80"),
                  QStringLiteral("100"), QStringLiteral("125"), QStringLiteral("160"),
                  QStringLiteral("175"), QStringLiteral("200"), QStringLiteral("250")},
                 0},
                {QStringLiteral("Unom"), QStringLiteral("Uном., В"), ListKind::None, {}, 0},
                {QStringLiteral("Skab"),
                 QStringLiteral("S, мм2"),
                 ListKind::Choice,
                 {QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("2,5"),
                  QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("10"),
                  QStringLiteral("16"), QStringLiteral("25"), QStringLiteral("35"),
                  QStringLiteral("50"), QStringLiteral("70"), QStringLiteral("95"),
                  QStringLiteral("120"), QStringLiteral("150"), QStringLiteral("185"),
                  QStringLiteral("240")},
                 0},
                {QStringLiteral("UsePr"),
                 QStringLiteral("Вкл."),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
            };
            // Pr1 is the only grid with two price entries, one for the fuse and one for its
            // holder, which gives it two price columns.
            g.prices = {{QStringLiteral("fuse"), QStringLiteral("Цена")},
                        {QStringLiteral("holder"), QStringLiteral("Цена держателя")}};
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("Pr2");
            g.heading = QStringLiteral("Параметры инверторов.");
            g.noteUnder =
                QStringLiteral("В таблицу вводятся данные инверторов, которые могут быть "
                               "подключены к предохранителю (контуры \"АБ - инвертор\").");
            g.row = 2;
            g.column = 1;
            g.visibleRows = 5;
            // Pr2 keeps only the system voltage and nominal power, one column fewer than AV2.
            g.columns = {
                {QStringLiteral("Uses"),
                 QStringLiteral("Uсэс., В"),
                 ListKind::Choice,
                 {QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("36"),
                  QStringLiteral("48"), QStringLiteral("60"), QStringLiteral("96")},
                 0},
                {QStringLiteral("Pinv_nom"), QStringLiteral("Pном., Вт"), ListKind::None, {}, 0},
            };
            d.grids.push_back(std::move(g));
        }
        d.note = {
            QStringLiteral("----- Таблица \"Компании\""),
            QStringLiteral("Компания-производитель - компания-производитель предохранителя."),
            QStringLiteral("Вкл. - включение предохранителя компании для использования (\"+\" - "
                           "да, \"-\" - нет)."),
            QStringLiteral("----- Таблица \"Предохранители\""),
            QStringLiteral("Тип предохранителя - тип (модель) предохранителя."),
            QStringLiteral("Держатель - тип держателя, используемого для предохранителя."),
            QStringLiteral("Iном., А - номинальный ток вставки предохранителя, А."),
            QStringLiteral("Uном., В - номинальное напряжение предохранителя, В."),
            QStringLiteral(
                "S, мм2 - максимальное сечение жилы подключаемого кабеля (провода), мм2."),
            QStringLiteral(
                "Вкл. - включение предохранителя для использования (\"+\" - да, \"-\" - нет)."),
            QStringLiteral("----- Таблица \"Параметры инверторов\""),
            QStringLiteral("Uсэс, В - напряжение солнечной электростанции, В."),
            QStringLiteral("Рном., Вт - номиальная мощность подключаемого инверторра, Вт."),
            QStringLiteral("Цена, Цена держателя - цены предохранителя и держателя; "
                           "кнопка \"Цена...\" или двойной щелчок по цене."),
        };
        d.copyHint = QStringLiteral("Копирование записи с данными предохранителя");
        d.pasteHint = QStringLiteral("Вставка записи с данными предохранителя");
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        // TsPeremFm is another single-grid catalog, with a per-metre price, no Use column and no
        // hints.
        d.className = QStringLiteral("TsPeremFm");
        {
            GridDesc g;
            g.table = QStringLiteral("perem");
            g.heading = QStringLiteral("Аккумуляторные перемычки.");
            g.row = 0;
            g.column = 0;
            g.visibleRows = 14;
            // The cross-section list here is the same 16-value list used in sKab_inv1, AV1 and
            // Pr1, including 1,5.
            g.columns = {
                {QStringLiteral("Sech"),
                 QStringLiteral("S, мм2"),
                 ListKind::Choice,
                 {QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("2,5"),
                  QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("10"),
                  QStringLiteral("16"), QStringLiteral("25"), QStringLiteral("35"),
                  QStringLiteral("50"), QStringLiteral("70"), QStringLiteral("95"),
                  QStringLiteral("120"), QStringLiteral("150"), QStringLiteral("185"),
                  QStringLiteral("240")},
                 0},
                {QStringLiteral("Idop"), QStringLiteral("Iдоп., А"), ListKind::None, {}, 0},
            };
            g.prices = {{QStringLiteral("jumper"), QStringLiteral("Цена 1 м жилы")}};
            d.grids.push_back(std::move(g));
        }
        d.note = {
            QStringLiteral("S, мм2 - сечение жилы перемычки, мм2."),
            QStringLiteral("Iдоп., А - длительно допустимый ток перемычки, А."),
            QStringLiteral("Цена 1 м жилы - цена метра жилы перемычки этого сечения; "
                           "кнопка \"Цена...\" или двойной щелчок по цене."),
        };
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        d.className = QStringLiteral("TsMCForm");
        {
            GridDesc g;
            g.table = QStringLiteral("mc");
            g.heading = QStringLiteral("Коннекторы линейные.");
            g.row = 0;
            g.column = 0;
            g.visibleRows = 12;
            g.columns = {
                {QStringLiteral("Tip"), QStringLiteral("Тип"), ListKind::None, {}, 0},
                {QStringLiteral("I"), QStringLiteral("Iдоп., А"), ListKind::None, {}, 0},
            };
            g.prices = {{QStringLiteral("connector"), QStringLiteral("Цена")}};
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("mc_y");
            g.heading = QStringLiteral("Коннекторы-разветвители.");
            g.row = 0;
            g.column = 1;
            g.visibleRows = 12;
            g.columns = {
                {QStringLiteral("Tip"), QStringLiteral("Тип"), ListKind::None, {}, 0},
                {QStringLiteral("I"), QStringLiteral("Iдоп., А"), ListKind::None, {}, 0},
            };
            g.prices = {{QStringLiteral("splitter"), QStringLiteral("Цена")}};
            d.grids.push_back(std::move(g));
        }
        d.note = {
            QStringLiteral("Тип - тип коннектора."),
            QStringLiteral("Iдоп., А - допустимый ток коннектора, А."),
            QStringLiteral("Цена - цена коннектора с валютой; "
                           "кнопка \"Цена...\" или двойной щелчок по цене."),
        };
        // independentGrids is set to true only here and in TsKtempFm, the two catalogs whose two
        // grids share an identical column set and have no company table. All other catalogs leave
        // it at the default.
        d.independentGrids = true;
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        // TsRegForm places a region list at (0,0) next to a per-month grid at (0,1). It has no
        // prices and no hints.
        d.className = QStringLiteral("TsRegForm");
        {
            GridDesc g;
            g.table = QStringLiteral("region0");
            g.heading = QStringLiteral("Регионы.");
            g.row = 0;
            g.column = 0;
            g.visibleRows = 12;
            g.columns = {
                {QStringLiteral("Region"), QStringLiteral("Регион"), ListKind::None, {}, 0},
                {QStringLiteral("Fi"), QStringLiteral("f, град."), ListKind::None, {}, 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("region1");
            g.heading = QStringLiteral("Характеристики региона.");
            g.row = 0;
            g.column = 1;
            g.visibleRows = 12;
            // The MonthName choices come from monthNames() in lib/months.h, evaluated here while
            // the descriptions are built. Since makeDescs runs once, they are fixed for the rest
            // of the run.
            g.columns = {
                {QStringLiteral("MonthName"), QStringLiteral("Месяц"), ListKind::Choice,
                 monthNames(), 0},
                {QStringLiteral("P"), QStringLiteral("Е, кВт*ч/(м2*день)"), ListKind::None, {}, 0},
                {QStringLiteral("Tsred"), QStringLiteral("Tср., град."), ListKind::None, {}, 0},
                {QStringLiteral("B"), QStringLiteral("B, град."), ListKind::None, {}, 0},
            };
            d.grids.push_back(std::move(g));
        }
        // Beyond defining columns, the note states that an E value entered by hand, where no
        // horizontal radiation is known, is kept as entered, while an E derived from horizontal
        // radiation is recalculated by the program.
        d.note = {
            QStringLiteral("f, град. - широта местности, град."),
            QStringLiteral("Е, кВт*ч/(м2*день) - средний месячный уровень солнечной радиации, "
                           "кВт*ч/(м2*день)."),
            QStringLiteral("Тср., град. - среднемесячная дневная температура, град. Цельсия."),
            QStringLiteral("Стартовый справочник и импорт климата дают Тср. как среднюю "
                           "температуру воздуха за все часы месяца."),
            QStringLiteral("Е - радиация на плоскость панелей, обращенных на юг под углом B "
                           "месяца."),
            QStringLiteral("Программа рассчитывает Е по радиации на горизонтальную площадку, где "
                           "она известна;"),
            QStringLiteral("Е, введенная вручную (нет горизонтальной радиации), остается как "
                           "введена."),
            QStringLiteral(
                "В, град. - оптимальный угол наклона солнечных панелей для текущего месяца, град."),
        };
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        // TsKtempFm splits the temperature coefficients into two grids by battery technology: AGM,
        // GEL and Flooded in one, LiFePo4 in the other.
        d.className = QStringLiteral("TsKtempFm");
        {
            GridDesc g;
            g.table = QStringLiteral("Ktemp");
            g.heading = QStringLiteral("Коэффициенты");
            // Both grids share the same heading, so the subheading is what tells them apart.
            // subheading is set only on these two grids.
            g.subheading = QStringLiteral("(АБ типов AGM, GEL, Flooded)");
            g.row = 0;
            g.column = 0;
            g.visibleRows = 14;
            g.columns = {
                {QStringLiteral("T"), QStringLiteral("T, град. С"), ListKind::None, {}, 0},
                {QStringLiteral("K"), QStringLiteral("Kтемп."), ListKind::None, {}, 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("Ktemp1");
            g.heading = QStringLiteral("Коэффициенты");
            g.subheading = QStringLiteral("(АБ типа LiFePo4)");
            g.row = 0;
            g.column = 1;
            g.visibleRows = 14;
            g.columns = {
                {QStringLiteral("T"), QStringLiteral("T, град. С"), ListKind::None, {}, 0},
                {QStringLiteral("K"), QStringLiteral("Kтемп."), ListKind::None, {}, 0},
            };
            d.grids.push_back(std::move(g));
        }
        d.note = {
            QStringLiteral("Т, град. С - температура окружающей среды, в которой эксплуатируется "
                           "АБ, град. С."),
            QStringLiteral("Ктемп. - температурный коэффициент, влияющий на емкость АБ и "
                           "учитываемый при ее выборе."),
        };
        // As with TsMCForm, the two grids have identical columns and are marked independent.
        d.independentGrids = true;
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        // TsAKBZarF pairs a battery-type grid with a charge-level-to-voltage grid and is the only
        // catalog that sets helpLines.
        d.className = QStringLiteral("TsAKBZarF");
        {
            GridDesc g;
            g.table = QStringLiteral("akb_zaryad0");
            g.heading = QStringLiteral("Типы АБ.");
            g.row = 0;
            g.column = 0;
            g.visibleRows = 12;
            // ListKind::ChoiceTypedOnly is used only for this column. Its list has three
            // technologies and leaves out LiFePo4, unlike the four-value lists elsewhere.
            g.columns = {
                {QStringLiteral("TipAKB"),
                 QStringLiteral("Тип АБ"),
                 ListKind::ChoiceTypedOnly,
                 {QStringLiteral("AGM"), QStringLiteral("GEL"), QStringLiteral("Flooded")},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("akb_zaryad");
            g.heading = QStringLiteral("Напряжение АБ.");
            g.row = 0;
            g.column = 1;
            g.visibleRows = 12;
            // Zaryad presets run from 0 to 100 in steps of 5, which gives 21 values, and the
            // column is ListKind::Open.
            g.columns = {
                {QStringLiteral("Zaryad"),
                 QStringLiteral("Зарядка АБ, %"),
                 ListKind::Open,
                 {QStringLiteral("0"),  QStringLiteral("5"),  QStringLiteral("10"),
                  QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"),
                  QStringLiteral("30"), QStringLiteral("35"), QStringLiteral("40"),
                  QStringLiteral("45"), QStringLiteral("50"), QStringLiteral("55"),
                  QStringLiteral("60"), QStringLiteral("65"), QStringLiteral("70"),
                  QStringLiteral("75"), QStringLiteral("80"), QStringLiteral("85"),
                  QStringLiteral("90"), QStringLiteral("95"), QStringLiteral("100")},
                 0},
                {QStringLiteral("U"), QStringLiteral("Uаб, В"), ListKind::None, {}, 0},
            };
            d.grids.push_back(std::move(g));
        }
        d.note = {
            QStringLiteral("Тип АБ - тип (технология изготовления) АБ."),
            QStringLiteral("Зарядка, % - степень зарядки АБ, %."),
            QStringLiteral(
                "Uаб, В - напряжение 12-вольтовой АБ в зависимости от степени ее зарядки, В."),
        };
        // helpLines holds five text fragments. Every fragment except the last ends in a space, so
        // the lines read as one continuous passage when they are joined.
        d.helpLines = {
            QStringLiteral("Таблицы содержат данные зависимости "),
            QStringLiteral("напряжения 12-вольтовой АБ от её типа "),
            QStringLiteral("и степени зарядки. Для АБ других "),
            QStringLiteral("напряжений (24 В, 48 В и т.д.) программа "),
            QStringLiteral("выполняет пропорциональный пересчет."),
        };
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        // TsTempABF pairs a room list with a per-month temperature grid. It has no prices and no
        // hints.
        d.className = QStringLiteral("TsTempABF");
        {
            GridDesc g;
            g.table = QStringLiteral("sTempAB0");
            g.heading = QStringLiteral("Помещения.");
            g.row = 0;
            g.column = 0;
            g.visibleRows = 12;
            // minWidth is set only here, at 380. Every other grid keeps the default.
            g.minWidth = 380;
            g.columns = {
                {QStringLiteral("PomName"),
                 QStringLiteral("Помещение размещения АБ"),
                 ListKind::None,
                 {},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("sTempAB1");
            g.heading = QStringLiteral("Температура эксплуатации АБ.");
            g.row = 0;
            g.column = 1;
            g.visibleRows = 12;
            // The 110 in this MonthName column is the only nonzero fifth field in the whole file.
            // The MonthName column in region1 uses 0.
            g.columns = {
                {QStringLiteral("MonthName"), QStringLiteral("Месяц"), ListKind::Choice,
                 monthNames(), 110},
                {QStringLiteral("TempAB"), QStringLiteral("T, град."), ListKind::None, {}, 0},
            };
            d.grids.push_back(std::move(g));
        }
        d.note = {
            QStringLiteral(
                "Помещение размещения АБ - помещение, в котором размещается и эксплуатируется АБ."),
            QStringLiteral("Месяц - наименование месяца года."),
            QStringLiteral(
                "Т, град. - температура помещения (температура хранения и эксплуатации АБ), град."),
        };
        descs.push_back(std::move(d));
    }
    {
        CatalogDesc d;
        // TsInvZuForm has a company grid at (0,1)'s left, a battery-type grid at (0,1), and a wide
        // model grid at row 2 spanning both columns. It has no Use columns, no prices and no
        // hints.
        d.className = QStringLiteral("TsInvZuForm");
        {
            GridDesc g;
            g.table = QStringLiteral("Inv_zu0");
            g.heading = QStringLiteral("Компании.");
            g.row = 0;
            g.column = 0;
            g.visibleRows = 7;
            // Unlike every other company grid in the file, this one has only the Company column
            // and no Use column.
            g.columns = {
                {QStringLiteral("Company"),
                 QStringLiteral("Компания - производитель"),
                 ListKind::None,
                 {},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("Inv_zu1");
            g.heading = QStringLiteral("Инверторы с зарядными устройствами.");
            // Row 2, column 0 with columnSpan 2 repeats the akb2 layout, placing the model grid
            // under both upper grids.
            g.row = 2;
            g.column = 0;
            g.columnSpan = 2;
            g.visibleRows = 9;
            // The fifteen columns start with the same eight as Invert1 and then add charger
            // fields. ProvSechMax is ListKind::None here, while Controller1 makes it a Choice with
            // a preset list.
            g.columns = {
                {QStringLiteral("Name"), QStringLiteral("Тип"), ListKind::None, {}, 0},
                {QStringLiteral("Pnom"), QStringLiteral("Pном., Вт"), ListKind::None, {}, 0},
                {QStringLiteral("Pmax"), QStringLiteral("Pмакс., Вт"), ListKind::None, {}, 0},
                {QStringLiteral("Ppik"), QStringLiteral("Pпик., Вт"), ListKind::None, {}, 0},
                {QStringLiteral("Uvuh"),
                 QStringLiteral("Uвых., В"),
                 ListKind::Choice,
                 {QStringLiteral("220"), QStringLiteral("380")},
                 0},
                {QStringLiteral("Uvh"),
                 QStringLiteral("Uвх., В"),
                 ListKind::Choice,
                 {QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("36"),
                  QStringLiteral("48"), QStringLiteral("60"), QStringLiteral("96")},
                 0},
                {QStringLiteral("Forma"),
                 QStringLiteral("Форма сигнала"),
                 ListKind::Choice,
                 {QStringLiteral("чистый синус"), QStringLiteral("модиф. синус")},
                 0},
                {QStringLiteral("Kpd"), QStringLiteral("КПД, о.е."), ListKind::None, {}, 0},
                {QStringLiteral("Psp"), QStringLiteral("Pсп, Вт"), ListKind::None, {}, 0},
                {QStringLiteral("Usp"), QStringLiteral("Uxx.сп, В"), ListKind::None, {}, 0},
                {QStringLiteral("Algoritm"),
                 QStringLiteral("Алгоритм"),
                 ListKind::Choice,
                 {QStringLiteral("PWM"), QStringLiteral("MPPT")},
                 0},
                {QStringLiteral("Imax_zu"), QStringLiteral("Iзу, А"), ListKind::None, {}, 0},
                {QStringLiteral("ProvSechMax"), QStringLiteral("S, мм2"), ListKind::None, {}, 0},
                {QStringLiteral("ParalWork"),
                 QStringLiteral("ПР"),
                 ListKind::Choice,
                 {QStringLiteral("+"), QStringLiteral("-")},
                 0},
                {QStringLiteral("ParalKol"),
                 QStringLiteral("Кол-во ПР, шт."),
                 ListKind::None,
                 {},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        {
            GridDesc g;
            g.table = QStringLiteral("Inv_zu2");
            g.heading = QStringLiteral("Типы АКБ.");
            g.row = 0;
            g.column = 1;
            g.visibleRows = 7;
            g.columns = {
                {QStringLiteral("TipAKB"),
                 QStringLiteral("Тип АКБ"),
                 ListKind::Choice,
                 {QStringLiteral("AGM"), QStringLiteral("GEL"), QStringLiteral("Flooded"),
                  QStringLiteral("LiFePo4")},
                 0},
            };
            d.grids.push_back(std::move(g));
        }
        // The first note line states that no equipment selection uses this catalog and that its
        // data is kept for information. That matches the absence of Use columns and prices in its
        // grids.
        d.note = {
            QStringLiteral("Справочник не используется ни одним выбором оборудования: его данные "
                           "хранятся для сведения."),
            QStringLiteral("Компания-производитель - компания-производитель инверторов с зарядными "
                           "устройствами."),
            QStringLiteral("Тип, Pном., Pмакс., Pпик., Uвых., Uвх., Форма сигнала, КПД - как в "
                           "справочнике инверторов."),
            QStringLiteral(
                "Pсп, Вт - мощность СП, подключаемых к встроенному зарядному устройству, Вт."),
            QStringLiteral("Uxx.сп, В - напряжение холостого хода подключаемых СП, В."),
            QStringLiteral("Алгоритм - алгоритм заряда подключаемой АБ."),
            QStringLiteral("Iзу, А - ток зарядного устройства, А."),
            QStringLiteral("S, мм2 - максимальное сечение подключаемых проводов, мм2."),
            QStringLiteral("ПР - возможность параллельной работы (\"+\" - да, \"-\" - нет)."),
            QStringLiteral("Кол-во ПР, шт. - количество инверторов, работающих параллельно, шт."),
            QStringLiteral("Тип АКБ - тип АБ, с которой работает инвертор."),
        };
        descs.push_back(std::move(d));
    }
    // At this point descs holds fifteen entries in the order the blocks appear above, and each
    // className is distinct.
    return descs;
}

} // namespace

// Returns a reference to a vector that lives until the program exits, so callers may keep
// references to its elements.
const std::vector<CatalogDesc>& catalogDescs() {
    // A function-local static is initialised on first call, and C++ guarantees that initialisation
    // happens once even if threads race to it. Every later call returns the same vector without
    // rebuilding it.
    static const std::vector<CatalogDesc> descs = makeDescs();
    return descs;
}

// Looks up one description by exact, case-sensitive QString equality. On success it returns a
// reference into the shared static vector, never a copy.
const CatalogDesc& catalogDesc(const QString& className) {
    // A linear scan over the fifteen entries returns the first match. An empty or unknown name
    // matches nothing, because every class name set above is non-empty.
    for (const CatalogDesc& d : catalogDescs())
        if (d.className == className)
            return d;
    // Reaching this line means no entry matched, so a lookup with a name missing from makeDescs is
    // treated as a program error, not an empty result. The message appends the requested name,
    // converted with toStdString, to aid diagnosis.
    throw std::logic_error("no catalog description for " + className.toStdString());
}

} // namespace ses
