#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace db {

// One row read from a table or a row set: the column names are shared by all
// rows of one read, the values are copies, so a row outlives its statement.
class Row {
public:
    Row() = default;
    using ColumnIndex = QHash<QString, int>;
    Row(std::shared_ptr<const QStringList> names, QVariantList values);
    // With the positions of the names, shared by the rows of one statement.
    Row(std::shared_ptr<const QStringList> names, std::shared_ptr<const ColumnIndex> index, QVariantList values);

    int columnCount() const { return static_cast<int>(values_.size()); }
    const QString& columnName(int i) const { return names_->at(i); }
    const QVariant& at(int i) const { return values_.at(i); }
    bool has(const QString& field) const { return indexOf(field) >= 0; }

    // The raw value: an invalid QVariant for NULL, qlonglong, double or QString.
    const QVariant& value(const QString& field) const;
    bool isNull(const QString& field) const { return value(field).isNull(); }

    // Conveniences for the records layer. NULL reads as the empty text, 0, or
    // no date.
    QString text(const QString& field) const;
    qint64 integer(const QString& field) const;
    std::optional<QDate> date(const QString& field) const;

private:
    int indexOf(const QString& field) const;

    std::shared_ptr<const QStringList> names_;
    std::shared_ptr<const ColumnIndex> index_;
    QVariantList values_;
};

}  // namespace db

namespace db {
// The zero date, the date value 0 of the old files: a real date, kept apart
// from "no value" (NULL).
inline QDate zeroDate() { return QDate(1899, 12, 30); }
}  // namespace db
