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

bool CommitIssuedNumber(const QString& counterName, qint16 number, const QString& callerTitle) {
    db::Database db;
    if (records::commitIssuedNumber(db, counterName, number) == records::CommitResult::Stored) return true;
    messages::exclamation(callerTitle, kCounterUpdateFailed);
    return false;
}
