/*
 * Registers and deletes services entered by hand for a person in one household's death register.
 * The load keeps the household, then either shows the person handed over or lists the register to
 * pick from; showPerson is the one way a person gets into person_, the boxes and HandOverRecord.
 * Registering runs the shared form's check, adds its own conditions, asks, stores the service and
 * reads it back into registered_. Deleting finds the service by household, person and the date in
 * the boxes, and passes registered_ along when it is that same service.
 */
#include "service_hand_entry.h"

#include <era_calendar.h>
#include <hand_over_record.h>
#include <households.h>
#include <input_check.h>
#include <record_values.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>
#include <widgets/result_grid.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "service_form.h"
#include "service_widgets.h"

namespace {

using field_style::textWidth;

const QString kTitle = QStringLiteral("法要・回忌外登録");
const QString kNoDeathRegister = QStringLiteral("過去帳が取出せません、ﾃﾞｰﾀﾍﾞｰｽの整合性を確認して下さい。");
const QString kNoPerson = QStringLiteral("法要記録の照会者を特定して下さい");
const QString kAlreadyRegistered =
    QStringLiteral("指定された法要は既に登録されています。入力した内容をﾁｪｯｸしてください");
const QString kAskRegister = QStringLiteral("入力された内容で法要を登録します。内容を確認して下さい。");
const QString kRegistered = QStringLiteral("指定された法要は登録されました。");
const QString kAskDelete = QStringLiteral("指定された法要を削除します。内容を確認して下さい。");
const QString kUnreadable = QStringLiteral("指定された法要を読めませんません。DBの整合性を確認して下さい");
const QString kDeleted = QStringLiteral("削除処理を終了しました。");
constexpr int kBookingDateItem = 5;

}  // namespace

法要外::法要外() : Screen(QStringLiteral("法要外"), QStringLiteral("法要・回忌外")) {
    setMessageTitle(kTitle);
    setFont(widgets::ResultGrid::listFont(9.75));

    person = std::make_unique<PersonBoxes>(this);
    frm31_zoknameg = new QListWidget(this);
    frm31_zoknameg->setObjectName(QStringLiteral("frm31_zoknameg"));
    frm31_zoknameg->setSelectionMode(QAbstractItemView::SingleSelection);
    frm31_zoknameg->setFixedSize(textWidth(this, 12, true) + 24, 70);
    frm31_hohyo_mei = new QLineEdit(this);
    frm31_hohyo_mei->setObjectName(QStringLiteral("frm31_hohyo_mei"));
    field_style::limitTyping(frm31_hohyo_mei, 20);
    frm31_hohyo_mei->setFixedWidth(textWidth(this, 20, true));
    // The household number is still unset here, so the form gets a function that reads
    // householdNo_ at each call, not the number itself.
    form = std::make_unique<ServiceForm>(
        ServiceForm::Names{QStringLiteral("予約日"), QStringLiteral("関係者"), QStringLiteral("開始"),
                           QStringLiteral("お布施"), records::SponsorOrder::ByName},
        this, [this] { return householdNo_; });
    登録 = new QPushButton(QStringLiteral("登録"), this);
    登録->setObjectName(QStringLiteral("登録"));
    削除 = new QPushButton(QStringLiteral("削除"), this);
    削除->setObjectName(QStringLiteral("削除"));
    終了 = makeCloseButton();

    // itemClicked comes from the user's click; setCurrentRow in loadFromFile does not raise it, so
    // the person handed over is not read a second time.
    QObject::connect(frm31_zoknameg, &QListWidget::itemClicked, this,
                     [this] { guarded([this] { frm31_zoknameg_Click(); }); });
    onClicked(form->実施日, [this] { form->CopyDateGroup(); });
    onClicked(登録, [this] { registerService(); });
    onClicked(削除, [this] { deleteService(); });
    // The person is picked only: a list the load could not read is read
    // when the user turns to it.
    widgets::fillWhenOpenedEmpty(frm31_zoknameg, [this] { guarded([this] { LoadDeceasedList(); }); });
    buildLayout();
}

// Defaulted here, after service_form.h, because the smart pointers need the complete types of the
// form and the person boxes to delete them.
法要外::~法要外() = default;

void 法要外::buildLayout() {
    layOutServiceScreen(this, *person, frm31_zoknameg, *form, {frm31_hohyo_mei, form->実施日}, {登録, 削除, 終了});
}

// Takes a copy of the household, so that a later change of HandOverRecord does not move this
// screen to another one. It has to come before loadFromFile, whose lists and lookups use
// householdNo_.
void 法要外::load() {
    householdNo_ = HandOverRecord.HouseholdNo;
    householdName_ = HandOverRecord.HouseholdName;
    householdKana_ = HandOverRecord.HouseholdKana;
    ShowHousehold();
}

void 法要外::loadFromFile() {
    form->fillLists();
    form->LoadSponsorList();
    // Without a person in the record there is nobody to look up, and person_ stays empty until a
    // name is clicked; checkService refuses to register until then.
    if (HandOverRecord.DeceasedName.isEmpty()) {
        LoadDeceasedList();
        return;
    }
    // The record's person counts only when this household's register holds
    // him; otherwise the register is listed to pick from.
    db::Database db;
    const std::optional<records::DeathRegisterEntry> entry =
        records::findDeathRegisterEntry(db, householdNo_, householdName_, HandOverRecord.DeceasedName);
    if (!entry) {
        LoadDeceasedList();
        return;
    }
    // The list then holds this one name, not the whole register.
    frm31_zoknameg->addItem(entry->tblkak_zokunameg);
    frm31_zoknameg->setCurrentRow(0);
    showPerson(*entry);
}

void 法要外::ShowHousehold() {
    person->frm31_no->setText(QString::number(householdNo_));
    person->frm31_dankag->setText(householdName_);
    person->frm31_dankak->setText(householdKana_);
}

void 法要外::LoadDeceasedList() {
    // Refilling must not look like a choice by the user, so the list's signals are held back until
    // the method returns.
    const QSignalBlocker blocker(frm31_zoknameg);
    frm31_zoknameg->clear();
    db::Database db;
    frm31_zoknameg->addItems(records::deathRegisterNamesByName(db, householdNo_));
}

// The entry is read afresh at each click. If it is not found, the message is shown and the person
// shown before stays in the boxes and in person_.
void 法要外::frm31_zoknameg_Click() {
    const QListWidgetItem* picked = frm31_zoknameg->currentItem();
    if (!picked) return;
    db::Database db;
    const std::optional<records::DeathRegisterEntry> entry =
        records::findDeathRegisterEntry(db, householdNo_, householdName_, picked->text());
    if (!entry) {
        exclaim(kNoDeathRegister);
        return;
    }
    ShowHousehold();
    showPerson(*entry);
}

// Writes the person to three places that must agree: the boxes for the eye, person_ for the
// service stored later, and HandOverRecord for whatever reads the record next.
void 法要外::showPerson(const records::DeathRegisterEntry& e) {
    person->frm31_zoknamek->setText(e.tblkak_zokunamek);
    person->frm31_kyounen->setText(QString::number(e.tblkak_kyounen));
    person->frm31_kaimyoug->setText(e.tblkak_kaimyoug);
    person->frm31_kaimyouk->setText(e.tblkak_kaimyouk);
    person->frm31_moshu->setText(e.tblkak_kankeisha);
    person->frm31_mshzkgr->setText(e.tblkak_zokugara);
    person->frm31_kaak_bikou->setText(e.tblkak_bikou);
    // The death date is put together from its stored era parts: 平成, 5, 3 and 12 give 平成5年3月12日.
    person->frm31_mei_gymd->setText(e.tblkak_mei_gname + e.tblkak_mei_gyy + QStringLiteral("年") + e.tblkak_mei_gmm +
                                    QStringLiteral("月") + e.tblkak_mei_gdd + QStringLiteral("日"));

    person_ = {e.tblkak_zokunameg, e.tblkak_zokunamek, e.tblkak_kaimyoug, e.tblkak_kaimyouk, e.tblkak_mei_ymd};
    HandOverRecordFields& r = HandOverRecord;
    r.DeceasedName = e.tblkak_zokunameg;
    r.DeceasedKana = e.tblkak_zokunamek;
    r.PosthumousName = e.tblkak_kaimyoug;
    r.PosthumousKana = e.tblkak_kaimyouk;
    // A missing death date becomes the zero date in the record, whereas person_ keeps it as no
    // value, and that is what registerService stores.
    r.DeathDate = e.tblkak_mei_ymd.value_or(db::zeroDate());
    r.RelatedPerson = e.tblkak_kankeisha;
    r.Relationship = e.tblkak_zokugara;
}

// The performed date goes before the booked one: booked for 1 May and performed on 3 May, the
// service is filed under 3 May. Register and delete both take the key's date from here, so a
// service is found again only with the same date in the boxes. No value if neither date is there.
records::OptionalDate 法要外::scheduledDate() const {
    if (const records::OptionalDate performed = form->performedValue()) return performed;
    return form->bookingValue() ? std::optional<QDate>(form->bookingValue()->date) : std::nullopt;
}

// ValidateService, then what a service entered here cannot do without: a
// person, and a date that becomes its scheduled date (a key of the service).
bool 法要外::checkService() {
    form->ValidateService();
    // The result of ValidateService is not used because its verdict stands in HandOverRecord. This
    // second check goes on from that verdict, which is why start() is not called again.
    InputCheck check = InputCheck::onHandOverRecord();
    if (person_.secularName.isEmpty()) check.FailField(frm31_zoknameg, kNoPerson);
    // One of the two dates is enough; the message goes to the booking year with the booking item's
    // caption.
    if (form->booking->WesternDate->text().isEmpty() && form->performed->WesternDate->text().isEmpty())
        check.FailField(form->booking->Year,
                        DateItemLabels(kBookingDateItem) + QStringLiteral("　年月日に正しく入力して下さい"));
    return !check.failed();
}

void 法要外::registerService() {
    if (!checkService()) {
        exclaim(HandOverRecord.CheckMessage);
        return;
    }
    // May be dereferenced because checkService has just refused a form with both dates empty.
    const QDate scheduled = *scheduledDate();
    {
        // The inner block ends this Database before the question below waits for the user. The
        // lookup here spares the user that question when the service already exists.
        db::Database db;
        if (records::findMemorialService(db, householdNo_, person_.secularName, scheduled)) {
            exclaim(kAlreadyRegistered);
            return;
        }
    }
    if (!ask(kAskRegister)) return;
    // The service is filed under the household's kana as the file holds it
    // now: the record may hold none, or another household's.
    const std::optional<records::Household> household = service_widgets::householdOfService(*this, householdNo_);
    if (!household) return;
    // Kept for the screen as well as for the service, since the kana index further down is built
    // from it too.
    householdKana_ = household->tbldnk_namek;
    person->frm31_dankak->setText(householdKana_);

    records::MemorialService s;
    s.tblhoy_no = householdNo_;
    s.tblhoy_danknameg = householdName_;
    s.tblhoy_danknamek = householdKana_;
    s.tblhoy_zokunameg = person_.secularName;
    s.tblhoy_zokunamek = person_.secularKana;
    s.tblhoy_kaimyog = person_.posthumousName;
    s.tblhoy_kaimyok = person_.posthumousKana;
    s.tblhoy_meiymd = person_.deathDate;
    s.tblhoy_kaiki_mei = frm31_hohyo_mei->text();
    // Household number, secular name and this date together identify the service; the lookup, the
    // store and the delete use the same three.
    s.tblhoy_kaiki_yymd = scheduled;
    // A booked service is stored as already noticed.
    if (const std::optional<records::ServiceBooking> booking = form->bookingValue()) {
        s.tblhoy_kaiki_rymd = booking->date;
        s.tblhoy_kaiki_rs = records::BookedFlag::Booked;
        s.tblhoy_kaiki_ampm = booking->halfDay;
        s.tblhoy_kaiki_hour = booking->hour;
        s.tblhoy_kaiki_mint = booking->minute;
        s.tblhoy_tsuchi_s = records::NoticeFlag::Noticed;
        s.tblhoy_tsuchi_ymd = booking->date;
    }
    // Booking and performance are independent: a service may carry both, and a part that is
    // missing keeps the defaults of a new MemorialService.
    if (const std::optional<QDate> performed = form->performedValue()) {
        s.tblhoy_kaiki_jymd = *performed;
        s.tblhoy_kaiki_s = records::PerformedFlag::Performed;
    }
    s.tblhoy_kaiki_basho = form->frm31_法要場所->currentText();
    s.tblhoy_kaiki_seshug = form->selectedSponsor();
    s.tblhoy_zokugara = form->frm31_続柄->currentText();
    s.tblhoy_ofuse = form->offeringValue();
    s.tblhoy_bikou = form->frm31_hoybikou->text();
    s.tblhoy_kanaidx = records::kanaIndex(householdKana_);
    s.tblhoy_add_ymd = QDate::currentDate();

    db::Database db;
    // The same service may have been stored by someone else while the question was open, so the
    // refusal is handled here once more. The typed relationship and place are learned through the
    // callback, on the same Database as the store.
    if (records::addHandEnteredService(db, s, [this, &db] { form->learnPickListValues(db); }) ==
        records::ServiceAdd::AlreadyRegistered) {
        exclaim(kAlreadyRegistered);
        return;
    }
    // Reads the service back as stored, so that a delete from this screen can pass on the state it
    // last saw.
    registered_ = records::findMemorialService(db, householdNo_, person_.secularName, scheduled);
    exclaim(kRegistered);
}

void 法要外::deleteService() {
    if (!ask(kAskDelete)) return;
    // The date is whatever the boxes hold now, not the one registered last. Without a date there
    // is no key, and the delete ends with the message.
    const records::OptionalDate scheduled = scheduledDate();
    if (!scheduled) {
        exclaim(kUnreadable);
        return;
    }
    const records::ServiceKey key{householdNo_, person_.secularName, *scheduled};
    // Dates typed for another service name one this screen never read.
    const std::optional<records::MemorialService> reading = registered_ && registered_->tblhoy_no == key.no &&
                                                                    registered_->tblhoy_zokunameg == key.secularName &&
                                                                    registered_->tblhoy_kaiki_yymd == key.scheduledDate
                                                                ? registered_
                                                                : std::nullopt;
    db::Database db;
    // A refusal comes back as the text to show, and registered_ is kept, so the delete can be
    // tried again with the same reading.
    if (const auto refused = records::refusalOf(records::deleteMemorialService(db, key, reading), kUnreadable)) {
        exclaim(*refused);
        return;
    }
    // Forgotten only when the deleted service was the one registered here; after deleting another,
    // the reading still holds.
    if (reading) registered_.reset();
    exclaim(kDeleted);
}
