#pragma once

#include "record_values.h"

#include <database/database.h>
#include <database/indexed_table.h>
#include <database/row.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// Households (tbl_danka) and their members (tbl_kazoku), with the value sets
// their fields hold. The column machinery at the end is shared by every
// records module of the register: it maps a record's members to the table's
// columns once, so reading a row and filling a write buffer never drift apart.
namespace records {

inline const QString tbl_danka = QStringLiteral("tbl_danka");
inline const QString idxdnk_no = QStringLiteral("idxdnk_no");
inline const QString tbl_kazoku = QStringLiteral("tbl_kazoku");
inline const QString idxkzk_kazoku = QStringLiteral("idxkzk_kazoku");
inline const QString idxkzk_no = QStringLiteral("idxkzk_no");

// tbldnk_dnkkbn, and the household class held with a plot (tblhak_dnk_kbn).
namespace HouseholdClass {
inline const QString 檀家 = QStringLiteral("檀家");
inline const QString 一般 = QStringLiteral("一般");
}  // namespace HouseholdClass

// tbldnk_haka_basho and tblkak_haka_basho: where the grave lies.
namespace GravePlace {
inline const QString 境内 = QStringLiteral("境内");
inline const QString 境外 = QStringLiteral("境外");
}  // namespace GravePlace

// tblkzk_seishikbn.
namespace LifeStatus {
inline constexpr qint16 Living = 0;
inline constexpr qint16 Deceased = 1;
}  // namespace LifeStatus

// tblkzk_dohkyokbn.
namespace Cohabitation {
inline const QString 同居 = QStringLiteral("0");
inline const QString 別居 = QStringLiteral("1");
}  // namespace Cohabitation

// KanaIndex, written into every *_kanaidx field, is records::kanaIndex
// (record_values.h).

struct Household {
    qint16 tbldnk_no1 = 0;
    qint16 tbldnk_no2 = 0;
    QString tbldnk_nameg;
    QString tbldnk_namek;
    QString tbldnk_dnkkbn;
    QString tbldnk_toshug;
    QString tbldnk_toshuk;
    QString tbldnk_yubin;
    QString tbldnk_jyusho1;
    QString tbldnk_jyusho2;
    QString tbldnk_tel;
    QString tbldnk_fax;
    QString tbldnk_chiku;
    QString tbldnk_bikou;
    QString tbldnk_kanaidx;
    QString tbldnk_haka_basho;
    qint16 tbldnk_oyano = 0;
    QString tbldnk_bunkekbn;
    OptionalDate tbldnk_addymd;

    // Reads the row's columns of this table; a column the row lacks keeps
    // its default, NULL reads as 0, the empty text or no date.
    static Household fromRow(const db::Row& row);
    bool operator==(const Household&) const = default;
};

struct FamilyMember {
    qint16 tblkzk_no1 = 0;
    qint16 tblkzk_no2 = 0;
    QString tblkzk_dnknameg;
    QString tblkzk_dnknamek;
    QString tblkzk_nameg;
    QString tblkzk_namek;
    QString tblkzk_sei_gname;
    QString tblkzk_sei_gyy;
    QString tblkzk_sei_gmm;
    QString tblkzk_sei_gdd;
    OptionalDate tblkzk_sei_ymd;
    QString tblkzk_zokugara;
    QString tblkzk_dohkyokbn;
    qint16 tblkzk_seishikbn = 0;
    QString tblkzk_yubin;
    QString tblkzk_jusho1;
    QString tblkzk_jusho2;
    QString tblkzk_tel;
    QString tblkzk_fax;
    QString tblkzk_chiku;
    QString tblkzk_bikou;
    QString tblkzk_kanaidx;
    OptionalDate tblkzk_add_ymd;

    static FamilyMember fromRow(const db::Row& row);
    bool operator==(const FamilyMember&) const = default;
};

// Writes the record into the add or edit buffer of a table opened on the
// record's table: every field in the table's order, or only the named ones
// (in the order named). Naming a field that is not the record's, or a table
// that is not its table, throws db::DatabaseError.
void setFields(db::IndexedTable& table, const Household& record);
void setFields(db::IndexedTable& table, const Household& record, const QStringList& fields);
void setFields(db::IndexedTable& table, const FamilyMember& record);
void setFields(db::IndexedTable& table, const FamilyMember& record, const QStringList& fields);

// Seek "=" (no1, no2) on idxdnk_no.
std::optional<Household> findHousehold(db::Database& db, qint16 no1, qint16 no2);
// Seek "=" (household number, household name, member name) on idxkzk_kazoku.
std::optional<FamilyMember> findFamilyMember(db::Database& db, qint16 no1, const QString& householdName,
                                             const QString& memberName);

namespace detail {

template <class R>
struct Column {
    QString name;
    std::variant<qint16 R::*, qint64 R::*, QString R::*, OptionalDate R::*, std::optional<QString> R::*> member;
};

void readValue(const db::Row& row, const QString& field, qint16& value);
void readValue(const db::Row& row, const QString& field, qint64& value);
void readValue(const db::Row& row, const QString& field, QString& value);
void readValue(const db::Row& row, const QString& field, OptionalDate& value);
void readValue(const db::Row& row, const QString& field, std::optional<QString>& value);
QVariant storedValue(qint16 value);
QVariant storedValue(qint64 value);
QVariant storedValue(const QString& value);
QVariant storedValue(const OptionalDate& value);
void requireTable(const db::IndexedTable& table, const QString& expected);
[[noreturn]] void unknownField(const QString& table, const QString& field);

// Seeks ">=" start on a table opened through an index on one date field and
// visits the rows in index order up to the last dated on or before end.
// False when the seek found nothing.
bool walkDateRange(db::IndexedTable& table, const QString& dateField, const QDate& start, const QDate& end,
                   const std::function<void(const db::Row&)>& visit);

template <class R>
R readColumns(const db::Row& row, const std::vector<Column<R>>& columns) {
    R record;
    for (const Column<R>& c : columns) {
        if (!row.has(c.name)) continue;
        std::visit([&](auto member) { readValue(row, c.name, record.*member); }, c.member);
    }
    return record;
}

// An optional text without a value is not written at all: left out of an
// added row it stays NULL, left out of an edit it keeps what it held.
template <class R>
void writeColumn(db::IndexedTable& table, const R& record, const Column<R>& c) {
    std::visit(
        [&](auto member) {
            const auto& value = record.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::optional<QString>>) {
                if (value) table.setValue(c.name, storedValue(*value));
            } else {
                table.setValue(c.name, storedValue(value));
            }
        },
        c.member);
}

template <class R>
void writeColumns(db::IndexedTable& table, const QString& tableName, const R& record,
                  const std::vector<Column<R>>& columns) {
    requireTable(table, tableName);
    for (const Column<R>& c : columns) writeColumn(table, record, c);
}

template <class R>
void writeColumns(db::IndexedTable& table, const QString& tableName, const R& record,
                  const std::vector<Column<R>>& columns, const QStringList& fields) {
    requireTable(table, tableName);
    for (const QString& field : fields) {
        auto it = std::find_if(columns.begin(), columns.end(), [&](const Column<R>& c) { return c.name == field; });
        if (it == columns.end()) unknownField(tableName, field);
        writeColumn(table, record, *it);
    }
}

}  // namespace detail

}  // namespace records
