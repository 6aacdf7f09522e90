/*
 * Defines every parameter of a calculation variant: its column, kind, factory text, list entries,
 * step rules and the condition that enables it. It also defines the checks its values must pass
 * and the conversion between the dialog's texts and the column values of project1 or ParVarDef.
 * variantParamTable builds the table once, and its order drives factoryParams, paramColumns and
 * paramsFromColumns alike. checkParams stops at the first failure, in a fixed order: name,
 * numbers, lists, system voltage, charge window, day-light grid, temperature grid. storedValue and
 * shownText are inverses per kind, and storedColumn renames Pom_AKB to PomName for ParVarDef only.
 */
#include "app/variant_params.h"

#include "data/schema.h"
#include "lib/months.h"
#include "lib/numbers.h"

#include <stdexcept>

namespace ses {

namespace {

using When = Enabler::When;

// Column of the MPPT check: Umppt and DefUzar_Ctrl are enabled only while it is on, checkParams
// demands Umppt only then, and paramColumns stores Umppt as null when it is off.
const QString kMppt = QStringLiteral("UseMPPT_Ctrl");

// Each step gets no upper bound and a lower bound of 0, so applyStep steps up freely through
// tryStepUp and steps down through tryStepDownBounded, stopping at 0.
std::vector<StepRule> freeDownToZero(std::initializer_list<double> steps) {
    std::vector<StepRule> r;
    for (double s : steps)
        r.push_back({s, std::nullopt, 0.0});
    return r;
}

// No lower bound, so stepping down goes through tryStepDownPositive; the optional upper bound
// applies to every step size given.
std::vector<StepRule> positive(std::initializer_list<double> steps,
                               std::optional<double> upper = std::nullopt) {
    std::vector<StepRule> r;
    for (double s : steps)
        r.push_back({s, upper, std::nullopt});
    return r;
}

// StepRule fields are filled in the order {step, upper, lower}, so the bounds here are swapped
// against this function's parameter order.
std::vector<StepRule> bounded(std::initializer_list<double> steps, double lower, double upper) {
    std::vector<StepRule> r;
    for (double s : steps)
        r.push_back({s, upper, lower});
    return r;
}

// ParamDef fields in aggregate order: column, kind, factory text, list entries, step rules,
// enabler; number parameters have no list entries.
ParamDef number(const char* column, const char* factory, std::vector<StepRule> steps,
                std::optional<Enabler> enabler = std::nullopt) {
    return {QString::fromLatin1(column),
            ParamKind::Number,
            QString::fromUtf8(factory),
            {},
            std::move(steps),
            std::move(enabler)};
}

// A check's factory text is "1" or "0"; storedValue turns exactly "1" into true and anything else
// into false.
ParamDef check(const char* column, bool on) {
    return {QString::fromLatin1(column),
            ParamKind::Check,
            on ? QStringLiteral("1") : QStringLiteral("0"),
            {},
            {},
            std::nullopt};
}

// The factory text is kept as given and need not be one of the entries; Region and Umppt start
// with an empty text and no entries.
ParamDef textList(const char* column, const QString& factory, QStringList entries) {
    return {QString::fromLatin1(column),
            ParamKind::TextList,
            factory,
            std::move(entries),
            {},
            std::nullopt};
}

// Stored as the chosen entry's index; the factory "0" picks the first entry.
ParamDef indexList(const char* column, QStringList entries,
                   std::optional<Enabler> enabler = std::nullopt) {
    return {QString::fromLatin1(column),
            ParamKind::IndexList,
            QStringLiteral("0"),
            std::move(entries),
            {},
            std::move(enabler)};
}

// The margin factors of a protection circuit: "1,2" for breakers, "1,5" for the current of fuses.
void margins(std::vector<ParamDef>& t, const char* current, const char* voltage,
             const char* iFactory, std::optional<Enabler> enabler = std::nullopt) {
    // Both factors step by 0.1 and 0.01 with no upper bound; only the current factor's factory
    // text differs between breakers and fuses.
    t.push_back(number(current, iFactory, positive({0.1, 0.01}), enabler));
    t.push_back(number(voltage, "1,2", positive({0.1, 0.01}), enabler));
}

// The push order is the order of variantParamTable, which paramColumns follows when writing
// columns and paramsFromColumns when reading them; reordering changes nothing else, but every
// column named must exist in both project1 and ParVarDef.
std::vector<ParamDef> buildTable() {
    const QStringList ctrlBasis = {QStringLiteral("по максимальному току контроллера"),
                                   QStringLiteral("по току заряда АБ от контроллера")};
    const QStringList invBasis = {QStringLiteral("по номинальной мощности инвертора"),
                                  QStringLiteral("по номинальному току инвертора"),
                                  QStringLiteral("по максимальному току инвертора"),
                                  QStringLiteral("по пиковому току инвертора")};
    const QStringList outputBasis = {QStringLiteral("по номинальному току нагрузки"),
                                     QStringLiteral("по максимальному току нагрузки"),
                                     QStringLiteral("по пиковому току нагрузки")};
    // Both enablers use NotAtZero: the inverter margins are enabled unless the inverter basis is
    // its first entry (rated power); an unset basis shows as -1 and so also enables them.
    const Enabler avInv{QStringLiteral("Par_AV_AKB_Inv"), When::NotAtZero};
    const Enabler prInv{QStringLiteral("Par_Pr_AKB_Inv"), When::NotAtZero};
    const QString twoInPipe = QStringLiteral("два 1-жильных провода в трубе");
    const QString open = QStringLiteral("открыто");

    std::vector<ParamDef> t;
    // Above the tabs.
    t.push_back(textList("Uses", QStringLiteral("24"),
                         {QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("36"),
                          QStringLiteral("48"), QStringLiteral("60"), QStringLiteral("96")}));
    // The AC output voltage, picked from two texts; checkParams rejects an empty text.
    t.push_back(
        textList("Uvuh", QStringLiteral("220"), {QStringLiteral("220"), QStringLiteral("380")}));
    // "Нагрузка".
    t.push_back({QStringLiteral("ParamNagr"),
                 ParamKind::Options,
                 QStringLiteral("0"),
                 {QStringLiteral("известны нагрузочные параметры электроустановки"),
                  QStringLiteral("известны параметры суточного графика нагрузки электроустановки"),
                  QStringLiteral("известны параметры электроприемников и время их работы")},
                 {},
                 std::nullopt});
    // "Инвертор".
    t.push_back(number("ZapPnom_Inv", "0", freeDownToZero({1, 10})));
    t.push_back(number("ZapPmax_Inv", "0", freeDownToZero({1, 10})));
    t.push_back(check("UsePpik_Inv", false));
    // Unlike the rated and maximum reserves (factory 0), the peak reserve starts at 30.
    t.push_back(number("ZapPpik_Inv", "30", freeDownToZero({1, 10})));
    t.push_back(check("UseUserKpd_Inv", false));
    // Efficiency is capped at 1.0 when stepping up; its check rejects zero and, through the
    // negative test, anything below 0.
    t.push_back(number("UserKpd_Inv", "0,9", positive({0.1, 0.01}, 1.0)));
    // " СБ".
    t.push_back(textList("Region", QString(), {}));
    t.push_back(number("Ksp_summer", "0,5", positive({0.1, 0.01}, 1.0)));
    t.push_back(number("Ksp_winter", "0,7", positive({0.1, 0.01}, 1.0)));
    t.push_back(check("UchetKdifP_SP", false));
    // Bounded to [-1, 0], and the only number besides Tmin_SP whose check lets it go negative,
    // which its factory -0,47 needs.
    t.push_back(number("KdifP_SP", "-0,47", bounded({0.1, 0.01}, -1, 0)));
    t.push_back(number("Tmin_SP", "-25", bounded({1, 0.1}, -100, 100)));
    // "Контроллер".
    t.push_back(number("Poteri_Ctrl", "10", freeDownToZero({1, 10})));
    t.push_back(number("Uxx_zap_Ctrl", "10", freeDownToZero({1, 10})));
    t.push_back(check("UseMPPT_Ctrl", false));
    {
        // Its entries depend on the system voltage (umpptEntries), so none are fixed here.
        ParamDef umppt = textList("Umppt", QString(), {});
        umppt.enabler = Enabler{kMppt, When::On};
        t.push_back(umppt);
    }
    // Stepped by 1 and 0.1 within 11 to 17; enabled, like Umppt, only with the MPPT check on.
    t.push_back(
        number("DefUzar_Ctrl", "14,2", bounded({1, 0.1}, 11, 17), Enabler{kMppt, When::On}));
    // " АБ".
    t.push_back(number("Poteri_AKB", "20", positive({1, 10})));
    // Depth of discharge in per cent, capped at 100 when stepping up.
    t.push_back(number("GlubRazryad_AKB", "30", positive({1, 10}, 100.0)));
    // Free text with no factory value; in ParVarDef it is kept in the column PomName
    // (storedColumn).
    t.push_back({QStringLiteral("Pom_AKB"), ParamKind::Text, QString(), {}, {}, std::nullopt});
    t.push_back(check("SutCikl", true));
    // The hours without sun are enabled only while the daily cycle check (SutCikl, factory on) is
    // off.
    t.push_back(number("KolHourWithoutSun", "24", positive({10, 1, 0.1}),
                       Enabler{QStringLiteral("SutCikl"), When::Off}));
    // The loss-of-load probability the station's simulation may show before the variant test
    // remarks on it.
    t.push_back(number("LOLP_dop", "1", bounded({1, 0.1}, 0, 100)));
    t.push_back(textList("DefTipAKB_Ctrl", QStringLiteral("GEL"),
                         {QStringLiteral("AGM"), QStringLiteral("GEL"), QStringLiteral("Flooded"),
                          QStringLiteral("LiFePo4")}));
    t.push_back(number("Kzar_min", "1", positive({0.1, 0.01})));
    // Both charge-current bounds pick from the same two entries; when both pick the same one,
    // checkParams requires Kzar_max to be at least Kzar_min.
    t.push_back(textList("Izar_min", kIzarMin, {kIzarMin, kIzarMax}));
    t.push_back(number("Kzar_max", "1", positive({0.1, 0.01})));
    t.push_back(textList("Izar_max", kIzarMax, {kIzarMin, kIzarMax}));
    t.push_back(number("Krazr_pik", "1", positive({1, 0.1})));
    t.push_back(number("Krazr_nom", "10", positive({1, 0.1})));
    t.push_back(number("Krazr_max", "5", positive({1, 0.1})));
    // "Кабели".
    t.push_back(number("DU_KL_Mas_Ctrl", "5", freeDownToZero({1})));
    t.push_back(number("DU_KL_Ctrl_AKB", "2", freeDownToZero({1})));
    t.push_back(number("DU_KL_AKB_Inv", "2", freeDownToZero({1})));
    t.push_back(number("DU_KL_AKB_Output", "2", freeDownToZero({1})));
    // Choosing the first source (the wire tables) enables Sel_KL_AKB_Inv; choosing the
    // optimal-section table disables it.
    t.push_back(indexList("Sel_Tbl_AKB_Inv",
                          {QStringLiteral("данных проводов и кабелей (ПУЭ, табл. 1.3.4)"),
                           QStringLiteral("оптимальных сечений кабелей \"АБ-инвертор\"")}));
    t.push_back(indexList("Sel_KL_AKB_Inv",
                          {QStringLiteral("по номинальному току инвертора"),
                           QStringLiteral("по максимальному току инвертора")},
                          Enabler{QStringLiteral("Sel_Tbl_AKB_Inv"), When::AtZero}));
    // These factory texts must match layingMethods entries verbatim: twoInPipe is its second entry
    // and open its first.
    t.push_back(textList("Spos_KL_Mas_Ctrl", twoInPipe, layingMethods()));
    t.push_back(number("L_KL_Mas_Ctrl", "10", positive({1, 0.1})));
    t.push_back(textList("Spos_KL_Ctrl_AKB", twoInPipe, layingMethods()));
    t.push_back(number("L_KL_Ctrl_AKB", "3", positive({1, 0.1})));
    t.push_back(textList("Spos_KL_AKB_Inv", open, layingMethods()));
    t.push_back(number("L_KL_AKB_Inv", "2", positive({1, 0.1})));
    t.push_back(textList("Spos_KL_AKB_Output", open, layingMethods()));
    t.push_back(number("L_KL_AKB_Output", "2", positive({1, 0.1})));
    // "Защита".
    t.push_back({QStringLiteral("MaxKolSborNotProt"),
                 ParamKind::Whole,
                 QStringLiteral("2"),
                 {},
                 freeDownToZero({1}),
                 std::nullopt});
    margins(t, "Kzap_AV_Vetv_I", "Kzap_AV_Vetv_U", "1,2");
    margins(t, "Kzap_AV_Mas_I", "Kzap_AV_Mas_U", "1,2");
    margins(t, "Kzap_AV_AKB_I", "Kzap_AV_AKB_U", "1,2");
    t.push_back(indexList("Par_AV_Ctrl_AKB", ctrlBasis));
    t.push_back(indexList("Par_AV_AKB_Inv", invBasis));
    margins(t, "Kzap_AV_Inv_I", "Kzap_AV_Inv_U", "1,2", avInv);
    t.push_back(indexList("Par_AV_AKB_Output", outputBasis));
    margins(t, "Kzap_AV_AKB_Output_I", "Kzap_AV_AKB_Output_U", "1,2");
    margins(t, "Kzap_Pr_Vetv_I", "Kzap_Pr_Vetv_U", "1,5");
    margins(t, "Kzap_Pr_Mas_I", "Kzap_Pr_Mas_U", "1,5");
    margins(t, "Kzap_Pr_AKB_I", "Kzap_Pr_AKB_U", "1,5");
    t.push_back(indexList("Par_Pr_Ctrl_AKB", ctrlBasis));
    t.push_back(indexList("Par_Pr_AKB_Inv", invBasis));
    margins(t, "Kzap_Pr_Inv_I", "Kzap_Pr_Inv_U", "1,5", prInv);
    t.push_back(indexList("Par_Pr_AKB_Output", outputBasis));
    margins(t, "Kzap_Pr_AKB_Output_I", "Kzap_Pr_AKB_Output_U", "1,5");
    // "Стоимость": the station's life (years), the real discount rate (% a year), a
    // replacement's cost (% of the item's price) and the yearly maintenance (% of the equipment's
    // price); the defaults are kLifeCostDefaults.
    t.push_back(number("SrokSES", "20", bounded({1, 5}, 1, 100)));
    t.push_back(number("StavkaDisk", "5", bounded({1, 0.1}, 0, 100)));
    t.push_back(number("DolyaZamen", "100", bounded({10, 1}, 0, 1000)));
    t.push_back(number("DolyaObsl", "1", bounded({1, 0.1}, 0, 100)));
    return t;
}

using K = NumberCheckDef::Kind;

// Each entry holds a column, a check kind, the quantity phrase used inside error messages and, for
// KdifP_SP and Tmin_SP only, permission to be negative; list order decides which error checkParams
// reports first.
std::vector<NumberCheckDef> buildChecks() {
    const QString factor = QStringLiteral("числового коэффициента");
    const QString length = QStringLiteral("длины кабеля");
    const QString drop = QStringLiteral("допустимого падения напряжения");
    const QString margin = QStringLiteral("коэффициента запаса");
    std::vector<NumberCheckDef> c = {
        {QStringLiteral("ZapPnom_Inv"), K::Any,
         QStringLiteral("запаса номинальной мощности инвертора")},
        {QStringLiteral("ZapPmax_Inv"), K::Any,
         QStringLiteral("запаса максимальной мощности инвертора")},
        {QStringLiteral("ZapPpik_Inv"), K::Any,
         QStringLiteral("запаса пиковой мощности инвертора")},
        {QStringLiteral("UserKpd_Inv"), K::NonZero,
         QStringLiteral("коэффициента полезного действия инвертора")},
        {QStringLiteral("KolHourWithoutSun"), K::NonZero,
         QStringLiteral("максимального числа последовательных \"часов без солнца\"")},
        {QStringLiteral("Poteri_AKB"), K::NonZero, QStringLiteral("потерь на заряд-разряд АБ")},
        {QStringLiteral("GlubRazryad_AKB"), K::NonZero, QStringLiteral("глубины разряда")},
        {QStringLiteral("LOLP_dop"), K::Any,
         QStringLiteral("допустимой вероятности недоотпуска энергии")},
        {QStringLiteral("SrokSES"), K::NonZeroWhole, QStringLiteral("срока службы станции")},
        {QStringLiteral("StavkaDisk"), K::Any, QStringLiteral("ставки дисконтирования")},
        {QStringLiteral("DolyaZamen"), K::Any, QStringLiteral("стоимости замены оборудования")},
        {QStringLiteral("DolyaObsl"), K::Any, QStringLiteral("ежегодных затрат на обслуживание")},
        {QStringLiteral("Kzar_min"), K::NonZero, factor},
        {QStringLiteral("Kzar_max"), K::NonZero, factor},
        {QStringLiteral("Krazr_pik"), K::NonZero, factor},
        // Checked like their sibling, so that no malformed factor is stored.
        {QStringLiteral("Krazr_nom"), K::NonZero, factor},
        {QStringLiteral("Krazr_max"), K::NonZero, factor},
        {QStringLiteral("KdifP_SP"), K::NonZero,
         QStringLiteral("коэффициента изменения мощности солнечных панелей"), true},
        {QStringLiteral("Tmin_SP"), K::Any,
         QStringLiteral("коэффициента изменения напряжения холостого хода солнечных панелей"),
         true},
        {QStringLiteral("Ksp_summer"), K::NonZero,
         QStringLiteral(
             "поправочного коэффициента (лето) для определения мощности солнечных панелей")},
        {QStringLiteral("Ksp_winter"), K::NonZero,
         QStringLiteral(
             "поправочного коэффициента (зима) для определения мощности солнечных панелей")},
        {QStringLiteral("Poteri_Ctrl"), K::Any, QStringLiteral("потерь в контроллере на заряд АБ")},
        {QStringLiteral("Uxx_zap_Ctrl"), K::Any,
         QStringLiteral("запаса по напряжению холостого хода СБ при выборе контроллера")},
        {QStringLiteral("DefUzar_Ctrl"), K::NonZero,
         QStringLiteral("напряжения ускоренного заряда АБ")},
        {QStringLiteral("L_KL_Mas_Ctrl"), K::NonZero, length},
        {QStringLiteral("L_KL_Ctrl_AKB"), K::NonZero, length},
        {QStringLiteral("L_KL_AKB_Inv"), K::NonZero, length},
        {QStringLiteral("L_KL_AKB_Output"), K::NonZero, length},
        {QStringLiteral("DU_KL_Mas_Ctrl"), K::NonZero, drop},
        {QStringLiteral("DU_KL_Ctrl_AKB"), K::NonZero, drop},
        {QStringLiteral("DU_KL_AKB_Inv"), K::NonZero, drop},
        {QStringLiteral("DU_KL_AKB_Output"), K::NonZero, drop},
        {QStringLiteral("MaxKolSborNotProt"), K::NonZeroWhole,
         QStringLiteral("количества сборок солнечных панелей")},
    };
    // All twenty protection margin factors, breaker and fuse, share one NonZero check and one
    // quantity phrase.
    for (const char* m : {"Kzap_AV_Vetv_I",       "Kzap_AV_Vetv_U",      "Kzap_AV_Mas_I",
                          "Kzap_AV_Mas_U",        "Kzap_AV_AKB_I",       "Kzap_AV_AKB_U",
                          "Kzap_AV_Inv_I",        "Kzap_AV_Inv_U",       "Kzap_AV_AKB_Output_I",
                          "Kzap_AV_AKB_Output_U", "Kzap_Pr_Vetv_I",      "Kzap_Pr_Vetv_U",
                          "Kzap_Pr_Mas_I",        "Kzap_Pr_Mas_U",       "Kzap_Pr_AKB_I",
                          "Kzap_Pr_AKB_U",        "Kzap_Pr_Inv_I",       "Kzap_Pr_Inv_U",
                          "Kzap_Pr_AKB_Output_I", "Kzap_Pr_AKB_Output_U"})
        c.push_back({QString::fromLatin1(m), K::NonZero, margin});
    return c;
}

// Picks the check by kind and returns its message, or nullopt when the text passes; the final
// return is reached only by a kind outside the three cases.
std::optional<QString> runCheck(const NumberCheckDef& c, const QString& text) {
    switch (c.kind) {
    case K::Any:
        return checkNumber(text, c.quantity);
    case K::NonZero:
        return checkNonZero(text, c.quantity);
    case K::NonZeroWhole:
        return checkNonZeroWhole(text, c.quantity);
    }
    return std::nullopt;
}

// Grid, row and column of -1 mark an error attached to a dialog field rather than to a grid cell.
ParamError fieldError(const QString& message, const QString& column) {
    return {message, column, -1, -1, -1};
}

// A cell error carries no column name; grid 0 is the day-light grid and grid 1 the temperature
// grid.
ParamError cellError(const QString& message, int grid, int row, int col) {
    return {message, QString(), grid, row, col};
}

const QString kFillAll = QStringLiteral("Заполнение всех ячеек таблицы обязательно.");

// The cells of one grid's number columns, by (row, grid column).
using CellText = std::function<QString(int row, int col)>;

// Two passes over all twelve rows: every empty cell is looked for before any malformed one, so an
// empty cell in December is reported ahead of a bad number in January.
std::optional<ParamError> checkCells(int grid, const std::vector<int>& cols, const CellText& cell) {
    for (int r = 0; r < 12; ++r)
        for (int c : cols)
            if (cell(r, c).trimmed().isEmpty())
                return cellError(kFillAll, grid, r, c);
    for (int r = 0; r < 12; ++r)
        for (int c : cols)
            if (!parseNumber(cell(r, c)))
                return cellError(kBadDecimalMessage, grid, r, c);
    return std::nullopt;
}

// Grid column 1 holds sunrise and column 2 sunset; checkCells has already parsed every cell, so
// the dereferences below have values.
std::optional<ParamError> checkDayLight(const VariantParams& p) {
    const CellText cell = [&p](int r, int c) {
        return c == 1 ? p.months[r].sunrise : p.months[r].sunset;
    };
    if (auto e = checkCells(0, {1, 2}, cell))
        return e;
    for (int r = 0; r < 12; ++r) {
        const double rise = *parseNumber(p.months[r].sunrise);
        const double set = *parseNumber(p.months[r].sunset);
        // Equal times fail too: rise 6 and set 6 give the sunset error on column 2.
        if (!(set > rise))
            return cellError(QStringLiteral("Время заката солнца должно быть больше времени его "
                                            "восхода."),
                             0, r, 2);
        // The dark hours of a day are counted from these two; beyond one day they mean nothing.
        if (rise < 0 || set > 24)
            return cellError(QStringLiteral("Время восхода и заката солнца должно быть в пределах "
                                            "от 0 до 24 час."),
                             0, r, rise < 0 ? 1 : 2);
    }
    return std::nullopt;
}

// Converts a dialog text to a column value: checks become bools, index lists and options become an
// int or null for a negative or empty text, blank text becomes null, and other texts are parsed by
// the column's type, giving null when parsing fails.
QVariant storedValue(const ParamDef& d, const QString& text, const ColumnDef& c) {
    switch (d.kind) {
    case ParamKind::Check:
        return text == QLatin1String("1");
    case ParamKind::IndexList:
    case ParamKind::Options: {
        const int i = text.toInt();
        return i >= 0 && !text.isEmpty() ? QVariant(i) : QVariant();
    }
    default:
        break;
    }
    if (text.trimmed().isEmpty())
        return {};
    switch (c.type) {
    case ColType::Integer: {
        const auto i = parseInteger(text);
        return i ? QVariant(*i) : QVariant();
    }
    case ColType::Number: {
        const auto x = parseNumber(text);
        return x ? QVariant(*x) : QVariant();
    }
    default:
        return text;
    }
}

// The inverse of storedValue: a null index shows as "-1", which VariantParams::index reads as no
// entry and storedValue turns back into null.
QString shownText(const ParamDef& d, const QVariant& v, const ColumnDef& c) {
    switch (d.kind) {
    case ParamKind::Check:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ParamKind::IndexList:
    case ParamKind::Options:
        return v.isNull() ? QStringLiteral("-1") : QString::number(v.toInt());
    default:
        break;
    }
    if (v.isNull())
        return {};
    switch (c.type) {
    case ColType::Integer:
        return QString::number(v.toInt());
    case ColType::Number:
        return numberToText(v.toDouble());
    default:
        return v.toString();
    }
}

// Variant maps to the project1 definition and Default to ParVarDef; findTable's result is
// dereferenced without a test.
const TableDef& tableDef(ParamTable table) {
    return *findTable(table == ParamTable::Variant ? QStringLiteral("project1")
                                                   : QStringLiteral("ParVarDef"));
}

} // namespace

// Built once, on first use, as a function-local static; callers keep references into it.
const std::vector<ParamDef>& variantParamTable() {
    static const std::vector<ParamDef> table = buildTable();
    return table;
}

// Linear search by dialog column name; an unknown name throws std::out_of_range rather than
// returning a default.
const ParamDef& paramDef(const QString& column) {
    for (const ParamDef& d : variantParamTable())
        if (d.column == column)
            return d;
    throw std::out_of_range("unknown variant parameter " + column.toStdString());
}

// The entry order matters: the cable factories in buildTable name the first two entries by their
// texts.
const QStringList& layingMethods() {
    static const QStringList methods = {QStringLiteral("открыто"),
                                        QStringLiteral("два 1-жильных провода в трубе"),
                                        QStringLiteral("один 2-жильный провод в трубе")};
    return methods;
}

// A column never set reads as an empty string.
QString VariantParams::text(const QString& column) const {
    const auto it = values.find(column);
    return it == values.end() ? QString() : it->second;
}

// Gives -1 when the text is empty or not an integer, which the AtZero and NotAtZero enablers treat
// as neither zero nor a chosen entry.
int VariantParams::index(const QString& column) const {
    bool ok = false;
    const int i = text(column).toInt(&ok);
    return ok ? i : -1;
}

// Sets every parameter to its factory text and names the twelve months; no other month field is
// filled here.
VariantParams factoryParams() {
    VariantParams p;
    for (const ParamDef& d : variantParamTable())
        p.set(d.column, d.factory);
    for (int m = 0; m < 12; ++m)
        p.months[m].month = monthNames()[m];
    return p;
}

// Throws through paramDef for an unknown column; a parameter with no enabler is always enabled.
// Example: Sel_KL_AKB_Inv is enabled only while Sel_Tbl_AKB_Inv has index 0.
bool paramEnabled(const VariantParams& p, const QString& column) {
    const ParamDef& d = paramDef(column);
    if (!d.enabler)
        return true;
    switch (d.enabler->when) {
    case When::On:
        return p.isOn(d.enabler->column);
    case When::Off:
        return !p.isOn(d.enabler->column);
    case When::AtZero:
        return p.index(d.enabler->column) == 0;
    case When::NotAtZero:
        return p.index(d.enabler->column) != 0;
    }
    return true;
}

// Voltages from the system voltage plus 12, in steps of 12, up to 1000: uses 24 gives 36, 48 and
// so on to 996; a zero or negative voltage gives no entries.
QStringList umpptEntries(int uses) {
    QStringList r;
    if (uses <= 0)
        return r;
    for (int u = uses + 12; u <= 1000; u += 12)
        r << QString::number(u);
    return r;
}

// Chooses the bounded form when the rule has a bound in that direction; otherwise steps up freely
// or steps down keeping the value positive.
StepResult applyStep(const StepRule& rule, bool up, const QString& text) {
    if (up)
        return rule.upper ? tryStepUpBounded(text, rule.step, *rule.upper)
                          : tryStepUp(text, rule.step);
    return rule.lower ? tryStepDownBounded(text, rule.step, *rule.lower)
                      : tryStepDownPositive(text, rule.step);
}

// Built once, like variantParamTable.
const std::vector<NumberCheckDef>& numberChecks() {
    static const std::vector<NumberCheckDef> checks = buildChecks();
    return checks;
}

// Returns the first failing check with the field or cell to show it on, or nullopt when the last
// step, the temperature grid, also passes.
std::optional<ParamError> checkParams(const VariantParams& p, const CheckContext& context) {
    // 1. The name.
    if (context.checkName && p.name.trimmed().isEmpty())
        return fieldError(QStringLiteral("Поле \"Наименование варианта расчета\" должно быть "
                                         "заполнено."),
                          QStringLiteral("VarName"));
    // 2. The numbers.
    for (const NumberCheckDef& c : numberChecks()) {
        // An unset column reads as empty text and goes through the same check.
        const QString text = p.text(c.column);
        if (auto e = runCheck(c, text))
            return fieldError(*e, c.column);
        // A minus sign can be typed, but only the panels' temperature figures may be negative.
        const double value = *parseNumber(text);
        // Example: Poteri_Ctrl of -1 (kind Any) gives "не должно быть меньше 0", while KdifP_SP of
        // -0,47 passes because it may be negative.
        if (value < 0 && !c.mayBeNegative)
            return fieldError(QStringLiteral("Значение ") + c.quantity +
                                  (c.kind == K::Any ? QStringLiteral(" не должно быть меньше 0.")
                                                    : QStringLiteral(" должно быть больше 0.")),
                              c.column);
        // Losses of 100 % or more would leave no energy to store: every required capacity
        // computed later would be infinite or negative.
        if (c.column == QLatin1String("Poteri_AKB") && !(value < 100))
            return fieldError(QStringLiteral("Значение ") + c.quantity +
                                  QStringLiteral(" должно быть меньше 100."),
                              c.column);
        // A probability, a rate and a yearly share in per cent; a life in years.
        if ((c.column == QLatin1String("LOLP_dop") || c.column == QLatin1String("StavkaDisk") ||
             c.column == QLatin1String("DolyaObsl") || c.column == QLatin1String("SrokSES")) &&
            value > 100)
            return fieldError(QStringLiteral("Значение ") + c.quantity +
                                  QStringLiteral(" не должно быть больше 100."),
                              c.column);
        // The replacement cost may reach 1000 %, the same ceiling as its step bounds.
        if (c.column == QLatin1String("DolyaZamen") && value > 1000)
            return fieldError(QStringLiteral("Значение ") + c.quantity +
                                  QStringLiteral(" не должно быть больше 1000."),
                              c.column);
    }
    // Lists that show no entry when the stored text is not one of theirs.
    if (p.text(QStringLiteral("Uses")).isEmpty())
        return fieldError(QStringLiteral("Поле \"Напряжение системы, В\" должно быть заполнено."),
                          QStringLiteral("Uses"));
    // Uses and Uvuh are only tested for emptiness here; a text outside their lists still passes.
    if (p.text(QStringLiteral("Uvuh")).isEmpty())
        return fieldError(QStringLiteral("Поле \"Выходное напряжение переменного тока (50 Гц), В\" "
                                         "должно быть заполнено."),
                          QStringLiteral("Uvuh"));
    // The array voltage is required only with the MPPT check on.
    if (p.isOn(kMppt) && p.text(QStringLiteral("Umppt")).isEmpty())
        return fieldError(QStringLiteral("Выберите напряжение массивов СП при использовании МРРТ - "
                                         "контроллера."),
                          QStringLiteral("Umppt"));
    // 3. The system voltage against the chosen battery cells.
    const QString uses = p.text(QStringLiteral("Uses"));
    // Skipped while no cell is chosen or its voltage is not positive. Example: cells of 12 V
    // accept system voltages 12, 24 and 48, but 24 V cells reject 36, since 36 % 24 = 12; a system
    // voltage that does not parse as an integer is rejected as well.
    if (context.batteryUnom && *context.batteryUnom > 0) {
        const auto u = parseInteger(uses);
        if (!u || *u % *context.batteryUnom != 0)
            return fieldError(QStringLiteral("Напряжение системы (") + uses +
                                  QStringLiteral(" B) некратно номинальному напряжению АБ (") +
                                  QString::number(*context.batteryUnom) +
                                  QStringLiteral(" В). Необходимо выбрать другое напряжение "
                                                 "системы."),
                              QStringLiteral("Uses"));
    }
    // 4. The charge-current window.
    if (p.text(QStringLiteral("Izar_min")) == p.text(QStringLiteral("Izar_max")) &&
        !atLeast(*parseNumber(p.text(QStringLiteral("Kzar_max"))),
                 *parseNumber(p.text(QStringLiteral("Kzar_min")))))
        return fieldError(QStringLiteral("В панели \"Соотношение между током заряда АБ (от "
                                         "контроллера) и допустимыми токами её заряда\" значение "
                                         "коэффициента левой границы диапазона (\"от\") должно "
                                         "быть меньше коэффициента правой границы диапазона "
                                         "(\"до\")."),
                          QStringLiteral("Kzar_min"));
    // 5. The day-light grid; 6. the temperature grid.
    if (auto e = checkDayLight(p))
        return e;
    // The temperature grid's only number column is 1; after all earlier steps pass, its result is
    // checkParams' result.
    return checkCells(1, {1}, [&p](int r, int) { return p.months[r].temperature; });
}

// Empty consumer voltages and those equal to the system voltage are skipped; the first other one
// names the notice. Example: uses "24" and voltages {"", "24", "12"} give a notice naming 12 V.
std::optional<QString> dcVoltageNotice(const QString& uses, const QStringList& consumerVoltages) {
    for (const QString& u : consumerVoltages) {
        if (u.isEmpty() || u == uses)
            continue;
        return QStringLiteral("Нагрузка АБ содержит электроприемники, имеющие номинальное "
                              "постоянное напряжение ") +
               u + QStringLiteral(" В. ") +
               QStringLiteral("Удалите эти электроприемники или замените их на ") +
               QStringLiteral("электроприемники, имеющие номинальное напряжение ") + uses +
               QStringLiteral(" В.");
    }
    return std::nullopt;
}

// Gives no notice without MPPT, without both voltages or with a panel voltage that is not
// positive. Each array's voltage is its series count times the panel voltage: panels of 18 V,
// Umppt 36 and an array of 3 in series give 54 V, which is listed.
std::optional<QString> mpptVoltageNotice(bool mppt, std::optional<double> umppt,
                                         std::optional<double> panelVoltage,
                                         const std::vector<ArrayRow>& arrays) {
    if (!mppt || !umppt || !panelVoltage || *panelVoltage <= 0)
        return std::nullopt;
    QStringList off;
    for (const ArrayRow& a : arrays)
        if (!sameValue(a.series * *panelVoltage, *umppt))
            off << QStringLiteral("\"%1\" (%2 В)")
                       .arg(a.name, numberToText(a.series * *panelVoltage));
    if (off.isEmpty())
        return std::nullopt;
    return QStringLiteral("Напряжение на входе MPPT-контроллера задано %1 В, а сборки массивов %2 "
                          "дают другое напряжение. Сформируйте массивы солнечной батареи заново "
                          "для этого напряжения (окно выбора солнечной батареи).")
        .arg(numberToText(*umppt), off.join(QStringLiteral(", ")));
}

// Only the room name differs between the two tables: ParVarDef keeps it as PomName, project1 as
// Pom_AKB.
QString storedColumn(const QString& column, ParamTable table) {
    if (table == ParamTable::Default && column == QLatin1String("Pom_AKB"))
        return QStringLiteral("PomName");
    return column;
}

// Yields (column, value) pairs in table order, preceded by VarName for project1 only, where an
// empty name is written as null; each stored column must be found in the table definition, since
// its lookup is dereferenced.
std::vector<std::pair<QString, QVariant>> paramColumns(const VariantParams& p, ParamTable table) {
    const TableDef& def = tableDef(table);
    std::vector<std::pair<QString, QVariant>> r;
    if (table == ParamTable::Variant)
        r.emplace_back(QStringLiteral("VarName"), p.name.isEmpty() ? QVariant() : QVariant(p.name));
    for (const ParamDef& d : variantParamTable()) {
        const QString column = storedColumn(d.column, table);
        QVariant v = storedValue(d, p.text(d.column), *def.column(column));
        // The array voltage means nothing with PWM controllers.
        if (d.column == QLatin1String("Umppt") && !p.isOn(kMppt))
            v = QVariant();
        r.emplace_back(column, v);
    }
    return r;
}

// Starts from the factory values, so month names are set while the month rows are left for the
// caller; the callback is asked with stored column names, and a null VarName reads as an empty
// name.
VariantParams paramsFromColumns(const std::function<QVariant(const QString&)>& column,
                                ParamTable table) {
    const TableDef& def = tableDef(table);
    VariantParams p = factoryParams();
    if (table == ParamTable::Variant)
        p.name = column(QStringLiteral("VarName")).toString();
    for (const ParamDef& d : variantParamTable()) {
        const QString stored = storedColumn(d.column, table);
        p.set(d.column, shownText(d, column(stored), *def.column(stored)));
    }
    return p;
}

} // namespace ses
