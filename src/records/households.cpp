#include "households.h"

#include <database/database_error.h>

namespace records {

namespace detail {

void readValue(const db::Row& row, const QString& field, qint16& value) {
    value = static_cast<qint16>(row.integer(field));
}
void readValue(const db::Row& row, const QString& field, qint64& value) { value = row.integer(field); }
void readValue(const db::Row& row, const QString& field, QString& value) { value = row.text(field); }
void readValue(const db::Row& row, const QString& field, OptionalDate& value) { value = row.date(field); }
void readValue(const db::Row& row, const QString& field, std::optional<QString>& value) {
    if (row.isNull(field)) {
        value.reset();
    } else {
        value = row.text(field);
    }
}

QVariant storedValue(qint16 value) { return QVariant(static_cast<int>(value)); }
QVariant storedValue(qint64 value) { return QVariant(static_cast<qlonglong>(value)); }
QVariant storedValue(const QString& value) {
    // A record's empty text is stored as the empty text, not as no value.
    return QVariant(value.isNull() ? QString(QLatin1String("")) : value);
}
QVariant storedValue(const OptionalDate& value) { return storedDate(value); }

void requireTable(const db::IndexedTable& table, const QString& expected) {
    if (table.table() != expected) {
        throw db::DatabaseError(
            QStringLiteral("表「%1」に表「%2」の行は書き込めません。").arg(table.table(), expected));
    }
}

void unknownField(const QString& table, const QString& field) {
    throw db::DatabaseError(QStringLiteral("表「%1」に項目「%2」がありません。").arg(table, field));
}

bool walkDateRange(db::IndexedTable& table, const QString& dateField, const QDate& start, const QDate& end,
                   const std::function<void(const db::Row&)>& visit) {
    table.seek(QStringLiteral(">="), {start});
    if (table.noMatch()) return false;
    // Compared as stored, so the walk stops exactly where the index order
    // passes the end date.
    const QString last = end.toString(Qt::ISODate);
    for (; !table.eof(); table.moveNext()) {
        if (table.text(dateField) > last) break;
        visit(table.row());
    }
    return true;
}

}  // namespace detail

namespace {

using detail::Column;

const std::vector<Column<Household>>& householdColumns() {
    using H = Household;
    static const std::vector<Column<H>> columns = {
        {QStringLiteral("tbldnk_no1"), &H::tbldnk_no1},
        {QStringLiteral("tbldnk_no2"), &H::tbldnk_no2},
        {QStringLiteral("tbldnk_nameg"), &H::tbldnk_nameg},
        {QStringLiteral("tbldnk_namek"), &H::tbldnk_namek},
        {QStringLiteral("tbldnk_dnkkbn"), &H::tbldnk_dnkkbn},
        {QStringLiteral("tbldnk_toshug"), &H::tbldnk_toshug},
        {QStringLiteral("tbldnk_toshuk"), &H::tbldnk_toshuk},
        {QStringLiteral("tbldnk_yubin"), &H::tbldnk_yubin},
        {QStringLiteral("tbldnk_jyusho1"), &H::tbldnk_jyusho1},
        {QStringLiteral("tbldnk_jyusho2"), &H::tbldnk_jyusho2},
        {QStringLiteral("tbldnk_tel"), &H::tbldnk_tel},
        {QStringLiteral("tbldnk_fax"), &H::tbldnk_fax},
        {QStringLiteral("tbldnk_chiku"), &H::tbldnk_chiku},
        {QStringLiteral("tbldnk_bikou"), &H::tbldnk_bikou},
        {QStringLiteral("tbldnk_kanaidx"), &H::tbldnk_kanaidx},
        {QStringLiteral("tbldnk_haka_basho"), &H::tbldnk_haka_basho},
        {QStringLiteral("tbldnk_oyano"), &H::tbldnk_oyano},
        {QStringLiteral("tbldnk_bunkekbn"), &H::tbldnk_bunkekbn},
        {QStringLiteral("tbldnk_addymd"), &H::tbldnk_addymd},
    };
    return columns;
}

const std::vector<Column<FamilyMember>>& memberColumns() {
    using M = FamilyMember;
    static const std::vector<Column<M>> columns = {
        {QStringLiteral("tblkzk_no1"), &M::tblkzk_no1},
        {QStringLiteral("tblkzk_no2"), &M::tblkzk_no2},
        {QStringLiteral("tblkzk_dnknameg"), &M::tblkzk_dnknameg},
        {QStringLiteral("tblkzk_dnknamek"), &M::tblkzk_dnknamek},
        {QStringLiteral("tblkzk_nameg"), &M::tblkzk_nameg},
        {QStringLiteral("tblkzk_namek"), &M::tblkzk_namek},
        {QStringLiteral("tblkzk_sei_gname"), &M::tblkzk_sei_gname},
        {QStringLiteral("tblkzk_sei_gyy"), &M::tblkzk_sei_gyy},
        {QStringLiteral("tblkzk_sei_gmm"), &M::tblkzk_sei_gmm},
        {QStringLiteral("tblkzk_sei_gdd"), &M::tblkzk_sei_gdd},
        {QStringLiteral("tblkzk_sei_ymd"), &M::tblkzk_sei_ymd},
        {QStringLiteral("tblkzk_zokugara"), &M::tblkzk_zokugara},
        {QStringLiteral("tblkzk_dohkyokbn"), &M::tblkzk_dohkyokbn},
        {QStringLiteral("tblkzk_seishikbn"), &M::tblkzk_seishikbn},
        {QStringLiteral("tblkzk_yubin"), &M::tblkzk_yubin},
        {QStringLiteral("tblkzk_jusho1"), &M::tblkzk_jusho1},
        {QStringLiteral("tblkzk_jusho2"), &M::tblkzk_jusho2},
        {QStringLiteral("tblkzk_tel"), &M::tblkzk_tel},
        {QStringLiteral("tblkzk_fax"), &M::tblkzk_fax},
        {QStringLiteral("tblkzk_chiku"), &M::tblkzk_chiku},
        {QStringLiteral("tblkzk_bikou"), &M::tblkzk_bikou},
        {QStringLiteral("tblkzk_kanaidx"), &M::tblkzk_kanaidx},
        {QStringLiteral("tblkzk_add_ymd"), &M::tblkzk_add_ymd},
    };
    return columns;
}

}  // namespace

Household Household::fromRow(const db::Row& row) { return detail::readColumns(row, householdColumns()); }

FamilyMember FamilyMember::fromRow(const db::Row& row) { return detail::readColumns(row, memberColumns()); }

void setFields(db::IndexedTable& table, const Household& record) {
    detail::writeColumns(table, tbl_danka, record, householdColumns());
}
void setFields(db::IndexedTable& table, const Household& record, const QStringList& fields) {
    detail::writeColumns(table, tbl_danka, record, householdColumns(), fields);
}
void setFields(db::IndexedTable& table, const FamilyMember& record) {
    detail::writeColumns(table, tbl_kazoku, record, memberColumns());
}
void setFields(db::IndexedTable& table, const FamilyMember& record, const QStringList& fields) {
    detail::writeColumns(table, tbl_kazoku, record, memberColumns(), fields);
}

std::optional<Household> findHousehold(db::Database& db, qint16 no1, qint16 no2) {
    db::IndexedTable table(db, tbl_danka, idxdnk_no);
    table.seek(QStringLiteral("="), {no1, no2});
    if (table.noMatch()) return std::nullopt;
    return Household::fromRow(table.row());
}

std::optional<FamilyMember> findFamilyMember(db::Database& db, qint16 no1, const QString& householdName,
                                             const QString& memberName) {
    db::IndexedTable table(db, tbl_kazoku, idxkzk_kazoku);
    table.seek(QStringLiteral("="), {no1, householdName, memberName});
    if (table.noMatch()) return std::nullopt;
    return FamilyMember::fromRow(table.row());
}

}  // namespace records
