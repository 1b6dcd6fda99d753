/*
 * Shows and edits one memorial service through a key and a reading of its row. load copies the key
 * from HandOverRecord, then loadFromFile fills the form's lists, completes the deceased's fields
 * in HandOverRecord where needed, and reads the row into asRead_. Changing and deleting pass both
 * key_ and asRead_ to the records functions, whose result decides the message shown. The
 * deceased's boxes are filled from HandOverRecord, the service's boxes from the row itself.
 */
#include "service_record.h"

#include <death_register.h>
#include <hand_over_record.h>
#include <households.h>
#include <record_values.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>
#include <widgets/result_grid.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "service_form.h"
#include "service_texts.h"
#include "service_widgets.h"

namespace {

using field_style::makeDisplayBox;
using field_style::makeLabel;

const QString kTitle = QStringLiteral("法要明細");
const QString kNoDeathRegister = QStringLiteral("過去帳が取出せません、ﾃﾞｰﾀﾍﾞｰｽの整合性を確認して下さい。");
const QString kNoService = QStringLiteral("照会者の法要は登録されていません");
// Shared by two paths: a change whose row is missing, and the text given to refusalOf for a
// delete.
const QString kUnreadable = QStringLiteral("指定された法要を読めませんません。DBの整合性を確認して下さい");
const QString kAskChange = QStringLiteral("入力された内容で法要を変更します。内容を確認して下さい。");
const QString kChanged = QStringLiteral("入力された内容で法要は更新されました。");
const QString kAskDelete = QStringLiteral("指定された法要を削除します。内容を確認して下さい。");
const QString kDeleted = QStringLiteral("削除処理を終了しました。");

}  // namespace

法要明::法要明() : Screen(QStringLiteral("法要明"), QStringLiteral("法要記録")) {
    setMessageTitle(kTitle);
    setFont(widgets::ResultGrid::listFont(9.75));

    person = std::make_unique<PersonBoxes>(this);
    frm31_zoknameg = makeDisplayBox(this, QStringLiteral("frm31_zoknameg"), 12, true);
    frm31_hohyo_mei = makeDisplayBox(this, QStringLiteral("frm31_hohyo_mei"), 12, true);
    frm31_ygymd = makeDisplayBox(this, QStringLiteral("frm31_ygymd"), 10, true);
    予約日 = new QPushButton(QStringLiteral("法要日に予約"), this);
    予約日->setObjectName(QStringLiteral("予約日"));
    予約日->setToolTip(QStringLiteral("予約日と法要日が同じ時に押して下さい"));
    // The household number is passed as a function because key_ is still unset here; load fills it
    // after construction, and each call reads the current value.
    form = std::make_unique<ServiceForm>(
        ServiceForm::Names{QStringLiteral("予約日付"), QStringLiteral("frm31_kankeisha"), QStringLiteral("開始時間"),
                           QStringLiteral("供養料"), records::SponsorOrder::ByBirthDate},
        this, [this] { return key_.no; });
    更新 = new QPushButton(QStringLiteral("更新"), this);
    更新->setObjectName(QStringLiteral("更新"));
    削除 = new QPushButton(QStringLiteral("削除"), this);
    削除->setObjectName(QStringLiteral("削除"));
    終了 = makeCloseButton();

    onClicked(予約日, [this] { bookOnScheduledDate(); });
    onClicked(form->実施日, [this] { form->CopyDateGroup(); });
    onClicked(更新, [this] { changeService(); });
    onClicked(削除, [this] { deleteService(); });
    // Comes last because the layout dereferences person and form and places the buttons created
    // above.
    buildLayout();
}

// Defined here, where PersonBoxes and ServiceForm are complete types; the header only declares
// them, and unique_ptr needs the full type to delete its object.
法要明::~法要明() = default;

void 法要明::buildLayout() {
    layOutServiceScreen(this, *person, frm31_zoknameg, *form,
                        {frm31_hohyo_mei, makeLabel(this, QStringLiteral("法要日")), frm31_ygymd, 予約日, form->実施日},
                        {更新, 削除, 終了});
}

// A copy, so later writes to HandOverRecord, such as LoadDeceased replacing DeceasedName, do not
// alter which service is read, changed or deleted. It has to run before loadFromFile, which looks
// the service up by this key.
void 法要明::load() { key_ = {HandOverRecord.HouseholdNo, HandOverRecord.DeceasedName, HandOverRecord.ServiceDate}; }

void 法要明::loadFromFile() {
    form->fillLists();
    form->LoadSponsorList();
    // An empty kana is taken as the sign that the person's details were not handed over. This must
    // precede ShowService, which displays them from HandOverRecord.
    if (HandOverRecord.DeceasedKana.isEmpty()) LoadDeceased();
    ShowService();
}

void 法要明::LoadDeceased() {
    db::Database db;
    const std::optional<records::DeathRegisterEntry> entry = records::findDeathRegisterEntry(
        db, HandOverRecord.HouseholdNo, HandOverRecord.HouseholdName, HandOverRecord.DeceasedName);
    if (!entry) {
        // HandOverRecord stays as it was, and loadFromFile still goes on to ShowService with those
        // values.
        exclaim(kNoDeathRegister);
        return;
    }
    HandOverRecordFields& r = HandOverRecord;
    r.HouseholdKana = entry->tblkak_dnknamek;
    r.DeceasedName = entry->tblkak_zokunameg;
    r.DeceasedKana = entry->tblkak_zokunamek;
    r.PosthumousName = entry->tblkak_kaimyoug;
    r.PosthumousKana = entry->tblkak_kaimyouk;
    // An entry without a death date overwrites the field with db::zeroDate(), so a date left from
    // another person cannot remain.
    r.DeathDate = entry->tblkak_mei_ymd.value_or(db::zeroDate());
    r.AgeAtDeath = entry->tblkak_kyounen;
    r.DeceasedRemarks = entry->tblkak_bikou;
    r.RelatedPerson = entry->tblkak_kankeisha;
    r.Relationship = entry->tblkak_zokugara;
}

void 法要明::ShowService() {
    const HandOverRecordFields& r = HandOverRecord;
    person->frm31_dankag->setText(r.HouseholdName);
    person->frm31_dankak->setText(r.HouseholdKana);
    person->frm31_no->setText(QString::number(r.HouseholdNo));
    frm31_zoknameg->setText(r.DeceasedName);
    person->frm31_zoknamek->setText(r.DeceasedKana);
    person->frm31_moshu->setText(r.RelatedPerson);
    person->frm31_kaimyoug->setText(r.PosthumousName);
    person->frm31_kaimyouk->setText(r.PosthumousKana);
    person->frm31_mshzkgr->setText(r.Relationship);
    person->frm31_mei_gymd->setText(eraDateText(r.DeathDate));
    person->frm31_kyounen->setText(QString::number(r.AgeAtDeath));
    person->frm31_kaak_bikou->setText(r.DeceasedRemarks);

    db::Database db;
    // Assigned even when nothing is found, so an earlier reading never outlives a failed one.
    asRead_ = records::findMemorialService(db, key_.no, key_.secularName, key_.scheduledDate);
    if (!asRead_) {
        exclaim(kNoService);
        return;
    }
    frm31_hohyo_mei->setText(asRead_->tblhoy_kaiki_mei);
    frm31_ygymd->setText(eraDateText(asRead_->tblhoy_kaiki_yymd));
    form->showService(*asRead_);
}

void 法要明::bookOnScheduledDate() {
    // Nothing to book on while no service is shown.
    if (!asRead_ || !asRead_->tblhoy_kaiki_yymd) return;
    // Fills the form only; the date reaches the row when changeService collects bookingValue().
    form->setBookingDate(*asRead_->tblhoy_kaiki_yymd);
}

void 法要明::changeService() {
    // Checked before the question, so the user confirms only input that passed. The reason for a
    // refusal is read from HandOverRecord.CheckMessage.
    if (!form->ValidateService()) {
        exclaim(HandOverRecord.CheckMessage);
        return;
    }
    if (!ask(kAskChange)) return;

    // Carries only the editable values; the scheduled date and the anniversary name are not put
    // into it.
    records::ServiceRecordChange change;
    change.booking = form->bookingValue();
    change.performed = form->performedValue();
    change.offering = form->offeringValue();
    change.place = form->frm31_法要場所->currentText();
    change.sponsor = form->selectedSponsor();
    change.sponsorRelationship = form->frm31_続柄->currentText();
    change.remarks = form->frm31_hoybikou->text();

    db::Database db;
    // The pick-list update goes in as a callback on the same db object, so rewriteServiceRecord
    // decides when it runs.
    switch (records::rewriteServiceRecord(db, key_, asRead_, change, [this, &db] { form->learnPickListValues(db); })) {
        case records::Rewrite::Missing:
            exclaim(kUnreadable);
            return;
        case records::Rewrite::Changed:
            // As with a missing row, the form is not reloaded, so the typed input stays in the
            // boxes.
            exclaim(records::changedElsewhereMessage);
            return;
        case records::Rewrite::Stored:
            exclaim(kChanged);
            return;
    }
}

void 法要明::deleteService() {
    if (!ask(kAskDelete)) return;
    db::Database db;
    // A load that could not read the file leaves no reading: the service
    // handed over is then deleted as found.
    if (const auto refused = records::refusalOf(records::deleteMemorialService(db, key_, asRead_), kUnreadable)) {
        // The reading is kept on a refusal, so another attempt uses the same one.
        exclaim(*refused);
        return;
    }
    // With the reading gone, bookOnScheduledDate does nothing, although the boxes still show the
    // deleted service.
    asRead_.reset();
    exclaim(kDeleted);
}
