/*
 * Keeps one table's rows in memory for browsing and editing. The rows are read in the order of the
 * chosen index, and a detail view reads only the rows whose Kod0 equals its master's current key.
 * Field reads one column of the current row and writes it into the edit buffer. append or edit
 * fills that buffer, and post checks it, writes it with one insert or update, then puts the row
 * back at its sorted place in memory, while cancel drops it. Cursor moves tell detail views, which
 * reload only when the master's key differs, and listeners get Moved, Data or State changes.
 * Before-events may throw Abort to stop an operation, and statement texts are built once and kept
 * in function-level statics.
 */
#include "data/view.h"

#include "data/statements.h"
#include "lib/numbers.h"
#include "lib/text_checks.h"

#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace ses {

namespace {

// The engine's row number. It is always the first column of a load, serves as a row's bookmark,
// and stands for an order entry of -1.
const QString kRowid = QStringLiteral("rowid");

// Wraps a table or column name in double quotes so that it is read as an SQL identifier.
QString q(const QString& id) {
    return QLatin1Char('"') + id + QLatin1Char('"');
}

// Brings a value read from SQLite, or written by the program, to the column's own type.
QVariant normalise(const ColumnDef& c, const QVariant& v) {
    // An invalid or null value is null for every column type.
    if (!v.isValid() || v.isNull())
        return {};
    switch (c.type) {
    case ColType::AutoInc:
    case ColType::Integer:
        return QVariant(v.toInt());
    case ColType::Logical:
        // Any non-zero number is true, so 2 reads as true.
        return QVariant(v.toInt() != 0);
    case ColType::Number:
        return QVariant(v.toDouble());
    case ColType::Text:
    case ColType::Memo:
    case ColType::Date:
    case ColType::Time: {
        // An empty text is kept as null, so a text cleared to "" reads back exactly like a missing
        // value.
        QString s = v.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    }
    // A type outside the switch keeps the value as given.
    return v;
}

// Orders two values as their column sorts them and returns -1, 0 or 1. Texts, dates and times
// compare as text; every other type compares as a double.
int compareValues(const ColumnDef* c, const QVariant& a, const QVariant& b) {
    const bool an = a.isNull(), bn = b.isNull();
    // A null comes before any value and two nulls are equal: (null, 5) gives -1.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (!c || c->type == ColType::Text || c->type == ColType::Memo || c->type == ColType::Date ||
        c->type == ColType::Time) {
        // Without a column, both values compare as whole numbers.
        if (!c)
            return a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong() ? 1 : 0);
        // The comparison is case-sensitive by code unit, so "Z" comes before "a". Dates and times
        // are held as ISO text, so text order is also time order.
        return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
    }
    // Integer, AutoInc, Logical and Number compare as doubles, which makes false 0 and true 1.
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The texts of a view's read: they depend only on the table, the order and whether a master
// links it, so each is made once for the whole run.
const QString& loadText(const TableDef& t, const QString& index, const std::vector<int>& order,
                        bool linked) {
    // The cache is shared by every view for the whole run. Its key names the index, not the order,
    // because a view's order comes from its table's index alone.
    static QHash<QString, QString> texts;
    const QString key =
        t.name + QLatin1Char('|') + index + (linked ? QStringLiteral("|m") : QString());
    auto it = texts.find(key);
    if (it != texts.end())
        return *it;
    QStringList cols;
    // readRow depends on this layout: rowid at column 0, then the stored columns in the table's
    // order.
    cols << kRowid;
    for (const QString& c : t.storedColumns())
        cols << q(c);
    QStringList by;
    // An order entry of -1 stands for rowid.
    for (int i : order)
        by << (i < 0 ? kRowid : q(t.columns[i].name));
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(','), q(t.name));
    // A detail reads only the rows of the master's key, which load binds.
    if (linked)
        sql += QStringLiteral(" WHERE \"Kod0\" = ?");
    sql += QStringLiteral(" ORDER BY ") + by.join(',');
    return *texts.insert(key, sql);
}

// The texts of a table's writes: an insert without its key and one with it, an update.
struct WriteTexts {
    // insert[0] leaves out the AutoInc column and insert[1] gives it; an empty text means it is
    // not built yet.
    QString insert[2], update;
};
WriteTexts& writeTexts(const TableDef& t) {
    // The key is the TableDef's address, so each table definition gets its own texts, which
    // writeRow fills on first use.
    static std::unordered_map<const TableDef*, WriteTexts> texts;
    return texts[&t];
}

// Used when a field is written while the view holds no buffer. Its kind counts as a row refusal.
DbError notEditing(const TableDef& t) {
    return DbError(
        DbError::Kind::NotEditing,
        QStringLiteral("Таблица \"%1\" не находится в режиме редактирования.").arg(t.name));
}

} // namespace

// ---------------------------------------------------------------- Field

const QString& Field::name() const {
    return def().name;
}
const ColumnDef& Field::def() const {
    // m_index is the column's position in the table definition, which is also its position in
    // every row's values.
    return m_view->table().columns[m_index];
}
bool Field::isCalculated() const {
    return def().calculated;
}
bool Field::isNull() const {
    // Goes through currentValue, so during onCalcFields a field reads the row being calculated,
    // while editing it reads the buffer, and otherwise the current row.
    return m_view->currentValue(m_index).isNull();
}
QVariant Field::value() const {
    return m_view->currentValue(m_index);
}

QString Field::asString() const {
    const QVariant& v = m_view->currentValue(m_index);
    if (v.isNull())
        return {};
    switch (def().type) {
    case ColType::Number:
        return numberToText(v.toDouble());
    case ColType::Logical:
        // A logical shows as "+" or "-", the same marks setString accepts.
        return v.toBool() ? QStringLiteral("+") : QStringLiteral("-");
    case ColType::Date:
        // A date is held as ISO text and shown as dd.MM.yyyy.
        return QDate::fromString(v.toString(), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"));
    default:
        return v.toString();
    }
}

double Field::asFloat() const {
    const QVariant& v = m_view->currentValue(m_index);
    if (v.isNull())
        return 0;
    // A text value is parsed with parseNumber. A text that is not a number reads as 0, as null
    // does.
    if (v.typeId() == QMetaType::QString) {
        const auto d = parseNumber(v.toString());
        return d ? *d : 0;
    }
    return v.toDouble();
}

int Field::asInteger() const {
    const QVariant& v = m_view->currentValue(m_index);
    if (v.isNull())
        return 0;
    // A double rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (v.typeId() == QMetaType::Double)
        return int(std::lround(v.toDouble()));
    return v.toInt();
}

bool Field::asBoolean() const {
    const QVariant& v = m_view->currentValue(m_index);
    return !v.isNull() && v.toBool();
}

QDateTime Field::asDateTime() const {
    const QVariant& v = m_view->currentValue(m_index);
    if (v.isNull())
        return {};
    const QString s = v.toString();
    // A time is set on the fixed base date named here, so its date part carries no meaning.
    if (def().type == ColType::Time)
        return QDateTime(QDate(1899, 12, 30), QTime::fromString(s, Qt::ISODate));
    if (def().type == ColType::Date)
        return QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
    // Other types parse as an ISO date-time; a text that does not parse gives an invalid
    // QDateTime.
    return QDateTime::fromString(s, Qt::ISODate);
}

void Field::setValue(const QVariant& v) {
    const ColumnDef& c = def();
    // bufferValue throws NotEditing unless the view is editing, or unless onCalcFields is running
    // and the column is calculated. So even clearing a field fails outside those states.
    QVariant& slot = m_view->bufferValue(m_index);
    if (!v.isValid() || v.isNull()) {
        slot = QVariant();
        return;
    }
    // A text is parsed by the column's own rules in setString rather than converted by QVariant,
    // so setValue("12") and setString("12") store the same value.
    if (v.typeId() == QMetaType::QString) {
        setString(v.toString());
        return;
    }
    switch (c.type) {
    case ColType::Date:
        // A value that is not a date stores null instead of failing.
        slot = v.toDate().isValid() ? QVariant(v.toDate().toString(Qt::ISODate)) : QVariant();
        return;
    case ColType::Time:
        // Times are always stored with seconds.
        slot = v.toTime().isValid() ? QVariant(v.toTime().toString(QStringLiteral("HH:mm:ss")))
                                    : QVariant();
        return;
    case ColType::Number: {
        const double d = v.toDouble();
        // NaN and infinities are refused with BadValue and the slot keeps its old value.
        if (!std::isfinite(d))
            throw DbError(DbError::Kind::BadValue,
                          QStringLiteral("Недопустимое значение поля \"%1\".").arg(c.name));
        slot = d;
        return;
    }
    default:
        // Integers, logicals, and non-text values for text columns are converted by normalise.
        slot = normalise(c, v);
    }
}

void Field::setString(const QString& text) {
    const ColumnDef& c = def();
    QVariant& slot = m_view->bufferValue(m_index);
    // Text and Memo keep their spaces. Every other type is trimmed first, so " 12 " is 12 in a
    // number column and "   " there becomes null.
    const QString s = (c.type == ColType::Text || c.type == ColType::Memo) ? text : text.trimmed();
    // An empty result stores null, even in a Text column.
    if (s.isEmpty()) {
        slot = QVariant();
        return;
    }
    // The message quotes the text as the caller gave it, before trimming.
    const auto bad = [&] {
        return DbError(
            DbError::Kind::BadValue,
            QStringLiteral("\"%1\" - недопустимое значение поля \"%2\".").arg(text, c.name));
    };
    switch (c.type) {
    case ColType::Text:
    case ColType::Memo:
        slot = s;
        return;
    case ColType::Number: {
        const auto d = parseNumber(s);
        if (!d)
            throw bad();
        slot = *d;
        return;
    }
    case ColType::AutoInc:
    case ColType::Integer: {
        bool ok = false;
        // Only a whole number in int range passes: "12.0" and "1e3" are refused.
        const int i = s.toInt(&ok);
        if (!ok)
            throw bad();
        slot = i;
        return;
    }
    case ColType::Logical: {
        // The marks are matched in any case, so "TRUE" and "True" are both true.
        const QString l = s.toLower();
        if (l == QLatin1String("+") || l == QLatin1String("1") || l == QLatin1String("true"))
            slot = true;
        else if (l == QLatin1String("-") || l == QLatin1String("0") || l == QLatin1String("false"))
            slot = false;
        else
            throw bad();
        return;
    }
    case ColType::Date: {
        // ISO form is tried first, then dd.MM.yyyy. The date is stored as ISO text either way.
        QDate d = QDate::fromString(s, Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid())
            throw bad();
        slot = d.toString(Qt::ISODate);
        return;
    }
    case ColType::Time: {
        // "9:05" fails the first format, passes the second, and is stored as "09:05:00".
        QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(s, QStringLiteral("H:mm"));
        if (!t.isValid())
            throw bad();
        slot = t.toString(QStringLiteral("HH:mm:ss"));
        return;
    }
    }
}

void Field::setFloat(double v) {
    setValue(QVariant(v));
}
void Field::setInteger(int v) {
    setValue(QVariant(v));
}
void Field::setBoolean(bool v) {
    setValue(QVariant(v));
}
void Field::clear() {
    setValue(QVariant());
}

// ---------------------------------------------------------------- View

View::View(Store& store, const QString& table, const QString& indexName, View* master)
    : m_store(&store), m_def(findTable(table)), m_index(indexName), m_master(master) {
    // findTable gives null for a table the schema lacks.
    if (!m_def)
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Неизвестная таблица \"%1\".").arg(table));
    // An empty name or "primary" takes the table's primary order; any other name must be one of
    // the table's indexes.
    if (!m_index.isEmpty() && m_index != QLatin1String("primary") && !m_def->index(m_index))
        throw DbError(
            DbError::Kind::General,
            QStringLiteral("Таблица \"%1\" не имеет индекса \"%2\".").arg(table, m_index));
    // "rowid" becomes -1, which rowLess compares by row number.
    for (const QString& c : m_def->orderColumns(m_index))
        m_order.push_back(c == kRowid ? -1 : m_def->columnIndex(c));
    // m_hasCalc lets load and calc skip onCalcFields entirely when no column is calculated.
    for (const auto& c : m_def->columns)
        m_hasCalc = m_hasCalc || c.calculated;
    // Joining the master's details lets the master's cursor moves reach this view through
    // notifyDetails.
    if (m_master)
        m_master->m_details.push_back(this);
    // Attached so that the store can bring this view back in step after a rolled-back transaction.
    m_store->attach(this);
    m_state = ViewState::Browse;
    load();
    // An empty table leaves the cursor at -1.
    setCurrent(m_rows.empty() ? -1 : 0);
}

View::~View() {
    // Details that outlive this view lose their master pointer rather than keep a dangling one.
    for (View* d : m_details)
        d->m_master = nullptr;
    if (m_master)
        std::erase(m_master->m_details, this);
    if (m_store)
        m_store->detach(this);
}

QVariant View::masterKey() const {
    if (!m_master)
        return {};
    // While the master is inserting or has no current row there is no key, so its details load
    // nothing.
    if (m_master->m_state == ViewState::Insert || m_master->m_cur < 0)
        return {};
    return m_master->currentKey();
}

QVariant View::currentKey() const {
    ensureLoaded();
    // The key is column 0 of the current loaded row, never of the buffer. Only tables with hasKod
    // have a key.
    if (!m_def->hasKod() || m_cur < 0 || m_cur >= int(m_rows.size()))
        return {};
    return m_rows[m_cur].values[0];
}

// Calculated columns have no column in the read and stay null until calc runs. k steps only over
// stored columns, so the select must list them in table order after rowid.
template <class Query> View::Row View::readRow(Query& query) const {
    Row r;
    r.rowid = query.value(0).toLongLong();
    r.values.resize(m_def->columns.size());
    int k = 1;
    for (size_t i = 0; i < m_def->columns.size(); ++i) {
        const ColumnDef& c = m_def->columns[i];
        if (c.calculated)
            continue;
        r.values[i] = normalise(c, query.value(k++));
    }
    return r;
}

// Points currentValue and bufferValue at r, so onCalcFields reads that row's fields and may write
// only its calculated columns.
void View::calc(Row& r) {
    if (!m_hasCalc || !onCalcFields)
        return;
    Row* saved = m_calcRow;
    m_calcRow = &r;
    try {
        onCalcFields(*this);
    } catch (...) {
        // The previous row is put back even when the callback throws, so fields never keep reading
        // a row that is gone.
        m_calcRow = saved;
        throw;
    }
    m_calcRow = saved;
}

void View::load() {
    m_stale = false;
    m_rows.clear();
    // Records the key the rows belong to, which masterMoved compares to decide whether to reload.
    m_loadedMasterKey = masterKey();
    if (!m_store)
        return;
    // A streaming view gets its rows only from seekKey or post, and a detail with no master key
    // shows nothing.
    if (m_streaming || (m_master && m_loadedMasterKey.isNull()))
        return;
    EngineQuery query(*m_store, loadText(*m_def, m_index, m_order, m_master != nullptr),
                      m_master ? QVariantList{m_loadedMasterKey} : QVariantList{});
    // Every matching row is read into memory.
    while (query.next())
        m_rows.push_back(readRow(query));
    if (m_hasCalc && onCalcFields)
        for (Row& r : m_rows)
            calc(r);
}

Field View::field(int index) {
    if (index < 0 || index >= fieldCount())
        throw DbError(
            DbError::Kind::General,
            QStringLiteral("Таблица \"%1\": нет поля с номером %2.").arg(m_def->name).arg(index));
    return Field(this, index);
}

Field View::field(const QString& name) {
    const int i = m_def->columnIndex(name);
    if (i < 0)
        throw DbError(
            DbError::Kind::General,
            QStringLiteral("Таблица \"%1\": поле \"%2\" не найдено.").arg(m_def->name, name));
    return Field(this, i);
}

QVariant View::valueAt(int row, int column) const {
    ensureLoaded();
    // Out of range gives null rather than throwing. This reads the loaded rows, never the buffer.
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= fieldCount())
        return {};
    return m_rows[row].values[column];
}

const QVariant& View::currentValue(int index) const {
    ensureLoaded();
    static const QVariant null;
    // The row being calculated comes first, then the edit buffer, then the current row. With no
    // row, a shared static null is returned.
    if (m_calcRow)
        return m_calcRow->values[index];
    if (isEditing())
        return m_buffer.values[index];
    if (m_cur < 0 || m_cur >= int(m_rows.size()))
        return null;
    return m_rows[m_cur].values[index];
}

QVariant& View::bufferValue(int index) {
    ensureLoaded();
    if (m_calcRow) {
        if (!m_def->columns[index].calculated)
            throw notEditing(*m_def);
        return m_calcRow->values[index];
    }
    if (!isEditing())
        throw notEditing(*m_def);
    return m_buffer.values[index];
}

// Only Abort means "cancel" and gives false. Any other exception reaches the caller of the
// operation.
bool View::runBefore(const std::function<void(View&)>& ev) {
    if (!ev)
        return true;
    try {
        ev(*this);
    } catch (const Abort&) {
        return false;
    }
    return true;
}

int View::addListener(Listener l) {
    m_listeners.emplace_back(m_nextListener, std::move(l));
    // Ids come from a counter and are never reused, so removing an old id cannot remove a newer
    // listener.
    return m_nextListener++;
}

void View::removeListener(int id) {
    std::erase_if(m_listeners, [id](const auto& p) { return p.first == id; });
}

void View::emitChange(Change c) {
    // Because the loop runs on a copy, a listener removed during it still receives this change.
    const auto listeners = m_listeners; // a listener may remove itself
    for (const auto& [id, l] : listeners)
        l(*this, c);
}

void View::notifyDetails() {
    for (View* d : m_details)
        d->masterMoved();
}

void View::masterMoved() {
    // A null loaded key is invalid, so a view that showed nothing always reloads. That is cheap,
    // since such a load returns at once.
    if (masterKey() == m_loadedMasterKey && m_loadedMasterKey.isValid())
        return;
    if (isEditing()) {
        // A pending edit is dropped without afterCancel or a State change.
        m_state = ViewState::Browse;
        m_buffer = Row();
    }
    load();
    emitChange(Change::Data);
    setCurrent(m_rows.empty() ? -1 : 0);
}

void View::setCurrent(int row) {
    // The row is clamped: 7 with five rows gives 4, and -1 with rows gives 0. bof holds at the
    // first row and eof only when empty; afterScroll and Moved run even when the row is unchanged.
    m_cur = m_rows.empty() ? -1 : std::clamp(row, 0, int(m_rows.size()) - 1);
    m_bof = m_cur <= 0;
    m_eof = m_rows.empty();
    // Details compare the key they show with the new one and reload only when it differs.
    notifyDetails();
    if (afterScroll)
        afterScroll(*this);
    emitChange(Change::Moved);
}

bool View::scrollTo(int row) {
    // A pending edit is posted first; if the post is refused, the cursor stays where it is.
    if (isEditing() && !post())
        return false;
    if (m_rows.empty()) {
        m_eof = m_bof = true;
        return false;
    }
    row = std::clamp(row, 0, int(m_rows.size()) - 1);
    // beforeScroll runs only when the row really changes.
    if (row != m_cur && !runBefore(beforeScroll))
        return false;
    setCurrent(row);
    return true;
}

bool View::first() {
    ensureLoaded();
    const bool r = scrollTo(0);
    // Forced because the cursor is now on the first row.
    m_bof = true;
    return r;
}

bool View::last() {
    ensureLoaded();
    const bool r = scrollTo(int(m_rows.size()) - 1);
    // setCurrent cleared eof; being on the last row is not past the end.
    m_eof = m_rows.empty();
    return r;
}

bool View::next() {
    ensureLoaded();
    if (isEditing() && !post())
        return false;
    // On the last row, next moves nothing, sets eof and returns false.
    if (m_cur + 1 >= int(m_rows.size())) {
        m_eof = true;
        return false;
    }
    if (!scrollTo(m_cur + 1))
        return false;
    m_bof = false;
    return true;
}

bool View::prior() {
    ensureLoaded();
    if (isEditing() && !post())
        return false;
    if (m_cur <= 0) {
        m_bof = true;
        return false;
    }
    return scrollTo(m_cur - 1);
}

bool View::moveTo(int row) {
    ensureLoaded();
    return scrollTo(row);
}

Bookmark View::bookmark() const {
    ensureLoaded();
    if (m_cur < 0 || m_cur >= int(m_rows.size()))
        return -1;
    // The rowid, or -1 with no row. Unlike a position, it stays valid across reloads.
    return m_rows[m_cur].rowid;
}

bool View::gotoBookmark(Bookmark b) {
    ensureLoaded();
    // A linear search; false when the row is no longer loaded.
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[i].rowid == b)
            return scrollTo(i);
    return false;
}

bool View::locate(const QString& column, const QVariant& value) {
    ensureLoaded();
    const int c = m_def->columnIndex(column);
    if (c < 0)
        throw DbError(
            DbError::Kind::General,
            QStringLiteral("Таблица \"%1\": поле \"%2\" не найдено.").arg(m_def->name, column));
    const ColumnDef& def = m_def->columns[c];
    QVariant v = value;
    // In a non-text column a text is parsed as a number first. locate("Kol", "3") on an Integer
    // column gives 3.0, which normalise makes the int 3. A text that does not parse is normalised
    // as it stands.
    if (value.typeId() == QMetaType::QString && def.type != ColType::Text &&
        def.type != ColType::Memo) {
        const auto d = parseNumber(value.toString());
        v = d ? QVariant(*d) : value;
    }
    v = normalise(def, v);
    // The first match in the view's order wins.
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (compareValues(&def, m_rows[i].values[c], v) == 0 &&
            m_rows[i].values[c].isNull() == v.isNull())
            return scrollTo(i);
    return false;
}

void View::refresh() {
    m_stale = false;
    const Bookmark b = bookmark();
    const int old = m_cur;
    load();
    emitChange(Change::Data);
    // The cursor returns to the same rowid if it is still loaded. Otherwise it keeps the old
    // position, which setCurrent clamps.
    int pos = old;
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[i].rowid == b) {
            pos = i;
            break;
        }
    setCurrent(pos);
    // Details reload even when the master's key is unchanged, which setCurrent's notice alone
    // would skip.
    for (View* d : m_details)
        d->refresh();
}

void View::refreshLater() {
    // A view that nothing watches, with no details and no pending edit, is only marked stale; the
    // next load or refresh clears the mark.
    if (!m_listeners.empty() || !m_details.empty() || isEditing()) {
        refresh();
        return;
    }
    m_stale = true;
}

bool View::append() {
    ensureLoaded();
    if (isEditing() && !post())
        return false;
    if (!runBefore(beforeInsert))
        return false;
    m_buffer = Row();
    m_buffer.values.resize(m_def->columns.size());
    // Kod0 is filled from the master's key, which is null while the master is itself inserting.
    if (m_master && m_def->columnIndex(QStringLiteral("Kod0")) >= 0)
        m_buffer.values[m_def->columnIndex(QStringLiteral("Kod0"))] = masterKey();
    m_state = ViewState::Insert;
    if (onNewRecord)
        onNewRecord(*this);
    // A detail of a row being inserted shows nothing until the row is saved.
    notifyDetails();
    if (afterInsert)
        afterInsert(*this);
    emitChange(Change::State);
    return true;
}

bool View::edit() {
    ensureLoaded();
    if (isEditing())
        return true;
    // On an empty view, edit starts an insert instead.
    if (m_rows.empty())
        return append();
    if (!runBefore(beforeEdit))
        return false;
    // The buffer copies the current row, rowid included, which the update's WHERE uses.
    m_buffer = m_rows[m_cur];
    m_state = ViewState::Edit;
    emitChange(Change::State);
    return true;
}

void View::checkWidths() const {
    for (size_t i = 0; i < m_def->columns.size(); ++i) {
        const ColumnDef& c = m_def->columns[i];
        // Only Text columns are measured; Memo has no limit here.
        if (c.type != ColType::Text || m_buffer.values[i].isNull())
            continue;
        const int len = int(textWidth(m_buffer.values[i].toString()));
        if (len > c.width)
            throw DbError(
                DbError::Kind::TextTooLong,
                QStringLiteral("Значение поля \"%1\" длиннее допустимого: %2 символов при "
                               "наибольшей длине %3.")
                    .arg(c.name)
                    .arg(len)
                    .arg(c.width));
    }
}

void View::checkRanges() const {
    for (size_t i = 0; i < m_def->columns.size(); ++i) {
        const ColumnDef& c = m_def->columns[i];
        if (!c.range || m_buffer.values[i].isNull())
            continue;
        // The value is taken as a double; a non-empty text from rangeRefusal is the reason for
        // refusing it.
        const QString why = rangeRefusal(m_buffer.values[i].toDouble(), *c.range);
        if (!why.isEmpty())
            throw DbError(DbError::Kind::BadValue,
                          QStringLiteral("Поле \"%1\": %2").arg(c.name, why));
    }
}

void View::writeRow() {
    // The statement's text depends only on the table and the kind of write (an insert with or
    // without its key given), so it is made once per view and the engine compiles it once.
    QVariantList binds;
    binds.reserve(int(m_def->columns.size()) + 1);
    bool keyGiven = false;
    // Binds follow column order, skipping calculated columns. AutoInc is skipped in an update, or
    // when null in an insert, so the engine assigns it. The cached texts are built by the same
    // rules, which keeps the binds in line with the columns.
    for (size_t i = 0; i < m_def->columns.size(); ++i) {
        const ColumnDef& c = m_def->columns[i];
        if (c.calculated)
            continue;
        QVariant v = m_buffer.values[i];
        if (c.type == ColType::AutoInc) {
            if (m_state == ViewState::Edit || v.isNull())
                continue; // the store assigns the key and it never changes
            keyGiven = true;
        }
        if (c.type == ColType::Logical && !v.isNull())
            v = v.toBool() ? 1 : 0;
        binds << v;
    }
    const bool insert = m_state == ViewState::Insert;
    WriteTexts& texts = writeTexts(*m_def);
    // A reference into the cache, so the text built here is kept for the next write.
    QString& sql = insert ? texts.insert[keyGiven ? 1 : 0] : texts.update;
    if (sql.isEmpty()) {
        QStringList cols;
        for (const ColumnDef& c : m_def->columns)
            if (!c.calculated && (c.type != ColType::AutoInc || (insert && keyGiven)))
                cols << q(c.name);
        if (insert) {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            // With nothing to set, the row takes every column's default.
            sql = cols.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(q(m_def->name))
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(q(m_def->name), cols.join(','), marks.join(','));
        } else {
            QStringList sets;
            for (const QString& c : cols)
                sets << c + QStringLiteral("=?");
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?")
                      .arg(q(m_def->name), sets.join(','));
        }
    }
    // In an update the rowid is the last bind, matching WHERE rowid=?.
    if (!insert)
        binds << m_buffer.rowid;
    const WriteResult w = engineWrite(*m_store, sql, binds);
    if (!w.ok) {
        // A message "UNIQUE constraint failed: T.a, T.b" gives the list "T.a, T.b" and the columns
        // [a, b]. These must equal a unique secondary index's columns, in that order, for its name
        // to be reported.
        if (w.message.contains(QLatin1String("UNIQUE constraint failed"))) {
            // Name the secondary index whose columns were duplicated, as the keyed store did.
            const QString list = w.message.section(':', 1).trimmed();
            QStringList dup;
            for (const QString& part : list.split(',', Qt::SkipEmptyParts))
                dup << part.trimmed().section('.', 1);
            for (const auto& ix : m_def->indexes)
                if (ix.unique && ix.secondary && ix.columns == dup)
                    throw DbError(DbError::Kind::KeyViolation,
                                  QStringLiteral("Key violation.\nIndex: ") + ix.name);
            // A duplicate of any other unique index is reported without an index name.
            throw DbError(DbError::Kind::KeyViolation, QStringLiteral("Key violation."));
        }
        failWrite(*m_store, w, sql);
    }
    if (insert)
        m_buffer.rowid = w.rowid;
}

bool View::rowLess(const Row& a, const Row& b) const {
    // The order entries are compared in turn; the first difference decides, and fully equal rows
    // are not less.
    for (int i : m_order) {
        int c;
        if (i < 0)
            c = a.rowid < b.rowid ? -1 : (a.rowid > b.rowid ? 1 : 0);
        else
            c = compareValues(&m_def->columns[i], a.values[i], b.values[i]);
        if (c != 0)
            return c < 0;
    }
    return false;
}

int View::insertPosition(const Row& r) const {
    // m_rows must already be in rowLess order. A new row lands after every row that compares equal
    // to it.
    auto it = std::upper_bound(m_rows.begin(), m_rows.end(), r,
                               [this](const Row& a, const Row& b) { return rowLess(a, b); });
    return int(it - m_rows.begin());
}

bool View::post() {
    if (!isEditing())
        return true;
    if (!runBefore(beforePost))
        return false;
    std::optional<Transaction> tr;
    // When asked, the write gets its own transaction; nested inside a caller's, it becomes a
    // savepoint.
    if (m_postInTransaction && m_store)
        tr.emplace(*m_store);
    try {
        checkWidths();
        checkRanges();
        writeRow();
    } catch (const DbError& e) {
        // A refused row wrote nothing: its transaction closes without reading every view again.
        if (tr && e.isRowRefusal())
            tr->commit();
        // If onPostError answers Abort, post returns false and the view stays editing with its
        // buffer.
        if (onPostError && onPostError(*this, e) == ErrorAction::Abort)
            return false;
        throw;
    }
    // The row as the file now holds it: the values written (each already of its column's type,
    // as a read gives them), the key the store assigned, the calculated columns made anew.
    Row r = std::move(m_buffer);
    for (size_t i = 0; i < m_def->columns.size(); ++i) {
        const ColumnDef& c = m_def->columns[i];
        if (c.calculated)
            r.values[i] = QVariant();
        else if (c.type == ColType::AutoInc && r.values[i].isNull())
            r.values[i] = QVariant(int(r.rowid));
        else
            r.values[i] = normalise(c, r.values[i]);
    }
    calc(r);
    // The edited row is taken out and put back at its sorted place, since the edit may have
    // changed its order columns.
    if (m_state == ViewState::Edit && m_cur >= 0)
        m_rows.erase(m_rows.begin() + m_cur);
    m_state = ViewState::Browse;
    m_buffer = Row();
    emitChange(Change::State);
    const bool belongs =
        !m_master || r.values[m_def->columnIndex(QStringLiteral("Kod0"))] == m_loadedMasterKey;
    int pos = m_cur;
    // A streaming view keeps just the posted row.
    if (m_streaming) {
        m_rows.clear();
        m_rows.push_back(std::move(r));
        pos = 0;
    } else if (belongs) {
        pos = insertPosition(r);
        m_rows.insert(m_rows.begin() + pos, std::move(r));
    }
    emitChange(Change::Data);
    setCurrent(pos);
    if (afterPost)
        afterPost(*this);
    // Committed after afterPost, so afterPost's writes share the transaction; a throw from
    // afterPost rolls back the row too.
    if (tr)
        tr->commit();
    return true;
}

void View::cancel() {
    if (!isEditing())
        return;
    const bool wasInsert = m_state == ViewState::Insert;
    m_state = ViewState::Browse;
    m_buffer = Row();
    // Details were emptied for the insert and must show the current row's details again. An edit
    // never changed the master key.
    if (wasInsert)
        notifyDetails();
    if (afterCancel)
        afterCancel(*this);
    emitChange(Change::State);
}

bool View::remove() {
    ensureLoaded();
    // Cancelling a pending insert counts as a successful removal.
    if (m_state == ViewState::Insert) {
        cancel();
        return true;
    }
    if (m_state == ViewState::Edit)
        cancel();
    if (m_rows.empty())
        return false;
    const qint64 rowid = m_rows[m_cur].rowid;
    // Opened before beforeDelete, so that rule's writes and the delete commit or roll back
    // together. An Abort returns false, and the destructor rolls them back.
    Transaction tr(*m_store);
    if (!runBefore(beforeDelete))
        return false;
    // A before-delete rule may have saved the row again (a cascade clearing figures); find it.
    int pos = -1;
    // The position may have changed while the rule ran, so the row is found again by rowid.
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[i].rowid == rowid)
            pos = i;
    if (pos < 0)
        return false;
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(q(m_def->name));
    engineWriteOrFail(*m_store, sql, {rowid});
    tr.commit();
    m_rows.erase(m_rows.begin() + pos);
    emitChange(Change::Data);
    // The cursor lands on the row that followed, or on the new last row.
    setCurrent(pos);
    if (afterDelete)
        afterDelete(*this);
    return true;
}

void Transaction::cancelEditing(const std::vector<View*>& views) {
    for (View* v : views)
        if (v->isEditing())
            v->cancel();
}

void View::setStreaming(bool on) {
    if (m_streaming == on)
        return;
    m_streaming = on;
    // refresh reloads: turning streaming on empties the rows, and turning it off reads them all.
    refresh();
}

bool View::seekKey(const QVariant& kod) {
    if (!m_streaming || !m_def->hasKod() || !m_store)
        return false;
    // If the current row already has that key and the master is unchanged, nothing is read. Keys
    // compare as whole numbers.
    if (!isEditing() && m_cur >= 0 && m_rows[m_cur].values[0].toLongLong() == kod.toLongLong() &&
        (!m_master || masterKey() == m_loadedMasterKey))
        return true;
    // The read of one row by key: the load's columns, made once per table.
    static QHash<QString, QString> texts;
    auto text = texts.find(m_def->name);
    if (text == texts.end()) {
        QStringList cols;
        cols << kRowid;
        for (const QString& c : m_def->storedColumns())
            cols << q(c);
        text = texts.insert(m_def->name, QStringLiteral("SELECT %1 FROM %2 WHERE \"Kod\" = ?")
                                             .arg(cols.join(','), q(m_def->name)));
    }
    Row r;
    {
        // The scope ends the query before the master's seek runs its own statements.
        EngineQuery query(*m_store, *text, {kod});
        if (!query.next())
            return false;
        r = readRow(query);
    }
    if (isEditing())
        cancel();
    // The master first: its move empties this view.
    if (m_master && !m_master->seekKey(r.values[m_def->columnIndex(QStringLiteral("Kod0"))]))
        return false;
    // Recording the key makes a later masterMoved see no change and keep the row.
    m_loadedMasterKey = masterKey();
    calc(r);
    m_rows.clear();
    m_rows.push_back(std::move(r));
    emitChange(Change::Data);
    setCurrent(0);
    return true;
}

bool View::removeAll() {
    ensureLoaded();
    // Each row is deleted in its own transaction. The first refusal stops the loop with false, and
    // rows already deleted stay deleted.
    while (!isEmpty()) {
        first();
        if (!remove())
            return false;
    }
    return true;
}

} // namespace ses
