#pragma once
// A whole catalog to and from CSV: one file per table, named and written as the starter files in
// data/ (a header of column names, decimal point, 1/0, empty for null). An import adds to the
// catalog or replaces it; every line goes through the table's rules, all lines of all files are
// written in one transaction or none. Keys are given anew: a detail row follows its master
// through the Kod and Kod0 of the files. The figures of the schedule books are not taken from the
// files: the books' own build, given by the caller, makes them from the imported rows.

#include "data/catalogs.h"

#include <QStringList>

#include <functional>

namespace ses {

class TDataModule1;
class Store;

// The prices of the catalog's items (the kinds catalogPriceKinds names) travel as one more file
// of the folder, price.csv, with these columns. An import replacing the catalog replaces those
// kinds' prices with the file's, an add adds or replaces them item by item; a folder without the
// file (exported before prices were kept) leaves the prices as they are, but for those of items a
// replaced catalog no longer has. A price of an item the catalog lacks is refused.
inline const QString kPriceTable = QStringLiteral("price");
inline const QStringList kPriceFileColumns = {
    QStringLiteral("Kind"),   QStringLiteral("Company"),  QStringLiteral("Item"),
    QStringLiteral("Price"),  QStringLiteral("Currency"), QStringLiteral("PriceDate"),
    QStringLiteral("Source"), QStringLiteral("Life")};

// Writes every table of the catalog into folder as <table>.csv, and its prices as price.csv. Throws
// DbError naming the file that could not be written.
void exportCatalog(TDataModule1& dm, const CatalogDef& def, const QString& folder);

struct CatalogImportReport {
    int imported = 0;
    QStringList refusals; // "<file>, строка N: message"
    bool ok() const { return refusals.isEmpty(); }
};

enum class ImportMode { Add, Replace };

// The figures a catalog's tables keep of their own rows (the schedule books' daily energy and
// powers), built inside the import's transaction once every row is in; given the schedule tables
// the import wrote (sSut0, sSutEP0, sSutEP12_0).
using DerivedFigures = std::function<void(Store&, const QStringList& scheduleTables)>;

// Imports the catalog's files from folder. On any refusal nothing changes and every refused line
// is listed. A missing or malformed file is a refusal of the whole import. Throws DbError when
// the store fails. The module's views are reread afterwards. A catalog of schedule books needs
// deriveFigures (std::logic_error without it: the files' figures are never trusted).
CatalogImportReport importCatalog(TDataModule1& dm, const CatalogDef& def, const QString& folder,
                                  ImportMode mode, const DerivedFigures& deriveFigures = {});

// The month tables of day-light periods, whose twelve rows are matched by month, never added.
bool isMonthRowsTable(const QString& table);

} // namespace ses
