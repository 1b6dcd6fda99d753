#include "indexed_table.h"

#include "database_error.h"

namespace db {

QString quoteIdentifier(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

QString tuple(const QStringList& fields) {
    QStringList quoted;
    for (const QString& f : fields) quoted << (f == QLatin1String("rowid") ? f : quoteIdentifier(f));
    return QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString placeholders(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
    return QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace

IndexedTable::IndexedTable(Database& db, const QString& table, const QString& index)
    : db_(db), table_(table), index_(index) {
    const Database::IndexInfo& info = db_.indexInfo(index);
    if (info.keys.isEmpty() || info.table != table) {
        throw DatabaseError(
            QStringLiteral("データベースファイルに表「%1」の索引「%2」がありません。").arg(table, index));
    }
    if (info.descending) {
        throw DatabaseError(QStringLiteral("索引「%1」は降順のキーを持つため使えません。").arg(index));
    }
    keys_ = info.keys;
    columns_ = db_.columns(table);
}

QString IndexedTable::orderBy(bool descending) const {
    QStringList terms;
    const QString dir = descending ? QStringLiteral(" DESC") : QString();
    for (const QString& k : keys_) terms << quoteIdentifier(k) + dir;
    terms << QStringLiteral("rowid") + dir;
    return terms.join(QStringLiteral(", "));
}

void IndexedTable::readOne(const QString& where, const QVariantList& params, bool descending) {
    const QString sql = QStringLiteral("SELECT rowid AS \"__rowid\", * FROM %1 WHERE %2 ORDER BY %3 LIMIT 1")
                            .arg(quoteIdentifier(table_), where, orderBy(descending));
    Statement stmt(db_, sql, params);
    deleted_ = false;
    if (!stmt.step()) {
        positioned_ = false;
        current_ = Row();
        return;
    }
    current_ = stmt.row();
    positioned_ = true;
    rowid_ = current_.integer(QStringLiteral("__rowid"));
    keyTuple_ = currentKeyTuple();
}

QVariantList IndexedTable::currentKeyTuple() const {
    QVariantList keys;
    for (const QString& k : keys_) keys << current_.value(k);
    return keys;
}

void IndexedTable::seek(const QString& comparison, const QVariantList& keyValues) {
    if (keyValues.isEmpty() || keyValues.size() > keys_.size()) {
        throw DatabaseError(QStringLiteral("索引「%1」の検索キーの数が正しくありません。").arg(index_));
    }
    static const QStringList kComparisons = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="),
                                             QStringLiteral(">"), QStringLiteral("<")};
    if (!kComparisons.contains(comparison)) {
        throw DatabaseError(QStringLiteral("検索の比較「%1」は使えません。").arg(comparison));
    }
    cancelUpdate();
    const QStringList used = keys_.mid(0, keyValues.size());
    const QString where = tuple(used) + QLatin1Char(' ') + comparison + QLatin1Char(' ') +
                          placeholders(static_cast<int>(keyValues.size()));
    const bool backwards = comparison.startsWith(QLatin1Char('<'));
    readOne(where, keyValues, backwards);
    noMatch_ = !positioned_;
}

void IndexedTable::moveFirst() {
    cancelUpdate();
    readOne(QStringLiteral("1"), {}, false);
}

void IndexedTable::moveNext() {
    cancelUpdate();
    if (!positioned_ && !deleted_) return;
    QVariantList params = keyTuple_;
    params << rowid_;
    readOne(tuple(keys_ + QStringList{QStringLiteral("rowid")}) + QStringLiteral(" > ") +
                placeholders(static_cast<int>(params.size())),
            params, false);
}

void IndexedTable::movePrevious() {
    cancelUpdate();
    if (!positioned_ && !deleted_) return;
    QVariantList params = keyTuple_;
    params << rowid_;
    readOne(tuple(keys_ + QStringList{QStringLiteral("rowid")}) + QStringLiteral(" < ") +
                placeholders(static_cast<int>(params.size())),
            params, true);
}

const Row& IndexedTable::row() const {
    if (!positioned_) {
        throw DatabaseError(QStringLiteral("表「%1」に現在の行がありません。").arg(table_));
    }
    return current_;
}

void IndexedTable::addNew() {
    pending_.clear();
    pendingOrder_.clear();
    buffer_ = Buffer::Adding;
}

void IndexedTable::edit() {
    row();  // there must be a current row
    pending_.clear();
    pendingOrder_.clear();
    buffer_ = Buffer::Editing;
}

void IndexedTable::setValue(const QString& field, const QVariant& value) {
    if (buffer_ == Buffer::None) {
        throw DatabaseError(QStringLiteral("表「%1」は編集中ではありません。").arg(table_));
    }
    if (!columns_.contains(field)) {
        throw DatabaseError(QStringLiteral("表「%1」に項目「%2」がありません。").arg(table_, field));
    }
    if (!pending_.contains(field)) pendingOrder_ << field;
    pending_.insert(field, value);
}

void IndexedTable::cancelUpdate() {
    buffer_ = Buffer::None;
    pending_.clear();
    pendingOrder_.clear();
}

void IndexedTable::update() {
    if (buffer_ == Buffer::None) {
        throw DatabaseError(QStringLiteral("表「%1」は編集中ではありません。").arg(table_));
    }
    QVariantList params;
    for (const QString& f : pendingOrder_) params << pending_.value(f);
    if (buffer_ == Buffer::Adding) {
        QStringList fields;
        for (const QString& f : pendingOrder_) fields << quoteIdentifier(f);
        const QString sql = pendingOrder_.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table_))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                      .arg(quoteIdentifier(table_), fields.join(QStringLiteral(", ")),
                                           placeholders(static_cast<int>(params.size())));
        db_.execute(sql, params);
        cancelUpdate();
        return;
    }
    if (!pendingOrder_.isEmpty()) {
        QStringList sets;
        for (const QString& f : pendingOrder_) sets << quoteIdentifier(f) + QStringLiteral(" = ?");
        params << rowid_;
        db_.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                        .arg(quoteIdentifier(table_), sets.join(QStringLiteral(", "))),
                    params);
    }
    cancelUpdate();
    refreshCurrent();
}

void IndexedTable::refreshCurrent() { readOne(QStringLiteral("rowid = ?"), {rowid_}, false); }

void IndexedTable::remove() {
    row();
    cancelUpdate();
    db_.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(table_)), {rowid_});
    positioned_ = false;
    deleted_ = true;
    current_ = Row();
}

}  // namespace db
