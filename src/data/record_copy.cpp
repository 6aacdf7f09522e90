#include "data/record_copy.h"

#include "data/statements.h"
#include "lib/text_checks.h"

#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace ses {

namespace {

// A table of the variant tree under its master, in the order the tree is copied.
struct TreeTable {
    const char* name;
    const char* master;
};

// An AC load's schedules with everything under them, and the DC schedules likewise.
const TreeTable kLoadTree[] = {
    {"proj_graf0", "proj_inv"},    {"proj_graf1", "proj_graf0"}, {"proj_time", "proj_graf0"},
    {"proj_gr_prm", "proj_graf0"}, {"proj_ep0", "proj_graf0"},   {"proj_ep1", "proj_ep0"},
};
const TreeTable kDcTree[] = {
    {"proj_graf12_1", "proj_graf12_0"}, {"proj_time12", "proj_graf12_0"},
    {"proj_gr12_prm", "proj_graf12_0"}, {"proj_ep12_0", "proj_graf12_0"},
    {"proj_ep12_1", "proj_ep12_0"},
};

// Whether rows of other tables of the tree hang from the table's rows.
bool hasDetails(const QString& table) {
    static const QStringList masters = {"project0", "project1",      "proj_inv",   "proj_graf0",
                                        "proj_ep0", "proj_graf12_0", "proj_ep12_0"};
    return masters.contains(table);
}

QString quoted(const QString& id) {
    return QLatin1Char('"') + id + QLatin1Char('"');
}

// The copied columns of a table (every stored column from the third on; for project0 all but Kod
// and Name), each as a view would read and write it back: an empty text is null, a logical
// value 1 or 0.
QString copiedColumns(const TableDef& t, bool asRead, const QString& prefix = QString()) {
    const bool project = t.name == QLatin1String("project0");
    QStringList out;
    for (size_t i = 0; i < t.columns.size(); ++i) {
        const ColumnDef& c = t.columns[i];
        if (c.calculated ||
            (project ? (c.name == QLatin1String("Kod") || c.name == QLatin1String("Name")) : i < 2))
            continue;
        const QString col = prefix + quoted(c.name);
        if (!asRead)
            out << quoted(c.name);
        else if (c.type == ColType::Text || c.type == ColType::Memo || c.type == ColType::Date ||
                 c.type == ColType::Time)
            out << QStringLiteral("NULLIF(%1, '')").arg(col);
        else if (c.type == ColType::Logical)
            out << QStringLiteral("CASE WHEN %1 IS NULL THEN NULL WHEN %1 <> 0 THEN 1 ELSE 0 END")
                       .arg(col);
        else
            out << col;
    }
    return out.join(QLatin1Char(','));
}

// A copy made table by table: the rows of each table whose masters were copied are written in
// one statement, in the order a row-by-row copy of the tree visits them (by their master's new
// key, then their own), so that they take the same keys it gave them. The map of old keys to new
// ones is a temporary table of the connection.
class TreeCopy {
public:
    explicit TreeCopy(Store& store) : m_store(store) {
        m_store.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS copy_keys (tbl TEXT NOT NULL, "
                                    "old INTEGER NOT NULL, new INTEGER NOT NULL, PRIMARY KEY (tbl, "
                                    "old)) WITHOUT ROWID"));
        forget();
    }
    ~TreeCopy() {
        try {
            forget();
        } catch (...) {
            // The map is emptied again before its next use.
        }
    }

    void forget() { run(QStringLiteral("DELETE FROM temp.copy_keys"), {}); }

    // Records that the row `old` of table was copied as `copy`.
    void mapKey(const QString& table, const QVariant& old, const QVariant& copy) {
        run(QStringLiteral("INSERT INTO temp.copy_keys (tbl, old, new) VALUES (?, ?, ?)"),
            {table, old, copy});
    }

    // Copies the rows of table whose master rows were copied (only those with keys from `from`
    // to `to` when given), each under its master's copy. The keys of a table with details are
    // kept in the map for them; a table without details is copied in one statement.
    void copyTable(const QString& table, const QString& master, const QVariant& from = {},
                   const QVariant& to = {}) {
        const TableDef& t = *findTable(table);
        const bool range = from.isValid();
        const QString filter = range ? QStringLiteral(" AND t.\"Kod\" BETWEEN ? AND ?") : QString();
        const QVariantList binds = range ? QVariantList{from, to} : QVariantList{};
        // The key the store would give next, then one more for each row in the order visited.
        const QString newKey =
            QStringLiteral("(SELECT max(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = "
                           "'%1'), 0), COALESCE((SELECT max(\"Kod\") FROM %2), 0))) + "
                           "ROW_NUMBER() OVER (ORDER BY m.new, t.\"Kod\")")
                .arg(table, quoted(table));
        const QString rows = QStringLiteral("FROM %1 t JOIN temp.copy_keys m ON m.tbl = '%2' AND "
                                            "m.old = t.\"Kod0\" WHERE 1%3")
                                 .arg(quoted(table), master, filter);
        if (!hasDetails(table)) {
            run(QStringLiteral("INSERT INTO %1 (\"Kod\", \"Kod0\", %2) SELECT %3, m.new, %4 %5")
                    .arg(quoted(table), copiedColumns(t, false), newKey,
                         copiedColumns(t, true, QStringLiteral("t.")), rows),
                binds);
            return;
        }
        run(QStringLiteral("INSERT INTO temp.copy_keys (tbl, old, new) SELECT '%1', t.\"Kod\", "
                           "%2 %3")
                .arg(table, newKey, rows),
            binds);
        run(QStringLiteral(
                "INSERT INTO %1 (\"Kod\", \"Kod0\", %2) SELECT k.new, m.new, %3 FROM %1 t "
                "JOIN temp.copy_keys k ON k.tbl = '%4' AND k.old = t.\"Kod\" JOIN "
                "temp.copy_keys m ON m.tbl = '%5' AND m.old = t.\"Kod0\" ORDER BY k.new")
                .arg(quoted(table), copiedColumns(t, false), copiedColumns(t, true, "t."), table,
                     master),
            {});
    }

    void copyTree(const TreeTable* begin, const TreeTable* end) {
        for (const TreeTable* t = begin; t != end; ++t)
            copyTable(QString::fromLatin1(t->name), QString::fromLatin1(t->master));
    }

    // The keys of table under master, in key order.
    std::vector<QVariant> keysUnder(const QString& table, const QVariant& master) {
        std::vector<QVariant> keys;
        QSqlQuery q = m_store.select(
            QStringLiteral("SELECT \"Kod\" FROM %1 WHERE \"Kod0\" = ? ORDER BY \"Kod\"")
                .arg(quoted(table)),
            {master});
        while (q.next())
            keys.push_back(q.value(0));
        return keys;
    }

    // Copies one row of the variant table (under the project copy `project`, or the same project
    // as the source when project is null) and returns the copy's key.
    qint64 copyVariantRow(const QVariant& source, const QVariant& project, const QString& name) {
        const TableDef& t = *findTable(QStringLiteral("project1"));
        QString columns = copiedColumns(t, false), values = copiedColumns(t, true);
        const qint64 kod =
            run(QStringLiteral("INSERT INTO \"project1\" (\"Kod0\", %1) SELECT ?, %2 FROM "
                               "\"project1\" WHERE \"Kod\" = ?")
                    .arg(columns, values),
                {project, source});
        if (!name.isNull())
            run(QStringLiteral("UPDATE \"project1\" SET \"VarName\" = ? WHERE \"Kod\" = ?"),
                {name, kod});
        return kod;
    }

    // Every AC load and DC schedule of the variants copied, with their trees.
    void copyLoads() {
        const QString variant = QStringLiteral("project1");
        copyTable(QStringLiteral("proj_inv"), variant);
        copyTree(std::begin(kLoadTree), std::end(kLoadTree));
        copyTable(QStringLiteral("proj_graf12_0"), variant);
        copyTree(std::begin(kDcTree), std::end(kDcTree));
    }

    // Copies everything under the variant `source` under its copy `copy`, as the rows were
    // copied one by one: arrays, day rows, each AC load with its tree, each DC schedule with its
    // tree. `step` follows the arrays, the day rows and each load and DC schedule when given.
    void copyVariantRows(const QVariant& source, qint64 copy, const ProgressStep& step) {
        const QString variant = QStringLiteral("project1");
        const auto root = [&] {
            forget();
            mapKey(variant, source, copy);
        };
        root();
        copyTable(QStringLiteral("proj_mas"), variant);
        if (step)
            step();
        copyTable(QStringLiteral("proj_sunday"), variant);
        copyTable(QStringLiteral("proj_price"), variant);
        if (step)
            step();
        if (!step) {
            // No progress to show: every load and DC schedule at once.
            copyLoads();
            return;
        }
        for (const QVariant& load : keysUnder(QStringLiteral("proj_inv"), source)) {
            root();
            copyTable(QStringLiteral("proj_inv"), variant, load, load);
            copyTree(std::begin(kLoadTree), std::end(kLoadTree));
            step();
        }
        for (const QVariant& schedule : keysUnder(QStringLiteral("proj_graf12_0"), source)) {
            root();
            copyTable(QStringLiteral("proj_graf12_0"), variant, schedule, schedule);
            copyTree(std::begin(kDcTree), std::end(kDcTree));
            step();
        }
    }

    qint64 run(const QString& sql, const QVariantList& binds) {
        return engineWriteOrFail(m_store, sql, binds);
    }

private:
    Store& m_store;
};

void checkWidth(const QString& table, const QString& column, const QString& value) {
    const ColumnDef* c = findTable(table)->column(column);
    const qsizetype width = textWidth(value);
    if (width > c->width)
        throw DbError(DbError::Kind::TextTooLong,
                      QStringLiteral("Наименование длиннее допустимого: %1 символов при наибольшей "
                                     "длине %2.")
                          .arg(width)
                          .arg(c->width));
}

bool exists(Store& store, const QString& table, int kod) {
    QSqlQuery q = store.select(
        QStringLiteral("SELECT 1 FROM %1 WHERE \"Kod\" = ?").arg(quoted(table)), {kod});
    return q.next();
}

} // namespace

void copyFields(View& src, View& dst) {
    const bool project = src.table().name == QLatin1String("project0");
    for (int i = 0; i < src.fieldCount(); ++i) {
        Field f = src.field(i);
        if (f.isCalculated())
            continue;
        if (project ? (f.name() == QLatin1String("Kod") || f.name() == QLatin1String("Name"))
                    : i < 2)
            continue;
        dst.field(f.name()).setValue(f.value());
    }
}

bool copyRecord(View& src, View& dst) {
    if (!dst.append())
        return false;
    copyFields(src, dst);
    return dst.post();
}

int copyVariant(Store& store, int variantKod, int projectKod, const QString& newName,
                const ProgressStep& step) {
    checkWidth(QStringLiteral("project1"), QStringLiteral("VarName"), newName);
    Transaction tr(store);
    if (!exists(store, QStringLiteral("project1"), variantKod))
        throw DbError(DbError::Kind::General, QStringLiteral("Вариант расчета не найден."));
    if (step)
        step();
    TreeCopy copy(store);
    const qint64 kod = copy.copyVariantRow(variantKod, projectKod, newName);
    copy.copyVariantRows(variantKod, kod, step);
    tr.commit();
    return int(kod);
}

int copyProject(Store& store, int projectKod, const QString& newName, const ProgressStep& step) {
    checkWidth(QStringLiteral("project0"), QStringLiteral("Name"), newName);
    Transaction tr(store);
    if (!exists(store, QStringLiteral("project0"), projectKod))
        throw DbError(DbError::Kind::General, QStringLiteral("Проект не найден."));
    TreeCopy copy(store);
    const TableDef& project = *findTable(QStringLiteral("project0"));
    const qint64 kod =
        copy.run(QStringLiteral("INSERT INTO \"project0\" (\"Name\", %1) SELECT ?, %2 "
                                "FROM \"project0\" WHERE \"Kod\" = ?")
                     .arg(copiedColumns(project, false), copiedColumns(project, true)),
                 {newName, projectKod});
    // The variants go in groups, a tenth of them each, every table of a group in one statement;
    // the progress bar advances by the group's variants after each.
    const QString variantTable = QStringLiteral("project1");
    const std::vector<QVariant> variants = copy.keysUnder(variantTable, projectKod);
    const size_t group = std::max<size_t>(1, (variants.size() + 9) / 10);
    for (size_t first = 0; first < variants.size(); first += group) {
        const size_t last = std::min(variants.size(), first + group) - 1;
        copy.forget();
        copy.mapKey(QStringLiteral("project0"), projectKod, kod);
        copy.copyTable(variantTable, QStringLiteral("project0"), variants[first], variants[last]);
        copy.copyTable(QStringLiteral("proj_mas"), variantTable);
        copy.copyTable(QStringLiteral("proj_sunday"), variantTable);
        copy.copyTable(QStringLiteral("proj_price"), variantTable);
        copy.copyLoads();
        for (size_t v = first; v <= last && step; ++v)
            step();
    }
    tr.commit();
    return int(kod);
}

} // namespace ses
