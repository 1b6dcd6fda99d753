/*
 * Supplies the non-template half of the bulk passes. walkWholeIndex takes its SELECT from
 * wholeIndexSql and fills each record through the readAt overloads, chosen by the member's type.
 * updateByRowidSql writes the text whose parameters updateValues builds, fields in the same order
 * and the rowid last. NumberRun counts numbers in memory, so finish has to follow the last insert,
 * inside the same transaction, for the counter row to catch up.
 */
#include "bulk_rows.h"

#include <algorithm>
#include <limits>

namespace records::detail {

void readAt(const db::Statement& rows, int i, qint16& value) {
    const QVariant v = rows.column(i);
    value = static_cast<qint16>(v.isNull() ? 0 : v.toLongLong());
}
void readAt(const db::Statement& rows, int i, qint64& value) {
    const QVariant v = rows.column(i);
    value = v.isNull() ? 0 : v.toLongLong();
}
void readAt(const db::Statement& rows, int i, QString& value) { value = rows.text(i); }
void readAt(const db::Statement& rows, int i, std::optional<QString>& value) {
    const QVariant v = rows.column(i);
    if (v.isNull())
        value.reset();
    else
        value = v.toString();
}
void readAt(const db::Statement& rows, int i, OptionalDate& value) {
    const QVariant v = rows.column(i);
    value.reset();
    if (v.isNull()) return;
    const QString text = v.toString();
    // The stored form "yyyy-mm-dd" read by hand; anything else as Row reads it.
    auto digit = [&](int k) { return k < text.size() && text.at(k).isDigit() ? text.at(k).unicode() - u'0' : -1; };
    // Positions 4 and 7 are left out because they hold the hyphens: "2024-03-09" gives
    // 2,0,2,4,0,3,0,9. A missing or non-digit character gives -1, so short text is never read past
    // its end.
    const int d[8] = {digit(0), digit(1), digit(2), digit(3), digit(5), digit(6), digit(8), digit(9)};
    // isDigit also accepts digits of other scripts, such as full-width ones, whose code minus '0'
    // lies far above 9; the upper bound sends those to the ISO parser.
    const bool plain = text.size() >= 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-') &&
                       std::all_of(std::begin(d), std::end(d), [](int x) { return x >= 0 && x <= 9; });
    const QDate date = plain ? QDate(d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3], d[4] * 10 + d[5], d[6] * 10 + d[7])
                             : QDate::fromString(text.left(10), Qt::ISODate);
    // A well-formed but impossible date such as 2023-02-30 leaves the value empty.
    if (date.isValid()) value = date;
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
    // Rows with equal keys would otherwise come in no fixed order; the rowid makes the walk
    // repeatable.
    order << QStringLiteral("rowid");
    return QStringLiteral("SELECT * FROM %1 ORDER BY %2")
        .arg(db::quoteIdentifier(info.table), order.join(QStringLiteral(", ")));
}

NumberRun::NumberRun(db::Database& db, QString counterName) : db_(db), counterName_(std::move(counterName)) {}

std::optional<qint16> NumberRun::next() {
    if (!started_) {
        started_ = true;
        const IssueResult issued = issueNextNumber(db_, counterName_);
        // An exhausted counter leaves first_ empty, and that makes every later call return nothing
        // without asking the database again.
        if (const qint16* n = std::get_if<qint16>(&issued)) first_ = *n;
        if (!first_) return std::nullopt;
        last_ = *first_;
        issued_ = true;
        return last_;
    }
    // Tested before the increment, which would otherwise wrap. With the counter at 41, the calls
    // give 42, 43, 44 and so on.
    if (!first_ || last_ == std::numeric_limits<qint16>::max()) return std::nullopt;
    ++last_;
    issued_ = true;
    return last_;
}

void NumberRun::finish() {
    // A run that got no number leaves the counter row untouched.
    if (issued_) commitIssuedNumber(db_, counterName_, last_);
}

bool addUnderNextFreeNumber(NumberRun& numbers, const std::function<bool(qint16)>& insertUnder) {
    // A refused number is spent: if 42 is in use and 43 is free, the next row starts at 44.
    while (const std::optional<qint16> number = numbers.next())
        if (insertUnder(*number)) return true;
    return false;
}

}  // namespace records::detail
