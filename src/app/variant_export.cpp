/*
 * Turns a VariantParams into the report behind "Экспорт...". Section gathers label and value pairs
 * read from the parameters, and write puts each one out as a heading followed by a two-column
 * table. writeVariantReport fills the sections in a fixed order, and protection and chargeBound
 * build the repeated breaker, fuse and charge-current rows. Rows tied to a disabled or
 * switched-off field are passed with shown false and left out.
 */
#include "app/variant_export.h"

#include "cost/life_cost.h"
#include "document/report_text.h"

namespace ses {

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

// Holds a reference to the parameters, so p must outlive the section; the rows keep the order of
// the calls.
class Section {
public:
    explicit Section(const VariantParams& p) : m_p(p) {}

    void value(const QString& label, const QString& value) { m_rows.emplace_back(label, value); }
    void text(const QString& label, const QString& column, bool shown = true) {
        if (shown)
            m_rows.emplace_back(label, m_p.text(column));
    }
    // A switch's row is plusMinus applied to its on state, not the column's stored text.
    void check(const QString& label, const QString& column) {
        m_rows.emplace_back(label, plusMinus(m_p.isOn(column)));
    }
    // The chosen entry's text of an index list or of the options.
    void entry(const QString& label, const QString& column, bool shown = true) {
        // The entry text is looked up in the column's definition by the index stored in p.
        if (shown)
            m_rows.emplace_back(label, paramDef(column).entries.value(m_p.index(column)));
    }
    const Pairs& rows() const { return m_rows; }

private:
    const VariantParams& m_p;
    Pairs m_rows;
};

void write(ReportWriter& w, const QString& heading, const Section& s) {
    w.writeHeading(QStringLiteral("\r") + heading + QStringLiteral("\r"));
    w.writePairsTable(s.rows());
}

// The margin and basis rows of breakers or fuses (`prefix` AV or Pr): `devices` and `one` name
// them in the genitive plural and singular.
void protection(Section& s, const VariantParams& p, const QString& prefix, const QString& devices,
                const QString& one) {
    // Each circuit code builds two column names, for example prefix "AV" and "Mas" give
    // "Kzap_AV_Mas_I" and "Kzap_AV_Mas_U".
    const struct {
        const char* circuit;
        QString where;
    } circuits[] = {
        {"Vetv", QStringLiteral("в отдельных сборках солнечных панелей")},
        {"Mas", QStringLiteral("в контурах \"Массив СП - контроллер\"")},
        {"AKB", QStringLiteral("в контурах \"Контроллер - АБ\"")},
        {"Inv", QStringLiteral("в контуре \"АБ - инвертор\"")},
    };
    for (const auto& c : circuits) {
        const QString column = QStringLiteral("Kzap_") + prefix + u'_' + QLatin1String(c.circuit);
        // Both the current and the voltage row hang on whether the _I column is enabled, so they
        // are shown or hidden as a pair.
        const bool shown = paramEnabled(p, column + QStringLiteral("_I"));
        s.text(QStringLiteral("Коэффициент запаса по току при выборе ") + devices + u' ' + c.where,
               column + QStringLiteral("_I"), shown);
        s.text(QStringLiteral("Коэффициент запаса по напряжению при выборе ") + devices + u' ' +
                   c.where,
               column + QStringLiteral("_U"), shown);
    }
    // The two selection-basis rows (for example "Par_AV_Ctrl_AKB", "Par_Pr_AKB_Inv") are written
    // whatever the enablings are.
    s.entry(QStringLiteral("При наличии более 1 контроллера выбор ") + devices +
                QStringLiteral(" в контурах \"Контроллер - АБ\" выполнять"),
            QStringLiteral("Par_") + prefix + QStringLiteral("_Ctrl_AKB"));
    s.entry(QStringLiteral("Выбор ") + one +
                QStringLiteral(" в контуре \"АБ - инвертор\" выполнять"),
            QStringLiteral("Par_") + prefix + QStringLiteral("_AKB_Inv"));
}

// The label names the minimum rated charge current only when the list column's text equals
// kIzarMin, and any other text gives "максимальному". For example, Izar_min holding kIzarMin with
// bound "не менее" reads "...к минимальному паспортному току заряда АБ, не менее".
QString chargeBound(const VariantParams& p, const QString& list, const QString& bound) {
    return QStringLiteral("Отношение тока заряда АБ (от контроллера) к ") +
           (p.text(list) == kIzarMin ? QStringLiteral("минимальному")
                                     : QStringLiteral("максимальному")) +
           QStringLiteral(" паспортному току заряда АБ, ") + bound;
}

} // namespace

// Writes nine sections in a fixed order: general, load, inverter, panels, controller, battery,
// cables, protection devices and life-cycle cost. Each section is complete before it is written.
void writeVariantReport(ReportWriter& w, const VariantParams& p) {
    w.openReport();
    w.writeTitle(kVariantReportTitle + QStringLiteral("\r"));

    Section general(p);
    general.value(QStringLiteral("Наименование варианта расчета"), p.name);
    general.text(QStringLiteral("Напряжение системы, В"), QStringLiteral("Uses"));
    general.text(QStringLiteral("Выходное напряжение переменного тока (50 Гц), В"),
                 QStringLiteral("Uvuh"));
    write(w, QStringLiteral("Общие параметры."), general);

    Section load(p);
    load.entry(QStringLiteral("Параметры нагрузки электроустановки"), QStringLiteral("ParamNagr"));
    write(w, QStringLiteral("Нагрузка."), load);

    Section inverter(p);
    inverter.text(QStringLiteral("Запас номинальной мощности при выборе инвертора, %"),
                  QStringLiteral("ZapPnom_Inv"));
    inverter.text(QStringLiteral("Запас максимальной мощности при выборе инвертора, %"),
                  QStringLiteral("ZapPmax_Inv"));
    inverter.text(QStringLiteral("Запас пиковой мощности при выборе инвертора, %"),
                  QStringLiteral("ZapPpik_Inv"));
    inverter.check(QStringLiteral("При выборе инвертора учитывать пиковые мощности нагрузки"),
                   QStringLiteral("UsePpik_Inv"));
    inverter.check(QStringLiteral("При расчетах принимать значение КПД инвертора, заданное "
                                  "пользователем"),
                   QStringLiteral("UseUserKpd_Inv"));
    // This row and the KdifP_SP row below are hidden by their own switch being off, read directly
    // from p rather than through paramEnabled.
    inverter.text(QStringLiteral("Значение КПД инвертора, заданное пользователем"),
                  QStringLiteral("UserKpd_Inv"), p.isOn(QStringLiteral("UseUserKpd_Inv")));
    write(w, QStringLiteral("Инвертор."), inverter);

    Section panels(p);
    panels.text(QStringLiteral("Регион размещения солнечной электростанции"),
                QStringLiteral("Region"));
    panels.check(QStringLiteral("Учитывать изменение мощности СП при изменении температуры"),
                 QStringLiteral("UchetKdifP_SP"));
    panels.text(QStringLiteral("Коэффициент изменения мощности СП, %/град. С"),
                QStringLiteral("KdifP_SP"), p.isOn(QStringLiteral("UchetKdifP_SP")));
    panels.text(QStringLiteral("Поправочный сезонный коэффициент (летний период)"),
                QStringLiteral("Ksp_summer"));
    panels.text(QStringLiteral("Поправочный сезонный коэффициент (зимний период)"),
                QStringLiteral("Ksp_winter"));
    write(w, QStringLiteral("Солнечные панели (СП)."), panels);

    Section controller(p);
    controller.check(QStringLiteral("Использовать МРРТ - контроллер"),
                     QStringLiteral("UseMPPT_Ctrl"));
    // The array voltage follows the same enabling rule the dialog applies, through paramEnabled.
    controller.text(QStringLiteral("Напряжение массивов солнечных панелей, В"),
                    QStringLiteral("Umppt"), paramEnabled(p, QStringLiteral("Umppt")));
    controller.text(QStringLiteral("Потери в контроллере, %"), QStringLiteral("Poteri_Ctrl"));
    write(w, QStringLiteral("Контроллер."), controller);

    Section battery(p);
    battery.text(QStringLiteral("Потери на заряд-разряд АБ, %"), QStringLiteral("Poteri_AKB"));
    battery.text(QStringLiteral("Глубина разряда АБ, %"), QStringLiteral("GlubRazryad_AKB"));
    battery.text(chargeBound(p, QStringLiteral("Izar_min"), QStringLiteral("не менее")),
                 QStringLiteral("Kzar_min"));
    battery.text(chargeBound(p, QStringLiteral("Izar_max"), QStringLiteral("не более")),
                 QStringLiteral("Kzar_max"));
    battery.text(QStringLiteral("Отношение емкости АБ к номинальному току нагрузки, не менее"),
                 QStringLiteral("Krazr_nom"));
    battery.text(QStringLiteral("Отношение емкости АБ к максимальному току нагрузки, не менее"),
                 QStringLiteral("Krazr_max"));
    battery.text(QStringLiteral("Отношение емкости АБ к пиковому току нагрузки, не менее"),
                 QStringLiteral("Krazr_pik"));
    battery.text(QStringLiteral("Допустимая вероятность недоотпуска энергии, %"),
                 QStringLiteral("LOLP_dop"));
    write(w, QStringLiteral("Аккумуляторная батарея (АБ)."), battery);

    Section cables(p);
    const struct {
        const char* suffix;
        QString name;
    } circuits[] = {{"Mas_Ctrl", QStringLiteral("\"массив СП - контроллер\"")},
                    {"Ctrl_AKB", QStringLiteral("\"контроллер - АБ\"")},
                    {"AKB_Inv", QStringLiteral("\"АБ - инвертор\"")}};
    // Per circuit, this loop gives the laying method and then the length. The second loop adds the
    // three voltage-drop rows only after all of them, so the section reads six rows followed by
    // three.
    for (const auto& c : circuits) {
        cables.text(QStringLiteral("Способ прокладки кабельного контура ") + c.name,
                    QStringLiteral("Spos_KL_") + QLatin1String(c.suffix));
        cables.text(QStringLiteral("Длина кабельного контура ") + c.name + QStringLiteral(", м"),
                    QStringLiteral("L_KL_") + QLatin1String(c.suffix));
    }
    for (const auto& c : circuits)
        cables.text(QStringLiteral("Допустимое падение напряжения в кабельном контуре ") + c.name +
                        QStringLiteral(", %"),
                    QStringLiteral("DU_KL_") + QLatin1String(c.suffix));
    cables.entry(QStringLiteral("Выбор кабеля для контура \"АБ - инвертор\" по таблице"),
                 QStringLiteral("Sel_Tbl_AKB_Inv"));
    // Only the by-current choice can be hidden; the by-table row above is always written.
    cables.entry(QStringLiteral("Выбор кабеля для контура \"АБ - инвертор\" по значению тока"),
                 QStringLiteral("Sel_KL_AKB_Inv"),
                 paramEnabled(p, QStringLiteral("Sel_KL_AKB_Inv")));
    write(w, QStringLiteral("Кабели (провода)."), cables);

    Section devices(p);
    // The threshold row stands before the breaker rows and then the fuse rows, which protection
    // appends to the same section.
    devices.text(
        QStringLiteral("Устанавливать аппараты защиты в цепях сборок солнечных панелей при "
                       "количестве сборок в массиве более, шт."),
        QStringLiteral("MaxKolSborNotProt"));
    protection(devices, p, QStringLiteral("AV"), QStringLiteral("автоматических выключателей"),
               QStringLiteral("автоматического выключателя"));
    protection(devices, p, QStringLiteral("Pr"), QStringLiteral("предохранителей"),
               QStringLiteral("предохранителя"));
    write(w, QStringLiteral("Аппараты защиты."), devices);

    Section cost(p);
    // The cost rows follow kCostParamLabels in its order, with the label decoded as UTF-8 and the
    // column as Latin-1. No cost row is hidden.
    for (const CostParamLabel& f : kCostParamLabels)
        cost.text(QString::fromUtf8(f.label), QString::fromLatin1(f.column));
    write(w, QStringLiteral("Стоимость жизненного цикла."), cost);
}

} // namespace ses
