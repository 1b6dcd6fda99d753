#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace db {

// Where each column name of one statement stands, shared by its rows. The
// fields a caller asks for are mostly the same few constants row after row:
// those are found by their storage before the names are hashed.
class ColumnIndex {
public:
    explicit ColumnIndex(const QStringList& names);
    int find(const QString& field) const;
    // Where each of a record's fields stands (-1: no such column), found once
    // per statement for each record's list of fields: `list` names the list,
    // which lives as long as the program.
    const std::vector<int>& positionsOf(const void* list, int count,
                                        const std::function<const QString&(int)>& name) const;

private:
    QStringList names_;
    QHash<QString, int> positions_;
    // Field names seen before, by their storage: a list reads a dozen or two
    // fields of each row, each name mostly one constant.
    mutable std::array<std::pair<const QChar*, int>, 64> recent_{};
    mutable std::vector<std::pair<const void*, std::vector<int>>> layouts_;
};

// One row read from a table or a row set: the column names are shared by all
// rows of one read, the values are copies, so a row outlives its statement.
// Texts are kept as the file's bytes until they are first read, so a row
// costs little for the fields nobody reads.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const QStringList> names, QVariantList values);
    // With the positions of the names, shared by the rows of one statement.
    Row(std::shared_ptr<const QStringList> names, std::shared_ptr<const ColumnIndex> index, QVariantList values);
    // Texts not yet made: `texts` starts with one UnreadText per column,
    // where a length of -1 marks a column whose value stands in `values`;
    // each other column's value is the text of its UTF-8 bytes in `texts`.
    struct UnreadText {
        int offset = 0;
        int length = -1;
    };
    Row(std::shared_ptr<const QStringList> names, std::shared_ptr<const ColumnIndex> index, QVariantList values,
        QByteArray texts, int unread);
    // The row a statement stands on, each column read from the statement
    // when it is first asked for: for a reader that is done with the row
    // before the statement steps on (see RowSet::readForwardOnly). A copy
    // reads every column first and stands on its own.
    Row(std::shared_ptr<const QStringList> names, std::shared_ptr<const ColumnIndex> index, sqlite3_stmt* statement,
        bool utf8);
    // The statement stepped on: forgets what was read of the row before.
    void statementStepped();
    Row(const Row& other);
    Row& operator=(const Row& other);
    Row(Row&&) noexcept = default;
    Row& operator=(Row&&) noexcept = default;
    ~Row() = default;

    int columnCount() const { return static_cast<int>(values_.size()); }
    const QString& columnName(int i) const { return names_->at(i); }
    const QVariant& at(int i) const {
        if (live_)
            readLive(i);
        else if (unread_)
            makeText(i);
        return values_.at(i);
    }
    bool has(const QString& field) const { return indexOf(field) >= 0; }

    // The raw value: an invalid QVariant for NULL, qlonglong, double or QString.
    const QVariant& value(const QString& field) const;
    bool isNull(const QString& field) const { return value(field).isNull(); }

    // Conveniences for the records layer. NULL reads as the empty text, 0, or
    // no date.
    QString text(const QString& field) const;
    qint64 integer(const QString& field) const;
    std::optional<QDate> date(const QString& field) const;

    // The same by the column's place, for a caller that found the places
    // once (positionsOf); the place must be one of the row's columns.
    QString textAt(int i) const;
    qint64 integerAt(int i) const;
    std::optional<QDate> dateAt(int i) const;
    bool isNullAt(int i) const { return at(i).isNull(); }
    // A value of a row as text(), integer() and date() read it.
    static QString textOf(const QVariant& value);
    static qint64 integerOf(const QVariant& value);
    static std::optional<QDate> dateOf(const QVariant& value);
    // The places of a record's fields in this row, or null when the row
    // knows its columns only by name.
    const std::vector<int>* positionsOf(const void* list, int count,
                                        const std::function<const QString&(int)>& name) const {
        return index_ ? &index_->positionsOf(list, count, name) : nullptr;
    }

private:
    int indexOf(const QString& field) const;
    int indexOfOrFail(const QString& field) const;
    void makeText(int i) const;
    void readLive(int i) const;
    // Every column made a value, so that the row can be copied.
    void makeAllTexts() const;
    const UnreadText* unreadTexts() const { return reinterpret_cast<const UnreadText*>(texts_.constData()); }

    std::shared_ptr<const QStringList> names_;
    std::shared_ptr<const ColumnIndex> index_;
    mutable QVariantList values_;
    mutable QByteArray texts_;
    mutable int unread_ = 0;
    // The statement of a row read as its columns are asked for, which row of
    // it this is, and for each column the row it was last read for.
    sqlite3_stmt* live_ = nullptr;
    bool liveUtf8_ = false;
    unsigned liveStep_ = 1;
    mutable std::vector<unsigned> liveReadAt_;
};

}  // namespace db

Q_DECLARE_TYPEINFO(db::Row::UnreadText, Q_PRIMITIVE_TYPE);

namespace db {
// The zero date, the date value 0 of the old files: a real date, kept apart
// from "no value" (NULL).
inline QDate zeroDate() { return QDate(1899, 12, 30); }
}  // namespace db
