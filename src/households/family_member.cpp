/*
 * Shows the living members of one household beside entry boxes for a single member, and registers,
 * changes or deletes that member. load() copies the household out of HandOverRecord and fills the
 * boxes and the name list; picking a name reads that member into the boxes and keeps the record in
 * asRead_. Each button ends in one write to the database, after a question, and then refills the
 * list. Register and change first run the field check, whose outcome travels through
 * HandOverRecord. Change and delete hand asRead_ to the write when the name box still names that
 * member, so a record altered elsewhere meanwhile can be told apart.
 */
#include "family_member.h"

#include <code_master.h>
#include <era_calendar.h>
#include <hand_over_record.h>
#include <input_check.h>
#include <pick_lists.h>
#include <record_values.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>
#include <widgets/result_grid.h>

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using widgets::showText;

const QString kTitle = QStringLiteral("家族登録");
const QString kNotFoundOnPick = QStringLiteral("家族名が取出せません、ﾃﾞｰﾀﾍﾞｰｽの整合性を確認して下さい。");
const QString kNameRequired = QStringLiteral("家族名は必須項目です、入力して下さい");
const QString kKanaRequired = QStringLiteral("家族名カナは必須項目です、入力して下さい");
const QString kRelationshipRequired = QStringLiteral("続柄は必須項目です、選択又は入力をして下さい");
const QString kAlreadyRegistered = QStringLiteral("既に登録されています。家族名をﾁｪｯｸしてください");
const QString kAskRegister = QStringLiteral("入力された内容で家族の登録をします。内容を確認して下さい。");
const QString kRegistered = QStringLiteral("入力された内容で家族は登録されました。");
const QString kAskChange = QStringLiteral("入力された内容で家族を変更します。内容を確認して下さい。");
const QString kCannotRead = QStringLiteral("指定された家族を読めませんません。DBの整合性を確認して下さい");
const QString kChanged = QStringLiteral("入力された内容で家族は更新されました。");
const QString kAskDelete = QStringLiteral("ﾃﾞｰﾀを削除します。内容を確認して下さい。");
const QString kDeleted = QStringLiteral("指定された家族は削除されました。");
const QString kNoHousehold =
    QStringLiteral("檀家が指定されていないため家族を登録できません。檀家を照会してから家族登録を開いて下さい。");

constexpr int kBirthDateItem = 7;  // 生年月日

using field_style::makeDisplayBox;

using field_style::makeLabel;

}  // namespace

// The order matters: buildLayout() and setTabChain() use the control pointers, so all controls
// exist before them, and the signals are connected last, so that building the screen cannot load a
// member.
家族登::家族登() : Screen(QStringLiteral("家族登"), QStringLiteral("家族情報")) {
    setMessageTitle(kTitle);
    setFont(widgets::ResultGrid::listFont(9.75));

    frm12_no = makeDisplayBox(this, QStringLiteral("frm12_no"), 6, false);
    frm12_dankag = makeDisplayBox(this, QStringLiteral("frm12_dankag"), 20, true);
    frm12_dankak = makeDisplayBox(this, QStringLiteral("frm12_dankak"), 20, true);
    frm12_toshunameg = makeDisplayBox(this, QStringLiteral("frm12_toshunameg"), 25, true);
    frm12_meibo = field_style::makeListBox(this, QStringLiteral("frm12_meibo"), 10);
    // Reached by a click only: focus coming to the list by itself would pick
    // its first name and load that member over the boxes.
    frm12_meibo->setFocusPolicy(Qt::ClickFocus);
    // This list only accompanies the names. It takes neither selection nor focus, so a member can
    // be picked through frm12_meibo alone.
    frm12_mzkgr = field_style::makeListBox(this, QStringLiteral("frm12_mzkgr"), 5);
    frm12_mzkgr->setSelectionMode(QAbstractItemView::NoSelection);
    frm12_mzkgr->setFocusPolicy(Qt::NoFocus);
    // One scroll bar, at the right of the pair, moves both lists.
    frm12_meibo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frm12_mzkgr->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    frm12_nameg = field_style::makeEntryBox(this, QStringLiteral("frm12_nameg"), 25, false, 25);
    frm12_namek = field_style::makeEntryBox(this, QStringLiteral("frm12_namek"), 25, false, 25);
    生年月日 = new widgets::EraDateEntry(this);
    生年月日->setObjectNames(QStringLiteral("生年元号"), QStringLiteral("生年"), QStringLiteral("生年月"),
                             QStringLiteral("生年日"), QStringLiteral("生年日YMD"));
    widgets::styleEntryDate(*生年月日);
    frm12_続柄 = field_style::makePickBox(this, QStringLiteral("frm12_続柄"), 10);

    同居区分 = new QGroupBox(QStringLiteral("同居区分"), this);
    同居区分->setObjectName(QStringLiteral("同居区分"));
    // Both buttons have the group box as parent, which makes them exclude each other: checking one
    // unchecks the other. memberFromBoxes() relies on this and asks frm12_dohkyo only.
    frm12_dohkyo = new QRadioButton(QStringLiteral("同居"), 同居区分);
    frm12_dohkyo->setObjectName(QStringLiteral("frm12_dohkyo"));
    frm12_bekkyo = new QRadioButton(QStringLiteral("別居"), 同居区分);
    frm12_bekkyo->setObjectName(QStringLiteral("frm12_bekkyo"));
    auto* options = new QHBoxLayout(同居区分);
    options->addWidget(frm12_dohkyo);
    options->addWidget(frm12_bekkyo);
    frm12_dohkyo->setChecked(true);

    frm12_yubinno = field_style::makeEntryBox(this, QStringLiteral("frm12_yubinno"), 8, true, 8);
    frm12_jyusho1 = field_style::makeEntryBox(this, QStringLiteral("frm12_jyusho1"), 25, false, 25);
    frm12_jyusho2 = field_style::makeEntryBox(this, QStringLiteral("frm12_jyusho2"), 25, false, 25);
    frm12_tel = field_style::makeEntryBox(this, QStringLiteral("frm12_tel"), 15, true, 15);
    frm12_fax = field_style::makeEntryBox(this, QStringLiteral("frm12_fax"), 15, true, 15);
    frm12_地区 = field_style::makePickBox(this, QStringLiteral("frm12_地区"), 12);
    frm12_bikou = field_style::makeEntryBox(this, QStringLiteral("frm12_bikou"), 25, false, 25);

    登録 = new QPushButton(QStringLiteral("登録"), this);
    登録->setObjectName(QStringLiteral("登録"));
    更新 = new QPushButton(QStringLiteral("更新"), this);
    更新->setObjectName(QStringLiteral("更新"));
    削除 = new QPushButton(QStringLiteral("削除"), this);
    削除->setObjectName(QStringLiteral("削除"));
    終了 = makeCloseButton();

    buildLayout();

    setTabChain({frm12_nameg, frm12_namek, frm12_続柄, frm12_dohkyo, frm12_yubinno, frm12_jyusho1, frm12_jyusho2,
                 frm12_tel, frm12_fax, frm12_bikou, 登録, 更新, 削除, 終了, frm12_地区, 生年月日->Month, 生年月日->Day,
                 生年月日->Era, 生年月日->Year});

    // The relationships stand line by line beside the names.
    QObject::connect(frm12_meibo->verticalScrollBar(), &QScrollBar::valueChanged, frm12_mzkgr->verticalScrollBar(),
                     &QScrollBar::setValue);
    // The two connections do not chase each other: a scroll bar emits valueChanged only when its
    // value really changes. Scrolling the names to 3 sets the relationships to 3, which sets the
    // names to 3 again, and there it ends.
    QObject::connect(frm12_mzkgr->verticalScrollBar(), &QScrollBar::valueChanged, frm12_meibo->verticalScrollBar(),
                     &QScrollBar::setValue);
    // Picking a name, with the mouse or the keys, loads that member.
    QObject::connect(frm12_meibo, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current name, and then there is nothing to load.
        // Clicking the name that is already current changes no row, so it does not read the member
        // again and leaves edits in the boxes alone.
        if (row >= 0) guarded([this] { frm12_meibo_Click(); });
    });
    onClicked(登録, [this] { registerMember(); });
    onClicked(更新, [this] { changeMember(); });
    onClicked(削除, [this] { deleteMember(); });
}

void 家族登::buildLayout() {
    auto* household = new QGridLayout;
    household->addWidget(makeLabel(this, QStringLiteral("登録番号")), 0, 0);
    household->addWidget(frm12_no, 0, 1, Qt::AlignLeft);
    household->addWidget(makeLabel(this, QStringLiteral("檀家名")), 0, 2);
    auto* name = new QHBoxLayout;
    name->addWidget(frm12_dankag);
    name->addWidget(makeLabel(this, QStringLiteral("家")));
    household->addLayout(name, 0, 3);
    household->addWidget(makeLabel(this, QStringLiteral("カナ")), 0, 4);
    household->addWidget(frm12_dankak, 0, 5);
    household->addWidget(makeLabel(this, QStringLiteral("当主氏名")), 1, 0);
    household->addWidget(frm12_toshunameg, 1, 1, 1, 3, Qt::AlignLeft);
    household->setColumnStretch(6, 1);

    auto* members = new QVBoxLayout;
    members->addWidget(makeLabel(this, QStringLiteral("家族一覧")));
    auto* lists = new QHBoxLayout;
    lists->setSpacing(0);
    lists->addWidget(frm12_meibo);
    lists->addWidget(frm12_mzkgr);
    members->addLayout(lists, 1);

    auto* entry = new QGridLayout;
    int row = 0;
    // Puts a caption and its field on the next free row. `row` is captured by reference, so lines
    // placed without this helper must advance it themselves.
    auto add = [&](const QString& caption, QWidget* field) {
        entry->addWidget(makeLabel(this, caption), row, 0);
        entry->addWidget(field, row, 1, Qt::AlignLeft);
        ++row;
    };
    add(QStringLiteral("家族氏名"), frm12_nameg);
    add(QStringLiteral("ｶﾅｼﾒｲ"), frm12_namek);
    add(QStringLiteral("生年月日"), 生年月日);
    add(QStringLiteral("当主との続柄"), frm12_続柄);
    // The group box carries its own title and gets no caption. Without the increment here the
    // postal code would land on the same row.
    entry->addWidget(同居区分, row++, 1, Qt::AlignLeft);
    add(QStringLiteral("郵便番号"), frm12_yubinno);
    add(QStringLiteral("住所１"), frm12_jyusho1);
    add(QStringLiteral("２"), frm12_jyusho2);
    // `add` takes one widget per row, so the telephone and fax boxes are wrapped in a plain
    // widget, which becomes their parent through its layout.
    auto* phones = new QWidget(this);
    auto* phoneRow = new QHBoxLayout(phones);
    phoneRow->setContentsMargins(0, 0, 0, 0);
    phoneRow->addWidget(frm12_tel);
    phoneRow->addSpacing(12);
    phoneRow->addWidget(makeLabel(phones, QStringLiteral("FAX")));
    phoneRow->addWidget(frm12_fax);
    add(QStringLiteral("電話番号"), phones);
    add(QStringLiteral("地区"), frm12_地区);
    add(QStringLiteral("備考"), frm12_bikou);
    entry->setColumnStretch(2, 1);

    auto* middle = new QHBoxLayout;
    middle->addLayout(members);
    middle->addSpacing(12);
    middle->addLayout(entry, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {登録, 更新, 削除, 終了}) {
        button->setMinimumSize(90, 30);
        buttons->addWidget(button);
    }

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(household);
    outer->addSpacing(8);
    outer->addLayout(middle);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    // Keeps the window at the size its contents ask for; the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void 家族登::load() {
    const HandOverRecordFields& r = HandOverRecord;
    // Kept for the life of the screen. Later searches and writes use these copies, so they stay
    // with this household even if HandOverRecord comes to name another one.
    ScreenHouseholdNo = r.HouseholdNo;
    ScreenHouseholdName = r.HouseholdName;
    // Number 0 means that no household was handed over: the boxes and the name list stay empty,
    // and registerMember() refuses later.
    if (ScreenHouseholdNo != 0) {
        frm12_no->setText(QString::number(ScreenHouseholdNo));
        frm12_dankag->setText(r.HouseholdName);
        frm12_dankak->setText(r.HouseholdKana);
        frm12_toshunameg->setText(r.HeadName);
        // A new member starts from the household's data, ready to be
        // completed into his own.
        frm12_nameg->setText(r.HouseholdName);
        frm12_namek->setText(r.HouseholdKana);
        frm12_yubinno->setText(r.PostalCode);
        frm12_jyusho1->setText(r.Address1);
        frm12_jyusho2->setText(r.Address2);
        frm12_tel->setText(r.Tel);
        frm12_fax->setText(r.Fax);
        showText(frm12_地区, r.District);
        LoadMembers();
    }
    FillMasterList(records::MasterCategory::続柄, frm12_続柄);
    FillMasterList(records::MasterCategory::地区, frm12_地区);
    FillEraDateLists(*生年月日);

    // The record may still name a member of another household's list: only
    // a member of this household's list is preselected.
    if (!r.MemberName.isEmpty()) {
        const QList<QListWidgetItem*> found =
            frm12_meibo->findItems(r.MemberName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Making the item current fires currentRowChanged, so frm12_meibo_Click() loads the member
        // at once. This has to follow both LoadMembers(), which supplies the items, and the
        // household defaults above, which would otherwise overwrite the member's own data. The
        // family list opens a picked living member this way, through HandOverRecord.MemberName.
        if (!found.isEmpty()) frm12_meibo->setCurrentItem(found.first());
    }
}

// Adds to both lists in the same loop, so that row n of the relationships belongs to row n of the
// names. The entry boxes and asRead_ are left as they are.
void 家族登::LoadMembers() {
    // Silences the list until the method returns, so that clearing and refilling it never counts
    // as a pick that would load a member over the boxes.
    const QSignalBlocker blocker(frm12_meibo);
    frm12_meibo->clear();
    frm12_mzkgr->clear();
    db::Database db;
    for (const records::FamilyMember& member : records::livingMembersByBirth(db, ScreenHouseholdNo)) {
        frm12_meibo->addItem(member.tblkzk_nameg);
        frm12_mzkgr->addItem(member.tblkzk_zokugara);
    }
}

void 家族登::frm12_meibo_Click() {
    const QListWidgetItem* picked = frm12_meibo->currentItem();
    if (!picked) return;
    db::Database db;
    const std::optional<records::FamilyMember> found =
        records::findFamilyMember(db, ScreenHouseholdNo, ScreenHouseholdName, picked->text());
    // On a failed search the boxes and asRead_ keep the member read before, so the two still
    // belong together.
    if (!found) {
        exclaim(kNotFoundOnPick);
        return;
    }
    // The record as it was read, before any editing. isReading() decides later whether it goes
    // along with a change or a delete.
    asRead_ = found;
    const records::FamilyMember& m = *found;
    // The head's name stays the one shown at load.
    frm12_no->setText(QString::number(m.tblkzk_no1));
    frm12_dankag->setText(m.tblkzk_dnknameg);
    frm12_dankak->setText(m.tblkzk_dnknamek);
    frm12_nameg->setText(m.tblkzk_nameg);
    frm12_namek->setText(m.tblkzk_namek);
    widgets::showEraParts(*生年月日, m.tblkzk_sei_gname, m.tblkzk_sei_gyy, m.tblkzk_sei_gmm, m.tblkzk_sei_gdd,
                          m.tblkzk_sei_ymd ? records::slashDate(*m.tblkzk_sei_ymd) : QString());
    showText(frm12_続柄, m.tblkzk_zokugara);
    // Any stored text other than 同居, an empty one included, shows as 別居.
    if (m.tblkzk_dohkyokbn == records::Cohabitation::同居)
        frm12_dohkyo->setChecked(true);
    else
        frm12_bekkyo->setChecked(true);
    frm12_yubinno->setText(m.tblkzk_yubin);
    frm12_jyusho1->setText(m.tblkzk_jusho1);
    frm12_jyusho2->setText(m.tblkzk_jusho2);
    frm12_tel->setText(m.tblkzk_tel);
    frm12_fax->setText(m.tblkzk_fax);
    showText(frm12_地区, m.tblkzk_chiku);
    frm12_bikou->setText(m.tblkzk_bikou);
}

// Runs all four checks without stopping at a failure. A caller that gets false shows
// HandOverRecord.CheckMessage. memberFromBoxes() counts on a passed check.
bool 家族登::ValidateMember() {
    InputCheck check = InputCheck::onHandOverRecord();
    check.start();
    check.RequireText(frm12_nameg, frm12_nameg->text(), kNameRequired);
    check.RequireText(frm12_namek, frm12_namek->text(), kKanaRequired);
    CheckEraDateItem(kBirthDateItem, *生年月日);
    check.RequireText(frm12_続柄, frm12_続柄->currentText(), kRelationshipRequired);
    return !check.failed();
}

// True means that the name is still free in this household and registration may go on.
bool 家族登::CheckDuplicateMember() {
    db::Database db;
    if (!records::findFamilyMember(db, ScreenHouseholdNo, ScreenHouseholdName, frm12_nameg->text())) return true;
    HandOverRecord.CheckFailed = QStringLiteral("1");
    exclaim(kAlreadyRegistered);
    return false;
}

// Leaves out the member's name and the household's number and names: registerMember() fills them
// in itself, while changeMember() passes the number, household name and member name separately as
// the key of the row. The life status is Living in either case.
records::FamilyMember 家族登::memberFromBoxes() const {
    records::FamilyMember m;
    m.tblkzk_namek = frm12_namek->text();
    m.tblkzk_sei_gname = 生年月日->Era->currentText();
    m.tblkzk_sei_gyy = 生年月日->Year->currentText();
    m.tblkzk_sei_gmm = 生年月日->Month->currentText();
    m.tblkzk_sei_gdd = 生年月日->Day->currentText();
    // Empty after a passed check when no birth date was entered: stored as
    // no value.
    m.tblkzk_sei_ymd = records::fromSlashDate(生年月日->WesternDate->text());
    m.tblkzk_zokugara = frm12_続柄->currentText();
    m.tblkzk_dohkyokbn = frm12_dohkyo->isChecked() ? records::Cohabitation::同居 : records::Cohabitation::別居;
    m.tblkzk_seishikbn = records::LifeStatus::Living;
    m.tblkzk_yubin = frm12_yubinno->text();
    m.tblkzk_jusho1 = frm12_jyusho1->text();
    m.tblkzk_jusho2 = frm12_jyusho2->text();
    m.tblkzk_tel = frm12_tel->text();
    m.tblkzk_fax = frm12_fax->text();
    m.tblkzk_chiku = frm12_地区->currentText();
    m.tblkzk_bikou = frm12_bikou->text();
    // Built from the household's kana, not from the member's own.
    m.tblkzk_kanaidx = records::kanaIndex(frm12_dankak->text());
    m.tblkzk_add_ymd = QDate::currentDate();
    return m;
}

// Handed as a callback to the calls that add or rewrite a row, and works on the same database
// object as they do. An empty box is skipped, so no blank value is offered to the pick lists'
// master data.
void 家族登::LearnPickListValues(db::Database& db) const {
    if (const QString relationship = frm12_続柄->currentText(); !relationship.isEmpty())
        LearnMasterValue(db, records::MasterCategory::続柄, relationship);
    if (const QString district = frm12_地区->currentText(); !district.isEmpty())
        LearnMasterValue(db, records::MasterCategory::地区, district);
}

// Household, fields and duplicate name are tested before the question, so the user is not asked to
// confirm an entry already known to be refused. Nothing is written before the Yes.
void 家族登::registerMember() {
    // Without a household the member would be stored under number 0, where
    // no list ever finds him.
    const std::optional<qint16> no = records::toInt16(frm12_no->text());
    if (ScreenHouseholdNo == 0 || !no || *no == 0) {
        exclaim(kNoHousehold);
        return;
    }
    if (!ValidateMember()) {
        exclaim(HandOverRecord.CheckMessage);
        return;
    }
    if (!CheckDuplicateMember()) return;
    if (!ask(kAskRegister)) return;

    records::FamilyMember m = memberFromBoxes();
    m.tblkzk_no1 = *no;
    m.tblkzk_no2 = 0;
    m.tblkzk_dnknameg = frm12_dankag->text();
    m.tblkzk_dnknamek = frm12_dankak->text();
    m.tblkzk_nameg = frm12_nameg->text();
    db::Database db;
    // The name may have been taken while the question stood open, so the store reports a duplicate
    // too, and the same message is shown as for the earlier test.
    if (records::addFamilyMemberRow(db, m, [this, &db] { LearnPickListValues(db); }) == records::MemberAdd::NameInUse) {
        exclaim(kAlreadyRegistered);
        return;
    }
    // The new member counts as read from now on, so 更新 or 削除 can follow without picking him in the
    // list first.
    asRead_ = m;
    exclaim(kRegistered);
    LoadMembers();
}

// The name box selects the row to rewrite; it does not rename. After picking 太郎 and typing 次郎, the
// change is addressed to 次郎, and `reading` stays empty because asRead_ holds 太郎.
void 家族登::changeMember() {
    if (!ValidateMember()) {
        exclaim(HandOverRecord.CheckMessage);
        return;
    }
    if (!ask(kAskChange)) return;
    // The name box may name a member this screen never read.
    std::optional<records::FamilyMember> reading;
    if (isReading(frm12_nameg->text())) reading = asRead_;
    db::Database db;
    switch (records::rewriteFamilyMemberRow(db, ScreenHouseholdNo, ScreenHouseholdName, frm12_nameg->text(),
                                            memberFromBoxes(), reading, [this, &db] { LearnPickListValues(db); })) {
        case records::Rewrite::Missing:
            exclaim(kCannotRead);
            return;
        case records::Rewrite::Changed:
            exclaim(records::changedElsewhereMessage);
            return;
        case records::Rewrite::Stored:
            // Reached only when the row was stored. The other two results return earlier and leave
            // asRead_ and the typed values untouched, so nothing the user entered is lost.
            asRead_ = reading;
            break;
    }
    exclaim(kChanged);
    LoadMembers();
}

// Number, household name and member name must all match exactly. With 太郎 of household 12 read,
// "太郎" gives true on that household's screen, and "太郎" with a trailing space gives false. Without
// a reading the result is false before any field is touched.
bool 家族登::isReading(const QString& memberName) const {
    return asRead_ && asRead_->tblkzk_no1 == ScreenHouseholdNo && asRead_->tblkzk_dnknameg == ScreenHouseholdName &&
           asRead_->tblkzk_nameg == memberName;
}

// Needs no field check, because only the name box matters here. The other boxes may hold anything.
void 家族登::deleteMember() {
    if (!ask(kAskDelete)) return;
    const QString name = frm12_nameg->text();
    const std::optional<records::FamilyMember> reading = isReading(name) ? asRead_ : std::nullopt;
    db::Database db;
    // refusalOf() turns the result into a message; no message means that the member was deleted.
    if (const auto refused = records::refusalOf(
            records::deleteFamilyMemberRow(db, ScreenHouseholdNo, ScreenHouseholdName, name, reading), kCannotRead)) {
        exclaim(*refused);
        return;
    }
    // If another name was deleted, asRead_ still describes an existing reading and is kept. The
    // boxes keep their texts after the delete as well.
    if (reading) asRead_.reset();
    exclaim(kDeleted);
    LoadMembers();
}
