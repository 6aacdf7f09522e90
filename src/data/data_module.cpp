/*
 * Opens every table view of the program in a fixed order, links each detail view to its master,
 * and attaches the data rules as handlers on the views' events: before and after post, before
 * insert, edit, delete and scroll, post errors and calculated fields. Handlers for one event are
 * chained, so they run in the order they are installed, and any one of them can stop the operation
 * by throwing Abort through refuse(). The constructor must create all views before installRules
 * runs, because the rules look other views up by name; top-level views are refreshed only after
 * that. Deleting a master row cascades to its details, row by row through opened views or by SQL
 * statements for tables the module does not open. Catalog prices are kept attached to item and
 * maker names as those rows are renamed or deleted.
 */
#include "data/data_module.h"

#include "data/catalog_prices.h"

#include "lib/months.h"
#include "lib/numbers.h"
#include "lib/tilt.h"
#include "solar/sky.h"

#include <QSqlQuery>

#include <QDir>

#include <functional>
#include <memory>
#include <utility>

namespace ses {

namespace {

using Handler = std::function<void(View&)>;

// Appends f to the handler ev. An empty ev simply takes f; otherwise the new handler calls the old
// one and then f. Handlers therefore run in installation order, and an exception thrown by an
// earlier one (Abort) keeps the later ones from running.
void chain(Handler& ev, Handler f) {
    if (!ev) {
        ev = std::move(f);
        return;
    }
    ev = [first = std::move(ev), second = std::move(f)](View& v) {
        first(v);
        second(v);
    };
}

// One double quote, used to wrap values quoted in user messages.
const QString kQ = QStringLiteral("\"");

// The column's current value as text, wrapped in double quotes for a message.
QString quotedValue(View& v, const QString& column) {
    return kQ + v[column].asString() + kQ;
}

// The catalog's prices follow its items: an item renamed (or its maker renamed) takes its price
// to the new name in the save of the row, and a deleted item's price goes with it, unless another
// row of the catalog still has that name (batteries of one maker under two technologies, fuses
// sharing a holder).
void installPriceRules(TDataModule1& dm) {
    // Each priced group gets three handlers on its item table. The maker tables named by the
    // groups are collected on the way and handled after this loop.
    Store& store = dm.store();
    QStringList makers;
    for (const PricedItems& items : pricedItems()) {
        View& v = dm.tbl(items.table);
        // The post of an item row is asked to run in a transaction, so the price changes made by
        // the after-post handler go through together with the row.
        v.setPostInTransaction(true);
        // One slot shared by this group's before-post and after-post handlers. It holds the item's
        // key as the store had it before the edit. An insert leaves it empty, so the after-post
        // handler does nothing for new rows.
        auto before = std::make_shared<std::optional<PriceItemKey>>();
        chain(v.beforePost, [&store, items, before](View& w) {
            *before = w.state() == ViewState::Edit ? priceItemKey(store, items, w.currentKey())
                                                   : std::nullopt;
        });
        // After the post, the store holds the new values. The old key is compared with whatever
        // the row now yields.
        chain(v.afterPost, [&store, items, before](View& w) {
            // Taking the value out empties the slot, so a later post that skipped the before-post
            // step cannot reuse a stale key.
            const std::optional<PriceItemKey> old = std::exchange(*before, std::nullopt);
            if (!old)
                return;
            // The row still has a priced key: the price moves from the old key to the new one.
            // Without a key, the old price is dropped, but only when no other catalog row still
            // carries the old name.
            if (const auto now = priceItemKey(store, items, w.currentKey()))
                followPrice(store, items, *old, *now);
            else if (!hasPriceItem(store, items, *old))
                deletePrice(store, items.kind, *old);
        });
        // The key is read before the row leaves the store. The row's own key goes along to
        // hasPriceItem, so the check is about other rows that still carry the same name.
        chain(v.beforeDelete, [&store, items](View& w) {
            const std::optional<PriceItemKey> key = priceItemKey(store, items, w.currentKey());
            if (key && !hasPriceItem(store, items, *key, w.currentKey()))
                deletePrice(store, items.kind, *key);
        });
        // A maker table shared by several priced groups is listed once.
        if (!items.makerTable.isEmpty() && !makers.contains(items.makerTable))
            makers << items.makerTable;
    }
    // Renaming a company in a maker table carries the prices of all its items, in every group made
    // by that table, to the new company name.
    for (const QString& table : makers) {
        View& v = dm.tbl(table);
        v.setPostInTransaction(true);
        // Null means there is no rename to follow: the row is being inserted, or it was not found
        // in the store.
        auto before = std::make_shared<QVariant>();
        chain(v.beforePost, [&store, table, before](View& w) {
            *before = QVariant();
            if (w.state() != ViewState::Edit)
                return;
            // IFNULL turns a stored null company into an empty string. A row that was found
            // therefore gives a non-null value even without a company, and only a missing row
            // leaves the slot null.
            QSqlQuery q = store.select(
                QStringLiteral("SELECT IFNULL(Company, '') FROM \"%1\" WHERE Kod = ?").arg(table),
                {w.currentKey()});
            if (q.next())
                *before = q.value(0).toString();
        });
        chain(v.afterPost, [&store, table, before](View& w) {
            const QVariant old = std::exchange(*before, QVariant());
            const QString now = w[QStringLiteral("Company")].asString();
            // Nothing to carry for an insert or when the company name did not change.
            if (old.isNull() || old.toString() == now)
                return;
            // Only groups made by this maker table are searched, and only prices of that group's
            // kind filed under the old company.
            for (const PricedItems& items : pricedItems()) {
                if (items.makerTable != table)
                    continue;
                QStringList priced;
                QSqlQuery q = store.select(
                    QStringLiteral("SELECT Item FROM price WHERE Kind = ? AND Company = ?"),
                    {items.kind, old.toString()});
                while (q.next())
                    priced << q.value(0).toString();
                // Skipping groups with no prices under the old name also skips the catalog read
                // below.
                if (priced.isEmpty())
                    continue;
                // The catalog's keys read once for every item of the maker, not once per item.
                const std::set<PriceItemKey> catalog = priceItemKeys(store, items);
                // Each price moves from (old company, item) to (new company, item). The same
                // catalog key set is reused for every item.
                for (const QString& item : priced)
                    followPrice(store, items, {old.toString(), item}, {now, item}, catalog);
            }
        });
    }
}

} // namespace

// Table names in opening order. The constructor links a view to its master only if the master was
// created earlier in this list, so a detail must come after its master. A misplaced detail would
// silently open without a master. Built once, on the first call.
const QStringList& TDataModule1::openOrder() {
    static const QStringList order = {
        "region0",
        "region2",
        "region1",
        "SunPanel0",
        "SunPanel1",
        "akb0",
        "akb1",
        "akb2",
        "Kproiz",
        "Kproiz1",
        "Kproiz2",
        "Ktemp",
        "Ktemp1",
        "Controller0",
        "Controller1",
        "Controller2",
        "Controller4",
        "project0",
        "project1",
        "proj_mas",
        "proj_sunday",
        "proj_inv",
        "proj_graf0",
        "proj_graf1",
        "proj_time",
        "proj_gr_prm",
        "proj_ep0",
        "proj_ep1",
        "proj_graf12_0",
        "proj_graf12_1",
        "proj_time12",
        "proj_gr12_prm",
        "proj_ep12_0",
        "proj_ep12_1",
        "Invert0",
        "Invert1",
        "Inv_zu0",
        "Inv_zu1",
        "Inv_zu2",
        "optim_akb",
        "optim_sp",
        "param",
        "ParVarDef",
        "ParVarDef1",
        "sEP",
        "sEP12",
        "kl",
        "perem",
        "sKab_inv0",
        "sKab_inv1",
        "akb_zaryad0",
        "akb_zaryad",
        "mc",
        "mc_y",
        "AV0",
        "AV1",
        "AV2",
        "Pr0",
        "Pr1",
        "Pr2",
        "sSutEP",
        "sSutEP0",
        "sSutEP1",
        "sSutEP2",
        "sSut",
        "sSut0",
        "sSut1",
        "sSun_day_def",
        "sSun_day",
        "sTempAB0",
        "sTempAB1",
        "sSutEP12",
        "sSutEP12_0",
        "sSutEP12_1",
        "sSutEP12_2",
    };
    return order;
}

// Creates one view per name in openOrder, then installs the rules, then refreshes the top-level
// views.
TDataModule1::TDataModule1(Store& store, Prompter& prompter)
    : m_store(store), m_prompter(prompter) {
    for (const QString& name : openOrder()) {
        // The definition is used without a check, so every name in openOrder must be a known
        // table.
        const TableDef* def = findTable(name);
        // QHash::value gives nullptr for a master not yet in the map, and such a view is opened as
        // having no master.
        View* master = def->hasMaster() ? m_byName.value(def->master.toLower()) : nullptr;
        auto v = std::make_unique<View>(store, name, def->defaultIndex, master);
        // Keys are stored in lower case, so tbl and openTable find a view whatever case the caller
        // uses.
        m_byName.insert(name.toLower(), v.get());
        m_views.push_back(std::move(v));
    }
    // Must run after every view exists: installRules reaches other views through tbl, which throws
    // for a table not yet open.
    installRules();
    for (auto& v : m_views)
        if (!v->master())
            v->refresh(); // fills the calculated columns now that their rules are in place
}

// Views are destroyed from the back, in reverse order of creation, so each detail goes before the
// master it points to.
TDataModule1::~TDataModule1() {
    while (!m_views.empty())
        m_views.pop_back();
}

// The absolute data directory with a trailing separator, ready to have a file name appended.
QString TDataModule1::dataPath() const {
    return QDir(m_store.dir()).absolutePath() + QDir::separator();
}

// Case-insensitive lookup that never opens anything. A table not opened by the module is a
// DbError, not a null.
View& TDataModule1::tbl(const QString& table) {
    View* v = m_byName.value(table.toLower());
    if (!v)
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Таблица \"%1\" не открыта модулем данных.").arg(table));
    return *v;
}

// Returns the open view if there is one; otherwise opens the table on demand from its definition.
// A view opened here gets none of the rules installRules attached, not even its post-error
// handler, because those loops ran only over the views present at construction.
View& TDataModule1::openTable(const QString& table) {
    if (View* v = m_byName.value(table.toLower()))
        return *v;
    const TableDef* def = findTable(table);
    if (!def)
        throw DbError(DbError::Kind::General, QStringLiteral("Нет таблицы \"%1\".").arg(table));
    // The master must already be open for the new view to be linked to it.
    View* master = def->hasMaster() ? m_byName.value(def->master.toLower()) : nullptr;
    auto v = std::make_unique<View>(m_store, def->name, def->defaultIndex, master);
    View& out = *v;
    m_byName.insert(def->name.toLower(), v.get());
    m_views.push_back(std::move(v));
    if (!master)
        out.refresh();
    return out;
}

// Zero when the parameter row is missing or the value is null. Zero is the automatic mode, in
// which the region rules compute each month's tilt.
int TDataModule1::optimUgolRejim() {
    View& p = tblParam();
    return p.isEmpty() || p[QStringLiteral("OptimUgolRejim")].isNull()
               ? 0
               : p[QStringLiteral("OptimUgolRejim")].asInteger();
}

// The day passed to optimalTilt: 22 when the parameter row or the value is missing, otherwise the
// stored integer.
int TDataModule1::optimUgolDay() {
    View& p = tblParam();
    return p.isEmpty() || p[QStringLiteral("OptimUgolDay")].isNull()
               ? 22
               : p[QStringLiteral("OptimUgolDay")].asInteger();
}

// Never returns normally: after showing the message it throws Abort. That ends the current handler
// chain and the operation that started it.
void TDataModule1::refuse(const QString& message) {
    m_prompter.error(message);
    throw Abort{};
}

// Turns store messages into user messages by substring. The test for "Key violation" together with
// "Index:" must come before the plain "Key violation." prefix. For example, "Key violation. Index:
// X" matches both tests but must be reported as a unique-key violation, not a primary-key one.
// Only the two key cases add f and m. An unrecognised message is returned unchanged.
QString TDataModule1::rewriteStoreMessage(const QString& message, const QString& f,
                                          const QString& m) {
    if (message.contains(QLatin1String("Key violation")) &&
        message.contains(QLatin1String("Index:")))
        return QStringLiteral("Нарушение уникального ключа ") + f + QStringLiteral(".\n") + m;
    if (message.startsWith(QLatin1String("Key violation.")))
        return QStringLiteral("Нарушение первичного ключа ") + f + QStringLiteral(".\n") + m;
    if (message.contains(QLatin1String("Master has detail records. Cannot delete or modify")))
        return QStringLiteral(
            "Запись главной таблицы имеет подчиненные записи в в других таблицах. "
            "Ее удаление или изменение запрещено");
    if (message.contains(QLatin1String("Field value out of lookup table range")))
        return QStringLiteral("Значение поля таблицы выходит за пределы диапазона значений таблицы "
                              "для просмотра");
    if (message.contains(QLatin1String("Master record missing")))
        return QStringLiteral("Нарушение ссылочной целостности связанных таблиц");
    return message;
}

// ---------------------------------------------------------------- generic rules

void TDataModule1::checkRequired(View& v) {
    // Every column must be filled except calculated ones and Kod and Kod0. The first null column
    // refuses the post.
    for (int i = 0; i < v.fieldCount(); ++i) {
        Field f = v.field(i);
        if (f.isCalculated() || f.name() == QLatin1String("Kod") ||
            f.name() == QLatin1String("Kod0"))
            continue;
        if (f.isNull())
            refuse(QStringLiteral("Заполнение всех полей таблицы обязательно."));
    }
}

// Makes checkRequired a before-post rule of the view.
void TDataModule1::requireAll(View& v) {
    chain(v.beforePost, [this](View& w) { checkRequired(w); });
}

// The inclusion flag must be exactly "+" or "-"; any other text refuses the post.
void TDataModule1::checkInclusion(View& v, const QString& flag) {
    const QString s = v[flag].asString();
    if (s != QLatin1String("+") && s != QLatin1String("-"))
        refuse(QStringLiteral("Ошибка. Поле \"Вкл.\" может принимать только два значения - \"+\" "
                              "или \"-\"."));
}

// A view without a master always passes. Otherwise the operation is refused when the master is
// empty (only if onEmptyMaster is set) or still being edited. The message is shown here, but the
// result is only returned; the caller decides whether to abort.
bool TDataModule1::checkGuard(View& v, const GuardRule& g) {
    View* master = v.master();
    if (!master)
        return true;
    if (g.onEmptyMaster && master->isEmpty()) {
        m_prompter.error(QStringLiteral("Перед вставкой записи в таблицу \"") + g.detailTitle +
                         QStringLiteral("\" добавьте хотя бы одну запись в таблицу \"") +
                         g.masterTitle + QStringLiteral("\"."));
        return false;
    }
    if (master->isEditing()) {
        m_prompter.error(
            QStringLiteral("Перед выполнением операции завершите работу с таблицей \"") +
            g.masterTitle +
            QStringLiteral("\", сохранив или отменив в ней изменения (кнопка \"V\" "
                           "или кнопка \"Х\" навигатора)."));
        return false;
    }
    return true;
}

// The rule is copied into the handler. A failed check becomes Abort. Inserts and edits are always
// guarded; deletes are guarded only when onDelete is set.
void TDataModule1::installGuard(View& v, const GuardRule& g) {
    auto h = [this, g](View& w) {
        if (!checkGuard(w, g))
            throw Abort{};
    };
    chain(v.beforeInsert, h);
    chain(v.beforeEdit, h);
    if (g.onDelete)
        chain(v.beforeDelete, h);
}

void TDataModule1::installUnique(View& v, std::function<QString(View&)> f,
                                 std::function<QString(View&)> m) {
    // This assignment replaces, rather than chains, the general post-error handler that
    // installRules sets on every view first. It must therefore be called after that handler is
    // set.
    v.onPostError = [this, f, m](View& w, const DbError& e) {
        // Store failures that are not a refusal of the row still end the whole operation.
        if (!e.isRowRefusal())
            return View::ErrorAction::Fail;
        // f and m are called only for a key violation, on the row's current values, so the message
        // names the duplicate value just typed.
        if (e.kind() == DbError::Kind::KeyViolation)
            m_prompter.error(rewriteStoreMessage(e.message(), f(w), m(w)));
        else
            m_prompter.error(rewriteStoreMessage(e.message(), QString(), QString()));
        return View::ErrorAction::Abort;
    };
}

// The table's cascade list names its detail tables. A table with none gets no handler.
void TDataModule1::installCascade(View& v) {
    const QStringList details = v.table().cascade;
    if (details.isEmpty())
        return;
    chain(v.beforeDelete, [this, details](View& master) {
        for (const QString& name : details) {
            View* d = m_byName.value(name.toLower());
            if (!d) {
                // A table of bulk rows the module does not open (an imported year's hours): its
                // rows and their own details go by statement, in the delete's transaction.
                if (const TableDef* t = findTable(name))
                    deleteDetailRows(*t, QStringLiteral("?"), {master.currentKey()});
                continue;
            }
            // One detail row at a time from the first, each running its own rules and cascade.
            // The rows are going away: a guard on leaving a row (a schedule of a book not yet
            // built) must not stand in the way of deleting it.
            std::function<void(View&)> guard = std::exchange(d->beforeScroll, nullptr);
            // Puts the detail's scroll handler back when the scope ends, including when remove
            // fails and Abort unwinds through here.
            struct Restore {
                View* v;
                std::function<void(View&)>& g;
                ~Restore() { v->beforeScroll = std::move(g); }
            } restore{d, guard};
            // Always deletes from the first row until the view is empty. A failed removal aborts
            // the master's delete, leaving the remaining detail rows in place.
            while (!d->isEmpty()) {
                d->first();
                if (!d->remove())
                    throw Abort{};
            }
        }
    });
}

// Deletes the rows of t whose Kod0 is in masterKeys. masterKeys is an SQL fragment: "?" at the top
// level, or a subselect from the level above. The details of t are deleted first, recursively,
// with a subselect of t's own keys, so every row goes before the rows it depends on. The same
// binds serve every level, because only the innermost "?" takes a value. Example: for master key
// 5, table C under B runs DELETE FROM C WHERE Kod0 IN (SELECT Kod FROM B WHERE Kod0 IN (?)) before
// DELETE FROM B WHERE Kod0 IN (?).
void TDataModule1::deleteDetailRows(const TableDef& t, const QString& masterKeys,
                                    const QVariantList& binds) {
    const QString mine =
        QStringLiteral("SELECT \"Kod\" FROM \"%1\" WHERE \"Kod0\" IN (%2)").arg(t.name, masterKeys);
    for (const QString& d : t.cascade)
        if (const TableDef* detail = findTable(d))
            deleteDetailRows(*detail, mine, binds);
    m_store.exec(
        QStringLiteral("DELETE FROM \"%1\" WHERE \"Kod0\" IN (%2)").arg(t.name, masterKeys), binds);
}

// ---------------------------------------------------------------- special rules

void TDataModule1::invalidateSchedule(View& schedule, bool ac) {
    if (schedule.isEmpty())
        return;
    static const QStringList figures = {QStringLiteral("Wp_sut"), QStringLiteral("Pnom30min"),
                                        QStringLiteral("Pmax10min"), QStringLiteral("Ppik")};
    // A row whose figures are already all empty is left alone, so no needless edit and post
    // happen.
    bool filled = false;
    for (const QString& c : figures)
        filled = filled || !schedule[c].isNull();
    if (!filled)
        return;
    // A row that cannot enter editing is left as it is.
    if (!schedule.edit())
        return;
    for (const QString& c : figures)
        schedule[c].clear();
    // Only the AC book has the ClearSinus column; it is reset along with the figures.
    if (ac)
        schedule[QStringLiteral("ClearSinus")].setBoolean(false);
    schedule.post();
}

// Refuses while the current schedule has consumers but any of its four figures is still empty. It
// is installed on leaving a section or schedule row, so the user must build the schedule before
// moving on. It is off when m_scheduleBuildCheck is false.
void TDataModule1::checkScheduleCalculated(View& schedules, View& sections, View& consumers) {
    if (!m_scheduleBuildCheck || schedules.isEmpty() || consumers.isEmpty())
        return;
    static const QStringList figures = {QStringLiteral("Wp_sut"), QStringLiteral("Pnom30min"),
                                        QStringLiteral("Pmax10min"), QStringLiteral("Ppik")};
    for (const QString& c : figures)
        if (schedules[c].isNull())
            refuse(QStringLiteral("Пожалуйста, выполните расчет суточного графика \"") +
                   schedules[QStringLiteral("Name")].asString() + QStringLiteral("\" раздела \"") +
                   sections[QStringLiteral("Razdel")].asString() +
                   QStringLiteral("\" (кнопка со всплывающей подсказкой \"Формирование суточного "
                                  "графика ") +
                   QStringLiteral("и расчет его параметров\" панели инструментов вкладки "
                                  "\"Электроприемники\"), ") +
                   QStringLiteral("а затем приступайте к работе с другими суточными графиками "
                                  "справочника."));
}

// The check depends on the algorithm of the current Controller1 row. MPPT requires every column of
// v. PWM requires the rated voltage, open-circuit voltage and panel power of the rating row: v
// itself when ratingRow is set, otherwise the current Controller2 row. Any other algorithm, or no
// controller row, is not checked.
void TDataModule1::controllerRatingCheck(View& v, bool ratingRow) {
    View& types = tbl(QStringLiteral("Controller1"));
    const QString algorithm =
        types.isEmpty() ? QString() : types[QStringLiteral("Algoritm1")].asString();
    if (algorithm == QLatin1String("MPPT")) {
        checkRequired(v);
        return;
    }
    if (algorithm != QLatin1String("PWM"))
        return;
    View& rating = ratingRow ? v : tbl(QStringLiteral("Controller2"));
    if (rating[QStringLiteral("Uses")].isNull() || rating[QStringLiteral("Uxx_sp")].isNull() ||
        rating[QStringLiteral("Psp")].isNull())
        refuse(QStringLiteral(
            "Заполнение полей \"Uном., В\", \"Uxx.сп, В\" и \"Рсп, Вт\" обязательно."));
    // On a PWM rating row the two MPPT voltages are cleared, with a notice, before the row is
    // saved.
    if (ratingRow &&
        (!v[QStringLiteral("Umppt_min")].isNull() || !v[QStringLiteral("Umppt_max")].isNull())) {
        m_prompter.information(QStringLiteral("Поля \"Umppt_мин., В\" и \"Umppt_макс., В\" для "
                                              "PWM-контроллеров не заполняются."));
        v[QStringLiteral("Umppt_min")].clear();
        v[QStringLiteral("Umppt_max")].clear();
    }
}

// Recomputes B of every month row for every region that has a latitude, using the given day. The
// cursor positions of both views are saved first and restored at the end.
void TDataModule1::recomputeRegionTilts(int day) {
    View& regions = tbl(QStringLiteral("region0"));
    View& months = tbl(QStringLiteral("region1"));
    const Bookmark regionMark = regions.bookmark();
    const Bookmark monthMark = months.bookmark();
    // All month edits share one transaction. A failing post throws before commit, so none of the
    // new tilts are kept.
    Transaction tr(m_store, {&months});
    for (int r = 0; r < regions.recordCount(); ++r) {
        regions.moveTo(r);
        if (regions[QStringLiteral("Fi")].isNull())
            continue;
        const double fi = regions[QStringLiteral("Fi")].asFloat();
        for (int m = 0; m < months.recordCount(); ++m) {
            months.moveTo(m);
            const auto b = optimalTilt(fi, months[QStringLiteral("MonthName")].asString(), day);
            // optimalTilt gives no value for some months (for example a name it does not accept);
            // those months, and months that cannot enter editing, keep their B.
            if (!b || !months.edit())
                continue;
            months[QStringLiteral("B")].setFloat(*b);
            if (!months.post()) {
                throw DbError(DbError::Kind::General,
                              QStringLiteral("Не удалось сохранить угол наклона региона \"%1\".")
                                  .arg(regions[QStringLiteral("Region")].asString()));
            }
        }
    }
    tr.commit();
    regions.gotoBookmark(regionMark);
    months.gotoBookmark(monthMark);
}

// E of a region's month on the plane of its tilt, from the month's horizontal source where the
// region has one (by the monthly method, times the hourly transposition's correction where the
// source is an hourly year); a month without a source keeps its E as typed.
void TDataModule1::derivePlaneRadiation(View& month) {
    // The month is a detail row of the region; its master is dereferenced without a check.
    View& region = *month.master();
    const QString name = month[QStringLiteral("MonthName")].asString();
    const int m = monthIndex(name);
    // monthIndex gives 0 for a name that is not a month. Such a month, a region without a
    // latitude, or a month without a tilt keeps its E.
    if (m == 0 || region.isEmpty() || region[QStringLiteral("Fi")].isNull() ||
        month[QStringLiteral("B")].isNull())
        return;
    // The source is the region2 row of the same region (the month's Kod0) and the same month name.
    // No row, or a null H, keeps E as typed.
    QSqlQuery q = m_store.select(
        QStringLiteral("SELECT H, Kd, Kh FROM region2 WHERE Kod0 = ? AND MonthName = ?"),
        {month[QStringLiteral("Kod0")].value(), name});
    if (!q.next() || q.isNull(0))
        return;
    const std::optional<double> kd =
        q.isNull(1) ? std::nullopt : std::optional<double>(q.value(1).toDouble());
    // A month without an average temperature is computed at 10 degrees.
    const double t =
        month[QStringLiteral("Tsred")].isNull() ? 10.0 : month[QStringLiteral("Tsred")].asFloat();
    // A source without Kh gets a correction of 1, so the monthly result is used as it is.
    const double correction = q.isNull(2) ? 1.0 : q.value(2).toDouble();
    // The result is rounded half-even to two decimals and stored in P.
    month[QStringLiteral("P")].setFloat(roundHalfEven(
        sky::regionPlaneValue(region[QStringLiteral("Fi")].asFloat(), m, q.value(0).toDouble(), kd,
                              month[QStringLiteral("B")].asFloat(), t) *
            correction,
        2));
}

// ---------------------------------------------------------------- the rules of each table

void TDataModule1::installRules() {
    // Every view reports a row the data refuse once, in the user's words, and stays in editing.
    // A failing store (a full disk, a read-only or busy file) ends the whole operation instead:
    // its transaction is gone, and going on row by row would write outside it.
    for (auto& v : m_views)
        v->onPostError = [this](View&, const DbError& e) {
            if (!e.isRowRefusal())
                return View::ErrorAction::Fail;
            m_prompter.error(rewriteStoreMessage(e.message(), QString(), QString()));
            return View::ErrorAction::Abort;
        };

    // Makes a message producer that ignores the row and returns a fixed text.
    const auto text = [](const QString& s) { return [s](View&) { return s; }; };
    // Makes a message producer of prefix, the column's quoted value and a full stop. For example,
    // a Region of X gives the prefix followed by "X".
    const auto inTable = [](const QString& prefix, const QString& column) {
        return [prefix, column](View& v) {
            return prefix + quotedValue(v, column) + QStringLiteral(".");
        };
    };
    // Used as the field part of the duplicate-key message for every maker table.
    const QString fCompany = QStringLiteral("по полю \"Компания-производитель\"");
    const auto mCompany = inTable(
        QStringLiteral("В таблице \"Компании\" уже имеется запись с наименованием компании "),
        QStringLiteral("Company"));

    // Regions.
    {
        // Regions: all columns required, a unique name, a question before losing variants, then
        // the cascade to the region's rows.
        View& r0 = tbl(QStringLiteral("region0"));
        requireAll(r0);
        installUnique(r0, text(QStringLiteral("по полю \"Регион\"")),
                      inTable(QStringLiteral("В таблице \"Регионы\" уже имеется запись с "
                                             "наименованием региона "),
                              QStringLiteral("Region")));
        // A variant keeps the name of its region and looks the region up by it at the next
        // recalculation: deleting or renaming a region that variants name takes it from them.
        const auto askAboutVariants = [this](const QString& region, bool deleting) {
            // Lists each variant that names the region as "project" / "variant". When there are
            // none, the operation goes on without a question; when the user declines, it is
            // aborted.
            QStringList names;
            QSqlQuery q = m_store.select(
                QStringLiteral("SELECT p0.Name, p1.VarName FROM project1 p1 JOIN project0 p0 "
                               "ON p1.Kod0 = p0.Kod WHERE p1.Region = ? ORDER BY p0.Kod, p1.Kod"),
                {region});
            while (q.next())
                names << QStringLiteral("\"") + q.value(0).toString() + QStringLiteral("\" / \"") +
                             q.value(1).toString() + QStringLiteral("\"");
            if (names.isEmpty())
                return;
            if (!m_prompter.question(
                    QStringLiteral("Регион \"") + region +
                    QStringLiteral("\" указан в вариантах расчета: ") +
                    names.join(QStringLiteral(", ")) + QStringLiteral(". После ") +
                    (deleting ? QStringLiteral("удаления") : QStringLiteral("переименования")) +
                    QStringLiteral(" региона эти варианты при следующем пересчете останутся без "
                                   "региона. Продолжить?")))
                throw Abort{};
        };
        // Chained before installCascade below, so the question is asked before any detail row is
        // deleted.
        chain(r0.beforeDelete, [askAboutVariants](View& v) {
            askAboutVariants(v[QStringLiteral("Region")].asString(), true);
        });
        chain(r0.beforePost, [askAboutVariants](View& v) {
            // Only edits of a positioned row are checked, so inserts never ask.
            if (v.state() != ViewState::Edit || v.recNo() < 0)
                return;
            // The stored value of the row at its record number is the name before this edit. It is
            // compared with the edited field. An empty former name asks nothing.
            const QString before =
                v.valueAt(v.recNo(), v.field(QStringLiteral("Region")).index()).toString();
            if (!before.isEmpty() && before != v[QStringLiteral("Region")].asString())
                askAboutVariants(before, false);
        });
        installCascade(r0);
        // In automatic mode, a saved region with a latitude recomputes B of every month row in the
        // months view.
        chain(r0.afterPost, [this](View& v) {
            View& months = tbl(QStringLiteral("region1"));
            if (optimUgolRejim() != 0 || v[QStringLiteral("Fi")].isNull() || months.isEmpty())
                return;
            const Bookmark mark = months.bookmark();
            const double fi = v[QStringLiteral("Fi")].asFloat();
            const int day = optimUgolDay();
            Transaction tr(m_store, {&months});
            for (int m = 0; m < months.recordCount(); ++m) {
                months.moveTo(m);
                const auto b = optimalTilt(fi, months[QStringLiteral("MonthName")].asString(), day);
                if (!b || !months.edit())
                    continue;
                months[QStringLiteral("B")].setFloat(*b);
                // Returning before commit leaves the transaction uncommitted.
                if (!months.post())
                    return; // the transaction guard cancels the row and puts every month back
            }
            tr.commit();
            months.gotoBookmark(mark);
        });

        // Region months may not be added, edited or deleted while the region table is empty or
        // being edited.
        View& r1 = tbl(QStringLiteral("region1"));
        installGuard(
            r1, {QStringLiteral("Характеристики региона"), QStringLiteral("Регионы"), true, true});
        // In automatic mode only the month, E and temperature are required, because B is computed
        // below. Otherwise every column is required.
        chain(r1.beforePost, [this](View& v) {
            const bool automatic = optimUgolRejim() == 0;
            if (automatic) {
                if (v[QStringLiteral("MonthName")].isNull() || v[QStringLiteral("P")].isNull() ||
                    v[QStringLiteral("Tsred")].isNull())
                    refuse(QStringLiteral("Ошибка. Заполнение полей \"Месяц\", "
                                          "\"Е, кВт*ч/(м2*день)\" и \"Tср., град.\" обязательно."));
            } else {
                checkRequired(v);
            }
            const QString month = v[QStringLiteral("MonthName")].asString();
            // An empty month name passes this test; a name that is not a month is refused.
            if (!month.isEmpty() && monthIndex(month) == 0)
                refuse(QStringLiteral("Ошибка. \"") + month +
                       QStringLiteral("\" - не название месяца. Допустимы названия от \"январь\" "
                                      "до \"декабрь\"."));
            View& region = *v.master();
            // The automatic tilt comes from the region's latitude and the configured day. It is
            // set before E is derived, so E uses the new B.
            if (automatic && !region.isEmpty() && !region[QStringLiteral("Fi")].isNull())
                v[QStringLiteral("B")].setFloat(
                    *optimalTilt(region[QStringLiteral("Fi")].asFloat(), month, optimUgolDay()));
            // May overwrite P with the value derived from the region's horizontal source.
            derivePlaneRadiation(v);
        });
        installUnique(r1, text(QStringLiteral("по полю \"Месяц\"")),
                      inTable(QStringLiteral("В таблице \"Характеристики региона\" уже имеется "
                                             "запись с наименованием месяца "),
                              QStringLiteral("MonthName")));

        // The horizontal sources: a month once, a month name, the radiation given; a source
        // written makes its month's E again.
        View& r2 = tbl(QStringLiteral("region2"));
        installGuard(r2, {QStringLiteral("Горизонтальная радиация региона"),
                          QStringLiteral("Регионы"), true, true});
        // A source row needs a real month name and a horizontal radiation H.
        chain(r2.beforePost, [this](View& v) {
            const QString month = v[QStringLiteral("MonthName")].asString();
            if (monthIndex(month) == 0)
                refuse(QStringLiteral("Ошибка. \"") + month +
                       QStringLiteral("\" - не название месяца. Допустимы названия от \"январь\" "
                                      "до \"декабрь\"."));
            if (v[QStringLiteral("H")].isNull())
                refuse(QStringLiteral("Ошибка. Заполнение поля \"H\" (радиация на "
                                      "горизонтальную площадку) обязательно."));
        });
        // Re-posting the month row of the same name runs its before-post rules, which derive its E
        // again from the source just saved. The months cursor is put back afterwards.
        chain(r2.afterPost, [this](View& v) {
            View& months = tbl(QStringLiteral("region1"));
            const Bookmark mark = months.bookmark();
            if (months.locate(QStringLiteral("MonthName"),
                              v[QStringLiteral("MonthName")].asString()) &&
                months.edit())
                months.post();
            months.gotoBookmark(mark);
        });
        installUnique(r2, text(QStringLiteral("по полю \"Месяц\"")),
                      inTable(QStringLiteral("В таблице \"Горизонтальная радиация региона\" уже "
                                             "имеется запись с наименованием месяца "),
                              QStringLiteral("MonthName")));
    }

    // Equipment makers: required, inclusion flag, unique company, cascade.
    const struct {
        const char* table;
        const char* flag;
    } makers[] = {{"SunPanel0", "UseSP"}, {"akb0", "UseAKB"}, {"Controller0", "UseCtrl"},
                  {"Invert0", "UseInv"},  {"AV0", nullptr},   {"Pr0", nullptr}};
    // Each maker table requires every column, checks its inclusion flag when it has one (AV0 and
    // Pr0 have none), allows one row per company and cascades its deletes.
    for (const auto& mk : makers) {
        View& v = tbl(QString::fromLatin1(mk.table));
        requireAll(v);
        if (mk.flag) {
            const QString flag = QString::fromLatin1(mk.flag);
            chain(v.beforePost, [this, flag](View& w) { checkInclusion(w, flag); });
        }
        installUnique(v, text(fCompany), mCompany);
        installCascade(v);
    }

    // Equipment types and their details.
    const struct {
        const char* table;
        const char* flag; // inclusion flag or nullptr
        bool required;
        const char* detailTitle;
        const char* masterTitle;
        bool guardOnDelete;
        const char* f;
        const char* m;
        const char* column;
    } details[] = {
        {"SunPanel1", "UseSP", true, "Солнечные панели", "Компании", true, "по полю \"Тип\"",
         "В таблице \"Солнечные панели\" уже имеется запись с наименованием типа солнечной панели ",
         "Tip"},
        {"akb1", "UseAKB", true, "Типы аккумуляторов", "Компании", true,
         "по полю \"Тип (технология)\"",
         "В таблице \"Типы аккумуляторов\" уже имеется запись с наименованием типа (технологии "
         "изготовления) аккумулятора ",
         "Tip"},
        {"akb2", "UseAKB", true, "Аккумуляторы", "Типы аккумуляторов", true,
         "по полю \"Наименование\"",
         "В таблице \"Аккумуляторы\" уже имеется запись с наименованием аккумулятора ", "Name"},
        {"Controller1", "UseCtrl", true, "Контроллеры", "Компании", true, "по полю \"Тип\"",
         "В таблице \"Контроллеры\" уже имеется запись с наименованием типа контроллера ", "Tip"},
        {"Controller2", nullptr, false, "Мощности СП", "Контроллеры", false, "по полю \"Uном., В\"",
         "В таблице \"Мощности СП\" уже имеется запись с номинальным напряжением системы ", "Uses"},
        {"Controller4", nullptr, false, "Типы АБ", "Мощности СП", false, "по полю \"Тип АБ\"",
         "В таблице \"Типы АБ\" уже имеется запись с типом (технологией изготовления) "
         "аккумуляторной батареи ",
         "TipAKB"},
        {"Invert1", "UseInv", true, "Инверторы", "Компании", false, "по полю \"Тип\"",
         "В таблице \"Инверторы\" уже имеется запись с наименованием типа инвертора ", "Name"},
        {"AV1", nullptr, true, "Автоматические выключатели", "Компании", true, "по полю \"Тип\"",
         "В таблице \"Автоматические выключатели\" уже имеется запись с наименованием типа "
         "автоматического выключателя ",
         "Name"},
        {"AV2", nullptr, true, "Параметры инверторов", "Автоматические выключатели", true,
         "по полю \"Uсэс, В\"",
         "В таблице \"Параметры инверторов\" уже имеется запись с номинальным напряжением "
         "солнечной электростанции ",
         "Uses"},
        {"Pr1", nullptr, true, "Предохранители", "Компании", true, "по полю \"Тип предохранителя\"",
         "В таблице \"Предохранители\" уже имеется запись с наименованием типа предохранителя ",
         "Name"},
        {"Pr2", nullptr, true, "Параметры инверторов", "Предохранители", true,
         "по полю \"Uсэс, В\"",
         "В таблице \"Параметры инверторов\" уже имеется запись с номинальным напряжением "
         "солнечной электростанции ",
         "Uses"},
        {"sKab_inv1", nullptr, true, "Данные проводов (кабелей)", "Мощности инверторов", false,
         "по полю \"Uаб, В\"",
         "В таблице \"Данные проводов (кабелей)\" уже имеется запись с номинальным напряжением "
         "аккумуляторной батареи ",
         "Uakb"},
        {"akb_zaryad", nullptr, true, "Напряжение АБ", "Типы АБ", true, "по полю \"Зарядка АБ, %\"",
         "В таблице \"Напряжение АБ\" уже имеется запись со значением уровня заряда аккумуляторной "
         "батареи ",
         "Zaryad"},
        {"sTempAB1", nullptr, true, "Температура эксплуатации АБ", "Помещения", true,
         "по полю \"Месяц\"",
         "В таблице \"Температура эксплуатации АБ\" уже имеется запись с наименованием месяца ",
         "MonthName"},
    };
    // Each type table is guarded by its master, optionally requires every column, checks its
    // inclusion flag, reports a duplicate by its column and cascades its deletes.
    for (const auto& d : details) {
        View& v = tbl(QString::fromUtf8(d.table));
        installGuard(v, {QString::fromUtf8(d.detailTitle), QString::fromUtf8(d.masterTitle), true,
                         d.guardOnDelete});
        if (d.required)
            requireAll(v);
        if (d.flag) {
            const QString flag = QString::fromLatin1(d.flag);
            chain(v.beforePost, [this, flag](View& w) { checkInclusion(w, flag); });
        }
        installUnique(v, text(QString::fromUtf8(d.f)),
                      inTable(QString::fromUtf8(d.m), QString::fromLatin1(d.column)));
        installCascade(v);
    }
    // Inverters with chargers: kept for reference only, with the guards and cascades of a catalog.
    {
        // Makers and types are guarded and cascaded. Only the makers require every column.
        View& makers = tbl(QStringLiteral("Inv_zu0"));
        requireAll(makers);
        installCascade(makers);
        View& types = tbl(QStringLiteral("Inv_zu1"));
        installGuard(types, {QStringLiteral("Инверторы с зарядными устройствами"),
                             QStringLiteral("Компании"), true, true});
        installCascade(types);
        installGuard(tbl(QStringLiteral("Inv_zu2")),
                     {QStringLiteral("Типы АКБ"),
                      QStringLiteral("Инверторы с зарядными устройствами"), true, true});
    }
    // The controller checks come after the type rules in each chain. Controller2 and Controller4
    // are marked as not requiring every column, so the MPPT case does that through
    // controllerRatingCheck.
    chain(tbl(QStringLiteral("Controller2")).beforePost,
          [this](View& v) { controllerRatingCheck(v, true); });
    chain(tbl(QStringLiteral("Controller4")).beforePost,
          [this](View& v) { controllerRatingCheck(v, false); });

    // Plain catalogs: required columns and a unique value.
    const struct {
        const char* table;
        const char* f;
        const char* m;
        const char* column;
    } plain[] = {
        {"kl", "по полю \"S, мм2\"",
         "В таблице данных уже имеется запись с сечением жилы провода (кабеля) ", "Sech"},
        {"sKab_inv0", "по полю \"Ринв., Вт\"",
         "В таблице мощностей инверторов уже имеется запись с номинальной мощностью инвертора ",
         "Pinv"},
        {"perem", "по полю \"S, мм2\"",
         "В таблице \"Аккумуляторные перемычки\" уже имеется запись с сечением жилы перемычки ",
         "Sech"},
        {"mc", "по полю \"Тип\"",
         "В таблице \"Коннекторы линейные\" уже имеется запись с типом коннектора ", "Tip"},
        {"mc_y", "по полю \"Тип\"",
         "В таблице \"Коннекторы-разветвители\" уже имеется запись с типом коннектора ", "Tip"},
        {"akb_zaryad0", "по полю \"Тип АБ\"",
         "В таблице \"Типы АБ\" уже имеется запись с типом (технологией изготовления) "
         "аккумуляторной "
         "батареи ",
         "TipAKB"},
        {"Ktemp", "по полю \"Т, град. С\"",
         "В таблице \"Коэффициенты\" уже имеется запись с температурой окружающей среды ", "T"},
        {"Ktemp1", "по полю \"Т, град. С\"",
         "В таблице \"Коэффициенты\" уже имеется запись с температурой окружающей среды ", "T"},
    };
    // Plain catalogs have no master: every column is required, duplicates are reported by one
    // column, and deletes cascade.
    for (const auto& p : plain) {
        View& v = tbl(QString::fromLatin1(p.table));
        requireAll(v);
        installUnique(v, text(QString::fromUtf8(p.f)),
                      inTable(QString::fromUtf8(p.m), QString::fromLatin1(p.column)));
        installCascade(v);
    }
    // Both coefficient tables treat the pair of orientation and tilt angles as the duplicate key,
    // and quote both in the message.
    for (const char* name : {"Kproiz", "Kproiz1"}) {
        View& v = tbl(QString::fromLatin1(name));
        requireAll(v);
        installUnique(
            v, text(QStringLiteral("по полям \"Ао, град.\", \"Ан, град.\"")), [](View& w) {
                return QStringLiteral(
                           "В таблице уже имеется запись со значениями углов ориентации и "
                           "наклона солнечных панелей соответственно ") +
                       w[QStringLiteral("UgolOrient")].asString() + QStringLiteral(" и ") +
                       w[QStringLiteral("UgolNakl")].asString() + QStringLiteral(" градусов.");
            });
    }
    {
        View& v = tbl(QStringLiteral("Kproiz2"));
        requireAll(v);
        installUnique(v, text(QStringLiteral("по полю \"А, град.\"")), [](View& w) {
            return QStringLiteral("В таблице уже имеется запись со значением угла отклонения "
                                  "солнечных лучей ") +
                   w[QStringLiteral("Ugol")].asString() + QStringLiteral(" градусов.");
        });
    }
    // Both consumer catalogs report a duplicate by name, rated power and starting-current ratio
    // together.
    for (const char* name : {"sEP", "sEP12"}) {
        View& v = tbl(QString::fromLatin1(name));
        requireAll(v);
        installUnique(v,
                      text(QStringLiteral("по полям \"Наименование\", \"Рном., Вт\", "
                                          "\"Iпуск./Iном.\"")),
                      [](View& w) {
                          return QStringLiteral("В таблице \"Электроприемники\" уже имеется запись "
                                                "с электроприемником \"") +
                                 w[QStringLiteral("Name")].asString() +
                                 QStringLiteral("\" (номинальная мощность ") +
                                 w[QStringLiteral("Pnom")].asString() + QStringLiteral(" Вт, ") +
                                 QStringLiteral("отношение пускового тока к номинальному ") +
                                 w[QStringLiteral("Ip_In")].asString() + QStringLiteral(").");
                      });
    }

    // Rooms.
    {
        View& v = tbl(QStringLiteral("sTempAB0"));
        requireAll(v);
        installCascade(v);
    }

    // Day-light hours: twelve fixed rows.
    for (const char* name : {"sSun_day", "sSun_day_def"}) {
        // Rows cannot be added or deleted, only edited. A saved row needs a sunset strictly later
        // than its sunrise, and a missing time also refuses.
        View& v = tbl(QString::fromLatin1(name));
        const QString second = QStringLiteral("Разрешается редактирование всех полей имеющихся "
                                              "записей, кроме поля \"Месяц\".");
        chain(v.beforeInsert, [this, second](View&) {
            refuse(QStringLiteral("Добавление записей в таблицу запрещено.\n") + second);
        });
        chain(v.beforeDelete, [this, second](View&) {
            refuse(QStringLiteral("Удаление записей из таблицы запрещено.\n") + second);
        });
        chain(v.beforePost, [this](View& w) {
            if (w[QStringLiteral("Zakat10")].isNull() || w[QStringLiteral("Voshod10")].isNull() ||
                !(w[QStringLiteral("Zakat10")].asFloat() > w[QStringLiteral("Voshod10")].asFloat()))
                refuse(
                    QStringLiteral("Время заката солнца должно быть больше времени его восхода."));
        });
    }

    // Schedule books.
    const QString sectionsTitle = QStringLiteral("Разделы");
    const QString schedulesTitle = QStringLiteral("Суточные графики раздела");
    // A section row needs a section name.
    const auto requireRazdel = [this](View& w) {
        if (w[QStringLiteral("Razdel")].isNull())
            refuse(QStringLiteral("Ошибка. Заполнение поля \"Раздел\" таблицы обязательно."));
    };
    // A schedule row needs a name.
    const auto requireName = [this](View& w) {
        if (w[QStringLiteral("Name")].isNull())
            refuse(QStringLiteral("Ошибка. Заполнение поля \"Наименование\" таблицы обязательно."));
    };
    for (const char* name : {"sSut", "sSutEP", "sSutEP12"}) {
        View& v = tbl(QString::fromLatin1(name));
        chain(v.beforePost, requireRazdel);
        installCascade(v);
    }
    for (const char* name : {"sSut0", "sSutEP0"}) {
        View& v = tbl(QString::fromLatin1(name));
        installGuard(v, {schedulesTitle, sectionsTitle, true, true});
        chain(v.beforePost, requireName);
        installCascade(v);
    }
    {
        View& v = tbl(QStringLiteral("sSutEP12_0"));
        // With onEmptyMaster off, a schedule may be inserted even when the sections table is
        // empty, so the empty detail title is never shown. Only an edited master stops it.
        installGuard(v, {QString(), sectionsTitle, false, true});
        chain(v.beforePost, [this](View& w) {
            if (w[QStringLiteral("Name")].isNull() || w[QStringLiteral("Unom")].isNull())
                refuse(QStringLiteral("Ошибка. Заполнение полей \"Наименование\" и \"Uном., В\" "
                                      "таблицы обязательно."));
        });
        installCascade(v);
    }
    const struct {
        const char* sections;
        const char* schedules;
        const char* consumers;
        const char* intervals;
        bool ac;
    } books[] = {{"sSutEP", "sSutEP0", "sSutEP1", "sSutEP2", true},
                 {"sSutEP12", "sSutEP12_0", "sSutEP12_1", "sSutEP12_2", false}};
    // Both schedule books, the AC one and the 12-volt one, get the same rules; ac marks the AC
    // book.
    for (const auto& b : books) {
        View& sections = tbl(QString::fromLatin1(b.sections));
        View& schedules = tbl(QString::fromLatin1(b.schedules));
        View& consumers = tbl(QString::fromLatin1(b.consumers));
        View& intervals = tbl(QString::fromLatin1(b.intervals));
        const bool ac = b.ac;
        // The handler holds references to views owned by the module, so it is valid as long as the
        // module exists.
        const auto calculated = [this, &schedules, &sections, &consumers](View&) {
            checkScheduleCalculated(schedules, sections, consumers);
        };
        chain(sections.beforeScroll, calculated);
        chain(schedules.beforeScroll, calculated);
        // Totals are the one-unit value times the count, for example Pnom 60 with Kol_vo 3 gives
        // SPnom 180. A total whose inputs are missing is left as it was.
        chain(consumers.beforePost, [](View& w) {
            for (const auto& [total, one] :
                 {std::pair{QStringLiteral("SPnom"), QStringLiteral("Pnom")},
                  std::pair{QStringLiteral("SPpik"), QStringLiteral("Ppik")}}) {
                if (w[one].isNull() || w[QStringLiteral("Kol_vo")].isNull())
                    continue;
                w[total].setFloat(
                    roundPattern(w[one].asFloat() * w[QStringLiteral("Kol_vo")].asInteger(),
                                 QStringLiteral("0.##")));
            }
        });
        // Any saved or deleted consumer or interval clears the computed figures of the current
        // schedule.
        const auto invalidate = [this, &schedules, ac](View&) {
            invalidateSchedule(schedules, ac);
        };
        chain(consumers.afterPost, invalidate);
        chain(consumers.afterDelete, invalidate);
        installCascade(consumers);
        // A working interval cannot be added before the schedule has a consumer.
        chain(intervals.beforeInsert, [this, &consumers](View&) {
            if (consumers.isEmpty())
                refuse(QStringLiteral("Перед вставкой записи в таблицу \"Время работы\" добавьте "
                                      "хотя бы одну запись в таблицу \"Электроприемники\"."));
        });
        requireAll(intervals);
        chain(intervals.afterPost, invalidate);
        chain(intervals.afterDelete, invalidate);
    }

    // Projects and variants.
    for (const char* name : {"project0", "project1", "proj_inv", "proj_graf0", "proj_graf12_0",
                             "proj_ep0", "proj_ep12_0", "ParVarDef"})
        installCascade(tbl(QString::fromLatin1(name)));

    // A variant saved without its battery cable method or length takes them from the corresponding
    // output columns.
    View& variant = tblProj1();
    chain(variant.beforePost, [](View& v) {
        if (v[QStringLiteral("Sposob_kab_akb")].isNull())
            v[QStringLiteral("Sposob_kab_akb")].setValue(
                v[QStringLiteral("Spos_KL_AKB_Output")].value());
        if (v[QStringLiteral("Lkab_akb")].isNull())
            v[QStringLiteral("Lkab_akb")].setValue(v[QStringLiteral("L_KL_AKB_Output")].value());
    });
    // Copies a column of the current variant into an empty column of v. With no variant row, the
    // column stays empty.
    const auto fillFromVariant = [this](View& v, const QString& column,
                                        const QString& fromVariant) {
        View& var = tblProj1();
        if (v[column].isNull() && !var.isEmpty())
            v[column].setValue(var[fromVariant].value());
    };
    chain(tblProj_Mas().beforePost, [fillFromVariant](View& v) {
        fillFromVariant(v, QStringLiteral("Sposob_kab"), QStringLiteral("Spos_KL_Mas_Ctrl"));
        fillFromVariant(v, QStringLiteral("Lkab"), QStringLiteral("L_KL_Mas_Ctrl"));
        fillFromVariant(v, QStringLiteral("Sposob_kab_akb"), QStringLiteral("Spos_KL_Ctrl_AKB"));
        fillFromVariant(v, QStringLiteral("Lkab_akb"), QStringLiteral("L_KL_Ctrl_AKB"));
    });
    // SumUxx is the number of panels in series times the variant's panel open-circuit voltage, for
    // example 4 × 22.5 = 90. It is cleared when either value or the variant row is missing.
    tblProj_Mas().onCalcFields = [this](View& v) {
        View& var = tblProj1();
        Field sum = v[QStringLiteral("SumUxx")];
        if (v[QStringLiteral("KolPosled")].isNull() || var.isEmpty() ||
            var[QStringLiteral("Voc_SP")].isNull()) {
            sum.clear();
            return;
        }
        sum.setFloat(roundPattern(v[QStringLiteral("KolPosled")].asInteger() *
                                      var[QStringLiteral("Voc_SP")].asFloat(),
                                  QStringLiteral("0.##")));
    };
    chain(tblProj_Inv().beforePost, [fillFromVariant](View& v) {
        fillFromVariant(v, QStringLiteral("Sposob_kab_inv"), QStringLiteral("Spos_KL_AKB_Inv"));
        fillFromVariant(v, QStringLiteral("Lkab_inv"), QStringLiteral("L_KL_AKB_Inv"));
    });
    tblProj_Inv().onCalcFields = [](View& v) {
        // Computes a current as the power column divided by the input voltage.
        const auto current = [&v](const QString& power, const QString& result) {
            Field out = v[result];
            const double u = v[QStringLiteral("Uvh_Inv")].asFloat();
            // A zero input voltage leaves the current empty instead of infinite.
            if (v[QStringLiteral("Uvh_Inv")].isNull() || v[power].isNull() || u == 0) {
                out.clear();
                return;
            }
            // Whole amperes as the pattern "0" writes them: a current of 162,5 A shows 163.
            out.setFloat(roundPattern(v[power].asFloat() / u, QStringLiteral("0")));
        };
        current(QStringLiteral("Pnom_Inv"), QStringLiteral("Inom_Inv"));
        current(QStringLiteral("Pmax_Inv"), QStringLiteral("Imax_Inv"));
        current(QStringLiteral("Ppik_Inv"), QStringLiteral("Ipik_Inv"));
    };
    // Unlike the schedule book's consumers, these totals are not rounded, and they are cleared
    // when the count or the unit value is missing.
    for (const char* name : {"proj_ep0", "proj_ep12_0"})
        chain(tbl(QString::fromLatin1(name)).beforePost, [](View& v) {
            const Field n = v[QStringLiteral("Kol_vo")];
            for (const auto& [total, one] :
                 {std::pair{QStringLiteral("SPnom"), QStringLiteral("Pnom")},
                  std::pair{QStringLiteral("SPpik"), QStringLiteral("Ppik")}}) {
                if (n.isNull() || v[one].isNull())
                    v[total].clear();
                else
                    v[total].setFloat(n.asInteger() * v[one].asFloat());
            }
        });
    const struct {
        const char* consumers;
        const char* intervals;
    } periods[] = {{"proj_ep0", "proj_ep1"}, {"proj_ep12_0", "proj_ep12_1"}};
    for (const auto& p : periods) {
        View& consumers = tbl(QString::fromLatin1(p.consumers));
        View& intervals = tbl(QString::fromLatin1(p.intervals));
        // Intervals of a project's period cannot be added before it has a consumer.
        chain(intervals.beforeInsert, [this, &consumers](View&) {
            if (consumers.isEmpty())
                refuse(QStringLiteral("Перед вставкой записи в таблицу \"Время работы\" добавьте "
                                      "хотя бы одну запись в таблицу \"Электроприемники\"."));
        });
        // A saved interval needs both times, with T2 strictly greater than T1.
        chain(intervals.beforePost, [this](View& v) {
            if (v[QStringLiteral("T1")].isNull() || v[QStringLiteral("T2")].isNull() ||
                !(v[QStringLiteral("T2")].asFloat() > v[QStringLiteral("T1")].asFloat()))
                refuse(QStringLiteral("Значение поля \"Т1, час.\" должно быть меньше значения поля "
                                      "\"Т2, час.\"."));
        });
    }
    // Installed last, so the price handlers run after every other rule on the same views: a post
    // refused earlier never reaches them.
    installPriceRules(*this);
}

} // namespace ses
