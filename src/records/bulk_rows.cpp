#include "bulk_rows.h"

#include <limits>

namespace records::detail {

QVariant isoDateText(const OptionalDate& date) {
    if (!date || !date->isValid() || date->year() < 1000 || date->year() > 9999) return storedValue(date);
    const int y = date->year(), m = date->month(), d = date->day();
    const char text[10] = {char('0' + y / 1000),
                           char('0' + y / 100 % 10),
                           char('0' + y / 10 % 10),
                           char('0' + y % 10),
                           '-',
                           char('0' + m / 10),
                           char('0' + m % 10),
                           '-',
                           char('0' + d / 10),
                           char('0' + d % 10)};
    return QVariant(QString::fromLatin1(text, 10));
}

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

NumberRun::NumberRun(db::Database& db, QString counterName) : db_(db), counterName_(std::move(counterName)) {}

std::optional<qint16> NumberRun::next() {
    if (!started_) {
        started_ = true;
        const IssueResult issued = issueNextNumber(db_, counterName_);
        if (const qint16* n = std::get_if<qint16>(&issued)) first_ = *n;
        if (!first_) return std::nullopt;
        last_ = *first_;
        issued_ = true;
        return last_;
    }
    if (!first_ || last_ == std::numeric_limits<qint16>::max()) return std::nullopt;
    ++last_;
    issued_ = true;
    return last_;
}

void NumberRun::finish() {
    if (issued_) commitIssuedNumber(db_, counterName_, last_);
}

bool addUnderNextFreeNumber(NumberRun& numbers, const std::function<bool(qint16)>& insertUnder) {
    while (const std::optional<qint16> number = numbers.next())
        if (insertUnder(*number)) return true;
    return false;
}

}  // namespace records::detail
