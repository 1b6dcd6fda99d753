/*
 * Makes the columns of one result row into values only when they are asked for, and finds them by
 * field name. A lookup turns the name into a position, then goes through at(), which first fills
 * the value if it still waits in the statement or in the byte buffer; the text, integer and date
 * readers convert the result. The const readers write to mutable caches as they go, so reading a
 * row changes it inside. A live row needs statementStepped() after each step of its statement, or
 * it keeps handing out values of the row before.
 */
#include "row.h"

#include <algorithm>

#include "column_values.h"
#include "database_error.h"

namespace db {

ColumnIndex::ColumnIndex(const QStringList& names) : names_(names) {
    for (int i = 0; i < names_.size(); ++i) {
        // A name twice (a join) is found at its first place.
        if (!positions_.contains(names_[i])) positions_.insert(names_[i], i);
    }
}

// Tries one slot, picked by the address of the name's characters, before hashing the name. The
// address alone proves nothing, since freed storage can be used again for another name, so the
// name at the remembered position is compared as well.
int ColumnIndex::find(const QString& field) const {
    const QChar* storage = field.constData();
    auto& slot = recent_[(reinterpret_cast<quintptr>(storage) >> 4) % recent_.size()];
    if (slot.first == storage && names_.at(slot.second) == field) return slot.second;
    const int at = positions_.value(field, -1);
    // A missing name is not remembered, because its -1 would be used as an index into names_ at
    // the next call.
    if (at >= 0) slot = {storage, at};
    return at;
}

// The address of the list is the whole key, so the same list must come with the same count and
// names each time; on a repeat the names are not looked at.
const std::vector<int>& ColumnIndex::positionsOf(const void* list, int count,
                                                 const std::function<const QString&(int)>& name) const {
    for (const auto& [seen, places] : layouts_)
        if (seen == list) return places;
    std::vector<int> places(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) places[static_cast<std::size_t>(i)] = positions_.value(name(i), -1);
    layouts_.emplace_back(list, std::move(places));
    return layouts_.back().second;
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

// The read marks start at 0 and liveStep_ at 1, so every column counts as unread. The size is
// taken from the member names_, which is declared before values_ and so already filled; the
// parameter has been moved from by then.
Row::Row(std::shared_ptr<const QStringList> names, std::shared_ptr<const ColumnIndex> index, sqlite3_stmt* statement,
         bool utf8)
    : names_(std::move(names)),
      index_(std::move(index)),
      values_(names_ ? names_->size() : 0),
      live_(statement),
      liveUtf8_(utf8),
      liveReadAt_(static_cast<std::size_t>(values_.size()), 0) {}

// A value read for an earlier row stays until its column is read again.
void Row::statementStepped() {
    // Raising the counter outdates the marks of all columns at once, without touching them.
    if (++liveStep_ != 0) return;
    // Wrapped round: every column counts as unread again.
    std::fill(liveReadAt_.begin(), liveReadAt_.end(), 0);
    liveStep_ = 1;
}

void Row::readLive(int i) const {
    // A column already read for this step is not read again, so a reference given out for it keeps
    // its value until the statement steps.
    if (i < 0 || i >= values_.size() || liveReadAt_[static_cast<std::size_t>(i)] == liveStep_) return;
    values_[i] = valueOf(sqlite3_column_value(live_, i), liveUtf8_);
    liveReadAt_[static_cast<std::size_t>(i)] = liveStep_;
}

// A copy makes every text first, so that two rows never share values that
// one of them still changes.
Row::Row(const Row& other) : names_(other.names_), index_(other.index_) {
    // The copy takes neither statement nor byte buffer, so the values must be complete before they
    // are shared. For a live source this has to happen while its statement still stands on the
    // row.
    other.makeAllTexts();
    values_ = other.values_;
}

Row& Row::operator=(const Row& other) {
    // Without this, a live row assigned to itself would lose its statement.
    if (this == &other) return *this;
    other.makeAllTexts();
    names_ = other.names_;
    index_ = other.index_;
    values_ = other.values_;
    texts_.clear();
    unread_ = 0;
    // Left standing, the old statement would make at() write its own columns over the values just
    // taken.
    live_ = nullptr;
    liveReadAt_.clear();
    return *this;
}

void Row::makeText(int i) const {
    if (i < 0 || i >= values_.size()) return;
    // The spans lie at the head of texts_, and their offsets count from the start of the same
    // buffer.
    auto* spans = reinterpret_cast<UnreadText*>(texts_.data());
    UnreadText& span = spans[i];
    if (span.length < 0) return;
    values_[i] = QVariant(QString::fromUtf8(texts_.constData() + span.offset, span.length));
    span.length = -1;
    // The last text made frees the buffer and the spans with it, so callers test unread_ before
    // they call.
    if (--unread_ == 0) texts_.clear();
}

void Row::makeAllTexts() const {
    if (live_)
        for (int i = 0; i < values_.size(); ++i) readLive(i);
    for (int i = 0; unread_ && i < values_.size(); ++i) makeText(i);
}

int Row::indexOf(const QString& field) const {
    if (index_) return index_->find(field);
    if (!names_) return -1;
    return static_cast<int>(names_->indexOf(field));
}

int Row::indexOfOrFail(const QString& field) const {
    const int i = indexOf(field);
    if (i < 0) {
        throw DatabaseError(QStringLiteral("項目「%1」が読み込んだ行にありません。").arg(field));
    }
    return i;
}

const QVariant& Row::value(const QString& field) const { return at(indexOfOrFail(field)); }

QString Row::text(const QString& field) const { return textAt(indexOfOrFail(field)); }

qint64 Row::integer(const QString& field) const { return integerOf(value(field)); }

QString Row::textAt(int i) const { return textOf(at(i)); }

qint64 Row::integerAt(int i) const { return integerOf(at(i)); }

// Text and integers are read straight from the variant's storage, which is allowed only after
// typeId() has confirmed the type. A double takes QVariant's own conversion.
QString Row::textOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) return *static_cast<const QString*>(v.constData());
    // A list writes numbers (household numbers, flags) row after row.
    if (v.typeId() == QMetaType::LongLong) return QString::number(*static_cast<const qlonglong*>(v.constData()));
    return v.isNull() ? QString() : v.toString();
}

qint64 Row::integerOf(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }

namespace {

// A stored date "yyyy-mm-dd" read digit by digit; nothing when the text does
// not start so. Every list reads dates row after row.
char16_t unitOf(char c) { return static_cast<unsigned char>(c); }
char16_t unitOf(QChar c) { return c.unicode(); }

// The outer optional says whether the text starts in the form of a date, the inner one holds the
// date. "2024-02-30" gives an outer value with nothing inside, since there is no such day;
// "2024/02/03" gives no outer value, and the caller goes on to its next way of reading. Whatever
// follows the tenth character is ignored.
template <class Char>
std::optional<std::optional<QDate>> plainIsoDate(const Char* t, qsizetype length) {
    if (length < 10) return std::nullopt;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int k = starts[p]; k < starts[p] + lengths[p]; ++k) {
            const char16_t c = unitOf(t[k]);
            if (c < u'0' || c > u'9') return std::nullopt;
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    }
    if (unitOf(t[4]) != u'-' || unitOf(t[7]) != u'-') return std::nullopt;
    if (parts[0] == 0) return std::optional<QDate>();
    const QDate d(parts[0], parts[1], parts[2]);
    if (!d.isValid()) return std::optional<QDate>();
    return std::optional<QDate>(d);
}

}  // namespace

std::optional<QDate> Row::date(const QString& field) const {
    const int i = indexOf(field);
    if (i < 0) value(field);  // says which field is missing
    return dateAt(i);
}

std::optional<QDate> Row::dateAt(int i) const {
    // A date of a row read from its statement is read from its bytes.
    if (live_ && i >= 0 && i < values_.size() && liveReadAt_[static_cast<std::size_t>(i)] != liveStep_) {
        sqlite3_value* v = sqlite3_column_value(live_, i);
        // Nothing is stored and the column is not marked as read, so a later at() still reads it.
        // Other types, and text in another form, fall through to at() below.
        if (sqlite3_value_type(v) == SQLITE_TEXT) {
            const char* text = textBytes(v, liveUtf8_);
            if (const auto d = plainIsoDate(text, sqlite3_value_bytes(v))) return *d;
        }
    }
    if (unread_ && i >= 0 && i < values_.size()) {
        const UnreadText span = unreadTexts()[i];
        if (span.length >= 0)
            if (const auto d = plainIsoDate(texts_.constData() + span.offset, span.length)) return *d;
    }
    return dateOf(at(i));
}

std::optional<QDate> Row::dateOf(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(v.constData());
        if (const auto d = plainIsoDate(text.constData(), text.size())) return *d;
    }
    // Reached by values that are not text and by text in another form. Cutting to ten characters
    // keeps a time of day after the date from spoiling the parse.
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    if (!d.isValid()) return std::nullopt;
    return d;
}

}  // namespace db
