/*
 * Formats a booked start time and a date for the service lists, with no state kept between calls.
 */
#include "service_texts.h"

#include <era_calendar.h>

QString startTimeText(const QString& halfDay, qint16 hour, qint16 minute) {
    const QString half = halfDay == QStringLiteral("1") ? QStringLiteral("AM") : QStringLiteral("PM");
    const QString minutes = minute == 0 ? QStringLiteral("00") : QString::number(minute);
    return half + QLatin1Char(' ') + QString::number(hour) + QStringLiteral("：") + minutes;
}

QString eraDateText(const std::optional<QDate>& date) {
    // A date that is present but invalid also gives the empty text and does not reach
    // DateToEraText.
    if (!date || !date->isValid()) return {};
    QString text, era, year;
    DateToEraText(*date, text, era, year);
    return text;
}
