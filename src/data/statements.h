#pragma once
// Writes through the engine's own statements: each text compiled once and kept for the life of
// the store's connection (EngineQuery keeps its statements the same way), the values bound as
// values. For what runs once per row: a view's insert, update and delete, the copies.

#include <QString>
#include <QVariant>

namespace ses {

class Store;

// The outcome of one write: the rowid of an insert, or the engine's own message and code of a
// refusal, for the caller to tell a duplicate key from a failure.
struct WriteResult {
    bool ok = true;
    qint64 rowid = -1;
    QString message;
    int code = 0;
};

// Runs one INSERT, UPDATE or DELETE (null, whole numbers, doubles and texts bound; an empty text
// is null, as the views store it). Nothing is written in autocommit after the engine dropped the
// transaction around it (DbError). A refused row does not throw: see failWrite.
WriteResult engineWrite(Store& store, const QString& sql, const QVariantList& binds);
// The same, throwing DbError as every statement of the store does; returns the rowid.
qint64 engineWriteOrFail(Store& store, const QString& sql, const QVariantList& binds);
// Throws the failure of a write as the user must be told it.
[[noreturn]] void failWrite(Store& store, const WriteResult& result, const QString& sql);

// How many rows the store's connection has inserted, changed or deleted since it opened: equal
// figures at two moments mean nothing was written in between (a single user works on the data).
qint64 changedRows(Store& store);

// Finalizes the statements kept for a store whose connection closes.
void forgetStatements(const Store* store);

} // namespace ses
