#pragma once
// The schema of every table, declared once as data. The DDL, the views, the record copy and the
// data tool are all driven from these declarations (schema_tables.cpp holds the table list).

#include "lib/ranges.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ses {

// Version of the database layout kept in PRAGMA user_version.
// 2: the table region2 (the horizontal radiation behind a region's E).
// 3: region2.Kh (the hourly transposition's correction) and param.SunDayRejim (where new
//    variants take their day-light periods from).
// 4: param.ExportSilent and param.ExportDir (where the exported documents are saved).
// 5: param.ExportType (the document type chosen last in the save dialog).
// 6: the tables region3 and region4 (an imported weather file's hours) and param.WeatherYears
//    (how many synthetic weather years a region has).
// 7: project1.LOLP_dop and ParVarDef.LOLP_dop (the loss-of-load probability a variant allows, %).
// 8: the tables price (the catalogs' prices) and proj_price (a variant's own prices), and
//    project1 / ParVarDef SrokSES, StavkaDisk, DolyaZamen, DolyaObsl (the station's life cost).
inline constexpr int kSchemaVersion = 8;

// What a variant's life cost assumes unless the user says otherwise: the station's service life,
// years; the real discount rate, % a year; a replacement's cost, % of the item's price; the
// yearly maintenance, % of the equipment's price. The variant parameters' defaults and the
// upgrade to layout 8 both take them from here.
struct LifeCostDefault {
    const char* column;
    double value;
};
inline constexpr LifeCostDefault kLifeCostDefaults[] = {
    {"SrokSES", 20}, {"StavkaDisk", 5}, {"DolyaZamen", 100}, {"DolyaObsl", 1}};

enum class ColType { AutoInc, Integer, Number, Text, Logical, Date, Time, Memo };

struct ColumnDef {
    QString name;
    ColType type = ColType::Number;
    int width = 0;           // characters, for Text columns
    bool calculated = false; // filled on every read, never stored
    // The figure's physical range (Number columns), checked on every post; none when null.
    const PhysicalRange* range = nullptr;
};

// How a table is keyed.
enum class KeyKind {
    AutoInc,  // Kod INTEGER PRIMARY KEY AUTOINCREMENT
    PlainKod, // Kod is an ordinary integer written by the program (sSun_day)
    None,     // no key column (Ktemp, param)
};

struct IndexDef {
    QString name;        // empty for the unnamed unique key
    QStringList columns; // order columns
    bool unique = false;
    bool secondary = true; // a duplicate in a secondary index is reported with "Index:"
};

struct TableDef {
    QString name;     // SQLite table name: the file name without its extension
    QString fileName; // the historical file name, e.g. "project1.DB"
    KeyKind keyKind = KeyKind::AutoInc;
    QString master;       // master table; the link is always Kod0 -> master.Kod
    QString defaultIndex; // index the data module opens the table with ("primary", "Kod0", ...)
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;
    QStringList cascade; // detail tables deleted first, in this order

    int columnIndex(const QString& column) const; // -1 when absent
    const ColumnDef* column(const QString& column) const;
    const IndexDef* index(const QString& indexName) const; // "primary" gives nullptr
    bool hasKod() const { return keyKind != KeyKind::None; }
    bool hasMaster() const { return !master.isEmpty(); }
    QStringList storedColumns() const;
    QStringList orderColumns(const QString& indexName) const;
};

const std::vector<TableDef>& allTables();
// Case-insensitive lookup by table name ("SunPanel1", "sunpanel1"); nullptr when unknown.
const TableDef* findTable(const QString& name);

QString columnTypeName(const ColumnDef& c); // "autoincrement", "text(30)", "number" ...

// SQL statements that create one table and its indexes.
QStringList createStatements(const TableDef& t);

} // namespace ses
