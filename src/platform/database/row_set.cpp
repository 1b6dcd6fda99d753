#include "row_set.h"

#include <QDate>
#include <limits>

#include "database_error.h"

namespace db {

RowSet::RowSet(Database& db, const QString& sql, const Params& params)
    : stmt_(std::make_unique<Statement>(db, sql, params)) {
    fetchTo(0);
    pos_ = 0;
}

bool RowSet::fetchTo(int i) {
    while (static_cast<int>(rows_.size()) <= i && !done_) {
        if (stmt_->step()) {
            rows_.push_back(stmt_->row());
        } else {
            done_ = true;
            stmt_.reset();
        }
    }
    return i >= 0 && i < static_cast<int>(rows_.size());
}

bool RowSet::eof() const { return pos_ >= static_cast<int>(rows_.size()) && done_; }

bool RowSet::bof() const { return pos_ < 0 || (rows_.empty() && done_); }

bool RowSet::empty() { return !fetchTo(0); }

void RowSet::moveFirst() { pos_ = 0; }

void RowSet::moveNext() {
    if (pos_ < 0) {
        pos_ = 0;
        return;
    }
    if (eof()) throw DatabaseError(QStringLiteral("行の終わりを越えて読もうとしました。"));
    ++pos_;
    fetchTo(pos_);
}

void RowSet::movePrevious() {
    if (pos_ < 0) throw DatabaseError(QStringLiteral("行の始めを越えて読もうとしました。"));
    --pos_;
}

void RowSet::moveLast() {
    fetchTo(std::numeric_limits<int>::max() - 1);
    pos_ = static_cast<int>(rows_.size()) - 1;
    if (rows_.empty()) pos_ = 0;
}

int RowSet::recordCount() {
    fetchTo(std::numeric_limits<int>::max() - 1);
    return static_cast<int>(rows_.size());
}

bool RowSet::findFirst(const Criterion& criterion) { return findFrom(0, criterion); }

bool RowSet::findNext(const Criterion& criterion) { return findFrom(pos_ < 0 ? 0 : pos_ + 1, criterion); }

bool RowSet::findFrom(int first, const Criterion& criterion) {
    for (int i = first; fetchTo(i); ++i) {
        if (criterion(rows_[i])) {
            pos_ = i;
            noMatch_ = false;
            return true;
        }
    }
    noMatch_ = true;
    return false;
}

RowSet::Bookmark RowSet::bookmark() const {
    row();
    return pos_;
}

void RowSet::setBookmark(Bookmark mark) {
    if (mark < 0 || mark >= static_cast<int>(rows_.size())) {
        throw DatabaseError(QStringLiteral("しおりが正しくありません。"));
    }
    pos_ = mark;
}

const Row& RowSet::row() const {
    if (pos_ < 0 || pos_ >= static_cast<int>(rows_.size())) {
        throw DatabaseError(QStringLiteral("現在の行がありません。"));
    }
    return rows_[pos_];
}

namespace {

// SQLite's order of storage classes: NULL, then numbers, then texts.
int typeRank(const QVariant& v) {
    switch (storageClassOf(v)) {
        case StorageClass::Null:
            return 0;
        case StorageClass::Integer:
        case StorageClass::Real:
            return 1;
        case StorageClass::Text:
            break;
    }
    return 2;
}

}  // namespace

int compareValues(const QVariant& a, const QVariant& b) {
    const int ra = typeRank(a);
    const int rb = typeRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    if (ra == 1) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const QByteArray x = storedText(a);
    const QByteArray y = storedText(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

RowSet::Criterion atLeast(const std::vector<std::pair<QString, QVariant>>& bounds) {
    return [bounds](const Row& row) {
        for (const auto& [field, bound] : bounds) {
            if (compareValues(row.value(field), bound) < 0) return false;
        }
        return true;
    };
}

}  // namespace db
