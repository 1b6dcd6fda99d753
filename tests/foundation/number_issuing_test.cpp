#include <counters.h>
#include <number_issuing.h>

#include "test_support.h"

namespace {

class NumberIssuingTest : public DbTest {
protected:
    QStringList counters() {
        return column("SELECT tblno_key2 || '|' || tblno_sumino FROM tbl_hatsuban ORDER BY tblno_key2");
    }
    // (kind, title, text) of every message shown, in order.
    QStringList shown() const {
        QStringList out;
        for (const messages::Shown& s : messages_.shown()) {
            out << QString::number(static_cast<int>(s.kind)) + "|" + s.title + "|" + s.text;
        }
        return out;
    }
    static QString failure(const QString& title) {
        return QString::number(static_cast<int>(messages::Kind::Exclamation)) + "|" + title +
               "|発番の更新ができません。DBの整合性を確認して下さい";
    }
};

// At 32767 there is no next number: the caller gets none, the user is told
// under the caller's title, and the counter stays.
TEST_F(NumberIssuingTest, ExhaustedCounterIsReportedUnderTheCallersTitle) {
    sql("INSERT INTO tbl_hatsuban VALUES (0, '檀家', 32767, 0)");
    EXPECT_EQ(IssueNextNumber(records::CounterName::檀家, "檀家 登録"), std::nullopt);
    EXPECT_EQ(IssueNextNumber(records::CounterName::檀家, "檀家一括登録"), std::nullopt);
    EXPECT_EQ(shown(), (QStringList{failure("檀家 登録"), failure("檀家一括登録")}));
    EXPECT_EQ(counters(), QStringList{"檀家|32767"});
}

}  // namespace
