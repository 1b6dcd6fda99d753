#include "statement.h"

#include <sqlite3.h>

#include <QDate>

#include "database.h"

namespace db {

StorageClass storageClassOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return StorageClass::Null;
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return StorageClass::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return StorageClass::Real;
        default:
            return StorageClass::Text;
    }
}

QByteArray storedText(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate).toUtf8();
    return v.toString().toUtf8();
}

namespace {

void bindOne(Database& db, sqlite3_stmt* stmt, int index, const QVariant& v) {
    int rc = SQLITE_OK;
    switch (storageClassOf(v)) {
        case StorageClass::Null:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case StorageClass::Integer:
            rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case StorageClass::Real:
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case StorageClass::Text: {
            const QByteArray text = storedText(v);
            rc = sqlite3_bind_text(stmt, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
    }
    if (rc != SQLITE_OK) db.fail(rc);
}

}  // namespace

Statement::Statement(Database& db, const QString& sql, const Params& params) : db_(db), sql_(sql) {
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db.handle(), text.constData(), static_cast<int>(text.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) db.fail(rc);
    if (sqlite3_bind_parameter_count(stmt_) != params.size()) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DatabaseError(QStringLiteral("データベースへの問い合わせの値の数が合いません。"));
    }
    for (int i = 0; i < params.size(); ++i) bindOne(db, stmt_, i + 1, params.at(i));
    const int columns = sqlite3_column_count(stmt_);
    auto names = std::make_shared<QStringList>();
    names->reserve(columns);
    for (int i = 0; i < columns; ++i) names->append(QString::fromUtf8(sqlite3_column_name(stmt_, i)));
    names_ = std::move(names);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_.fail(rc);
}

void Statement::reset() { sqlite3_reset(stmt_); }

Row Statement::row() const {
    const int columns = sqlite3_column_count(stmt_);
    QVariantList values;
    values.reserve(columns);
    for (int i = 0; i < columns; ++i) {
        switch (sqlite3_column_type(stmt_, i)) {
            case SQLITE_NULL:
                values.append(QVariant());
                break;
            case SQLITE_INTEGER:
                values.append(QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, i))));
                break;
            case SQLITE_FLOAT:
                values.append(QVariant(sqlite3_column_double(stmt_, i)));
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
                values.append(QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt_, i))));
                break;
            }
        }
    }
    return Row(names_, std::move(values));
}

}  // namespace db
