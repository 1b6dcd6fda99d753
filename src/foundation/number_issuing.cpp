/*
 * Turns the records layer's result into an optional: a number is passed through, and any other
 * outcome becomes a message and an empty result.
 */
#include "number_issuing.h"

#include <counters.h>
#include <messages/messages.h>

std::optional<qint16> IssueNextNumber(const QString& counterName, const QString& callerTitle) {
    db::Database db;
    const records::IssueResult issued = records::issueNextNumber(db, counterName);
    if (const qint16* number = std::get_if<qint16>(&issued)) return *number;
    messages::exclamation(callerTitle, kCounterUpdateFailed);
    return std::nullopt;
}
