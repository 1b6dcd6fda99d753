#pragma once

#include <QDate>
#include <QString>
#include <optional>

// How the service lists write a booked start time and a date.

// "AM" for half-day "1", "PM" for anything else, a blank, the hour, the
// full-width colon and the minute ("00" for 0, otherwise without a leading
// zero): "AM 10：30", "PM 13：00", "AM 9：5".
QString startTimeText(const QString& halfDay, qint16 hour, qint16 minute);
// The list column that shows such a time ("AM 10：30") whole.
inline constexpr int kStartTimeTwips = 1300;

// A date as era text ("令和2年3月4日"); the empty text for no date.
QString eraDateText(const std::optional<QDate>& date);
