/*
 * Checks a run of field checks: start() clears the flags, PassField() and FailField() colour the
 * fields, and the first failure alone gives the message and decides who comes first in the tab
 * order. The same tests run over two places for the flags, the global HandOverRecord and flags
 * owned by the caller, with Storage hiding the difference. A separate table at the end tries
 * yenAmount() on written amounts.
 */
#include <gtest/gtest.h>
#include <hand_over_record.h>
#include <input_check.h>
#include <screens/screen.h>
#include <widgets/field_style.h>

#include <QLineEdit>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The colour of a failed field when InputCheck is created without one.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// Where a run keeps its flags, read back in the same form for both.
struct Storage {
    const char* name;
    // The check writes into the flags passed here, so they have to outlive it. The global variant
    // ignores them and keeps the parameter only to fit the same signature.
    std::function<InputCheck(InputCheckFlags&)> make;
    std::function<InputCheckFlags(const InputCheckFlags&)> read;
};

void PrintTo(const Storage& s, std::ostream* os) { *os << s.name; }

const Storage kHandOver{
    "HandOverRecord", [](InputCheckFlags&) { return InputCheck::onHandOverRecord(); },
    [](const InputCheckFlags&) {
        return InputCheckFlags{HandOverRecord.ErrorReported, HandOverRecord.CheckFailed, HandOverRecord.CheckMessage};
    }};
const Storage kScreenOwn{"ScreenOwn", [](InputCheckFlags& own) { return InputCheck(own); },
                         [](const InputCheckFlags& own) { return own; }};

class InputCheckRun : public ::testing::TestWithParam<Storage> {
protected:
    void SetUp() override {
        screen_ = std::make_unique<screens::Screen>(QStringLiteral("試験"), QStringLiteral("試験"));
        // The unique_ptr owns the screen, so closing it must not delete it as well.
        screen_->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(screen_.get());
        for (const char* name : {"a", "b", "c"}) {
            // The screen is the parent and deletes the boxes; boxes_ only points to them.
            auto* box = new QLineEdit(screen_.get());
            box->setObjectName(name);
            layout->addWidget(box);
            boxes_ << box;
        }
        screen_->setTabChain({boxes_[0], boxes_[1], boxes_[2]});
        // Left over from an earlier run, which start() must clear.
        own_ = InputCheckFlags{"1", "1", "前回"};
        HandOverRecord.ErrorReported = "1";
        HandOverRecord.CheckFailed = "1";
        HandOverRecord.CheckMessage = "前回";
    }

    QStringList order() {
        QStringList out;
        for (QWidget* w : field_style::tabOrder(screen_.get())) out << w->objectName();
        return out;
    }

    InputCheckFlags own_;
    std::unique_ptr<screens::Screen> screen_;
    QList<QLineEdit*> boxes_;
};

TEST_P(InputCheckRun, FirstFailureGivesTheMessageAndTheTabFront) {
    InputCheck check = GetParam().make(own_);
    check.start();
    EXPECT_FALSE(check.failed());
    EXPECT_EQ(GetParam().read(own_).CheckMessage, "");

    check.PassField(boxes_[0]);
    // The result tells whether this was the first failure of the run: true for b, false for c
    // after it.
    EXPECT_TRUE(check.FailField(boxes_[1], "二番目"));
    EXPECT_FALSE(check.FailField(boxes_[2], "三番目"));

    const InputCheckFlags flags = GetParam().read(own_);
    EXPECT_EQ(flags.CheckFailed, "1");
    EXPECT_EQ(flags.ErrorReported, "1");
    EXPECT_EQ(flags.CheckMessage, "二番目");
    EXPECT_TRUE(check.failed());
    EXPECT_EQ(check.message(), "二番目");
    // Only b moved to the front. c failed too and is red, but keeps its place behind a.
    EXPECT_EQ(order(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(field_style::textColour(boxes_[0]), kBlack);
    EXPECT_EQ(field_style::textColour(boxes_[1]), kRed);
    EXPECT_EQ(field_style::textColour(boxes_[2]), kRed);

    // The next run: a passing field turns black again, and a run without
    // failures leaves nothing failed.
    check.start();
    for (QLineEdit* box : boxes_) check.PassField(box);
    EXPECT_FALSE(GetParam().read(own_).CheckFailed == "1");
    EXPECT_EQ(field_style::textColour(boxes_[1]), kBlack);
}

TEST_P(InputCheckRun, AFailureOfNoFieldFailsTheRunWithoutColourOrTabPosition) {
    InputCheck check = GetParam().make(own_);
    check.start();
    // Black beforehand, so that the red at the end can only come from FailField().
    field_style::setTextColour(boxes_[2], kBlack);
    // A failure without a field counts as the first one. The field that fails next is still
    // painted, but gives no message and does not move in the tab order.
    EXPECT_TRUE(check.FailRun("日付"));
    EXPECT_FALSE(check.FailField(boxes_[2], "後"));
    EXPECT_EQ(GetParam().read(own_).CheckMessage, "日付");
    EXPECT_EQ(order(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(field_style::textColour(boxes_[2]), kRed);
}

// The storage names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Storages, InputCheckRun, ::testing::Values(kHandOver, kScreenOwn),
                         [](const ::testing::TestParamInfo<Storage>& info) { return std::string(info.param.name); });

TEST(InputCheckOwnFlags, LeaveHandOverRecordAloneAndTakeTheScreensColour) {
    // The record is global and other tests leave values in it, so it is set to a known state
    // before the check that must not touch it.
    HandOverRecord.CheckFailed = "0";
    HandOverRecord.CheckMessage.clear();
    InputCheckFlags own;
    InputCheck check(own, field_style::kDarkRedText);
    QLineEdit box;
    check.start();
    check.FailField(&box, "年号");
    EXPECT_EQ(own.CheckMessage, "年号");
    EXPECT_EQ(field_style::textColour(&box), QColor(128, 0, 0));
    EXPECT_EQ(HandOverRecord.CheckFailed, "0");
    EXPECT_EQ(HandOverRecord.CheckMessage, "");
}

struct AmountCase {
    const char* text;
    // Empty where the text must be refused; zero is a valid amount.
    std::optional<qint64> yen;
};

TEST(YenAmount, TakesEveryWrittenFormOfAnAmountAndRefusesTheRest) {
    // Halves round up: 1200.5 gives 1201 and 1200.49 gives 1200. The largest amount is 99999999,
    // and the limit holds after rounding, so 99999999.5 is refused because it would become
    // 100000000. Full-width digits count like plain ones, and the thirty-digit text must be
    // refused rather than wrap round to some smaller number. A comma or a plus sign without digits
    // is no amount.
    const AmountCase cases[] = {
        {"1500", 1500},
        {"1,500", 1500},
        {"1500.0", 1500},
        {"+1500", 1500},
        {" 1500 ", 1500},
        {"１５００", 1500},
        {"１２,０００", 12000},
        {"1200.5", 1201},
        {"1200.49", 1200},
        {"99,999,999", 99999999},
        {"0", 0},
        {"99999999.5", std::nullopt},
        {"100000000", std::nullopt},
        {"123456789012345678901234567890", std::nullopt},
        {"-5", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"1.2.3", std::nullopt},
        {",", std::nullopt},
        {"+", std::nullopt},
    };
    for (const AmountCase& c : cases) EXPECT_EQ(yenAmount(QString::fromUtf8(c.text)), c.yen) << c.text;
}

}  // namespace
