// Generated once from the table listings; edit here, every other layer reads this.
#include "data/schema.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ses {

namespace {

// The columns of a price, the catalogs' (price) and a variant's own (proj_price) alike.
void appendPriceColumns(TableDef& d) {
    // Each initializer fills name, type, width and calculated in that order and leaves range at
    // nullptr. applyRanges later finds Price and Life by name in both price and proj_price and
    // gives them kNonNegativeRange, so renaming either column here makes allTables throw
    // logic_error. Width matters only for the Text columns: Kind 20, Company 50, Item 60, Currency
    // 10 and Source 120 characters.
    const ColumnDef price[] = {
        {QStringLiteral("Kind"), ColType::Text, 20, false},
        {QStringLiteral("Company"), ColType::Text, 50, false},
        {QStringLiteral("Item"), ColType::Text, 60, false},
        {QStringLiteral("Price"), ColType::Number, 0, false},
        {QStringLiteral("Currency"), ColType::Text, 10, false},
        {QStringLiteral("PriceDate"), ColType::Date, 0, false},
        {QStringLiteral("Source"), ColType::Text, 120, false},
        {QStringLiteral("Life"), ColType::Number, 0, false},
    };
    // Appends after whatever the caller already put in d.columns, so the eight names sit at
    // different positions in the two tables. Kind is column 1 in price (after Kod) and column 2 in
    // proj_price (after Kod and Kod0). Code that matches a row of one table to the other has to go
    // by column name, as columnIndex does, and not by position.
    d.columns.insert(d.columns.end(), std::begin(price), std::end(price));
}

// Builds every table in the order allTables returns them, and that order carries meaning (region2
// must precede region1). Each block starts from a default TableDef, so a table that sets no
// master, indexes or cascade keeps them empty, and hasMaster() is false for it. Each table given a
// master here is also listed in that master's cascade. Each such detail puts the Integer Kod0
// right after Kod, the column the header ties to master.Kod. No range is set here; applyRanges
// adds them afterwards.
std::vector<TableDef> buildTables() {
    std::vector<TableDef> t;
    // Only a capacity hint. push_back grows the vector past it when needed, so the list's length
    // comes from the blocks below alone.
    t.reserve(75);
    {
        // The root of the project tree: one row per project, with no master and no index besides
        // the AutoInc key. With defaultIndex "primary", index() returns nullptr (per the header),
        // so the table is opened on its key rather than on a declared index.
        TableDef d;
        d.name = QStringLiteral("project0");
        d.fileName = QStringLiteral("project0.DB");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        // Besides the key, four column types appear here: ProjDate is Date, ProjTime is Time and
        // ProjMemo is Memo. Name is Text(255), the widest Text width in the list, shared only with
        // the Razdel and Name columns of the sSut families.
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Name"), ColType::Text, 255, false},
            {QStringLiteral("ProjOwner"), ColType::Text, 50, false},
            {QStringLiteral("ProjDate"), ColType::Date, 0, false},
            {QStringLiteral("ProjTime"), ColType::Time, 0, false},
            {QStringLiteral("ProjMemo"), ColType::Memo, 0, false},
        };
        // Removing a project row first removes its project1 rows, and each of those clears its own
        // details. A deletion here therefore walks down as far as five levels: project1, proj_inv,
        // proj_graf0, proj_ep0, proj_ep1.
        d.cascade = {QStringLiteral("project1")};
        t.push_back(std::move(d));
    }
    {
        // A project's variants, with Kod0 holding the owning project0.Kod. Many columns repeat
        // ParVarDef's under the same names and types: Region Text(30), the Kzap_ and Par_
        // families, LOLP_dop and the four life-cost columns. ParVarDef's PomName appears here as
        // Pom_AKB instead.
        TableDef d;
        d.name = QStringLiteral("project1");
        d.fileName = QStringLiteral("project1.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("project0");
        d.defaultIndex = QStringLiteral("Kod0");
        // Region is Text(30), the same width as region0.Region, so any region name the catalog
        // holds fits a variant. The last five columns are those that kSchemaVersion's notes assign
        // to layouts 7 and 8. Four of them match the column strings in kLifeCostDefaults exactly:
        // SrokSES, StavkaDisk, DolyaZamen and DolyaObsl.
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("VarName"), ColType::Text, 50, false},
            {QStringLiteral("ParamNagr"), ColType::Integer, 0, false},
            {QStringLiteral("Wp_sut_akb"), ColType::Number, 0, false},
            {QStringLiteral("Wp_sut_dark_akb"), ColType::Number, 0, false},
            {QStringLiteral("Period_sut_dark"), ColType::Text, 20, false},
            {QStringLiteral("Pnom30min"), ColType::Number, 0, false},
            {QStringLiteral("Pmax10min"), ColType::Number, 0, false},
            {QStringLiteral("Wp_pik"), ColType::Number, 0, false},
            {QStringLiteral("Inom"), ColType::Number, 0, false},
            {QStringLiteral("Imax"), ColType::Number, 0, false},
            {QStringLiteral("Ipik"), ColType::Number, 0, false},
            {QStringLiteral("ClearSinus"), ColType::Logical, 0, false},
            {QStringLiteral("Uses"), ColType::Integer, 0, false},
            {QStringLiteral("Uvuh"), ColType::Integer, 0, false},
            {QStringLiteral("Region"), ColType::Text, 30, false},
            {QStringLiteral("B"), ColType::Number, 0, false},
            {QStringLiteral("ZapPnom_Inv"), ColType::Number, 0, false},
            {QStringLiteral("ZapPmax_Inv"), ColType::Number, 0, false},
            {QStringLiteral("UsePpik_Inv"), ColType::Logical, 0, false},
            {QStringLiteral("ZapPpik_Inv"), ColType::Number, 0, false},
            {QStringLiteral("Poteri_AKB"), ColType::Number, 0, false},
            {QStringLiteral("GlubRazryad_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Temp_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Ktemp_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Ksp_summer"), ColType::Number, 0, false},
            {QStringLiteral("Tmin_SP"), ColType::Number, 0, false},
            {QStringLiteral("Ksp_winter"), ColType::Number, 0, false},
            {QStringLiteral("UseMPPT_Ctrl"), ColType::Logical, 0, false},
            {QStringLiteral("Poteri_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("DefTipAKB_Ctrl"), ColType::Text, 50, false},
            {QStringLiteral("DefUzar_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("Cras_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Company_AKB"), ColType::Text, 100, false},
            {QStringLiteral("Tip_AKB"), ColType::Text, 50, false},
            {QStringLiteral("Name_AKB"), ColType::Text, 30, false},
            {QStringLiteral("Unom_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("Cnom_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Izar_min_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Izar_max_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Irazr_max_AKB"), ColType::Number, 0, false},
            {QStringLiteral("L_AKB"), ColType::Number, 0, false},
            {QStringLiteral("S_AKB"), ColType::Number, 0, false},
            {QStringLiteral("H_AKB"), ColType::Number, 0, false},
            {QStringLiteral("KolPosled_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("KolVetv_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("Kol_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("Cfakt_AKB"), ColType::Number, 0, false},
            {QStringLiteral("SIzar_min_AKB"), ColType::Number, 0, false},
            {QStringLiteral("SIzar_max_AKB"), ColType::Number, 0, false},
            {QStringLiteral("SIrazr_max_AKB"), ColType::Number, 0, false},
            {QStringLiteral("SIzar_min_use_AKB"), ColType::Number, 0, false},
            {QStringLiteral("SIzar_max_use_AKB"), ColType::Number, 0, false},
            {QStringLiteral("SIzar_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Pras_SP"), ColType::Number, 0, false},
            {QStringLiteral("Company_SP"), ColType::Text, 100, false},
            {QStringLiteral("Tip_SP"), ColType::Text, 30, false},
            {QStringLiteral("Pnom_SP"), ColType::Number, 0, false},
            {QStringLiteral("Unom_SP"), ColType::Integer, 0, false},
            {QStringLiteral("Voc_SP"), ColType::Number, 0, false},
            {QStringLiteral("Isc_SP"), ColType::Number, 0, false},
            {QStringLiteral("Vmp_SP"), ColType::Number, 0, false},
            {QStringLiteral("Imp_SP"), ColType::Number, 0, false},
            {QStringLiteral("H_SP"), ColType::Number, 0, false},
            {QStringLiteral("S_SP"), ColType::Number, 0, false},
            {QStringLiteral("UchetKdifP_SP"), ColType::Logical, 0, false},
            {QStringLiteral("KdifP_SP"), ColType::Number, 0, false},
            {QStringLiteral("KolTotal_SP"), ColType::Integer, 0, false},
            {QStringLiteral("PTotal_SP"), ColType::Number, 0, false},
            {QStringLiteral("ITotal_SP"), ColType::Number, 0, false},
            {QStringLiteral("UseUserKpd_Inv"), ColType::Logical, 0, false},
            {QStringLiteral("UserKpd_Inv"), ColType::Number, 0, false},
            {QStringLiteral("DU_KL_Mas_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("DU_KL_Ctrl_AKB"), ColType::Number, 0, false},
            {QStringLiteral("DU_KL_AKB_Inv"), ColType::Number, 0, false},
            {QStringLiteral("Spos_KL_Mas_Ctrl"), ColType::Text, 50, false},
            {QStringLiteral("L_KL_Mas_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("Spos_KL_Ctrl_AKB"), ColType::Text, 50, false},
            {QStringLiteral("L_KL_Ctrl_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Spos_KL_AKB_Inv"), ColType::Text, 50, false},
            {QStringLiteral("L_KL_AKB_Inv"), ColType::Number, 0, false},
            {QStringLiteral("Sel_KL_AKB_Inv"), ColType::Integer, 0, false},
            {QStringLiteral("Umppt"), ColType::Integer, 0, false},
            {QStringLiteral("Wp_dop_akb"), ColType::Number, 0, false},
            {QStringLiteral("Sel_Tbl_AKB_Inv"), ColType::Integer, 0, false},
            {QStringLiteral("Kzar_min"), ColType::Number, 0, false},
            {QStringLiteral("Izar_min"), ColType::Text, 20, false},
            {QStringLiteral("Kzar_max"), ColType::Number, 0, false},
            {QStringLiteral("Izar_max"), ColType::Text, 20, false},
            {QStringLiteral("Krazr_nom"), ColType::Number, 0, false},
            {QStringLiteral("Krazr_max"), ColType::Number, 0, false},
            {QStringLiteral("Krazr_pik"), ColType::Number, 0, false},
            {QStringLiteral("Company_AV_SP"), ColType::Text, 50, false},
            {QStringLiteral("Tip_AV_SP"), ColType::Text, 30, false},
            {QStringLiteral("Inom_AV_SP"), ColType::Number, 0, false},
            {QStringLiteral("Unom_AV_SP"), ColType::Integer, 0, false},
            {QStringLiteral("Kzap_AV_Vetv_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_Vetv_U"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_Inv_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_Inv_U"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_Mas_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_Mas_U"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_AKB_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_AKB_U"), ColType::Number, 0, false},
            {QStringLiteral("Par_AV_Ctrl_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("Par_AV_AKB_Inv"), ColType::Integer, 0, false},
            {QStringLiteral("Company_Pr_SP"), ColType::Text, 50, false},
            {QStringLiteral("Tip_Pr_SP"), ColType::Text, 30, false},
            {QStringLiteral("Tip_Pr_Derzh_SP"), ColType::Text, 30, false},
            {QStringLiteral("Inom_Pr_SP"), ColType::Number, 0, false},
            {QStringLiteral("Unom_Pr_SP"), ColType::Integer, 0, false},
            {QStringLiteral("Kzap_Pr_Vetv_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_Vetv_U"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_Inv_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_Inv_U"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_Mas_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_Mas_U"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_AKB_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_AKB_U"), ColType::Number, 0, false},
            {QStringLiteral("Par_Pr_Ctrl_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("Par_Pr_AKB_Inv"), ColType::Integer, 0, false},
            {QStringLiteral("MaxKolSborNotProt"), ColType::Integer, 0, false},
            {QStringLiteral("Pom_AKB"), ColType::Text, 50, false},
            {QStringLiteral("SutCikl"), ColType::Logical, 0, false},
            {QStringLiteral("KolHourWithoutSun"), ColType::Number, 0, false},
            {QStringLiteral("Company_AV_AKB"), ColType::Text, 50, false},
            {QStringLiteral("Tip_AV_AKB"), ColType::Text, 30, false},
            {QStringLiteral("Inom_AV_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Unom_AV_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("Company_Pr_AKB"), ColType::Text, 50, false},
            {QStringLiteral("Tip_Pr_AKB"), ColType::Text, 30, false},
            {QStringLiteral("Tip_Pr_Derzh_AKB"), ColType::Text, 30, false},
            {QStringLiteral("Inom_Pr_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Unom_Pr_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("Lkab_akb"), ColType::Number, 0, false},
            {QStringLiteral("Sposob_kab_akb"), ColType::Text, 50, false},
            {QStringLiteral("Skab_akb"), ColType::Number, 0, false},
            {QStringLiteral("Nkab_akb"), ColType::Number, 0, false},
            {QStringLiteral("Ikab_akb"), ColType::Number, 0, false},
            {QStringLiteral("DUkab_akb"), ColType::Number, 0, false},
            {QStringLiteral("DPkab_akb"), ColType::Number, 0, false},
            {QStringLiteral("Spos_KL_AKB_Output"), ColType::Text, 50, false},
            {QStringLiteral("L_KL_AKB_Output"), ColType::Number, 0, false},
            {QStringLiteral("DU_KL_AKB_Output"), ColType::Number, 0, false},
            {QStringLiteral("Par_AV_AKB_Output"), ColType::Integer, 0, false},
            {QStringLiteral("Kzap_AV_AKB_Output_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_AKB_Output_U"), ColType::Number, 0, false},
            {QStringLiteral("Par_Pr_AKB_Output"), ColType::Integer, 0, false},
            {QStringLiteral("Kzap_Pr_AKB_Output_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_AKB_Output_U"), ColType::Number, 0, false},
            {QStringLiteral("Uxx_zap_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("LOLP_dop"), ColType::Number, 0, false},
            {QStringLiteral("SrokSES"), ColType::Number, 0, false},
            {QStringLiteral("StavkaDisk"), ColType::Number, 0, false},
            {QStringLiteral("DolyaZamen"), ColType::Number, 0, false},
            {QStringLiteral("DolyaObsl"), ColType::Number, 0, false},
        };
        // The only declared index is the non-unique, secondary Kod0 one, whose name defaultIndex
        // also gives, so a project's variants are read together. No index makes VarName unique
        // within a project, so two variants may carry the same name.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        // Deleted in this order before the variant row: proj_mas; then proj_inv, which first
        // clears proj_graf0 and everything below it; proj_graf12_0 with its four details;
        // proj_sunday; and finally proj_price. Every name here has master project1, and every
        // table whose master is project1 is listed.
        d.cascade = {QStringLiteral("proj_mas"), QStringLiteral("proj_inv"),
                     QStringLiteral("proj_graf12_0"), QStringLiteral("proj_sunday"),
                     QStringLiteral("proj_price")};
        t.push_back(std::move(d));
    }
    {
        // A variant's rows with master project1 and no cascade, so deleting one removes nothing
        // else. SumUxx is the only column here whose fourth field is true; per the header it is
        // filled on every read and never stored.
        TableDef d;
        d.name = QStringLiteral("proj_mas");
        d.fileName = QStringLiteral("proj_mas.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("project1");
        d.defaultIndex = QStringLiteral("Kod0");
        // Several groups repeat under suffixes. Lkab, Sposob_kab, Skab, Ikab, DUkab and DPkab
        // appear bare and again with _akb. The Company, Tip, Inom and Unom groups appear with _AV_
        // and with _Pr_ (the latter adding Tip_Pr_Derzh), each once for mas and once for AKB.
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("NameMassive"), ColType::Text, 30, false},
            {QStringLiteral("Bopt"), ColType::Integer, 0, false},
            {QStringLiteral("Ugol_Orient"), ColType::Number, 0, false},
            {QStringLiteral("Ugol_Nakl"), ColType::Number, 0, false},
            {QStringLiteral("Kproiz"), ColType::Number, 0, false},
            {QStringLiteral("KolPosled"), ColType::Integer, 0, false},
            {QStringLiteral("KolVetv"), ColType::Integer, 0, false},
            {QStringLiteral("KolMas"), ColType::Integer, 0, false},
            {QStringLiteral("Pmas"), ColType::Number, 0, false},
            {QStringLiteral("Imas"), ColType::Number, 0, false},
            {QStringLiteral("DPmas"), ColType::Number, 0, false},
            {QStringLiteral("TipScore"), ColType::Integer, 0, false},
            {QStringLiteral("ParamPriv"), ColType::Integer, 0, false},
            {QStringLiteral("Pzad"), ColType::Number, 0, false},
            {QStringLiteral("Izad"), ColType::Number, 0, false},
            {QStringLiteral("FormaPl"), ColType::Text, 20, false},
            {QStringLiteral("Lpl"), ColType::Number, 0, false},
            {QStringLiteral("Spl"), ColType::Number, 0, false},
            {QStringLiteral("Hpl"), ColType::Number, 0, false},
            {QStringLiteral("Company_Ctrl"), ColType::Text, 100, false},
            {QStringLiteral("Tip_Ctrl"), ColType::Text, 50, false},
            {QStringLiteral("Unom_Ctrl"), ColType::Integer, 0, false},
            {QStringLiteral("Umppt_min_Ctrl"), ColType::Integer, 0, false},
            {QStringLiteral("Umppt_max_Ctrl"), ColType::Integer, 0, false},
            {QStringLiteral("Uxx_Ctrl"), ColType::Integer, 0, false},
            {QStringLiteral("Inom_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("Iakb_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("Skab_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("Lkab"), ColType::Number, 0, false},
            {QStringLiteral("Sposob_kab"), ColType::Text, 50, false},
            {QStringLiteral("Skab"), ColType::Number, 0, false},
            {QStringLiteral("Ikab"), ColType::Number, 0, false},
            {QStringLiteral("DUkab"), ColType::Number, 0, false},
            {QStringLiteral("DPkab"), ColType::Number, 0, false},
            {QStringLiteral("Lkab_akb"), ColType::Number, 0, false},
            {QStringLiteral("Sposob_kab_akb"), ColType::Text, 50, false},
            {QStringLiteral("Skab_akb"), ColType::Number, 0, false},
            {QStringLiteral("Ikab_akb"), ColType::Number, 0, false},
            {QStringLiteral("DUkab_akb"), ColType::Number, 0, false},
            {QStringLiteral("DPkab_akb"), ColType::Number, 0, false},
            {QStringLiteral("Company_AV_mas"), ColType::Text, 50, false},
            {QStringLiteral("Tip_AV_mas"), ColType::Text, 30, false},
            {QStringLiteral("Inom_AV_mas"), ColType::Number, 0, false},
            {QStringLiteral("Unom_AV_mas"), ColType::Integer, 0, false},
            {QStringLiteral("Company_AV_AKB"), ColType::Text, 50, false},
            {QStringLiteral("Tip_AV_AKB"), ColType::Text, 30, false},
            {QStringLiteral("Inom_AV_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Unom_AV_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("SumUxx"), ColType::Number, 0, true},
            {QStringLiteral("Company_Pr_mas"), ColType::Text, 50, false},
            {QStringLiteral("Tip_Pr_mas"), ColType::Text, 30, false},
            {QStringLiteral("Tip_Pr_Derzh_mas"), ColType::Text, 30, false},
            {QStringLiteral("Inom_Pr_mas"), ColType::Number, 0, false},
            {QStringLiteral("Unom_Pr_mas"), ColType::Integer, 0, false},
            {QStringLiteral("Company_Pr_AKB"), ColType::Text, 50, false},
            {QStringLiteral("Tip_Pr_AKB"), ColType::Text, 30, false},
            {QStringLiteral("Tip_Pr_Derzh_AKB"), ColType::Text, 30, false},
            {QStringLiteral("Inom_Pr_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Unom_Pr_AKB"), ColType::Integer, 0, false},
        };
        // Kod0 is non-unique, so a variant may own any number of proj_mas rows. NameMassive is not
        // part of any key, so two rows of one variant may share it.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // A variant's rows with master project1, which own proj_graf0 rows in turn. The last three
        // columns, Inom_Inv, Imax_Inv and Ipik_Inv, are flagged calculated and so exist only on
        // reads. The stored Pnom30min, Pmax10min, Ppik, Pnom_Inv, Pmax_Inv and Ppik_Inv get
        // kNonNegativeRange from applyRanges.
        TableDef d;
        d.name = QStringLiteral("proj_inv");
        d.fileName = QStringLiteral("proj_inv.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("project1");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Nagr_Name"), ColType::Text, 100, false},
            {QStringLiteral("Pnom30min"), ColType::Number, 0, false},
            {QStringLiteral("Pmax10min"), ColType::Number, 0, false},
            {QStringLiteral("Ppik"), ColType::Number, 0, false},
            {QStringLiteral("ClearSinus"), ColType::Logical, 0, false},
            {QStringLiteral("Company_Inv"), ColType::Text, 100, false},
            {QStringLiteral("Name_Inv"), ColType::Text, 50, false},
            {QStringLiteral("Pnom_Inv"), ColType::Number, 0, false},
            {QStringLiteral("Pmax_Inv"), ColType::Number, 0, false},
            {QStringLiteral("Ppik_Inv"), ColType::Number, 0, false},
            {QStringLiteral("Uvuh_Inv"), ColType::Integer, 0, false},
            {QStringLiteral("Uvh_Inv"), ColType::Integer, 0, false},
            {QStringLiteral("Forma_Inv"), ColType::Text, 20, false},
            {QStringLiteral("Kpd_Inv"), ColType::Number, 0, false},
            {QStringLiteral("Lkab_inv"), ColType::Number, 0, false},
            {QStringLiteral("Sposob_kab_inv"), ColType::Text, 50, false},
            {QStringLiteral("Skab_inv"), ColType::Number, 0, false},
            {QStringLiteral("Nkab_inv"), ColType::Number, 0, false},
            {QStringLiteral("Ikab_inv"), ColType::Number, 0, false},
            {QStringLiteral("DUkab_inv"), ColType::Number, 0, false},
            {QStringLiteral("DPkab_inv"), ColType::Number, 0, false},
            {QStringLiteral("Company_AV_Inv"), ColType::Text, 50, false},
            {QStringLiteral("Tip_AV_Inv"), ColType::Text, 30, false},
            {QStringLiteral("Inom_AV_Inv"), ColType::Number, 0, false},
            {QStringLiteral("Unom_AV_Inv"), ColType::Integer, 0, false},
            {QStringLiteral("Company_Pr_Inv"), ColType::Text, 50, false},
            {QStringLiteral("Tip_Pr_Inv"), ColType::Text, 30, false},
            {QStringLiteral("Tip_Pr_Derzh_Inv"), ColType::Text, 30, false},
            {QStringLiteral("Inom_Pr_Inv"), ColType::Number, 0, false},
            {QStringLiteral("Unom_Pr_Inv"), ColType::Integer, 0, false},
            {QStringLiteral("Inom_Inv"), ColType::Number, 0, true},
            {QStringLiteral("Imax_Inv"), ColType::Number, 0, true},
            {QStringLiteral("Ipik_Inv"), ColType::Number, 0, true},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        // A proj_inv row's proj_graf0 rows go first, and each of them clears its own four detail
        // tables before it goes.
        d.cascade = {QStringLiteral("proj_graf0")};
        t.push_back(std::move(d));
    }
    {
        // Master proj_inv, so it sits two levels under project1, while the parallel proj_graf12_0
        // hangs directly off project1. The two have the same columns in the same order, except
        // ClearSinus, which only this one has. Both get kNonNegativeRange on Wp_sut, Pnom30min,
        // Pmax10min and Wp_pik.
        TableDef d;
        d.name = QStringLiteral("proj_graf0");
        d.fileName = QStringLiteral("proj_graf0.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("proj_inv");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("SutGrafName"), ColType::Text, 50, false},
            {QStringLiteral("MonthName1"), ColType::Text, 20, false},
            {QStringLiteral("MonthName2"), ColType::Text, 20, false},
            {QStringLiteral("Wp_sut"), ColType::Number, 0, false},
            {QStringLiteral("Pnom30min"), ColType::Number, 0, false},
            {QStringLiteral("Pmax10min"), ColType::Number, 0, false},
            {QStringLiteral("Wp_pik"), ColType::Number, 0, false},
            {QStringLiteral("Inom"), ColType::Number, 0, false},
            {QStringLiteral("Imax"), ColType::Number, 0, false},
            {QStringLiteral("Ipik"), ColType::Number, 0, false},
            {QStringLiteral("ClearSinus"), ColType::Logical, 0, false},
            {QStringLiteral("SutCikl"), ColType::Logical, 0, false},
            {QStringLiteral("KolHourWithoutSun"), ColType::Integer, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        // Four details, each with master proj_graf0: proj_graf1, proj_time, proj_ep0 (which clears
        // proj_ep1 first) and proj_gr_prm. A graph's rows of every kind go before the graph row
        // itself.
        d.cascade = {QStringLiteral("proj_graf1"), QStringLiteral("proj_time"),
                     QStringLiteral("proj_ep0"), QStringLiteral("proj_gr_prm")};
        t.push_back(std::move(d));
    }
    {
        // Master project1. Its family of details mirrors proj_graf0's one for one: proj_graf12_1,
        // proj_time12, proj_gr12_prm, proj_ep12_0, and proj_ep12_1 below that.
        TableDef d;
        d.name = QStringLiteral("proj_graf12_0");
        d.fileName = QStringLiteral("proj_graf12_0.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("project1");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("SutGrafName"), ColType::Text, 50, false},
            {QStringLiteral("MonthName1"), ColType::Text, 20, false},
            {QStringLiteral("MonthName2"), ColType::Text, 20, false},
            {QStringLiteral("Wp_sut"), ColType::Number, 0, false},
            {QStringLiteral("Pnom30min"), ColType::Number, 0, false},
            {QStringLiteral("Pmax10min"), ColType::Number, 0, false},
            {QStringLiteral("Wp_pik"), ColType::Number, 0, false},
            {QStringLiteral("Inom"), ColType::Number, 0, false},
            {QStringLiteral("Imax"), ColType::Number, 0, false},
            {QStringLiteral("Ipik"), ColType::Number, 0, false},
            {QStringLiteral("SutCikl"), ColType::Logical, 0, false},
            {QStringLiteral("KolHourWithoutSun"), ColType::Integer, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        // The same four kinds of detail as in proj_graf0's cascade, but in a different order. The
        // ep table is last here and third there, so the two families are deleted in different
        // sequences.
        d.cascade = {QStringLiteral("proj_graf12_1"), QStringLiteral("proj_time12"),
                     QStringLiteral("proj_gr12_prm"), QStringLiteral("proj_ep12_0")};
        t.push_back(std::move(d));
    }
    {
        // Same columns as proj_graf12_1 and sSut1 (Kod, Kod0, T1, T2, P); only the master differs.
        // applyRanges gives P kNonNegativeRange in all three, and T1 and T2 get no range in any of
        // them.
        TableDef d;
        d.name = QStringLiteral("proj_graf1");
        d.fileName = QStringLiteral("proj_graf1.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("proj_graf0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("T1"), ColType::Number, 0, false},
            {QStringLiteral("T2"), ColType::Number, 0, false},
            {QStringLiteral("P"), ColType::Number, 0, false},
        };
        // Non-unique Kod0, so a graph owns any number of these rows. No key keeps their T1 and T2
        // values apart.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // Mirror of proj_graf1, hung under proj_graf12_0 instead of proj_graf0, with the same P
        // range.
        TableDef d;
        d.name = QStringLiteral("proj_graf12_1");
        d.fileName = QStringLiteral("proj_graf12_1.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("proj_graf12_0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("T1"), ColType::Number, 0, false},
            {QStringLiteral("T2"), ColType::Number, 0, false},
            {QStringLiteral("P"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // Same four columns as proj_time12, proj_ep1, proj_ep12_1, sSutEP2 and sSutEP12_2. Its
        // fileName ends in ".db" while proj_time12's ends in ".DB": fileName keeps each historical
        // name's own case, and only name, without the extension, is the SQLite table name.
        TableDef d;
        d.name = QStringLiteral("proj_time");
        d.fileName = QStringLiteral("proj_time.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("proj_graf0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("T1"), ColType::Number, 0, false},
            {QStringLiteral("T2"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("proj_time12");
        d.fileName = QStringLiteral("proj_time12.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("proj_graf12_0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("T1"), ColType::Number, 0, false},
            {QStringLiteral("T2"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // Master proj_graf0 and owner of proj_ep1. Its columns are exactly sSutEP1's, and they
        // equal proj_ep12_0's without Unom and with ClearSinus added. Pnom, Ppik, SPnom and SPpik
        // get kNonNegativeRange here, as in both of those tables.
        TableDef d;
        d.name = QStringLiteral("proj_ep0");
        d.fileName = QStringLiteral("proj_ep0.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("proj_graf0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Name"), ColType::Text, 50, false},
            {QStringLiteral("Pnom"), ColType::Number, 0, false},
            {QStringLiteral("Ppik"), ColType::Number, 0, false},
            {QStringLiteral("Kol_vo"), ColType::Integer, 0, false},
            {QStringLiteral("SPnom"), ColType::Number, 0, false},
            {QStringLiteral("SPpik"), ColType::Number, 0, false},
            {QStringLiteral("ClearSinus"), ColType::Logical, 0, false},
            {QStringLiteral("Rejim"), ColType::Text, 20, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        // Deleting a proj_ep0 row clears its proj_ep1 rows first. proj_ep1 has no cascade, so this
        // is the deepest step of a project deletion.
        d.cascade = {QStringLiteral("proj_ep1")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        // Master proj_graf12_0. Its columns bear the same names in the same order as sSutEP12_1's,
        // though Unom is Number here and Integer there.
        d.name = QStringLiteral("proj_ep12_0");
        d.fileName = QStringLiteral("proj_ep12_0.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("proj_graf12_0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Name"), ColType::Text, 50, false},
            {QStringLiteral("Unom"), ColType::Number, 0, false},
            {QStringLiteral("Pnom"), ColType::Number, 0, false},
            {QStringLiteral("Ppik"), ColType::Number, 0, false},
            {QStringLiteral("Kol_vo"), ColType::Integer, 0, false},
            {QStringLiteral("SPnom"), ColType::Number, 0, false},
            {QStringLiteral("SPpik"), ColType::Number, 0, false},
            {QStringLiteral("Rejim"), ColType::Text, 20, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        d.cascade = {QStringLiteral("proj_ep12_1")};
        t.push_back(std::move(d));
    }
    {
        // The deepest table under project0, five levels down, with no details of its own. It uses
        // the same Kod, Kod0, T1, T2 layout as proj_time.
        TableDef d;
        d.name = QStringLiteral("proj_ep1");
        d.fileName = QStringLiteral("proj_ep1.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("proj_ep0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("T1"), ColType::Number, 0, false},
            {QStringLiteral("T2"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("proj_ep12_1");
        d.fileName = QStringLiteral("proj_ep12_1.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("proj_ep12_0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("T1"), ColType::Number, 0, false},
            {QStringLiteral("T2"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // Master proj_graf0. proj_gr12_prm under proj_graf12_0 declares the same sixteen columns
        // with the same types. applyRanges lists neither table, so every range in both stays null.
        TableDef d;
        d.name = QStringLiteral("proj_gr_prm");
        d.fileName = QStringLiteral("proj_gr_prm.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("proj_graf0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("MonthName"), ColType::Text, 20, false},
            {QStringLiteral("Period_dark"), ColType::Text, 50, false},
            {QStringLiteral("Tsut_dark"), ColType::Number, 0, false},
            {QStringLiteral("Wsut_dark"), ColType::Number, 0, false},
            {QStringLiteral("Tmax_dark"), ColType::Number, 0, false},
            {QStringLiteral("Wmax_dark"), ColType::Number, 0, false},
            {QStringLiteral("Takb"), ColType::Number, 0, false},
            {QStringLiteral("Ktemp_akb"), ColType::Number, 0, false},
            {QStringLiteral("Cakb"), ColType::Number, 0, false},
            {QStringLiteral("UrovRad"), ColType::Number, 0, false},
            {QStringLiteral("Tsred"), ColType::Number, 0, false},
            {QStringLiteral("Bopt"), ColType::Number, 0, false},
            {QStringLiteral("Ksp"), ColType::Number, 0, false},
            {QStringLiteral("Psb"), ColType::Number, 0, false},
        };
        // Non-unique Kod0 only. Unlike region1 and sTempAB1, nothing here keeps a graph to one row
        // per MonthName.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("proj_gr12_prm");
        d.fileName = QStringLiteral("proj_gr12_prm.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("proj_graf12_0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("MonthName"), ColType::Text, 20, false},
            {QStringLiteral("Period_dark"), ColType::Text, 50, false},
            {QStringLiteral("Tsut_dark"), ColType::Number, 0, false},
            {QStringLiteral("Wsut_dark"), ColType::Number, 0, false},
            {QStringLiteral("Tmax_dark"), ColType::Number, 0, false},
            {QStringLiteral("Wmax_dark"), ColType::Number, 0, false},
            {QStringLiteral("Takb"), ColType::Number, 0, false},
            {QStringLiteral("Ktemp_akb"), ColType::Number, 0, false},
            {QStringLiteral("Cakb"), ColType::Number, 0, false},
            {QStringLiteral("UrovRad"), ColType::Number, 0, false},
            {QStringLiteral("Tsred"), ColType::Number, 0, false},
            {QStringLiteral("Bopt"), ColType::Number, 0, false},
            {QStringLiteral("Ksp"), ColType::Number, 0, false},
            {QStringLiteral("Psb"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // Master project1. It has the same columns as ParVarDef1, which are sSun_day's MonthName,
        // Voshod10 and Zakat10 plus TempAB. TempAB gets kAirTemperatureRange here, as in
        // ParVarDef1 and sTempAB1.
        TableDef d;
        d.name = QStringLiteral("proj_sunday");
        d.fileName = QStringLiteral("proj_sunday.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("project1");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("MonthName"), ColType::Text, 20, false},
            {QStringLiteral("Voshod10"), ColType::Number, 0, false},
            {QStringLiteral("Zakat10"), ColType::Number, 0, false},
            {QStringLiteral("TempAB"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // Beside the specified tables: a variant's own prices, each overriding the catalog's
        // price of the same item (Kind, Company, Item as in `price`).
        TableDef d;
        // Master project1 and last in its cascade, so a variant's own prices are removed after its
        // other details. Kod0 comes before the shared price columns. Only the non-unique Kod0
        // index is declared, so, unlike price, no unique key covers Kind, Company and Item here.
        d.name = QStringLiteral("proj_price");
        d.fileName = QStringLiteral("proj_price.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("project1");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
        };
        // Must follow the assignment to d.columns above, because that assignment replaces the
        // whole vector. Called before it, the call's eight price columns would be thrown away.
        appendPriceColumns(d);
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // A keyed table with no master and no declared index; it owns ParVarDef1. Its four
        // life-cost columns are the ones kLifeCostDefaults names, with values there of SrokSES 20,
        // StavkaDisk 5, DolyaZamen 100 and DolyaObsl 1.
        TableDef d;
        d.name = QStringLiteral("ParVarDef");
        d.fileName = QStringLiteral("ParVarDef.DB");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Uses"), ColType::Integer, 0, false},
            {QStringLiteral("Uvuh"), ColType::Integer, 0, false},
            {QStringLiteral("ParamNagr"), ColType::Integer, 0, false},
            {QStringLiteral("Region"), ColType::Text, 30, false},
            {QStringLiteral("ZapPnom_Inv"), ColType::Number, 0, false},
            {QStringLiteral("ZapPmax_Inv"), ColType::Number, 0, false},
            {QStringLiteral("UsePpik_Inv"), ColType::Logical, 0, false},
            {QStringLiteral("ZapPpik_Inv"), ColType::Number, 0, false},
            {QStringLiteral("Poteri_AKB"), ColType::Number, 0, false},
            {QStringLiteral("GlubRazryad_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Kzar_min"), ColType::Number, 0, false},
            {QStringLiteral("Izar_min"), ColType::Text, 20, false},
            {QStringLiteral("Kzar_max"), ColType::Number, 0, false},
            {QStringLiteral("Izar_max"), ColType::Text, 20, false},
            {QStringLiteral("Krazr_pik"), ColType::Number, 0, false},
            {QStringLiteral("Krazr_nom"), ColType::Number, 0, false},
            {QStringLiteral("Krazr_max"), ColType::Number, 0, false},
            {QStringLiteral("UseMPPT_Ctrl"), ColType::Logical, 0, false},
            {QStringLiteral("Umppt"), ColType::Integer, 0, false},
            {QStringLiteral("Uxx_zap_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("DefTipAKB_Ctrl"), ColType::Text, 50, false},
            {QStringLiteral("DefUzar_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("SutCikl"), ColType::Logical, 0, false},
            {QStringLiteral("KolHourWithoutSun"), ColType::Number, 0, false},
            {QStringLiteral("Poteri_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("UchetKdifP_SP"), ColType::Logical, 0, false},
            {QStringLiteral("KdifP_SP"), ColType::Number, 0, false},
            {QStringLiteral("Tmin_SP"), ColType::Number, 0, false},
            {QStringLiteral("Ksp_summer"), ColType::Number, 0, false},
            {QStringLiteral("Ksp_winter"), ColType::Number, 0, false},
            {QStringLiteral("UseUserKpd_Inv"), ColType::Logical, 0, false},
            {QStringLiteral("UserKpd_Inv"), ColType::Number, 0, false},
            {QStringLiteral("DU_KL_Mas_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("DU_KL_Ctrl_AKB"), ColType::Number, 0, false},
            {QStringLiteral("DU_KL_AKB_Inv"), ColType::Number, 0, false},
            {QStringLiteral("Spos_KL_Mas_Ctrl"), ColType::Text, 50, false},
            {QStringLiteral("L_KL_Mas_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("Spos_KL_Ctrl_AKB"), ColType::Text, 50, false},
            {QStringLiteral("L_KL_Ctrl_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Spos_KL_AKB_Inv"), ColType::Text, 50, false},
            {QStringLiteral("L_KL_AKB_Inv"), ColType::Number, 0, false},
            {QStringLiteral("Sel_Tbl_AKB_Inv"), ColType::Integer, 0, false},
            {QStringLiteral("Sel_KL_AKB_Inv"), ColType::Integer, 0, false},
            {QStringLiteral("Kzap_AV_Vetv_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_Vetv_U"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_Mas_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_Mas_U"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_AKB_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_AKB_U"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_Inv_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_Inv_U"), ColType::Number, 0, false},
            {QStringLiteral("Par_AV_Ctrl_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("Par_AV_AKB_Inv"), ColType::Integer, 0, false},
            {QStringLiteral("Kzap_Pr_Vetv_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_Vetv_U"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_Mas_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_Mas_U"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_AKB_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_AKB_U"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_Inv_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_Inv_U"), ColType::Number, 0, false},
            {QStringLiteral("Par_Pr_Ctrl_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("Par_Pr_AKB_Inv"), ColType::Integer, 0, false},
            {QStringLiteral("MaxKolSborNotProt"), ColType::Integer, 0, false},
            {QStringLiteral("PomName"), ColType::Text, 50, false},
            {QStringLiteral("Spos_KL_AKB_Output"), ColType::Text, 50, false},
            {QStringLiteral("L_KL_AKB_Output"), ColType::Number, 0, false},
            {QStringLiteral("DU_KL_AKB_Output"), ColType::Number, 0, false},
            {QStringLiteral("Par_AV_AKB_Output"), ColType::Integer, 0, false},
            {QStringLiteral("Kzap_AV_AKB_Output_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_AV_AKB_Output_U"), ColType::Number, 0, false},
            {QStringLiteral("Par_Pr_AKB_Output"), ColType::Integer, 0, false},
            {QStringLiteral("Kzap_Pr_AKB_Output_I"), ColType::Number, 0, false},
            {QStringLiteral("Kzap_Pr_AKB_Output_U"), ColType::Number, 0, false},
            {QStringLiteral("LOLP_dop"), ColType::Number, 0, false},
            {QStringLiteral("SrokSES"), ColType::Number, 0, false},
            {QStringLiteral("StavkaDisk"), ColType::Number, 0, false},
            {QStringLiteral("DolyaZamen"), ColType::Number, 0, false},
            {QStringLiteral("DolyaObsl"), ColType::Number, 0, false},
        };
        // Deleting a ParVarDef row clears its ParVarDef1 rows first.
        d.cascade = {QStringLiteral("ParVarDef1")};
        t.push_back(std::move(d));
    }
    {
        // Same columns as proj_sunday, under master ParVarDef. Its Kod0 index is non-unique, so
        // the schema does not limit the rows per MonthName.
        TableDef d;
        d.name = QStringLiteral("ParVarDef1");
        d.fileName = QStringLiteral("ParVarDef1.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("ParVarDef");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("MonthName"), ColType::Text, 20, false},
            {QStringLiteral("Voshod10"), ColType::Number, 0, false},
            {QStringLiteral("Zakat10"), ColType::Number, 0, false},
            {QStringLiteral("TempAB"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // With KeyKind::None, hasKod() is false. No index is declared either, so the schema puts
        // no uniqueness on its rows at all.
        TableDef d;
        d.name = QStringLiteral("param");
        d.fileName = QStringLiteral("param.db");
        d.keyKind = KeyKind::None;
        // Empty rather than "primary", since there is neither a key nor an index to open the table
        // by.
        d.defaultIndex = QStringLiteral("");
        // ExportType's width of 4 holds "docx", the longest of the listed endings. ExportDir is
        // Memo, so its declaration sets no width limit on the folder path.
        d.columns = {
            {QStringLiteral("SutGr_Pnom_Time"), ColType::Integer, 0, false},
            {QStringLiteral("SutGr_Pmax_Time"), ColType::Integer, 0, false},
            {QStringLiteral("KproizTable"), ColType::Integer, 0, false},
            {QStringLiteral("Score_Isp"), ColType::Integer, 0, false},
            {QStringLiteral("OptimUgolRejim"), ColType::Integer, 0, false},
            {QStringLiteral("OptimUgolDay"), ColType::Integer, 0, false},
            // Beside the specified columns: 0 = day-light periods by the region's latitude,
            // 1 = from the day-light catalog (sSun_day).
            {QStringLiteral("SunDayRejim"), ColType::Integer, 0, false},
            // Where "Экспорт..." saves: 1 = into the reports folder without a question, 0 (or
            // null) = where the user says in the save dialog, which opens in ExportDir, the
            // folder used last.
            {QStringLiteral("ExportSilent"), ColType::Integer, 0, false},
            {QStringLiteral("ExportDir"), ColType::Memo, 0, false},
            // The type of document chosen last in the save dialog, by its name's ending ("odt",
            // "docx", "pdf"); the dialog proposes it the next time. Null: "odt".
            {QStringLiteral("ExportType"), ColType::Text, 4, false},
            // How many synthetic weather years a region has (null: 20).
            {QStringLiteral("WeatherYears"), ColType::Integer, 0, false},
        };
        t.push_back(std::move(d));
    }
    {
        // A keyed table without master or cascade, opened through siCfakt, whose only order column
        // is Cfakt_AKB.
        TableDef d;
        d.name = QStringLiteral("optim_akb");
        d.fileName = QStringLiteral("optim_akb.DB");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("siCfakt");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Company_AKB"), ColType::Text, 100, false},
            {QStringLiteral("Tip_AKB"), ColType::Text, 50, false},
            {QStringLiteral("Name_AKB"), ColType::Text, 30, false},
            {QStringLiteral("Unom_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("Cnom_AKB"), ColType::Number, 0, false},
            {QStringLiteral("KolPosled_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("KolVetv_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("Kol_AKB"), ColType::Integer, 0, false},
            {QStringLiteral("Cfakt_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Izar_Ctrl"), ColType::Number, 0, false},
            {QStringLiteral("Izar_min_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Izar_max_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Izar_min_use_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Izar_max_use_AKB"), ColType::Number, 0, false},
            {QStringLiteral("Irazr_max_AKB"), ColType::Number, 0, false},
            {QStringLiteral("L"), ColType::Number, 0, false},
            {QStringLiteral("S"), ColType::Number, 0, false},
            {QStringLiteral("H"), ColType::Number, 0, false},
        };
        // siCfakt is non-unique, so rows with equal Cfakt_AKB are kept side by side.
        d.indexes = {
            {QStringLiteral("siCfakt"), {QStringLiteral("Cfakt_AKB")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // Opened through siP_Kol; no master and no cascade.
        TableDef d;
        d.name = QStringLiteral("optim_sp");
        d.fileName = QStringLiteral("optim_sp.DB");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("siP_Kol");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Company"), ColType::Text, 100, false},
            {QStringLiteral("Tip"), ColType::Text, 30, false},
            {QStringLiteral("Structure"), ColType::Text, 20, false},
            {QStringLiteral("P"), ColType::Number, 0, false},
            {QStringLiteral("Unom"), ColType::Number, 0, false},
            {QStringLiteral("Isc"), ColType::Number, 0, false},
            {QStringLiteral("Imp"), ColType::Number, 0, false},
            {QStringLiteral("H"), ColType::Number, 0, false},
            {QStringLiteral("S"), ColType::Number, 0, false},
            {QStringLiteral("Kpd"), ColType::Number, 0, false},
            {QStringLiteral("KolPosled_SP"), ColType::Integer, 0, false},
            {QStringLiteral("KolVetv_SP"), ColType::Integer, 0, false},
            {QStringLiteral("Kol_SP"), ColType::Integer, 0, false},
            {QStringLiteral("PTotal_SP"), ColType::Number, 0, false},
            {QStringLiteral("Inom_SP"), ColType::Number, 0, false},
            {QStringLiteral("Izar_akb"), ColType::Number, 0, false},
            {QStringLiteral("Massiv"), ColType::Text, 50, false},
            {QStringLiteral("N_Mas"), ColType::Integer, 0, false},
            {QStringLiteral("KolVetv_SP_Mas"), ColType::Integer, 0, false},
            {QStringLiteral("Kol_SP_Mas"), ColType::Integer, 0, false},
            {QStringLiteral("PTotal_SP_Mas"), ColType::Number, 0, false},
            {QStringLiteral("Inom_SP_Mas"), ColType::Number, 0, false},
            {QStringLiteral("KolVetv_SP_Ost"), ColType::Integer, 0, false},
            {QStringLiteral("Kol_SP_Ost"), ColType::Number, 0, false},
            {QStringLiteral("PTotal_SP_Ost"), ColType::Number, 0, false},
            {QStringLiteral("Inom_SP_Ost"), ColType::Number, 0, false},
        };
        // Two order columns: PTotal_SP first, then Kol_SP. So two rows with PTotal_SP 500 are
        // placed relative to each other by their Kol_SP alone. The index is non-unique, so equal
        // pairs are allowed.
        d.indexes = {
            {QStringLiteral("siP_Kol"),
             {QStringLiteral("PTotal_SP"), QStringLiteral("Kol_SP")},
             false,
             true},
        };
        t.push_back(std::move(d));
    }
    {
        // The region catalog and the master of region1, region2 and region3. Fi gets
        // kLatitudeRange from applyRanges.
        TableDef d;
        d.name = QStringLiteral("region0");
        d.fileName = QStringLiteral("region0.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("siRegion");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Region"), ColType::Text, 30, false},
            {QStringLiteral("Fi"), ColType::Number, 0, false},
        };
        // siRegion is unique and secondary, so a second row with the same Region is refused, and
        // per the header the clash is reported with "Index:". project1.Region and ParVarDef.Region
        // share its Text(30) width.
        d.indexes = {
            {QStringLiteral("siRegion"), {QStringLiteral("Region")}, true, true},
        };
        // region3 goes first and clears region4 itself, so a region's hours go before its imported
        // year; region2 and region1 follow. All three have master region0.
        d.cascade = {QStringLiteral("region3"), QStringLiteral("region2"),
                     QStringLiteral("region1")};
        t.push_back(std::move(d));
    }
    {
        // Beside the specified tables: the measured quantity behind a region's E, the mean daily
        // global radiation on the horizontal (with the diffuse share where the source gives it),
        // from which region1.P is derived on the plane of the month's tilt. Before region1, so
        // that a month's source is there when an import writes the month.
        TableDef d;
        // Master region0. H, Kd and Kh get kDailyRadiationRange, kFractionRange and
        // kPlaneCorrectionRange from applyRanges.
        d.name = QStringLiteral("region2");
        d.fileName = QStringLiteral("region2.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("region0");
        d.defaultIndex = QStringLiteral("Kod0");
        // Source is Text(100), the same width as region3.Source, while price's Source allows 120.
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("MonthName"), ColType::Text, 20, false},
            {QStringLiteral("H"), ColType::Number, 0, false},
            {QStringLiteral("Kd"), ColType::Number, 0, false},
            {QStringLiteral("Source"), ColType::Text, 100, false},
            // Where the source is an hourly year: the month's sum transposed hour by hour over
            // the monthly method's value, both on the plane of the tilt at the import.
            {QStringLiteral("Kh"), ColType::Number, 0, false},
        };
        // Two indexes: the non-unique secondary Kod0 index the table opens with, and an unnamed
        // unique key on (Kod0, MonthName). A region therefore holds at most one row per month
        // name; a second row for Kod0 5 with an existing MonthName is refused.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""),
             {QStringLiteral("Kod0"), QStringLiteral("MonthName")},
             true,
             false},
        };
        t.push_back(std::move(d));
    }
    {
        // Beside the specified tables: the hourly year an imported weather file brought (EPW,
        // PVGIS typical year), one row per region, its hours in region4. The file's clock: its
        // offset from universal time, hours, and the site's longitude, degrees east; Years the
        // calendar years its hours were taken from ("2019", "2005-2020").
        TableDef d;
        // Master region0 and owner of region4. UtcOffset gets kTimeZoneRange and Longitude gets
        // kLongitudeRange from applyRanges.
        d.name = QStringLiteral("region3");
        d.fileName = QStringLiteral("region3.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("region0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Source"), ColType::Text, 100, false},
            {QStringLiteral("Years"), ColType::Text, 30, false},
            {QStringLiteral("UtcOffset"), ColType::Number, 0, false},
            {QStringLiteral("Longitude"), ColType::Number, 0, false},
        };
        // Unlike every other Kod0 index in the list, this one is unique, which is what holds a
        // region to the single imported year described above.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, true, true},
        };
        // A year's hours are removed before the year row itself.
        d.cascade = {QStringLiteral("region4")};
        t.push_back(std::move(d));
    }
    {
        // The hours of a region3 year in the file's order: Clock the middle of the hour, hours
        // of the file's clock; global and diffuse horizontal and beam normal irradiation over
        // the hour, W*h/m2 (diffuse and beam empty where the file lacks them); the air
        // temperature, degrees C.
        TableDef d;
        // Master region3, with many rows per year. Year, Month and Day are separate Integer
        // columns rather than one Date column. Ghi, Dhi and Dni share kHourlyRadiationRange
        // through a single applyRanges entry, and T gets kAirTemperatureRange.
        d.name = QStringLiteral("region4");
        d.fileName = QStringLiteral("region4.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("region3");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Year"), ColType::Integer, 0, false},
            {QStringLiteral("Month"), ColType::Integer, 0, false},
            {QStringLiteral("Day"), ColType::Integer, 0, false},
            {QStringLiteral("Clock"), ColType::Number, 0, false},
            {QStringLiteral("Ghi"), ColType::Number, 0, false},
            {QStringLiteral("Dhi"), ColType::Number, 0, false},
            {QStringLiteral("Dni"), ColType::Number, 0, false},
            {QStringLiteral("T"), ColType::Number, 0, false},
        };
        // Non-unique Kod0, because all of a year's hours share one region3.Kod. No key stops two
        // rows with the same Year, Month, Day and Clock.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // Beside the specified tables: the prices of the catalogs' items. Kind names the catalog
        // ("inverter", "battery", "panel", "controller", "breaker", "fuse", "holder", "cable",
        // "connector", "splitter", "jumper"); Company and Item the maker and the type as the
        // catalog names them (empty Company for the catalogs without makers; a cable's or a
        // jumper's Item is its section, mm2, and its price is per metre of one core). Price in
        // Currency as of PriceDate, with the Source it was taken from; Life the item's service
        // life, years, where the maker states one.
        TableDef d;
        // No master and no Kod0: price goes straight from Kod to the shared columns. Price and
        // Life get kNonNegativeRange.
        d.name = QStringLiteral("price");
        d.fileName = QStringLiteral("price.db");
        d.keyKind = KeyKind::AutoInc;
        // Names the index called "Item" declared below, not the column of that name; its order
        // columns are Kind, Company and Item.
        d.defaultIndex = QStringLiteral("Item");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
        };
        // As in proj_price, this call must follow the column assignment just above it.
        appendPriceColumns(d);
        // Unique and secondary on Kind, Company and Item. A second ("inverter", "A", "B") row is
        // refused, while ("inverter", "A", "C") or ("battery", "A", "B") is accepted.
        d.indexes = {
            {QStringLiteral("Item"),
             {QStringLiteral("Kind"), QStringLiteral("Company"), QStringLiteral("Item")},
             true,
             true},
        };
        t.push_back(std::move(d));
    }
    {
        // Pushed after region2, as region2's own comment requires, and also after region3, region4
        // and price. P gets kDailyRadiationRange and Tsred gets kAirTemperatureRange from
        // applyRanges.
        TableDef d;
        d.name = QStringLiteral("region1");
        d.fileName = QStringLiteral("region1.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("region0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("MonthName"), ColType::Text, 20, false},
            {QStringLiteral("P"), ColType::Number, 0, false},
            {QStringLiteral("Tsred"), ColType::Number, 0, false},
            {QStringLiteral("B"), ColType::Number, 0, false},
        };
        // The same pair as region2's: the secondary Kod0 index to open by, and an unnamed unique
        // key on (Kod0, MonthName) allowing one row per month name per region.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""),
             {QStringLiteral("Kod0"), QStringLiteral("MonthName")},
             true,
             false},
        };
        t.push_back(std::move(d));
    }
    {
        // Head of a two-level catalog, SunPanel0 then SunPanel1. The unnamed unique key on Company
        // stops two heads with the same Company.
        TableDef d;
        d.name = QStringLiteral("SunPanel0");
        d.fileName = QStringLiteral("SunPanel0.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Company"), ColType::Text, 100, false},
            {QStringLiteral("UseSP"), ColType::Logical, 0, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("Company")}, true, false},
        };
        // Deleting a company row clears its SunPanel1 rows first.
        d.cascade = {QStringLiteral("SunPanel1")};
        t.push_back(std::move(d));
    }
    {
        // Master SunPanel0. P gets kNonNegativeRange, the only range in the table.
        TableDef d;
        d.name = QStringLiteral("SunPanel1");
        d.fileName = QStringLiteral("SunPanel1.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("SunPanel0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Tip"), ColType::Text, 30, false},
            {QStringLiteral("Structure"), ColType::Text, 20, false},
            {QStringLiteral("P"), ColType::Number, 0, false},
            {QStringLiteral("Unom"), ColType::Number, 0, false},
            {QStringLiteral("H"), ColType::Number, 0, false},
            {QStringLiteral("S"), ColType::Number, 0, false},
            {QStringLiteral("Voc"), ColType::Number, 0, false},
            {QStringLiteral("Isc"), ColType::Number, 0, false},
            {QStringLiteral("Vmp"), ColType::Number, 0, false},
            {QStringLiteral("Imp"), ColType::Number, 0, false},
            {QStringLiteral("Kpd"), ColType::Number, 0, false},
            {QStringLiteral("UseSP"), ColType::Logical, 0, false},
            {QStringLiteral("TK_Pmax"), ColType::Number, 0, false},
            {QStringLiteral("TK_Vos"), ColType::Number, 0, false},
        };
        // Tip is unique across the whole table, not per Kod0, so the same Tip under two different
        // companies is refused. akb1, by contrast, keys on (Kod0, Tip).
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""), {QStringLiteral("Tip")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        // Head of a three-level chain, akb0 to akb1 to akb2, each cascade naming the next. Company
        // is unique, as in the other catalog heads.
        TableDef d;
        d.name = QStringLiteral("akb0");
        d.fileName = QStringLiteral("akb0.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Company"), ColType::Text, 100, false},
            {QStringLiteral("UseAKB"), ColType::Logical, 0, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("Company")}, true, false},
        };
        d.cascade = {QStringLiteral("akb1")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("akb1");
        d.fileName = QStringLiteral("akb1.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("akb0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Tip"), ColType::Text, 50, false},
            {QStringLiteral("UseAKB"), ColType::Logical, 0, false},
        };
        // Tip is unique only within one akb0 row, so two companies may each have the same Tip.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""), {QStringLiteral("Kod0"), QStringLiteral("Tip")}, true, false},
        };
        d.cascade = {QStringLiteral("akb2")};
        t.push_back(std::move(d));
    }
    {
        // Bottom of the akb chain, with no cascade. Its unnamed key makes Name unique over the
        // whole table, not just within one akb1 row.
        TableDef d;
        d.name = QStringLiteral("akb2");
        d.fileName = QStringLiteral("akb2.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("akb1");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Name"), ColType::Text, 30, false},
            {QStringLiteral("C"), ColType::Number, 0, false},
            {QStringLiteral("U"), ColType::Number, 0, false},
            {QStringLiteral("Izar_min"), ColType::Number, 0, false},
            {QStringLiteral("Izar_max"), ColType::Number, 0, false},
            {QStringLiteral("Irazr_max"), ColType::Number, 0, false},
            {QStringLiteral("L"), ColType::Number, 0, false},
            {QStringLiteral("S"), ColType::Number, 0, false},
            {QStringLiteral("H"), ColType::Number, 0, false},
            {QStringLiteral("UseAKB"), ColType::Logical, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""), {QStringLiteral("Name")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        // Head of the deepest catalog chain: Controller0, Controller1, Controller2, Controller4,
        // four levels, each cascade naming the next.
        TableDef d;
        d.name = QStringLiteral("Controller0");
        d.fileName = QStringLiteral("Controller0.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Company"), ColType::Text, 100, false},
            {QStringLiteral("UseCtrl"), ColType::Logical, 0, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("Company")}, true, false},
        };
        d.cascade = {QStringLiteral("Controller1")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("Controller1");
        d.fileName = QStringLiteral("Controller1.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("Controller0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Tip"), ColType::Text, 30, false},
            {QStringLiteral("Algoritm1"), ColType::Text, 20, false},
            {QStringLiteral("Imax_sp"), ColType::Integer, 0, false},
            {QStringLiteral("Imax_nagr"), ColType::Integer, 0, false},
            {QStringLiteral("ProvSechMax"), ColType::Number, 0, false},
            {QStringLiteral("UseCtrl"), ColType::Logical, 0, false},
        };
        // Tip is unique across the whole table, as in SunPanel1, so two Controller0 rows cannot
        // list the same Tip.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""), {QStringLiteral("Tip")}, true, false},
        };
        d.cascade = {QStringLiteral("Controller2")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("Controller2");
        d.fileName = QStringLiteral("Controller2.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("Controller1");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Uses"), ColType::Integer, 0, false},
            {QStringLiteral("Psp"), ColType::Integer, 0, false},
            {QStringLiteral("Uxx_sp"), ColType::Integer, 0, false},
            {QStringLiteral("Umppt_min"), ColType::Number, 0, false},
            {QStringLiteral("Umppt_max"), ColType::Number, 0, false},
        };
        // Unique per (Kod0, Uses), giving at most one Controller2 row for each Uses value under a
        // Controller1 row. Psp is declared Integer but still gets kNonNegativeRange, since
        // applyRanges sets ranges whatever the column's type.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""), {QStringLiteral("Kod0"), QStringLiteral("Uses")}, true, false},
        };
        // Each Controller2 row clears its Controller4 rows first.
        d.cascade = {QStringLiteral("Controller4")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("Controller4");
        d.fileName = QStringLiteral("Controller4.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("Controller2");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("TipAKB"), ColType::Text, 30, false},
            {QStringLiteral("Upodzar"), ColType::Number, 0, false},
        };
        // At most one row per TipAKB within a Controller2 row; Upodzar is outside the key.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""), {QStringLiteral("Kod0"), QStringLiteral("TipAKB")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        // Head of Invert0 and Invert1, with Company unique like the other catalog heads.
        TableDef d;
        d.name = QStringLiteral("Invert0");
        d.fileName = QStringLiteral("Invert0.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Company"), ColType::Text, 100, false},
            {QStringLiteral("UseInv"), ColType::Logical, 0, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("Company")}, true, false},
        };
        d.cascade = {QStringLiteral("Invert1")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("Invert1");
        d.fileName = QStringLiteral("Invert1.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("Invert0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Name"), ColType::Text, 50, false},
            {QStringLiteral("Pnom"), ColType::Number, 0, false},
            {QStringLiteral("Pmax"), ColType::Number, 0, false},
            {QStringLiteral("Ppik"), ColType::Number, 0, false},
            {QStringLiteral("Uvuh"), ColType::Number, 0, false},
            {QStringLiteral("Uvh"), ColType::Number, 0, false},
            {QStringLiteral("Forma"), ColType::Text, 20, false},
            {QStringLiteral("Kpd"), ColType::Number, 0, false},
            {QStringLiteral("UseInv"), ColType::Logical, 0, false},
        };
        // Name is unique across the whole table. Pnom, Pmax and Ppik get kNonNegativeRange.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""), {QStringLiteral("Name")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        // Head of the Inv_zu chain: Inv_zu0, Inv_zu1, Inv_zu2. Unlike SunPanel0, akb0,
        // Controller0, Invert0, AV0 and Pr0, it declares no unique key on Company, so two heads
        // may share one.
        TableDef d;
        d.name = QStringLiteral("Inv_zu0");
        d.fileName = QStringLiteral("Inv_zu0.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Company"), ColType::Text, 100, false},
        };
        d.cascade = {QStringLiteral("Inv_zu1")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("Inv_zu1");
        d.fileName = QStringLiteral("Inv_zu1.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("Inv_zu0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Name"), ColType::Text, 50, false},
            {QStringLiteral("Pnom"), ColType::Number, 0, false},
            {QStringLiteral("Pmax"), ColType::Number, 0, false},
            {QStringLiteral("Ppik"), ColType::Number, 0, false},
            {QStringLiteral("Uvuh"), ColType::Number, 0, false},
            {QStringLiteral("Uvh"), ColType::Number, 0, false},
            {QStringLiteral("Forma"), ColType::Text, 20, false},
            {QStringLiteral("Kpd"), ColType::Number, 0, false},
            {QStringLiteral("Psp"), ColType::Integer, 0, false},
            {QStringLiteral("Usp"), ColType::Integer, 0, false},
            {QStringLiteral("Algoritm"), ColType::Text, 20, false},
            {QStringLiteral("Imax_zu"), ColType::Number, 0, false},
            {QStringLiteral("ProvSechMax"), ColType::Number, 0, false},
            {QStringLiteral("ParalWork"), ColType::Logical, 0, false},
            {QStringLiteral("ParalKol"), ColType::Integer, 0, false},
        };
        // Only the non-unique Kod0 index, with no key on Name, unlike Invert1. Pnom, Pmax, Ppik
        // and the Integer Psp get kNonNegativeRange.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        // Each Inv_zu1 row clears its Inv_zu2 rows first.
        d.cascade = {QStringLiteral("Inv_zu2")};
        t.push_back(std::move(d));
    }
    {
        // Bottom of the chain: Kod, Kod0 and TipAKB, with no unique key, so a TipAKB may repeat
        // under one Inv_zu1 row.
        TableDef d;
        d.name = QStringLiteral("Inv_zu2");
        d.fileName = QStringLiteral("Inv_zu2.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("Inv_zu1");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("TipAKB"), ColType::Text, 30, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // Head of AV0, AV1, AV2, the same three-level shape as Pr0, Pr1, Pr2 further on.
        TableDef d;
        d.name = QStringLiteral("AV0");
        d.fileName = QStringLiteral("AV0.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Company"), ColType::Text, 100, false},
            {QStringLiteral("UseAV"), ColType::Logical, 0, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("Company")}, true, false},
        };
        d.cascade = {QStringLiteral("AV1")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("AV1");
        d.fileName = QStringLiteral("AV1.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("AV0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Name"), ColType::Text, 50, false},
            {QStringLiteral("Unom"), ColType::Number, 0, false},
            {QStringLiteral("Inom"), ColType::Number, 0, false},
            {QStringLiteral("Tip_krep"), ColType::Text, 20, false},
            {QStringLiteral("Skab"), ColType::Number, 0, false},
            {QStringLiteral("UseAV"), ColType::Logical, 0, false},
        };
        // Name is unique across the whole table; Skab and Tip_krep are outside any key.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""), {QStringLiteral("Name")}, true, false},
        };
        d.cascade = {QStringLiteral("AV2")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("AV2");
        d.fileName = QStringLiteral("AV2.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("AV1");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Uses"), ColType::Integer, 0, false},
            {QStringLiteral("Pinv_nom"), ColType::Number, 0, false},
            {QStringLiteral("Pinv_pik"), ColType::Number, 0, false},
        };
        // Unique per (Kod0, Uses). Pinv_nom and Pinv_pik get kNonNegativeRange from a single
        // applyRanges entry.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""), {QStringLiteral("Kod0"), QStringLiteral("Uses")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        // Head of Pr0, Pr1, Pr2, with a unique Company like AV0.
        TableDef d;
        d.name = QStringLiteral("Pr0");
        d.fileName = QStringLiteral("Pr0.DB");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Company"), ColType::Text, 100, false},
            {QStringLiteral("UsePr"), ColType::Logical, 0, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("Company")}, true, false},
        };
        d.cascade = {QStringLiteral("Pr1")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("Pr1");
        d.fileName = QStringLiteral("Pr1.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("Pr0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Name"), ColType::Text, 50, false},
            {QStringLiteral("NameDerzh"), ColType::Text, 50, false},
            {QStringLiteral("Unom"), ColType::Number, 0, false},
            {QStringLiteral("Inom"), ColType::Number, 0, false},
            {QStringLiteral("Skab"), ColType::Number, 0, false},
            {QStringLiteral("UsePr"), ColType::Logical, 0, false},
        };
        // Name is unique across the whole table; NameDerzh is not part of any key.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""), {QStringLiteral("Name")}, true, false},
        };
        d.cascade = {QStringLiteral("Pr2")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("Pr2");
        d.fileName = QStringLiteral("Pr2.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("Pr1");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Uses"), ColType::Integer, 0, false},
            {QStringLiteral("Pinv_nom"), ColType::Number, 0, false},
        };
        // Unique per (Kod0, Uses) like AV2, but with only Pinv_nom, which gets kNonNegativeRange.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""), {QStringLiteral("Kod0"), QStringLiteral("Uses")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        // A flat keyed table with no master. The unnamed key makes Sech unique, so each Sech value
        // appears once; perem has the same key on the same column name.
        TableDef d;
        d.name = QStringLiteral("kl");
        d.fileName = QStringLiteral("kl.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Sech"), ColType::Number, 0, false},
            {QStringLiteral("Idop"), ColType::Number, 0, false},
            {QStringLiteral("Idop_2_1zh"), ColType::Number, 0, false},
            {QStringLiteral("Idop_1_2zh"), ColType::Number, 0, false},
            {QStringLiteral("Ro"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("Sech")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        // Head whose Integer Pinv is both unique and given kNonNegativeRange. sKab_inv1 below it
        // is deleted first.
        TableDef d;
        d.name = QStringLiteral("sKab_inv0");
        d.fileName = QStringLiteral("sKab_inv0.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Pinv"), ColType::Integer, 0, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("Pinv")}, true, false},
        };
        d.cascade = {QStringLiteral("sKab_inv1")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("sKab_inv1");
        d.fileName = QStringLiteral("sKab_inv1.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("sKab_inv0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Uakb"), ColType::Integer, 0, false},
            {QStringLiteral("Sech"), ColType::Number, 0, false},
            {QStringLiteral("Kol_vo"), ColType::Integer, 0, false},
        };
        // Unique per (Kod0, Uakb), so there is one row for each Uakb under a sKab_inv0 row; Sech
        // and Kol_vo are outside the key.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""), {QStringLiteral("Kod0"), QStringLiteral("Uakb")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        // Same shape as kl without the Idop_ variants and Ro: a unique Sech with one Idop, and no
        // range attached.
        TableDef d;
        d.name = QStringLiteral("perem");
        d.fileName = QStringLiteral("perem.DB");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Sech"), ColType::Number, 0, false},
            {QStringLiteral("Idop"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("Sech")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("mc");
        d.fileName = QStringLiteral("mc.DB");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Tip"), ColType::Text, 20, false},
            {QStringLiteral("I"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("Tip")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("mc_y");
        d.fileName = QStringLiteral("mc_y.DB");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Tip"), ColType::Text, 20, false},
            {QStringLiteral("I"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("Tip")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        // Head keyed by a unique TipAKB; deleting it clears its akb_zaryad rows first.
        TableDef d;
        d.name = QStringLiteral("akb_zaryad0");
        d.fileName = QStringLiteral("akb_zaryad0.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("TipAKB"), ColType::Text, 30, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("TipAKB")}, true, false},
        };
        d.cascade = {QStringLiteral("akb_zaryad")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("akb_zaryad");
        d.fileName = QStringLiteral("akb_zaryad.db");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("akb_zaryad0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Zaryad"), ColType::Integer, 0, false},
            {QStringLiteral("U"), ColType::Number, 0, false},
        };
        // At most one row per Zaryad value within an akb_zaryad0 row.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""), {QStringLiteral("Kod0"), QStringLiteral("Zaryad")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        // KeyKind::None like param, but with an unnamed unique key on T, so each T value appears
        // once. Ktemp1 repeats the same declaration under its own name.
        TableDef d;
        d.name = QStringLiteral("Ktemp");
        d.fileName = QStringLiteral("Ktemp.db");
        d.keyKind = KeyKind::None;
        // Empty, as in param: there is no Kod to open by.
        d.defaultIndex = QStringLiteral("");
        d.columns = {
            {QStringLiteral("T"), ColType::Number, 0, false},
            {QStringLiteral("K"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("T")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("Ktemp1");
        d.fileName = QStringLiteral("Ktemp1.db");
        d.keyKind = KeyKind::None;
        d.defaultIndex = QStringLiteral("");
        d.columns = {
            {QStringLiteral("T"), ColType::Number, 0, false},
            {QStringLiteral("K"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral(""), {QStringLiteral("T")}, true, false},
        };
        t.push_back(std::move(d));
    }
    {
        // Opened through siOrient, which is unique on (UgolOrient, UgolNakl). The text Orient is
        // outside the key, so two rows with the same two angles but different Orient text are
        // refused. Kproiz1 repeats the declaration.
        TableDef d;
        d.name = QStringLiteral("Kproiz");
        d.fileName = QStringLiteral("Kproiz.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("siOrient");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Orient"), ColType::Text, 20, false},
            {QStringLiteral("UgolOrient"), ColType::Number, 0, false},
            {QStringLiteral("UgolNakl"), ColType::Number, 0, false},
            {QStringLiteral("K"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("siOrient"),
             {QStringLiteral("UgolOrient"), QStringLiteral("UgolNakl")},
             true,
             true},
        };
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("Kproiz1");
        d.fileName = QStringLiteral("Kproiz1.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("siOrient");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Orient"), ColType::Text, 20, false},
            {QStringLiteral("UgolOrient"), ColType::Number, 0, false},
            {QStringLiteral("UgolNakl"), ColType::Number, 0, false},
            {QStringLiteral("K"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("siOrient"),
             {QStringLiteral("UgolOrient"), QStringLiteral("UgolNakl")},
             true,
             true},
        };
        t.push_back(std::move(d));
    }
    {
        // Unique on Ugol alone through siUgol, which is also the index it opens with.
        TableDef d;
        d.name = QStringLiteral("Kproiz2");
        d.fileName = QStringLiteral("Kproiz2.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("siUgol");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Ugol"), ColType::Number, 0, false},
            {QStringLiteral("K"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("siUgol"), {QStringLiteral("Ugol")}, true, true},
        };
        t.push_back(std::move(d));
    }
    {
        // KeyKind::PlainKod, so Kod is declared Integer rather than AutoInc and the program writes
        // each Kod itself; hasKod() is still true. No index is declared, and sSun_day_def repeats
        // the same four columns.
        TableDef d;
        d.name = QStringLiteral("sSun_day");
        d.fileName = QStringLiteral("sSun_day.DB");
        d.keyKind = KeyKind::PlainKod;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::Integer, 0, false},
            {QStringLiteral("MonthName"), ColType::Text, 20, false},
            {QStringLiteral("Voshod10"), ColType::Number, 0, false},
            {QStringLiteral("Zakat10"), ColType::Number, 0, false},
        };
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("sSun_day_def");
        d.fileName = QStringLiteral("sSun_day_def.DB");
        d.keyKind = KeyKind::PlainKod;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::Integer, 0, false},
            {QStringLiteral("MonthName"), ColType::Text, 20, false},
            {QStringLiteral("Voshod10"), ColType::Number, 0, false},
            {QStringLiteral("Zakat10"), ColType::Number, 0, false},
        };
        t.push_back(std::move(d));
    }
    {
        // Head of sTempAB0 and sTempAB1. PomName has no unique key, so two heads may share a name.
        TableDef d;
        d.name = QStringLiteral("sTempAB0");
        d.fileName = QStringLiteral("sTempAB0.DB");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("PomName"), ColType::Text, 50, false},
        };
        d.cascade = {QStringLiteral("sTempAB1")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("sTempAB1");
        d.fileName = QStringLiteral("sTempAB1.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("sTempAB0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("MonthName"), ColType::Text, 20, false},
            {QStringLiteral("TempAB"), ColType::Number, 0, false},
        };
        // At most one row per MonthName per sTempAB0 row. TempAB gets kAirTemperatureRange.
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
            {QStringLiteral(""),
             {QStringLiteral("Kod0"), QStringLiteral("MonthName")},
             true,
             false},
        };
        t.push_back(std::move(d));
    }
    {
        // Opened through siNamePnom, which is unique on (Name, Pnom, Ip_In), so two rows may share
        // a Name when Pnom or Ip_In differs. Pnom gets kNonNegativeRange.
        TableDef d;
        d.name = QStringLiteral("sEP");
        d.fileName = QStringLiteral("sEP.db");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("siNamePnom");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Name"), ColType::Text, 50, false},
            {QStringLiteral("Pnom"), ColType::Number, 0, false},
            {QStringLiteral("Ip_In"), ColType::Number, 0, false},
            {QStringLiteral("ClearSinus"), ColType::Logical, 0, false},
            {QStringLiteral("Rejim"), ColType::Text, 20, false},
        };
        d.indexes = {
            {QStringLiteral("siNamePnom"),
             {QStringLiteral("Name"), QStringLiteral("Pnom"), QStringLiteral("Ip_In")},
             true,
             true},
        };
        t.push_back(std::move(d));
    }
    {
        // Same key as sEP, plus an Integer Unom outside it, so two rows differing only in Unom are
        // refused.
        TableDef d;
        d.name = QStringLiteral("sEP12");
        d.fileName = QStringLiteral("sEP12.DB");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("siNamePnom");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Name"), ColType::Text, 50, false},
            {QStringLiteral("Pnom"), ColType::Number, 0, false},
            {QStringLiteral("Ip_In"), ColType::Number, 0, false},
            {QStringLiteral("Unom"), ColType::Integer, 0, false},
            {QStringLiteral("Rejim"), ColType::Text, 20, false},
        };
        d.indexes = {
            {QStringLiteral("siNamePnom"),
             {QStringLiteral("Name"), QStringLiteral("Pnom"), QStringLiteral("Ip_In")},
             true,
             true},
        };
        t.push_back(std::move(d));
    }
    {
        // Head of a three-level chain, sSut to sSut0 to sSut1, keyed by AutoInc only; its
        // Text(255) Razdel has no unique key.
        TableDef d;
        d.name = QStringLiteral("sSut");
        d.fileName = QStringLiteral("sSut.DB");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Razdel"), ColType::Text, 255, false},
        };
        d.cascade = {QStringLiteral("sSut0")};
        t.push_back(std::move(d));
    }
    {
        // Wp_sut, Pnom30min and Pmax10min get kNonNegativeRange; the cascade clears sSut1 first.
        TableDef d;
        d.name = QStringLiteral("sSut0");
        d.fileName = QStringLiteral("sSut0.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("sSut");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Name"), ColType::Text, 255, false},
            {QStringLiteral("Wp_sut"), ColType::Number, 0, false},
            {QStringLiteral("Pnom30min"), ColType::Number, 0, false},
            {QStringLiteral("Pmax10min"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        d.cascade = {QStringLiteral("sSut1")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("sSut1");
        d.fileName = QStringLiteral("sSut1.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("sSut0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("T1"), ColType::Number, 0, false},
            {QStringLiteral("T2"), ColType::Number, 0, false},
            {QStringLiteral("P"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // Head of a four-level chain from sSutEP down to sSutEP2. sSutEP12 later repeats the shape
        // with its own tables.
        TableDef d;
        d.name = QStringLiteral("sSutEP");
        d.fileName = QStringLiteral("sSutEP.DB");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Razdel"), ColType::Text, 255, false},
        };
        d.cascade = {QStringLiteral("sSutEP0")};
        t.push_back(std::move(d));
    }
    {
        // sSut0's columns plus Ppik and ClearSinus. Wp_sut, Pnom30min, Pmax10min and Ppik get
        // kNonNegativeRange.
        TableDef d;
        d.name = QStringLiteral("sSutEP0");
        d.fileName = QStringLiteral("sSutEP0.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("sSutEP");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Name"), ColType::Text, 255, false},
            {QStringLiteral("Wp_sut"), ColType::Number, 0, false},
            {QStringLiteral("Pnom30min"), ColType::Number, 0, false},
            {QStringLiteral("Pmax10min"), ColType::Number, 0, false},
            {QStringLiteral("Ppik"), ColType::Number, 0, false},
            {QStringLiteral("ClearSinus"), ColType::Logical, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        d.cascade = {QStringLiteral("sSutEP1")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("sSutEP1");
        d.fileName = QStringLiteral("sSutEP1.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("sSutEP0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Name"), ColType::Text, 50, false},
            {QStringLiteral("Pnom"), ColType::Number, 0, false},
            {QStringLiteral("Ppik"), ColType::Number, 0, false},
            {QStringLiteral("Kol_vo"), ColType::Integer, 0, false},
            {QStringLiteral("SPnom"), ColType::Number, 0, false},
            {QStringLiteral("SPpik"), ColType::Number, 0, false},
            {QStringLiteral("ClearSinus"), ColType::Logical, 0, false},
            {QStringLiteral("Rejim"), ColType::Text, 20, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        d.cascade = {QStringLiteral("sSutEP2")};
        t.push_back(std::move(d));
    }
    {
        // Bottom of the chain, with proj_time's four columns and no range.
        TableDef d;
        d.name = QStringLiteral("sSutEP2");
        d.fileName = QStringLiteral("sSutEP2.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("sSutEP1");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("T1"), ColType::Number, 0, false},
            {QStringLiteral("T2"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    {
        // Head of the second four-level chain, sSutEP12 to sSutEP12_2, built like sSutEP's.
        TableDef d;
        d.name = QStringLiteral("sSutEP12");
        d.fileName = QStringLiteral("sSutEP12.DB");
        d.keyKind = KeyKind::AutoInc;
        d.defaultIndex = QStringLiteral("primary");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Razdel"), ColType::Text, 255, false},
        };
        d.cascade = {QStringLiteral("sSutEP12_0")};
        t.push_back(std::move(d));
    }
    {
        // Like sSutEP0, but with an Integer Unom and without ClearSinus; the same four columns get
        // kNonNegativeRange.
        TableDef d;
        d.name = QStringLiteral("sSutEP12_0");
        d.fileName = QStringLiteral("sSutEP12_0.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("sSutEP12");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Name"), ColType::Text, 255, false},
            {QStringLiteral("Unom"), ColType::Integer, 0, false},
            {QStringLiteral("Wp_sut"), ColType::Number, 0, false},
            {QStringLiteral("Pnom30min"), ColType::Number, 0, false},
            {QStringLiteral("Pmax10min"), ColType::Number, 0, false},
            {QStringLiteral("Ppik"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        d.cascade = {QStringLiteral("sSutEP12_1")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("sSutEP12_1");
        d.fileName = QStringLiteral("sSutEP12_1.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("sSutEP12_0");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("Name"), ColType::Text, 50, false},
            {QStringLiteral("Unom"), ColType::Integer, 0, false},
            {QStringLiteral("Pnom"), ColType::Number, 0, false},
            {QStringLiteral("Ppik"), ColType::Number, 0, false},
            {QStringLiteral("Kol_vo"), ColType::Integer, 0, false},
            {QStringLiteral("SPnom"), ColType::Number, 0, false},
            {QStringLiteral("SPpik"), ColType::Number, 0, false},
            {QStringLiteral("Rejim"), ColType::Text, 20, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        d.cascade = {QStringLiteral("sSutEP12_2")};
        t.push_back(std::move(d));
    }
    {
        TableDef d;
        d.name = QStringLiteral("sSutEP12_2");
        d.fileName = QStringLiteral("sSutEP12_2.DB");
        d.keyKind = KeyKind::AutoInc;
        d.master = QStringLiteral("sSutEP12_1");
        d.defaultIndex = QStringLiteral("Kod0");
        d.columns = {
            {QStringLiteral("Kod"), ColType::AutoInc, 0, false},
            {QStringLiteral("Kod0"), ColType::Integer, 0, false},
            {QStringLiteral("T1"), ColType::Number, 0, false},
            {QStringLiteral("T2"), ColType::Number, 0, false},
        };
        d.indexes = {
            {QStringLiteral("Kod0"), {QStringLiteral("Kod0")}, false, true},
        };
        t.push_back(std::move(d));
    }
    // Returned by value (moved or elided), with every range still null until applyRanges runs.
    return t;
}

// The physical range of the columns whose figures have one, applied to every row written
// through a view: a window, a table or catalog import and a weather file obey the same rule.
void applyRanges(std::vector<TableDef>& tables) {
    // One row of the range list: a table name, the names of its columns that share one range, and
    // the range itself. The pointers aim at namespace-scope objects from lib/ranges.h, so they
    // stay valid for the program's life.
    struct Ranged {
        const char* table;
        std::initializer_list<const char*> columns;
        const PhysicalRange* range;
    };
    // A table may appear in several rows, as region1 does for P and Tsred, each row setting
    // different columns. If one column were named twice, the later row's range would win, since
    // the loop simply overwrites. Names must match the declarations above exactly.
    static const Ranged ranged[] = {
        {"region0", {"Fi"}, &kLatitudeRange},
        {"region1", {"P"}, &kDailyRadiationRange},
        {"region1", {"Tsred"}, &kAirTemperatureRange},
        {"region2", {"H"}, &kDailyRadiationRange},
        {"region2", {"Kd"}, &kFractionRange},
        {"region2", {"Kh"}, &kPlaneCorrectionRange},
        {"region3", {"UtcOffset"}, &kTimeZoneRange},
        {"region3", {"Longitude"}, &kLongitudeRange},
        {"region4", {"Ghi", "Dhi", "Dni"}, &kHourlyRadiationRange},
        {"region4", {"T"}, &kAirTemperatureRange},
        {"sTempAB1", {"TempAB"}, &kAirTemperatureRange},
        {"proj_sunday", {"TempAB"}, &kAirTemperatureRange},
        {"price", {"Price", "Life"}, &kNonNegativeRange},
        {"proj_price", {"Price", "Life"}, &kNonNegativeRange},
        {"ParVarDef1", {"TempAB"}, &kAirTemperatureRange},
        // Powers and energies of the catalogs, the books and the variants' loads.
        {"SunPanel1", {"P"}, &kNonNegativeRange},
        {"Invert1", {"Pnom", "Pmax", "Ppik"}, &kNonNegativeRange},
        {"Inv_zu1", {"Pnom", "Pmax", "Ppik", "Psp"}, &kNonNegativeRange},
        {"Controller2", {"Psp"}, &kNonNegativeRange},
        {"AV2", {"Pinv_nom", "Pinv_pik"}, &kNonNegativeRange},
        {"Pr2", {"Pinv_nom"}, &kNonNegativeRange},
        {"sKab_inv0", {"Pinv"}, &kNonNegativeRange},
        {"sEP", {"Pnom"}, &kNonNegativeRange},
        {"sEP12", {"Pnom"}, &kNonNegativeRange},
        {"sSut0", {"Wp_sut", "Pnom30min", "Pmax10min"}, &kNonNegativeRange},
        {"sSut1", {"P"}, &kNonNegativeRange},
        {"sSutEP0", {"Wp_sut", "Pnom30min", "Pmax10min", "Ppik"}, &kNonNegativeRange},
        {"sSutEP1", {"Pnom", "Ppik", "SPnom", "SPpik"}, &kNonNegativeRange},
        {"sSutEP12_0", {"Wp_sut", "Pnom30min", "Pmax10min", "Ppik"}, &kNonNegativeRange},
        {"sSutEP12_1", {"Pnom", "Ppik", "SPnom", "SPpik"}, &kNonNegativeRange},
        {"proj_graf0", {"Wp_sut", "Pnom30min", "Pmax10min", "Wp_pik"}, &kNonNegativeRange},
        {"proj_graf12_0", {"Wp_sut", "Pnom30min", "Pmax10min", "Wp_pik"}, &kNonNegativeRange},
        {"proj_graf1", {"P"}, &kNonNegativeRange},
        {"proj_graf12_1", {"P"}, &kNonNegativeRange},
        {"proj_ep0", {"Pnom", "Ppik", "SPnom", "SPpik"}, &kNonNegativeRange},
        {"proj_ep12_0", {"Pnom", "Ppik", "SPnom", "SPpik"}, &kNonNegativeRange},
        {"proj_inv",
         {"Pnom30min", "Pmax10min", "Ppik", "Pnom_Inv", "Pmax_Inv", "Ppik_Inv"},
         &kNonNegativeRange},
    };
    // For each row, looks up the table and then each column. A typo anywhere in the list therefore
    // stops initialization instead of leaving a column without its range.
    for (const Ranged& r : ranged) {
        // A linear, case-sensitive search on d.name, unlike findTable's case-insensitive lookup:
        // "Region0" here would not match region0 and would throw.
        const auto t = std::find_if(tables.begin(), tables.end(), [&](const TableDef& d) {
            return d.name == QLatin1String(r.table);
        });
        // Thrown out of allTables' initializer, so the first caller sees the exception.
        if (t == tables.end())
            throw std::logic_error(std::string("no table ") + r.table);
        for (const char* c : r.columns) {
            // columnIndex gives -1 for an absent name, which the next line turns into a
            // logic_error naming table.column.
            const int i = t->columnIndex(QLatin1String(c));
            if (i < 0)
                throw std::logic_error(std::string("no column ") + r.table + "." + c);
            // The cast is sound because i was checked to be non-negative. The column's type is
            // never consulted, so Integer columns such as Controller2.Psp and sKab_inv0.Pinv get
            // ranges too.
            t->columns[size_t(i)].range = r.range;
        }
    }
}

} // namespace

// Returns the one shared list, built on first use. Since it is never changed afterwards, callers
// may keep references and pointers into it, such as findTable's result and ColumnDef::range, for
// the rest of the program.
const std::vector<TableDef>& allTables() {
    // A function-local static set by an immediately called lambda. The language runs the lambda
    // once, even with concurrent first calls; if it throws, the static stays uninitialized and the
    // next call tries again.
    static const std::vector<TableDef> tables = [] {
        std::vector<TableDef> t = buildTables();
        // Must come after buildTables, which leaves every range null, and before the result
        // becomes the const static, since applyRanges writes into the columns.
        applyRanges(t);
        return t;
    }();
    return tables;
}

} // namespace ses
