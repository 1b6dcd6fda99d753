#include "bulk_rows.h"

namespace records::detail {

QString updateByRowidSql(const QString& table, const QStringList& fields) {
    QStringList sets;
    for (const QString& f : fields) sets << db::quoteIdentifier(f) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
        .arg(db::quoteIdentifier(table), sets.join(QStringLiteral(", ")));
}

QString wholeIndexSql(db::Database& db, const QString& index) {
    const db::Database::IndexInfo& info = db.indexInfo(index);
    QStringList order;
    for (const QString& key : info.keys)
        order << db::quoteIdentifier(key) + (info.descending ? QStringLiteral(" DESC") : QString());
    order << QStringLiteral("rowid");
    return QStringLiteral("SELECT * FROM %1 ORDER BY %2")
        .arg(db::quoteIdentifier(info.table), order.join(QStringLiteral(", ")));
}

bool addUnderNextFreeNumber(db::Database& db, const QString& counterName,
                            const std::function<bool(qint16)>& insertUnder) {
    for (;;) {
        const IssueResult issued = issueNextNumber(db, counterName);
        const qint16* number = std::get_if<qint16>(&issued);
        if (!number) return false;
        const qint16 no = *number;
        switch (addUnderIssuedNumber(db, counterName, no, [&] { return insertUnder(no); })) {
            case NumberedAdd::Stored:
                return true;
            case NumberedAdd::NumberInUse:
                continue;
            case NumberedAdd::CounterMissing:
                return false;
        }
    }
}

}  // namespace records::detail
