#pragma once

#include <QString>
#include <optional>

// Number issuing for the household screen, the plot entry screen and the two
// imports, each on its own counter (records::CounterName). A number is only
// proposed by IssueNextNumber; it becomes used when a row is stored under it
// (the records layer moves the counter in the same transaction), so a failed
// check or a No proposes the same number again.
//
// A failure is shown in an exclamation box under the caller's own title
// ("檀家 登録", "お墓 新規登録", "檀家一括登録", "お墓一括登録").

// The last number + 1 of the counter; a missing counter row is created at 0
// and 1 is proposed. A counter standing at 32767 has no next 16-bit number:
// the message is shown, nothing is stored, and the result is empty, so the
// caller stores no row under a wrapped-around number.
std::optional<qint16> IssueNextNumber(const QString& counterName, const QString& callerTitle);

// The one message of a counter that cannot give or take a number: exhausted
// here, or missing when a row is stored under its number.
inline const QString kCounterUpdateFailed = QStringLiteral("発番の更新ができません。DBの整合性を確認して下さい");
