#include "row.h"

#include "database_error.h"

namespace db {

ColumnIndex::ColumnIndex(const QStringList& names) : names_(names) {
    for (int i = 0; i < names_.size(); ++i) {
        // A name twice (a join) is found at its first place.
        if (!positions_.contains(names_[i])) positions_.insert(names_[i], i);
    }
}

int ColumnIndex::find(const QString& field) const {
    const QChar* storage = field.constData();
    for (const auto& [seen, at] : recent_)
        if (seen == storage && at >= 0 && names_.at(at) == field) return at;
    const int at = positions_.value(field, -1);
    if (at >= 0) recent_[next_++ % recent_.size()] = {storage, at};
    return at;
}

Row::Row(std::shared_ptr<const QStringList> names, QVariantList values)
    : names_(std::move(names)), values_(std::move(values)) {}

Row::Row(std::shared_ptr<const QStringList> names, std::shared_ptr<const ColumnIndex> index, QVariantList values)
    : names_(std::move(names)), index_(std::move(index)), values_(std::move(values)) {}

Row::Row(std::shared_ptr<const QStringList> names, std::shared_ptr<const ColumnIndex> index, QVariantList values,
         QByteArray texts, int unread)
    : names_(std::move(names)),
      index_(std::move(index)),
      values_(std::move(values)),
      texts_(std::move(texts)),
      unread_(unread) {}

// A copy makes every text first, so that two rows never share values that
// one of them still changes.
Row::Row(const Row& other) : names_(other.names_), index_(other.index_) {
    other.makeAllTexts();
    values_ = other.values_;
}

Row& Row::operator=(const Row& other) {
    if (this == &other) return *this;
    other.makeAllTexts();
    names_ = other.names_;
    index_ = other.index_;
    values_ = other.values_;
    texts_.clear();
    unread_ = 0;
    return *this;
}

void Row::makeText(int i) const {
    if (i < 0 || i >= values_.size()) return;
    const QVariant& v = values_.at(i);
    if (v.metaType() != QMetaType::fromType<UnreadText>()) return;
    const UnreadText span = v.value<UnreadText>();
    values_[i] = QVariant(QString::fromUtf8(texts_.constData() + span.offset, span.length));
    if (--unread_ == 0) texts_.clear();
}

void Row::makeAllTexts() const {
    for (int i = 0; unread_ && i < values_.size(); ++i) makeText(i);
}

int Row::indexOf(const QString& field) const {
    if (index_) return index_->find(field);
    if (!names_) return -1;
    return static_cast<int>(names_->indexOf(field));
}

const QVariant& Row::value(const QString& field) const {
    const int i = indexOf(field);
    if (i < 0) {
        throw DatabaseError(QStringLiteral("項目「%1」が読み込んだ行にありません。").arg(field));
    }
    return at(i);
}

QString Row::text(const QString& field) const {
    const QVariant& v = value(field);
    return v.isNull() ? QString() : v.toString();
}

qint64 Row::integer(const QString& field) const {
    const QVariant& v = value(field);
    return v.isNull() ? 0 : v.toLongLong();
}

std::optional<QDate> Row::date(const QString& field) const {
    const QVariant& v = value(field);
    if (v.isNull()) return std::nullopt;
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    if (!d.isValid()) return std::nullopt;
    return d;
}

}  // namespace db
