#pragma once
// A variant's life cost in words and tables, the same for the window "Стоимость варианта.", its
// report and the data tool: the positions, the totals, the figures used, the flows by year and
// what the figures rest on (the simulation or, without it, the battery's float life). Money in
// the currency of the priced rows, two decimals ("12 345,60").

#include "cost/cost_store.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace ses {

using TextPairs = std::vector<std::pair<QString, QString>>;

// The currency of the priced rows; roubles while none is priced.
QString costCurrency(const VariantCost& c);

// Why no life cost is given: no equipment list, no price at all, prices in several currencies;
// empty when it is given.
QString costRefusal(const VariantCost& c);

// "Стоимость неполная: без цены 2 из 14 позиций (...); они не вошли в расчет."; empty when every
// row of the list is priced.
QString incompleteText(const VariantCost& c);

// What the figures rest on: the simulation's years, the battery's life and the energy served, or
// why the station could not be simulated and what was taken instead; a stopped run says so.
QStringList costNotes(const VariantCost& c);

// Every row of the list, the titles first: the position, its price, its life and where the life
// comes from, the years it is bought again, the present value of those purchases and of what is
// left of it at the end. A row without a price says so and has no figures.
std::vector<QStringList> costPositionRows(const VariantCost& c);

// The totals: the equipment's price (marked incomplete when rows have no price; incompleteText()
// names them), the replacements, the maintenance, the residual value, the life-cycle cost, the
// energy served a year and the cost of one kW*h served. Empty when costRefusal() is not.
TextPairs costTotalPairs(const VariantCost& c);

// The figures of the variant the cost was computed with.
TextPairs costParamPairs(const VariantCost& c);

// The flows of every year of the life, the titles first: as paid by kind, their sum and its
// present value.
std::vector<QStringList> costYearRows(const VariantCost& c);

// One line per position bought again: "Аккумуляторы: ... - годы 6, 12, 18".
QStringList replacementLines(const VariantCost& c);

// The whole in lines, as the data tool prints it: the notes, the totals as "label: value", the
// replacements and the rows without a price; the refusal alone when there is one.
QStringList costLines(const VariantCost& c);

} // namespace ses
