/*
 * Builds, checks and reads the booking and performance boxes that two service screens share, and
 * lays those screens out. The lists are filled first, then a stored service or a date may be shown
 * in the boxes. ValidateService brings the boxes into their final form and leaves its verdict in
 * HandOverRecord; the value methods afterwards parse the same boxes again, so they belong after a
 * passed check. The widgets are children of the screen, and the form and PersonBoxes hold plain
 * pointers to them, so neither may be used once the screen is gone.
 */
#include "service_form.h"

#include <code_master.h>
#include <era_calendar.h>
#include <hand_over_record.h>
#include <input_check.h>
#include <pick_lists.h>
#include <record_values.h>
#include <screens/screen.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "service_widgets.h"

namespace {

using widgets::showText;

using field_style::makeDisplayBox;
using field_style::makeLabel;
using field_style::textWidth;

// Eight digits need two separators, as in 99,999,999, which makes the ten characters the box
// admits.
constexpr int kOfferingDigits = 8;
constexpr int kBookingDateItem = 5;    // "法要予定日"
constexpr int kPerformedDateItem = 6;  // "法要実施日"

const QString kHourWrong = QStringLiteral("予定時間に正しい数字を入力して下さい");
const QString kMinuteWrong = QStringLiteral("予定時間分に正しい数字を入力して下さい");
const QString kHourRequired = QStringLiteral("開始予定時間は必須です、時間を入力して下さい");
const QString kMinuteRequired = QStringLiteral("開始予定時間は必須です、分を入力して下さい");
const QString kPlaceRequired = QStringLiteral("法要場所は必須です、法要場所を選択又は入力して下さい");
const QString kSponsorRequired = QStringLiteral("施主は必須です、関係者から選択又は入力して下さい");
const QString kSponsorRelationshipRequired = QStringLiteral("施主の続柄は必須です、続柄を選択又は入力して下さい");
// The blank and the double quote belong to the message.
const QString kOfferingWrong = QStringLiteral("御布施の金額に正しく入力して下さい \"");

// The prefix 予約 gives the object names 予約年号, 予約年, 予約月 and 予約YMD. The day's name is passed whole
// because it does not follow one pattern: 予約日付 on one screen, 予約日 on the other.
widgets::EraDateEntry* dateEntry(const QString& prefix, const QString& dayName, QWidget* parent) {
    auto* entry = new widgets::EraDateEntry(parent);
    entry->setObjectNames(prefix + QStringLiteral("年号"), prefix + QStringLiteral("年"), prefix + QStringLiteral("月"),
                          dayName, prefix + QStringLiteral("YMD"));
    widgets::styleEntryDate(*entry);
    return entry;
}

// A whole number as the check accepts it for an hour or a minute.
std::optional<qint16> wholeNumber(const QString& text) {
    return records::toInt16(text.normalized(QString::NormalizationForm_KC).trimmed());
}

}  // namespace

// Expects a screen without a layout, since it installs the outer one itself. The name row and the
// buttons come from the caller, so each screen decides what stands beside the service name and
// which actions it offers.
void layOutServiceScreen(QWidget* screen, PersonBoxes& person, QWidget* secularName, ServiceForm& form,
                         const QList<QWidget*>& nameRow, const QList<QPushButton*>& buttons) {
    auto* service = new QGroupBox(QStringLiteral("法要内容"), screen);
    auto* s = new QGridLayout(service);
    auto* first = new QHBoxLayout;
    for (QWidget* w : nameRow) first->addWidget(w);
    first->addStretch();
    s->addWidget(makeLabel(service, QStringLiteral("法要名")), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    s->addLayout(first, 0, 1);
    // Grid row 0 holds the service name, so the form's rows start at 1.
    form.addRows(s, 1);

    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        b->setMinimumSize(90, 30);
        row->addWidget(b);
    }

    auto* outer = new QVBoxLayout(screen);
    person.layOut(outer, secularName);
    outer->addWidget(service);
    outer->addLayout(row);
    // Ties the screen to the size its contents ask for; the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

constexpr int kSponsorRows = 4;

// The check and offeringValue both parse through here, so an amount that passed the check is read
// back by the same rule.
std::optional<qint64> offeringAmount(const QString& text) { return yenAmount(text); }

// `household` is stored and not called here, because the screen learns its household number when
// it loads, after construction. LoadSponsorList asks for it each time.
ServiceForm::ServiceForm(const Names& names, screens::Screen* parent, std::function<qint16()> household)
    : sponsorListName_(names.sponsorList),
      offeringLabel_(names.offeringLabel),
      sponsorOrder_(names.sponsorOrder),
      household_(std::move(household)) {
    booking = dateEntry(QStringLiteral("予約"), names.bookingDay, parent);
    halfDayFrame = new QGroupBox(names.halfDayFrame, parent);
    // Both buttons are children of the frame, which is what makes Qt treat them as one exclusive
    // pair. Neither is checked at the start; bookingValue settles what that means.
    frm31_am = new QRadioButton(QStringLiteral("午前"), halfDayFrame);
    frm31_am->setObjectName(QStringLiteral("frm31_am"));
    frm31_pm = new QRadioButton(QStringLiteral("午後"), halfDayFrame);
    frm31_pm->setObjectName(QStringLiteral("frm31_pm"));
    auto* halves = new QHBoxLayout(halfDayFrame);
    halves->addWidget(frm31_am);
    halves->addWidget(frm31_pm);
    開始時 = field_style::makePickBox(parent, QStringLiteral("開始時"), 3, true);
    開始分 = field_style::makePickBox(parent, QStringLiteral("開始分"), 3, true);
    performed = dateEntry(QStringLiteral("実施"), QStringLiteral("実施日付"), parent);
    実施日 = new QPushButton(QStringLiteral("予約通り実施"), parent);
    実施日->setObjectName(QStringLiteral("実施日"));
    実施日->setToolTip(QStringLiteral("実施日が予約日と同じ時に押して下さい"));
    sponsorList = new QListWidget(parent);
    sponsorList->setObjectName(names.sponsorList);
    sponsorList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Four whole names: a row cut through the middle is read as one more name.
    sponsorList->addItem(QString());
    // The list can measure a row only when it has one, hence the blank item, which is removed
    // again at once. Without it the height hint would be -1.
    const int row = sponsorList->sizeHintForRow(0);
    sponsorList->clear();
    // The frame is drawn at top and bottom, so its width counts twice: with rows 18 high and a
    // frame of 1 the list is 4 × 18 + 2 = 74 high.
    sponsorList->setFixedSize(textWidth(parent, 10, true) + 24, kSponsorRows * row + 2 * sponsorList->frameWidth());
    frm31_続柄 = field_style::makePickBox(parent, QStringLiteral("frm31_続柄"), 10);
    frm31_法要場所 = field_style::makePickBox(parent, QStringLiteral("frm31_法要場所"), 12);
    frm31_hoybikou = new QLineEdit(parent);
    frm31_hoybikou->setObjectName(QStringLiteral("frm31_hoybikou"));
    field_style::limitTyping(frm31_hoybikou, 25);
    frm31_hoybikou->setFixedWidth(textWidth(parent, 25, true));
    frm31_ofuse = new QLineEdit(parent);
    frm31_ofuse->setObjectName(QStringLiteral("frm31_ofuse"));
    // Eight digits are typed; the box also holds them with their separators,
    // as the check and the load show them.
    field_style::limitTyping(frm31_ofuse, kOfferingDigits + 2);
    frm31_ofuse->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
    frm31_ofuse->setAlignment(Qt::AlignRight);
    frm31_ofuse->setFixedWidth(textWidth(parent, 10, false));
    // The read runs through the screen's guarded(), since it starts from a user's action and not
    // from the load.
    widgets::fillWhenOpenedEmpty(sponsorList, [this, parent] { parent->guarded([this] { LoadSponsorList(); }); });
}

// The helper advances `row` itself, so the order of the calls below is the order on the screen.
// Eight lines are added: starting at 1, the method returns 9. The button 実施日 is not among them;
// the screen has to place it, as 法要外 does in its name row.
int ServiceForm::addRows(QGridLayout* grid, int row) {
    // The grid must already belong to a widget, because that widget becomes the parent of the
    // labels made here.
    QWidget* parent = grid->parentWidget();
    auto line = [&](const QString& caption, const QList<QWidget*>& widgets) {
        grid->addWidget(makeLabel(parent, caption), row, 0, Qt::AlignRight | Qt::AlignVCenter);
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets) h->addWidget(w);
        h->addStretch();
        grid->addLayout(h, row, 1);
        ++row;
    };
    // The half-day frame and the two time boxes go into one widget, so that they take a single
    // line of the grid under the booking date.
    auto* time = new QWidget(parent);
    auto* timeRow = new QHBoxLayout(time);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->addWidget(halfDayFrame);
    timeRow->addWidget(開始時);
    timeRow->addWidget(makeLabel(time, QStringLiteral("時")));
    timeRow->addWidget(開始分);
    timeRow->addWidget(makeLabel(time, QStringLiteral("分")));
    line(QStringLiteral("予約日"), {booking});
    line(QString(), {time});
    line(QStringLiteral("実施日"), {performed});
    line(QStringLiteral("施主"), {sponsorList});
    line(QStringLiteral("施主の続柄"), {frm31_続柄});
    line(QStringLiteral("場所"), {frm31_法要場所});
    line(QStringLiteral("備考"), {frm31_hoybikou});
    line(offeringLabel_, {frm31_ofuse});
    return row;
}

// Reads the code master, so it belongs to the load and not to the constructor. The hours and
// minutes are suggestions: another typed minute, such as 10, also passes ValidateService.
void ServiceForm::fillLists() {
    FillMasterList(records::MasterCategory::続柄, frm31_続柄);
    FillMasterList(records::MasterCategory::場所, frm31_法要場所);
    FillEraDateLists(*booking);
    FillEraDateLists(*performed);
    QStringList hours;
    for (int h = 1; h <= 24; ++h) hours << QString::number(h);
    widgets::addItemsKeepingText(開始時, hours);
    widgets::addItemsKeepingText(
        開始分, {QStringLiteral("00"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45")});
}

void ServiceForm::LoadSponsorList() {
    db::Database db;
    // The names are read before the old rows are cleared, so a read that throws leaves the list as
    // it was.
    const QStringList names = records::livingMemberNames(db, household_(), sponsorOrder_);
    // Clearing also drops the selection and any sponsor that selectSponsor added, so a stored
    // sponsor has to be selected after this, not before.
    sponsorList->clear();
    sponsorList->addItems(names);
}

// The old selection goes first, so an empty name leaves no sponsor chosen. The match is on the
// whole name and on case; if two members bear the same name, the first row is taken.
void ServiceForm::selectSponsor(const QString& name) {
    sponsorList->clearSelection();
    sponsorList->setCurrentRow(-1);
    if (name.isEmpty()) return;
    QList<QListWidgetItem*> found = sponsorList->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A sponsor who is no longer a living member of the household stays the
    // service's sponsor: he is shown, chosen, and kept by a change.
    if (found.isEmpty()) {
        sponsorList->addItem(name);
        found = {sponsorList->item(sponsorList->count() - 1)};
    }
    sponsorList->setCurrentItem(found.first());
    found.first()->setSelected(true);
}

// Goes by the selection and not by the current row, since a list can have a current row that is
// not selected. An empty result means that no sponsor is chosen.
QString ServiceForm::selectedSponsor() const {
    const QList<QListWidgetItem*> selected = sponsorList->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

bool ServiceForm::ValidateService() {
    InputCheck check = InputCheck::onHandOverRecord();
    check.start();
    // The two dates are checked first because this may rewrite their Western dates, and the rules
    // for required fields further down depend on whether those are empty.
    CheckEraDateItem(kBookingDateItem, *booking);
    CheckEraDateItem(kPerformedDateItem, *performed);

    // The time is checked whether or not there is a booking date. With an empty hour the minute is
    // not looked at here; a booking then fails on the required hour below.
    if (!開始時->currentText().isEmpty()) {
        const std::optional<qint16> hour = wholeNumber(開始時->currentText());
        // The list's last hour, 24, passes and 25 fails; text that is no number fails in the same
        // way.
        if (!hour || *hour > 24)
            check.FailField(開始時, kHourWrong);
        else
            check.PassField(開始時);
        // An hour alone means the full hour: "10" with an empty minute becomes 10:00. The box is
        // filled before the minute is parsed, because an empty text would fail.
        if (開始分->currentText().isEmpty()) showText(開始分, QStringLiteral("00"));
        const std::optional<qint16> minute = wholeNumber(開始分->currentText());
        if (!minute || *minute > 60)
            check.FailField(開始分, kMinuteWrong);
        else
            check.PassField(開始分);
    }

    // A booking date makes the start time and the place compulsory; without one they may stay
    // empty.
    if (!booking->WesternDate->text().isEmpty()) {
        check.RequireText(開始時, 開始時->currentText(), kHourRequired);
        check.RequireText(開始分, 開始分->currentText(), kMinuteRequired);
        check.RequireText(frm31_法要場所, frm31_法要場所->currentText(), kPlaceRequired);
    }
    // Sponsor and relationship become compulsory when the service has been performed. A service
    // that is merely booked may still lack both.
    if (!performed->WesternDate->text().isEmpty()) {
        check.RequireText(sponsorList, selectedSponsor(), kSponsorRequired);
        check.RequireText(frm31_続柄, frm31_続柄->currentText(), kSponsorRelationshipRequired);
    }

    // An offering left empty counts as 0 yen and is shown as such; it does not fail the check.
    if (frm31_ofuse->text().isEmpty()) {
        frm31_ofuse->setText(QStringLiteral("0"));
        check.PassField(frm31_ofuse);
    } else if (const std::optional<qint64> amount = offeringAmount(frm31_ofuse->text())) {
        // The English locale gives comma grouping whatever the system's setting, so 50000 becomes
        // "50,000". This text must stay readable for offeringAmount, because offeringValue parses
        // the box again.
        frm31_ofuse->setText(QLocale(QLocale::English).toString(*amount));
        check.PassField(frm31_ofuse);
    } else {
        check.FailField(frm31_ofuse, kOfferingWrong);
    }
    return !check.failed();
}

// Replaces whatever the performed group held. Nothing is checked here; ValidateService judges the
// copied text like typed text.
void ServiceForm::CopyDateGroup() { widgets::copyEraDate(*booking, *performed); }

// No value means no booking, and it depends on the Western date alone: an hour without a date
// makes no booking. An hour or minute that cannot be read becomes 0, which is why the check has to
// come first.
std::optional<records::ServiceBooking> ServiceForm::bookingValue() const {
    const records::OptionalDate date = records::fromSlashDate(booking->WesternDate->text());
    if (!date) return std::nullopt;
    records::ServiceBooking b;
    b.date = *date;
    // Neither option selected counts as the afternoon.
    b.halfDay = frm31_am->isChecked() ? records::HalfDay::午前 : records::HalfDay::午後;
    b.hour = wholeNumber(開始時->currentText()).value_or(0);
    b.minute = wholeNumber(開始分->currentText()).value_or(0);
    return b;
}

std::optional<QDate> ServiceForm::performedValue() const {
    return records::fromSlashDate(performed->WesternDate->text());
}

qint64 ServiceForm::offeringValue() const { return offeringAmount(frm31_ofuse->text()).value_or(0); }

// Works on the caller's Database, so the learning can run as part of the caller's store. Empty
// boxes are skipped, so that no blank entry reaches the code master.
void ServiceForm::learnPickListValues(db::Database& db) const {
    if (const QString relationship = frm31_続柄->currentText(); !relationship.isEmpty())
        LearnMasterValue(db, records::MasterCategory::続柄, relationship);
    if (const QString place = frm31_法要場所->currentText(); !place.isEmpty())
        LearnMasterValue(db, records::MasterCategory::場所, place);
}

// Writes the booking and performed groups only if flag and date are both there, and does not clear
// them otherwise, so it is meant for a form whose dates are still empty. The sponsor list must be
// loaded before, or the stored sponsor is added to an empty list.
void ServiceForm::showService(const records::MemorialService& s) {
    if (s.tblhoy_kaiki_rs == records::BookedFlag::Booked && s.tblhoy_kaiki_rymd) {
        ShowDateInEntry(*booking, *s.tblhoy_kaiki_rymd);
        if (s.tblhoy_kaiki_ampm == records::HalfDay::午前)
            frm31_am->setChecked(true);
        else
            frm31_pm->setChecked(true);
        showText(開始時, QString::number(s.tblhoy_kaiki_hour));
        // A stored minute of 0 shows as "0", not as the list's "00"; wholeNumber reads both as 0.
        showText(開始分, QString::number(s.tblhoy_kaiki_mint));
    }
    showText(frm31_法要場所, s.tblhoy_kaiki_basho);
    selectSponsor(s.tblhoy_kaiki_seshug);
    showText(frm31_続柄, s.tblhoy_zokugara);
    frm31_ofuse->setText(QLocale(QLocale::English).toString(s.tblhoy_ofuse));
    frm31_hoybikou->setText(s.tblhoy_bikou);
    if (s.tblhoy_kaiki_s == records::PerformedFlag::Performed && s.tblhoy_kaiki_jymd)
        ShowDateInEntry(*performed, *s.tblhoy_kaiki_jymd);
}

// Sets the date group alone; half-day, hour and minute stay as they are.
void ServiceForm::setBookingDate(const QDate& date) { ShowDateInEntry(*booking, date); }

// The boxes start as children of the screen and belong to Qt from then on; layOut puts them into
// layouts.
PersonBoxes::PersonBoxes(QWidget* parent)
    : frm31_dankag(makeDisplayBox(parent, QStringLiteral("frm31_dankag"), 12, true)),
      frm31_dankak(makeDisplayBox(parent, QStringLiteral("frm31_dankak"), 12, true)),
      frm31_no(makeDisplayBox(parent, QStringLiteral("frm31_no"), 6, false)),
      frm31_zoknamek(makeDisplayBox(parent, QStringLiteral("frm31_zoknamek"), 12, true)),
      frm31_moshu(makeDisplayBox(parent, QStringLiteral("frm31_moshu"), 12, true)),
      frm31_mshzkgr(makeDisplayBox(parent, QStringLiteral("frm31_mshzkgr"), 8, true)),
      frm31_kaimyoug(makeDisplayBox(parent, QStringLiteral("frm31_kaimyoug"), 12, true)),
      frm31_kaimyouk(makeDisplayBox(parent, QStringLiteral("frm31_kaimyouk"), 12, true)),
      frm31_mei_gymd(makeDisplayBox(parent, QStringLiteral("frm31_mei_gymd"), 10, true)),
      frm31_kyounen(makeDisplayBox(parent, QStringLiteral("frm31_kyounen"), 4, false)),
      frm31_kaak_bikou(makeDisplayBox(parent, QStringLiteral("frm31_kaak_bikou"), 25, true)) {}

// `outer` must already be installed on the screen, because the screen is taken from it as the
// parent of the labels and the frame.
void PersonBoxes::layOut(QVBoxLayout* outer, QWidget* secularName) {
    QWidget* parent = outer->parentWidget();
    auto* household = new QHBoxLayout;
    household->addWidget(makeLabel(parent, QStringLiteral("檀家名")));
    household->addWidget(frm31_dankag);
    household->addWidget(frm31_dankak);
    household->addWidget(makeLabel(parent, QStringLiteral("家")));
    household->addSpacing(20);
    household->addWidget(makeLabel(parent, QStringLiteral("登録番号")));
    household->addWidget(frm31_no);
    household->addStretch();
    outer->addLayout(household);

    auto* deceased = new QGroupBox(QStringLiteral("故人の情報"), parent);
    auto* d = new QGridLayout(deceased);
    d->addWidget(makeLabel(deceased, QStringLiteral("俗名")), 0, 0, Qt::AlignRight | Qt::AlignTop);
    d->addWidget(secularName, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    auto* right = new QGridLayout;
    // Each pair takes two grid columns, the caption in `col` and the box beside it, so pairs in
    // one row start at 0, 2 and 4.
    auto pair = [&](int row, int col, const QString& caption, QWidget* box) {
        right->addWidget(makeLabel(deceased, caption), row, col, Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(box, row, col + 1);
    };
    pair(0, 0, QStringLiteral("カナ"), frm31_zoknamek);
    pair(0, 2, QStringLiteral("関係者"), frm31_moshu);
    pair(0, 4, QStringLiteral("続柄"), frm31_mshzkgr);
    pair(1, 0, QStringLiteral("戒名"), frm31_kaimyoug);
    pair(1, 2, QStringLiteral("カナ"), frm31_kaimyouk);
    pair(2, 0, QStringLiteral("命日"), frm31_mei_gymd);
    // The age has the unit 歳 behind its box, so box and unit share a small layout in column 3 and
    // the caption is placed by hand in column 2.
    auto* age = new QHBoxLayout;
    age->addWidget(frm31_kyounen);
    age->addWidget(makeLabel(deceased, QStringLiteral("歳")));
    age->addStretch();
    right->addWidget(makeLabel(deceased, QStringLiteral("享年")), 2, 2, Qt::AlignRight | Qt::AlignVCenter);
    right->addLayout(age, 2, 3);
    pair(3, 0, QStringLiteral("備考"), frm31_kaak_bikou);
    d->addLayout(right, 0, 2);
    outer->addWidget(deceased);
}
