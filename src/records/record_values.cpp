/*
 * Turns dates, 16-bit numbers and kana index characters into their stored or displayed form and
 * reads them back, answering with no value when the text does not parse.
 */
#include "record_values.h"

#include <QStringList>

namespace records {

QVariant storedDate(const OptionalDate& date) {
    if (!date || !date->isValid()) return QVariant();
    return QVariant(*date);
}

QString slashDate(const QDate& date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

OptionalDate fromSlashDate(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3) return std::nullopt;
    bool okY = false, okM = false, okD = false;
    const int y = parts[0].toInt(&okY);
    const int m = parts[1].toInt(&okM);
    const int d = parts[2].toInt(&okD);
    // The year needs exactly four characters: "24/3/4" is refused, while "2024/3/4" is read.
    if (!okY || !okM || !okD || parts[0].size() != 4) return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString kanaIndex(const QString& kana) {
    if (kana.isEmpty()) return QStringLiteral(" ");
    if (kana.size() >= 2 && kana.at(0).isHighSurrogate() && kana.at(1).isLowSurrogate()) return kana.left(2);
    return kana.left(1);
}

std::optional<qint16> toInt16(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Checked while still a wider int, so "40000" gives no value instead of becoming -25536 in the
    // cast.
    if (!ok || value < -32768 || value > 32767) return std::nullopt;
    return static_cast<qint16>(value);
}

}  // namespace records
