/*
 * Tests the screens that show, change, enter and list single memorial services. The fixtures store
 * a household with its people and fill the global hand-over record, which tells an opened screen
 * whose service to show; the tests then fill the shared form, press a button and check both the
 * messages and the stored row. Answers to yes/no questions are queued before the click that asks
 * them. Tests that open a screen several times reset and register the screens again between
 * rounds.
 */
#include <hand_over_record.h>
#include <person_services.h>
#include <record_columns.h>
#include <screens/screen_registry.h>
#include <service_form.h>
#include <service_hand_entry.h>
#include <service_record.h>
#include <service_screens.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "services_fixture.h"

using screens::ScreenRegistry;

namespace {

const QString kAskChange = QStringLiteral("入力された内容で法要を変更します。内容を確認して下さい。");
const QString kChanged = QStringLiteral("入力された内容で法要は更新されました。");

// Sets the four parts as typed text, so an era missing from the list can be entered too. Empty
// strings clear the date.
void setDate(widgets::EraDateEntry* entry, const QString& era, const QString& y, const QString& m, const QString& d) {
    entry->Era->setEditText(era);
    entry->Year->setEditText(y);
    entry->Month->setEditText(m);
    entry->Day->setEditText(d);
}

void selectSponsor(QListWidget* list, const QString& name) {
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    // On a failure this returns from the helper only, not from the test; it keeps first() from
    // running on an empty list.
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    list->setCurrentItem(found.first());
}

// The list shows whole names only: its visible height is a whole number of
// rows, and at least one.
void expectWholeRows(QListWidget* list) {
    // An empty list has no row to measure: sizeHintForRow would return -1.
    ASSERT_GT(list->count(), 0);
    const int row = list->sizeHintForRow(0);
    // The height is used as a divisor below, so zero must stop here.
    ASSERT_GT(row, 0);
    EXPECT_GE(list->viewport()->height(), row);
    // A remainder would mean that the last visible name is cut off.
    EXPECT_EQ(list->viewport()->height() % row, 0) << list->viewport()->height() << " / " << row;
}

class ServiceRecordTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        registerServiceScreens();
        household(1, QStringLiteral("山田"));
        member(1, QStringLiteral("山田"), QStringLiteral("山田花子"), QDate(1960, 1, 1));
        member(1, QStringLiteral("山田"), QStringLiteral("山田太郎"), QDate(1950, 1, 1));
        // Stored as no longer living. Born first, he would head the sponsor list if the status
        // were ignored.
        member(1, QStringLiteral("山田"), QStringLiteral("山田祖父"), QDate(1920, 1, 1), 1);
        // The register holds 釋一郎 while the service row is written with 釋某, so the two sources can
        // be told apart on the screen.
        deceased(1, QStringLiteral("山田"), QStringLiteral("山田一郎"), QStringLiteral("釋一郎"));
        Service s;
        s.scheduled = kScheduled;
        service(s);
    }

    // Household, deceased name and scheduled date together pick out the service, so they must
    // match the row stored in SetUp. The reset clears what an earlier screen left in the global
    // record.
    法要明* open() {
        ResetHandOverRecord();
        HandOverRecord.HouseholdNo = 1;
        HandOverRecord.HouseholdName = QStringLiteral("山田");
        HandOverRecord.DeceasedName = QStringLiteral("山田一郎");
        HandOverRecord.ServiceDate = kScheduled;
        auto* s = dynamic_cast<法要明*>(ScreenRegistry::instance().open(QStringLiteral("法要明")));
        EXPECT_NE(s, nullptr);
        return s;
    }
    // `field` is pasted into the SELECT, so it may also be an SQL expression joining several
    // columns. The row is found by the deceased's name, so this suits tests with one service for
    // him.
    QVariant stored(const QString& field) {
        return scalar(QStringLiteral("SELECT %1 FROM tbl_hohyo WHERE tblhoy_zokunameg = '山田一郎'").arg(field));
    }

    static inline const QDate kScheduled{2021, 3, 4};
};

TEST_F(ServiceRecordTest, ShowsTheServiceWithThePersonReadFromTheDeathRegister) {
    法要明* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("法要記録"));
    EXPECT_EQ(s->person->frm31_kaimyoug->text(), QStringLiteral("釋一郎"));
    EXPECT_EQ(s->person->frm31_mei_gymd->text(), QStringLiteral("令和2年3月4日"));
    EXPECT_EQ(s->frm31_ygymd->text(), QStringLiteral("令和3年3月4日"));
    EXPECT_EQ(s->frm31_hohyo_mei->text(), QStringLiteral("1周忌"));
    // Living members by birth date.
    ASSERT_EQ(s->form->sponsorList->count(), 2);
    // 山田太郎, born 1950, comes before 山田花子, born 1960, although he was stored after her.
    EXPECT_EQ(s->form->sponsorList->item(0)->text(), QStringLiteral("山田太郎"));
    // The row holds half day "1", but without a booking neither button is checked.
    EXPECT_FALSE(s->form->frm31_am->isChecked());
    EXPECT_FALSE(s->form->frm31_pm->isChecked());
    EXPECT_TRUE(s->form->booking->WesternDate->text().isEmpty());
    EXPECT_TRUE(messages_.shown().empty());
}

// One filling of the form and the message it must lead to. A booking era brings the fixed date
// 12/5/1 with it, and `performed` the date 令和12年5月2日. The name is also the test's name, so
// letters, digits and underscores only.
struct CheckCase {
    const char* name;
    QString bookingEra;  // empty: no booking date
    QString hour;
    QString minute;
    QString place;
    bool performed;
    QString sponsor;
    QString relationship;
    QString offering;
    QString message;  // empty: the check passes
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// The base is an ordinary fixture, so the parameter comes in through WithParamInterface instead of
// TestWithParam.
class ServiceCheckTest : public ServiceRecordTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ServiceCheckTest, UpdateShowsTheFirstFailureOrAsks) {
    const CheckCase& c = GetParam();
    法要明* s = open();
    ASSERT_NE(s, nullptr);
    ServiceForm& f = *s->form;
    if (!c.bookingEra.isEmpty()) setDate(f.booking, c.bookingEra, "12", "5", "1");
    f.開始時->setEditText(c.hour);
    f.開始分->setEditText(c.minute);
    f.frm31_法要場所->setEditText(c.place);
    if (c.performed) setDate(f.performed, "令和", "12", "5", "2");
    if (!c.sponsor.isEmpty()) selectSponsor(f.sponsorList, c.sponsor);
    f.frm31_続柄->setEditText(c.relationship);
    f.frm31_ofuse->setText(c.offering);
    // Drops anything shown while opening, so that the last message belongs to the click.
    messages_.clear();
    // Answers no to the question, so a filling that passes the checks is not stored either and the
    // flag test at the end holds for all cases.
    messages_.answer(false);

    s->更新->click();

    // back() on an empty list is undefined, so a missing message must end the test here.
    ASSERT_FALSE(messages_.shown().empty());
    const messages::Shown& last = messages_.shown().back();
    if (c.message.isEmpty()) {
        EXPECT_EQ(last.kind, messages::Kind::YesNo);
        EXPECT_EQ(last.text, kAskChange);
    } else {
        EXPECT_EQ(last.kind, messages::Kind::Exclamation);
        EXPECT_EQ(last.title, QStringLiteral("法要明細"));
        EXPECT_EQ(last.text, c.message);
    }
    EXPECT_EQ(stored("tblhoy_kaiki_rs").toInt(), 0);
}

const QString kHourWrong = QStringLiteral("予定時間に正しい数字を入力して下さい");
const QString kMinuteWrong = QStringLiteral("予定時間分に正しい数字を入力して下さい");

// The limits are inclusive: hour 24 and minute 60 pass, 25 and 61 do not. Hour and place are
// demanded once a booking date is given, sponsor and relationship once a performed date is; the
// performed cases leave hour and place empty and still get as far as the sponsor. An offering of
// nine digits is refused, while the update test stores one of eight.
INSTANTIATE_TEST_SUITE_P(
    Fields, ServiceCheckTest,
    ::testing::Values(CheckCase{"hour24_minute60_pass", "令和", "24", "60", "本堂", false, "", "", "", ""},
                      CheckCase{"hour25", "令和", "25", "0", "本堂", false, "", "", "", kHourWrong},
                      CheckCase{"minute61", "令和", "10", "61", "本堂", false, "", "", "", kMinuteWrong},
                      CheckCase{"hour_of_letters", "令和", "ab", "0", "本堂", false, "", "", "", kHourWrong},
                      CheckCase{"minute_of_letters", "令和", "10", "ab", "本堂", false, "", "", "", kMinuteWrong},
                      CheckCase{"hour_with_a_fraction", "令和", "9.5", "0", "本堂", false, "", "", "", kHourWrong},
                      CheckCase{"booking_without_hour", "令和", "", "", "本堂", false, "", "", "",
                                QStringLiteral("開始予定時間は必須です、時間を入力して下さい")},
                      CheckCase{"booking_without_place", "令和", "10", "30", "", false, "", "", "",
                                QStringLiteral("法要場所は必須です、法要場所を選択又は入力して下さい")},
                      CheckCase{"performed_without_sponsor", "", "", "", "", true, "", "長男", "",
                                QStringLiteral("施主は必須です、関係者から選択又は入力して下さい")},
                      CheckCase{"performed_without_relationship", "", "", "", "", true, "山田太郎", "", "",
                                QStringLiteral("施主の続柄は必須です、続柄を選択又は入力して下さい")},
                      CheckCase{"offering_of_letters", "", "", "", "", false, "", "", "abc",
                                QStringLiteral("御布施の金額に正しく入力して下さい \"")},
                      CheckCase{"offering_of_nine_digits", "", "", "", "", false, "", "", "123456789",
                                QStringLiteral("御布施の金額に正しく入力して下さい \"")},
                      // An era the era table does not hold is no booking dropped in silence.
                      CheckCase{"unknown_era", "明正", "10", "0", "本堂", false, "", "", "",
                                QStringLiteral("法要予定日　年月日に正しく入力して下さい")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceRecordTest, TheSponsorListShowsWholeRows) {
    // Four children join the two living members from SetUp, which makes the six counted below;
    // 山田祖父 is not among them.
    for (int i = 0; i < 4; ++i)
        member(1, QStringLiteral("山田"), QStringLiteral("山田子%1").arg(i), QDate(1990 + i, 1, 1));
    法要明* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->form->sponsorList->count(), 6);
    expectWholeRows(s->form->sponsorList);
}

TEST_F(ServiceRecordTest, UpdateStoresTheBookingWithItsHalfDay) {
    const struct {
        const char* what;
        bool am, pm;
        QString halfDay;
    } cases[] = {{"morning", true, false, "1"}, {"afternoon", false, true, "2"}, {"neither", false, false, "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round opens a newly registered screen, so nothing typed in the round before is
        // carried over.
        resetScreens();
        registerServiceScreens();
        // Clears the booking flag and sets the half day to morning, so a stored "2" must have been
        // written by this round. With neither button checked, afternoon is stored.
        exec(QStringLiteral("UPDATE tbl_hohyo SET tblhoy_kaiki_rs = 0, tblhoy_kaiki_ampm = '1'"));
        法要明* s = open();
        ASSERT_NE(s, nullptr);
        ServiceForm& f = *s->form;
        setDate(f.booking, "令和", "12", "5", "1");
        f.frm31_am->setChecked(c.am);
        f.frm31_pm->setChecked(c.pm);
        // The minute is left unset: it is stored as 0 and the form then shows it as 00.
        f.開始時->setEditText("12");
        f.frm31_法要場所->setEditText(QStringLiteral("新しい会館"));
        f.frm31_ofuse->setText("12345678");
        messages_.clear();
        messages_.answer(true);
        s->更新->click();
        // The confirming question comes first, so the outcome is the last message.
        EXPECT_EQ(messages_.texts().back(), kChanged);
        EXPECT_EQ(stored("tblhoy_kaiki_rs").toInt(), 1);
        EXPECT_EQ(stored("tblhoy_kaiki_rymd").toString(), QStringLiteral("2030-05-01"));
        EXPECT_EQ(stored("tblhoy_kaiki_ampm").toString(), c.halfDay);
        EXPECT_EQ(stored("tblhoy_kaiki_hour").toInt(), 12);
        EXPECT_EQ(stored("tblhoy_kaiki_mint").toInt(), 0);
        EXPECT_EQ(f.開始分->currentText(), QStringLiteral("00"));
        EXPECT_EQ(stored("tblhoy_ofuse").toLongLong(), 12345678);
        // The eight digits typed without separators come back grouped in threes after the store.
        EXPECT_EQ(f.frm31_ofuse->text(), QStringLiteral("12,345,678"));
        // Scheduled date and notice stay as they were.
        EXPECT_EQ(stored("tblhoy_kaiki_yymd").toString(), QStringLiteral("2021-03-04"));
        EXPECT_EQ(stored("tblhoy_tsuchi_s").toInt(), 0);
    }
    // The place was typed in all three rounds but is added to the master table once.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM マスタ WHERE マ_区分 = 3 AND マ_名称 = '新しい会館'")).toInt(), 1);
}

TEST_F(ServiceRecordTest, AServiceChangedOnAnotherScreenIsNotOverwritten) {
    法要明* s = open();
    ASSERT_NE(s, nullptr);
    s->form->frm31_hoybikou->setText(QStringLiteral("この画面"));
    // Changes the row behind the open screen, as another screen would. The screen still holds the
    // values it read before.
    exec(QStringLiteral("UPDATE tbl_hohyo SET tblhoy_bikou = '他の画面'"));
    // The user agrees to the change, and the store is refused all the same.
    messages_.answer(true);
    s->更新->click();
    EXPECT_EQ(messages_.texts().back(), records::changedElsewhereMessage);
    EXPECT_EQ(stored("tblhoy_bikou").toString(), QStringLiteral("他の画面"));

    // After a fresh reading its own stores follow one another.
    resetScreens();
    registerServiceScreens();
    s = open();
    ASSERT_NE(s, nullptr);
    // Both remarks are stored from the same open screen. After the first store it must take its
    // own new row as the state to compare with, or the second would be refused as changed
    // elsewhere.
    for (const QString& remark : {QStringLiteral("一度目"), QStringLiteral("二度目")}) {
        s->form->frm31_hoybikou->setText(remark);
        messages_.answer(true);
        s->更新->click();
        EXPECT_EQ(messages_.texts().back(), kChanged);
        EXPECT_EQ(stored("tblhoy_bikou").toString(), remark);
    }
}

TEST_F(ServiceRecordTest, AStoredSponsorNoLongerLivingIsShownChosenAndKept) {
    // 山田祖父 has status 1 and is not listed as living. The relationship is stored too, since a
    // performed date cannot be saved without one.
    exec(QStringLiteral("UPDATE tbl_hohyo SET tblhoy_kaiki_seshug = '山田祖父', tblhoy_zokugara = '父'"));
    法要明* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->form->selectedSponsor(), QStringLiteral("山田祖父"));
    // 令和3 is 2021, so this becomes the performed date 2021-03-04 found below.
    setDate(s->form->performed, "令和", "3", "3", "4");
    messages_.answer(true);
    s->更新->click();
    EXPECT_EQ(messages_.texts().back(), kChanged);
    EXPECT_EQ(stored("tblhoy_kaiki_seshug").toString(), QStringLiteral("山田祖父"));
    EXPECT_EQ(stored("tblhoy_kaiki_s").toInt(), 1);
    EXPECT_EQ(stored("tblhoy_kaiki_jymd").toString(), QStringLiteral("2021-03-04"));
}

TEST_F(ServiceRecordTest, ClearingTheBookingKeepsTheStoredOneAndASecondDeleteFindsNothing) {
    exec(
        QStringLiteral("UPDATE tbl_hohyo SET tblhoy_kaiki_rs = 1, tblhoy_kaiki_rymd = '2021-03-01', "
                       "tblhoy_kaiki_ampm = '2', tblhoy_kaiki_hour = 13, tblhoy_kaiki_mint = 0, "
                       "tblhoy_kaiki_basho = '本堂'"));
    法要明* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->form->frm31_pm->isChecked());
    // A stored minute of 0 is shown as a plain 0 when the record is read, unlike the 00 shown
    // after a store.
    EXPECT_EQ(s->form->開始分->currentText(), QStringLiteral("0"));
    // An emptied booking date does not cancel the booking: the update succeeds and leaves the
    // stored date and hour as they were.
    setDate(s->form->booking, "", "", "", "");
    messages_.answer(true);
    s->更新->click();
    EXPECT_EQ(messages_.texts().back(), kChanged);
    EXPECT_EQ(stored("tblhoy_kaiki_rymd").toString(), QStringLiteral("2021-03-01"));
    EXPECT_EQ(stored("tblhoy_kaiki_hour").toInt(), 13);

    messages_.clear();
    // Two answers, one for the question of each click.
    messages_.answers({true, true});
    s->削除->click();
    // The row is already gone, but the question is asked before that is noticed; the error comes
    // after the yes.
    s->削除->click();
    EXPECT_EQ(messages_.texts(),
              (std::vector<QString>{QStringLiteral("指定された法要を削除します。内容を確認して下さい。"),
                                    QStringLiteral("削除処理を終了しました。"),
                                    QStringLiteral("指定された法要を削除します。内容を確認して下さい。"),
                                    QStringLiteral("指定された法要を読めませんません。DBの整合性を確認して下さい")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_hohyo")).toInt(), 0);
}

// 法要日に予約 books on the scheduled date, 予約通り実施 records it performed
// on the booked date.
TEST_F(ServiceRecordTest, BookOnTheScheduledDateAndPerformAsBooked) {
    法要明* s = open();
    ASSERT_NE(s, nullptr);
    ServiceForm& f = *s->form;
    // Copies the scheduled date, 2021-03-04, into all parts of the booking entry, era and western
    // date included.
    s->予約日->click();
    EXPECT_EQ(f.booking->Era->currentText(), QStringLiteral("令和"));
    EXPECT_EQ(f.booking->Year->currentText(), QStringLiteral("3"));
    EXPECT_EQ(f.booking->WesternDate->text(), QStringLiteral("2021/03/04"));
    // Takes its date from the booking entry, so it has to follow the click on 予約日.
    f.実施日->click();
    EXPECT_EQ(f.performed->WesternDate->text(), QStringLiteral("2021/03/04"));
    EXPECT_EQ(f.performed->Day->currentText(), QStringLiteral("4"));
    // The booking needs an hour and a place, and the performed date needs a sponsor and a
    // relationship; without them the update stops at a check.
    f.開始時->setEditText("10");
    f.開始分->setEditText("30");
    f.frm31_法要場所->setEditText(QStringLiteral("本堂"));
    selectSponsor(f.sponsorList, QStringLiteral("山田花子"));
    f.frm31_続柄->setEditText(QStringLiteral("長女"));
    messages_.answer(true);
    s->更新->click();
    EXPECT_EQ(messages_.texts().back(), kChanged);
    // Joins the columns into one text to compare them at once. The 11 is the booked flag followed
    // by the performed flag.
    EXPECT_EQ(stored("tblhoy_kaiki_rymd || ' ' || tblhoy_kaiki_jymd || ' ' || tblhoy_kaiki_rs || tblhoy_kaiki_s || "
                     "' ' || tblhoy_kaiki_seshug || ' ' || tblhoy_zokugara")
                  .toString(),
              QStringLiteral("2021-03-04 2021-03-04 11 山田花子 長女"));
}

class HandEntryTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        registerServiceScreens();
        // This household has no kana, which shows up in rows() as a single blank between the
        // brackets.
        household(1, QStringLiteral("山田"), QStringLiteral("当主"), QString());
        household(2, QStringLiteral("田中"));
        member(1, QStringLiteral("山田"), QStringLiteral("山田太郎"), QDate(1950, 1, 1));
        deceased(1, QStringLiteral("山田"), QStringLiteral("山田一郎"));
        deceased(1, QStringLiteral("山田"), QStringLiteral("山田二郎"));
        // Belongs to household 2; the tests use him as a name left over from another household.
        deceased(2, QStringLiteral("田中"), QStringLiteral("田中一郎"));
    }
    // The household is fixed at 1. The name may be empty or belong to someone else, to see what
    // the screen makes of it.
    法要外* open(const QString& deceasedName) {
        ResetHandOverRecord();
        HandOverRecord.HouseholdNo = 1;
        HandOverRecord.HouseholdName = QStringLiteral("山田");
        HandOverRecord.DeceasedName = deceasedName;
        auto* s = dynamic_cast<法要外*>(ScreenRegistry::instance().open(QStringLiteral("法要外")));
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Fills in the title, date, hour and place that a booking needs to pass the checks, with the
    // date 2030-05-01.
    static void book(法要外* s) {
        s->frm31_hohyo_mei->setText(QStringLiteral("百箇日"));
        setDate(s->form->booking, "令和", "12", "5", "1");
        s->form->frm31_am->setChecked(true);
        s->form->開始時->setEditText("10");
        s->form->開始分->setEditText("30");
        s->form->frm31_法要場所->setEditText(QStringLiteral("本堂"));
    }
    // One text per service: name, scheduled date, the flags booked, performed and noticed, notice
    // date, performed date, kana index in brackets, offering. In SQL a NULL makes the whole joined
    // text NULL, so the two dates that may be missing are replaced by a dash.
    QStringList rows() {
        return column(QStringLiteral(
            "SELECT tblhoy_zokunameg || ' ' || tblhoy_kaiki_yymd || ' ' || tblhoy_kaiki_rs || tblhoy_kaiki_s || "
            "tblhoy_tsuchi_s || ' ' || IFNULL(tblhoy_tsuchi_ymd, '-') || ' ' || IFNULL(tblhoy_kaiki_jymd, '-') || "
            "' [' || tblhoy_kanaidx || '] ' || tblhoy_ofuse FROM tbl_hohyo ORDER BY tblhoy_kaiki_yymd"));
    }
};

TEST_F(HandEntryTest, ABookingIsStoredBookedAndNoticedAndNotTwice) {
    法要外* s = open(QStringLiteral("山田一郎"));
    ASSERT_NE(s, nullptr);
    // The household has two deceased, but when the record names one of them only that one is
    // listed.
    ASSERT_EQ(s->frm31_zoknameg->count(), 1);
    EXPECT_EQ(s->person->frm31_kaimyoug->text(), QStringLiteral("釋某"));
    book(s);
    messages_.answers({true, true});
    s->登録->click();
    // The second click finds a service for the same person and date and refuses it.
    s->登録->click();
    EXPECT_EQ(messages_.texts().back(),
              QStringLiteral("指定された法要は既に登録されています。入力した内容をﾁｪｯｸしてください"));
    // A performed date as well: that date is the scheduled one.
    setDate(s->form->performed, "令和", "12", "5", "3");
    selectSponsor(s->form->sponsorList, QStringLiteral("山田太郎"));
    s->form->frm31_続柄->setEditText(QStringLiteral("長男"));
    // The scheduled date is now 3 May, so this no longer counts as the service already stored. The
    // booking and notice dates stay at 1 May.
    s->登録->click();
    EXPECT_EQ(messages_.texts().back(), QStringLiteral("指定された法要は登録されました。"));
    EXPECT_EQ(rows(), (QStringList{"山田一郎 2030-05-01 101 2030-05-01 - [ ] 0",
                                   "山田一郎 2030-05-03 111 2030-05-01 2030-05-03 [ ] 0"}));

    // 削除 with the dates unchanged removes the service just registered.
    messages_.answer(true);
    // The form still shows the performed date 3 May, so that service is removed and the one of 1
    // May stays.
    s->削除->click();
    EXPECT_EQ(messages_.texts().back(), QStringLiteral("削除処理を終了しました。"));
    EXPECT_EQ(rows(), (QStringList{"山田一郎 2030-05-01 101 2030-05-01 - [ ] 0"}));
}

TEST_F(HandEntryTest, TheSponsorListShowsWholeRows) {
    法要外* s = open(QStringLiteral("山田一郎"));
    ASSERT_NE(s, nullptr);
    expectWholeRows(s->form->sponsorList);
}

TEST_F(HandEntryTest, WithoutADateOrAPersonNothingIsStored) {
    const struct {
        const char* what;
        QString deceased;
        bool withDate;
        QString message;
    } cases[] = {
        {"no date", QStringLiteral("山田一郎"), false, QStringLiteral("法要予定日　年月日に正しく入力して下さい")},
        {"no person", QString(), true, QStringLiteral("法要記録の照会者を特定して下さい")},
    };
    // Each round is reopened from scratch and lacks one thing: the first a date, the second a
    // person.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetScreens();
        registerServiceScreens();
        法要外* s = open(c.deceased);
        ASSERT_NE(s, nullptr);
        if (c.withDate) book(s);
        messages_.clear();
        s->登録->click();
        // The whole list is compared, so the confirming question must not appear before or after
        // the refusal.
        EXPECT_EQ(messages_.texts(), (std::vector<QString>{c.message}));
        EXPECT_TRUE(rows().isEmpty());
    }
}

TEST_F(HandEntryTest, APersonOfAnotherHouseholdLeftInTheRecordIsNotTaken) {
    法要外* s = open(QStringLiteral("田中一郎"));
    ASSERT_NE(s, nullptr);
    QStringList listed;
    for (int i = 0; i < s->frm31_zoknameg->count(); ++i) listed << s->frm31_zoknameg->item(i)->text();
    // The name is not found in household 1, so the screen falls back to listing all its deceased
    // and leaves the person's fields empty.
    EXPECT_EQ(listed, (QStringList{"山田一郎", "山田二郎"}));
    EXPECT_TRUE(s->person->frm31_kaimyoug->text().isEmpty());

    // Picking one makes him the screen's person.
    QListWidgetItem* second = s->frm31_zoknameg->item(1);
    s->frm31_zoknameg->setCurrentItem(second);
    // Setting the current item in code does not emit itemClicked, the signal a user's click would
    // send, so it is sent by hand.
    emit s->frm31_zoknameg->itemClicked(second);
    // The pick is written to the global record, and the registration below stores the service
    // under that name.
    EXPECT_EQ(HandOverRecord.DeceasedName, QStringLiteral("山田二郎"));
    book(s);
    messages_.answer(true);
    s->登録->click();
    EXPECT_EQ(rows(), (QStringList{"山田二郎 2030-05-01 101 2030-05-01 - [ ] 0"}));
}

class PersonServicesTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        registerServiceScreens();
        household(1, QStringLiteral("山田"));
        // The register has 釋一郎; the record is given another posthumous name in open(), so the text
        // on the screen shows which one was used.
        deceased(1, QStringLiteral("山田"), QStringLiteral("山田一郎"), QStringLiteral("釋一郎"));
    }
    法要個* open() {
        ResetHandOverRecord();
        HandOverRecord.HouseholdNo = 1;
        HandOverRecord.HouseholdName = QStringLiteral("山田");
        HandOverRecord.DeceasedName = QStringLiteral("山田一郎");
        // Left by a screen that showed another person.
        HandOverRecord.PosthumousName = QStringLiteral("釋他人");
        auto* s = dynamic_cast<法要個*>(ScreenRegistry::instance().open(QStringLiteral("法要個")));
        EXPECT_NE(s, nullptr);
        return s;
    }
};

// Every service of the person, also those dated before 1900 and past the
// 49th; a row stored under another household name is passed over.
TEST_F(PersonServicesTest, ListsEveryServiceOfThePersonFromTheEarliest) {
    // One service a year from 1890 to 1944, titled with its number, so the titles also give the
    // expected order.
    for (int i = 0; i < 55; ++i) {
        Service s;
        s.name = QStringLiteral("山田一郎");
        s.title = QString::number(i);
        s.scheduled = QDate(1890, 1, 1).addYears(i);
        service(s);
    }
    Service other;
    // The deceased's name is the same, only the household name differs. Dated 1950, the row would
    // show between 1944 and 2100 if it were taken.
    other.householdName = QStringLiteral("旧山田");
    other.scheduled = QDate(1950, 6, 6);
    other.title = QStringLiteral("旧姓");
    service(other);
    Service booked;
    booked.scheduled = QDate(2000, 1, 1).addYears(100);
    booked.title = QStringLiteral("予約");
    booked.booked = 1;
    booked.bookedDate = booked.scheduled;
    booked.halfDay = QStringLiteral("1");
    booked.hour = 10;
    booked.minute = 30;
    service(booked);

    法要個* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frm21_kaimyog->text(), QStringLiteral("釋一郎"));
    // The 55 yearly services and the booking of 2100; the row under the other household name is
    // not counted.
    EXPECT_EQ(s->rowsShown(), 56);
    QStringList titles;
    for (int i = 0; i < 55; ++i) titles << QString::number(i);
    titles << QStringLiteral("予約");
    EXPECT_EQ(columnTexts(s->frm21_tbl, 0), titles);
    EXPECT_EQ(s->frm21_tbl->text(1, 1), QStringLiteral("明治23年1月1日"));
    EXPECT_EQ(s->frm21_tbl->text(56, 5), QStringLiteral("AM 10：30"));
    EXPECT_EQ(s->frm21_tbl->text(56, 3), QString());
    EXPECT_TRUE(messages_.shown().empty());

    // The last row, which clickRow scrolls into view first. The click hands over its date and
    // colours the row, checked here in column 8.
    clickRow(s->frm21_tbl, 56);
    EXPECT_EQ(HandOverRecord.ServiceDate, QDate(2100, 1, 1));
    EXPECT_EQ(s->frm21_tbl->cellBackground(56, 8), QColor(128, 255, 128));
}

// After the list refills, the rows have moved up under the pick: the button
// opens nothing until a row is clicked again.
TEST_F(PersonServicesTest, AfterARefillNothingIsPickedUntilTheUserClicks) {
    for (const auto& [title, date] : {std::pair{"1周忌", QDate(2021, 3, 4)}, std::pair{"3回忌", QDate(2022, 3, 4)},
                                      std::pair{"7回忌", QDate(2026, 3, 4)}}) {
        Service s;
        s.title = QString::fromUtf8(title);
        s.scheduled = date;
        service(s);
    }
    std::vector<QDate> opened;
    bool deleteIt = true;
    // The detail screen itself opens here. The hook notes the date it was handed, deletes the
    // service through the screen's own button while `deleteIt` is set, then closes it. The yes
    // must be queued before the click, since the button asks first.
    ScreenRegistry::instance().setModalHook([&](screens::Screen& screen) {
        opened.push_back(HandOverRecord.ServiceDate);
        if (deleteIt) {
            messages_.answer(true);
            screen.findChild<QPushButton*>(QStringLiteral("削除"))->click();
        }
        screen.close();
    });
    法要個* s = open();
    ASSERT_NE(s, nullptr);

    clickRow(s->frm21_tbl, 2);
    s->個別照会->click();
    ASSERT_EQ(opened, (std::vector<QDate>{QDate(2022, 3, 4)}));
    // 7回忌 has moved up into row 2, where the pick was. If the pick were kept by row number, the
    // button would now open a service the user never chose.
    EXPECT_EQ(columnTexts(s->frm21_tbl, 0), (QStringList{"1周忌", "7回忌"}));
    EXPECT_EQ(s->frm21_tbl->cellBackground(2, 0), field_style::kWhite);

    // From here the hook just notes the date and closes, so the two services left are still there
    // at the end.
    deleteIt = false;
    s->個別照会->click();
    // Still one: the click without a pick opened no screen.
    EXPECT_EQ(opened.size(), 1u);
    clickRow(s->frm21_tbl, 2);
    s->個別照会->click();
    EXPECT_EQ(opened, (std::vector<QDate>{QDate(2022, 3, 4), QDate(2026, 3, 4)}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_hohyo")).toInt(), 2);
}

TEST_F(PersonServicesTest, APersonWithoutServicesIsTold) {
    法要個* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(messages_.texts(), (std::vector<QString>{QStringLiteral("照会者の法要は登録されていません")}));
    messages_.clear();
    // Row 1 exists in the grid but holds no service, so a click on it brings the out-of-range
    // message.
    clickRow(s->frm21_tbl, 1);
    EXPECT_EQ(messages_.texts(),
              (std::vector<QString>{QStringLiteral("有功範囲外を指定しています。やり直して下さい")}));
}

// A fraction of zero, a leading plus sign, misplaced commas and full-width digits are all read as
// plain amounts, and the box then shows them grouped in threes. 99999999 is the largest amount of
// eight digits; nine digits are refused by the check tested above.
TEST_F(ServiceRecordTest, TheOfferingTakesEveryFormOfAnAmountTheFeeBoxesTake) {
    const struct {
        const char* typed;
        const char* shown;
        qint64 stored;
    } cases[] = {{"1500.0", "1,500", 1500},
                 {"+1500", "1,500", 1500},
                 {"1,50,0", "1,500", 1500},
                 {"１２,０００", "12,000", 12000},
                 {"99999999", "99,999,999", 99999999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        resetScreens();
        registerServiceScreens();
        法要明* s = open();
        ASSERT_NE(s, nullptr);
        // Emptied first, so that the box holds the typed characters and nothing of the amount
        // shown at opening.
        s->form->frm31_ofuse->clear();
        typeInto(s->form->frm31_ofuse, QString::fromUtf8(c.typed));
        messages_.clear();
        messages_.answer(true);
        s->更新->click();
        EXPECT_EQ(messages_.texts().back(), kChanged);
        EXPECT_EQ(s->form->frm31_ofuse->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(stored("tblhoy_ofuse").toLongLong(), c.stored);
    }
}

}  // namespace
