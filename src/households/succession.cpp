#include "succession.h"

#include <code_master.h>
#include <database/database.h>
#include <hand_over_record.h>
#include <households.h>
#include <pick_lists.h>
#include <record_values.h>
#include <screens/screen_registry.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>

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
#include <optional>

namespace {

const QString kMemberNotFound = QStringLiteral("家族名が取出せません、ﾃﾞｰﾀﾍﾞｰｽの整合性を確認して下さい。");
const QString kCheckFailed = QStringLiteral("ﾃﾞｰﾀにｴﾗｰがあり登録出来ません。入力した内容をﾁｪｯｸしてください");
const QString kConfirmChange = QStringLiteral("入力された内容で檀家さんを変更しますか？");
const QString kHouseholdMissing = QStringLiteral("指定された檀家番号を読めません。DBの整合性を確認して下さい");
const QString kHouseholdUpdated = QStringLiteral("入力された内容で檀家さんは更新されました。");
const QString kMemberUpdated = QStringLiteral("入力された内容で家族は更新されました。");
const QString kAskOtherMembers = QStringLiteral("その他の家族の続柄も変更しますか？");
// The relationship written into the member row of the new head.
const QString kHead = QStringLiteral("本人");

// Registry names of the two screens opened from here. The same constant serves the availability
// check and the opening, so the two cannot drift apart.
const QString kFamilyList = QStringLiteral("家族一");
const QString kFamilyMember = QStringLiteral("家族登");

using field_style::makeLabel;

// A box wide enough for its longest text: full-width characters for the
// Japanese boxes, digits for the alphanumeric ones.
QLineEdit* entryBox(QWidget* parent, const QString& name, int maxLength, bool latin) {
    QLineEdit* b = field_style::makeEntryBox(parent, name, maxLength, latin);
    // A length of 0 or less gives no measure for the width, so the box then gets room for 20
    // characters.
    b->setMinimumWidth(field_style::textWidth(b, maxLength > 0 ? maxLength : 20, !latin));
    return b;
}

// Five lines of names (or of their relationships).
QListWidget* candidateList(QWidget* parent, const QString& name, int widthChars) {
    QListWidget* l = field_style::makeListBox(parent, name);
    l->setMinimumWidth(field_style::textWidth(l, widthChars, true) + 10);
    // Both candidate lists get their height from here, five text lines plus 12 pixels: a line
    // height of 16 gives 92. Equal heights let the two lists show the same lines when they scroll
    // together.
    l->setFixedHeight(5 * l->fontMetrics().height() + 12);
    return l;
}

}  // namespace

代替当::代替当() : Screen(QStringLiteral("代替当"), QStringLiteral("代替・当主")) {
    // Message boxes carry this title, which differs from the caption given to the base class.
    setMessageTitle(QStringLiteral("代替り処理"));
    makeHouseholdBoxes();
    makeCandidateLists();
    makeContactBoxes();

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // Passed by reference through both row builders. addHouseholdRows uses rows 0 to 3 and leaves
    // 4, where addContactRows goes on, so their order decides the layout.
    int row = 0;
    addHouseholdRows(grid, row);
    addContactRows(grid, row);
    // Columns 0 to 3 hold the labels and boxes. The empty column 4 takes the spare width, so the
    // boxes stay at the left when the window grows.
    grid->setColumnStretch(4, 1);
    QHBoxLayout* buttons = buttonRow();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch();
    outer->addLayout(buttons);

    setTabChain({frm01_no, frm01_eno, frm01_dankag, frm01_dankak, frm01_dnkkbn1, frm01_dnkkbn2, frm01_toshug,
                 frm01_toshuk, frm01_yubinno, frm01_jyusho1, frm01_jyusho2, frm01_tel, frm01_fax, frm01_地区,
                 frm01_biko, 家族一覧, 更新, 終了});
    // Comes last because it connects the candidate list and the buttons, which must exist by then;
    // the buttons are made in buttonRow.
    connectControls();
}

void 代替当::makeHouseholdBoxes() {
    // Numbers up to 32767.
    frm01_no = field_style::makeDisplayBox(this, QStringLiteral("frm01_no"), 6, false);
    frm01_eno = field_style::makeDisplayBox(this, QStringLiteral("frm01_eno"), 6, false);
    frm01_dankag = field_style::makeDisplayBox(this, QStringLiteral("frm01_dankag"), 20, true);
    frm01_dankak = field_style::makeDisplayBox(this, QStringLiteral("frm01_dankak"), 20, true);

    Frame2 = new QGroupBox(QStringLiteral("区分"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    field_style::setTextColour(Frame2, field_style::kTakenOverLabel);
    frm01_dnkkbn1 = field_style::makeOption(Frame2, QStringLiteral("frm01_dnkkbn1"), QStringLiteral("檀家"));
    frm01_dnkkbn2 = field_style::makeOption(Frame2, QStringLiteral("frm01_dnkkbn2"), QStringLiteral("一般"));
    // The frame's caption is blue; its options keep the plain text colour.
    for (QRadioButton* option : {frm01_dnkkbn1, frm01_dnkkbn2})
        field_style::setTextColour(option, palette().color(QPalette::WindowText));
    auto* frameRow = new QHBoxLayout(Frame2);
    frameRow->addWidget(frm01_dnkkbn1);
    frameRow->addWidget(frm01_dnkkbn2);
    frameRow->addStretch();
    frm01_dnkkbn1->setChecked(true);
}

void 代替当::makeCandidateLists() {
    frm01_toshug = candidateList(this, QStringLiteral("frm01_toshug"), 14);
    frm01_tsh_zkgr = candidateList(this, QStringLiteral("frm01_tsh_zkgr"), 8);
    // The relationships only go with the names line by line.
    frm01_tsh_zkgr->setSelectionMode(QAbstractItemView::NoSelection);
    frm01_tsh_zkgr->setFocusPolicy(Qt::NoFocus);
    // Each scroll bar drives the other, so a name and its relationship stay side by side whichever
    // list is scrolled. The pair does not loop: a scroll bar set to the value it already has sends
    // no signal.
    QObject::connect(frm01_toshug->verticalScrollBar(), &QScrollBar::valueChanged, frm01_tsh_zkgr->verticalScrollBar(),
                     &QScrollBar::setValue);
    QObject::connect(frm01_tsh_zkgr->verticalScrollBar(), &QScrollBar::valueChanged, frm01_toshug->verticalScrollBar(),
                     &QScrollBar::setValue);
}

void 代替当::makeContactBoxes() {
    // The head's kana takes the member's kana whole (up to 25 characters,
    // as the household and member rows hold it).
    frm01_toshuk = entryBox(this, QStringLiteral("frm01_toshuk"), 25, false);
    frm01_yubinno = entryBox(this, QStringLiteral("frm01_yubinno"), 8, true);
    frm01_jyusho1 = entryBox(this, QStringLiteral("frm01_jyusho1"), 25, false);
    frm01_jyusho2 = entryBox(this, QStringLiteral("frm01_jyusho2"), 25, false);
    frm01_tel = entryBox(this, QStringLiteral("frm01_tel"), 15, true);
    frm01_fax = entryBox(this, QStringLiteral("frm01_fax"), 15, true);
    frm01_地区 = new QComboBox(this);
    frm01_地区->setObjectName(QStringLiteral("frm01_地区"));
    widgets::makeTypable(frm01_地区);
    // Room for twelve full-width characters and 30 pixels more.
    frm01_地区->setMinimumWidth(12 * frm01_地区->fontMetrics().horizontalAdvance(QChar(0x6F22)) + 30);
    frm01_biko = entryBox(this, QStringLiteral("frm01_biko"), 25, false);
}

// Labels stand in columns 0 and 2, their boxes in 1 and 3. The row number is raised by the last
// widget added to a line, so anything added to the same line has to come before that call.
void 代替当::addHouseholdRows(QGridLayout* grid, int& row) {
    const QColor& blue = field_style::kTakenOverLabel;
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(frm01_no);
    numbers->addWidget(frm01_eno);
    numbers->addStretch();
    grid->addWidget(makeLabel(this, QStringLiteral("登録番号"), blue), row, 0);
    grid->addLayout(numbers, row++, 1);
    grid->addWidget(makeLabel(this, QStringLiteral("檀家名"), blue), row, 0);
    grid->addWidget(frm01_dankag, row, 1);
    grid->addWidget(makeLabel(this, QStringLiteral("カナ"), blue), row, 2);
    grid->addWidget(frm01_dankak, row++, 3);
    grid->addWidget(makeLabel(this, QStringLiteral("檀家区分"), blue), row, 0);
    grid->addWidget(Frame2, row++, 1);
    auto* candidates = new QHBoxLayout;
    candidates->setSpacing(0);
    candidates->addWidget(frm01_toshug);
    candidates->addWidget(frm01_tsh_zkgr);
    candidates->addStretch();
    grid->addWidget(makeLabel(this, QStringLiteral("新当主氏名"), blue), row, 0, Qt::AlignTop);
    // Spans columns 1 to 3, so the two lists side by side do not widen the box column alone.
    grid->addLayout(candidates, row++, 1, 1, 3);
}

// The red labels mark boxes that CheckSuccessionInput insists on: kana, postal code, first address
// line and telephone. A change to one of the two places needs the same change in the other.
void 代替当::addContactRows(QGridLayout* grid, int& row) {
    const QColor& red = field_style::kRequiredLabel;
    grid->addWidget(makeLabel(this, QStringLiteral("カナシメイ"), red), row, 0);
    grid->addWidget(frm01_toshuk, row++, 1);
    grid->addWidget(makeLabel(this, QStringLiteral("郵便番号"), red), row, 0);
    grid->addWidget(frm01_yubinno, row++, 1, Qt::AlignLeft);
    grid->addWidget(makeLabel(this, QStringLiteral("住所１"), red), row, 0);
    grid->addWidget(frm01_jyusho1, row++, 1);
    grid->addWidget(makeLabel(this, QStringLiteral("２")), row, 0, Qt::AlignRight);
    grid->addWidget(frm01_jyusho2, row++, 1);
    grid->addWidget(makeLabel(this, QStringLiteral("電話番号"), red), row, 0);
    grid->addWidget(frm01_tel, row, 1, Qt::AlignLeft);
    grid->addWidget(makeLabel(this, QStringLiteral("FAX")), row, 2);
    grid->addWidget(frm01_fax, row++, 3, Qt::AlignLeft);
    grid->addWidget(makeLabel(this, QStringLiteral("地区")), row, 0);
    grid->addWidget(frm01_地区, row++, 1, Qt::AlignLeft);
    grid->addWidget(makeLabel(this, QStringLiteral("備考")), row, 0);
    grid->addWidget(frm01_biko, row++, 1);
}

// Creates the three buttons as well as their layout, so it has to run before the tab chain and the
// connections use them.
QHBoxLayout* 代替当::buttonRow() {
    家族一覧 = field_style::makeButton(this, QStringLiteral("家族一覧"), QStringLiteral("家族一覧"));
    更新 = field_style::makeButton(this, QStringLiteral("更新"), QStringLiteral("更新"));
    終了 = makeCloseButton();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {家族一覧, 更新, 終了}) {
        b->setMinimumSize(110, 32);
        buttons->addWidget(b);
    }
    return buttons;
}

void 代替当::connectControls() {
    // The selection, not the current line: a click selects after it has
    // moved the current line, and a pick that fails must clear both.
    QObject::connect(frm01_toshug, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = frm01_toshug->selectedItems();
        if (selected.isEmpty()) return;
        const int line = frm01_toshug->row(selected.first());
        // A look-up that failed on the way leaves no half-made pick behind.
        if (!guarded([&] { PickCandidate(line); })) ClearPick();
    });
    onClicked(更新, [this] { Update(); });
    onClicked(家族一覧, [this] { OpenFamilyList(); });
    // The new head is picked only: a list the load could not read is read
    // when the user turns to it.
    widgets::fillWhenOpenedEmpty(frm01_toshug, [this] { guarded([this] { LoadCandidates(); }); });
}

// ScreenHouseholdNo and ScreenHouseholdName are this screen's own copies. Candidates are looked up
// under them even after a pick has put other numbers and names into the boxes.
void 代替当::load() {
    opensScreens(家族一覧, {kFamilyList});

    ScreenHouseholdNo = HandOverRecord.HouseholdNo;
    ScreenHouseholdName = HandOverRecord.HouseholdName;
    showNumbers(HandOverRecord.HouseholdNo, HandOverRecord.HouseholdNo2);
    frm01_dankag->setText(HandOverRecord.HouseholdName);
    frm01_dankak->setText(HandOverRecord.HouseholdKana);
    (HandOverRecord.HouseholdClass == records::HouseholdClass::檀家 ? frm01_dnkkbn1 : frm01_dnkkbn2)->setChecked(true);
    frm01_yubinno->setText(HandOverRecord.PostalCode);
    frm01_jyusho1->setText(HandOverRecord.Address1);
    frm01_jyusho2->setText(HandOverRecord.Address2);
    frm01_tel->setText(HandOverRecord.Tel);
    frm01_fax->setText(HandOverRecord.Fax);
    frm01_地区->setEditText(HandOverRecord.District);
    frm01_biko->setText(HandOverRecord.HouseholdRemarks);
}

void 代替当::loadFromFile() {
    FillMasterList(records::MasterCategory::地区, frm01_地区);
    LoadCandidates();
}

void 代替当::LoadCandidates() {
    std::vector<records::FamilyMember> members;
    {
        db::Database db;
        members = records::livingMembersOf(db, ScreenHouseholdNo);
    }
    const QSignalBlocker blocker(frm01_toshug);
    frm01_toshug->clear();
    frm01_tsh_zkgr->clear();
    for (const records::FamilyMember& m : members) {
        frm01_toshug->addItem(m.tblkzk_nameg);
        frm01_tsh_zkgr->addItem(m.tblkzk_zokugara);
    }
}

void 代替当::PickCandidate(int line) {
    const QString name = frm01_toshug->item(line)->text();
    // Cleared before the look-up, so if that fails on the way the name picked before does not stay
    // valid.
    picked_.clear();
    {
        db::Database db;
        // The rows are kept as they were read, because Update hands them to storeSuccession, which
        // reports whether a row has changed since.
        reading_ = records::readSuccessionRows(db, candidateKeys(name));
    }
    const std::optional<records::FamilyMember>& member = reading_.member;
    if (!member) {
        // The boxes may still show the member picked before: without a pick,
        // 更新 cannot store that member's data under this name.
        ClearPick();
        exclaim(kMemberNotFound);
        return;
    }
    picked_ = name;
    // From here on candidateKeys and householdFromBoxes work with these numbers: the household
    // number in the member row, and 0 as the second one.
    showNumbers(member->tblkzk_no1, 0);
    frm01_dankag->setText(member->tblkzk_dnknameg);
    frm01_dankak->setText(member->tblkzk_dnknamek);
    frm01_toshuk->setText(member->tblkzk_namek);
    frm01_yubinno->setText(member->tblkzk_yubin);
    frm01_jyusho1->setText(member->tblkzk_jusho1);
    frm01_tel->setText(member->tblkzk_tel);
    frm01_jyusho2->setText(member->tblkzk_jusho2);
    frm01_地区->setEditText(member->tblkzk_chiku);
    frm01_biko->setText(member->tblkzk_bikou);
    // A member without a fax of their own keeps the household's.
    if (!member->tblkzk_fax.isEmpty()) frm01_fax->setText(member->tblkzk_fax);
}

// Takes the pick back but leaves the texts in the boxes. The selection has to go too: clicking a
// line that is still selected changes no selection and so would not start a new pick.
void 代替当::ClearPick() {
    picked_.clear();
    const QSignalBlocker blocker(frm01_toshug);
    frm01_toshug->clearSelection();
    frm01_toshug->setCurrentRow(-1);
}

// Tests every required field instead of stopping at the first empty one, so one press of 更新 marks
// them all. Only emptiness counts; a box holding a single space passes.
bool 代替当::CheckSuccessionInput() {
    check_.start();
    const auto require = [this](QWidget* field, bool filled) {
        if (filled)
            check_.PassField(field);
        else
            check_.FailField(field, kCheckFailed);
    };
    for (QLineEdit* b : {frm01_dankag, frm01_dankak, frm01_yubinno, frm01_jyusho1, frm01_tel})
        require(b, !b->text().isEmpty());
    // Tests the pick, not the selection in the list, because only picked_ tells that the member's
    // row was found and the boxes were filled from it.
    require(frm01_toshug, !picked_.isEmpty());
    require(frm01_toshuk, !frm01_toshuk->text().isEmpty());
    return !check_.failed();
}

// Runs check, confirmation, storing, reports and the question about the other members in that
// order, and each early return leaves the later steps undone. Nothing is written to the database
// before the user has confirmed.
void 代替当::Update() {
    if (!CheckSuccessionInput()) {
        exclaim(kCheckFailed);
        return;
    }
    if (!ask(kConfirmChange)) return;

    // The record takes the two shown numbers before the store is tried, so it holds them whatever
    // the outcome is. The rest of the household part follows only in CopyScreenToHandOver.
    HandOverRecord.HouseholdNo = shownNo_;
    HandOverRecord.HouseholdNo2 = shownNo2_;

    const records::Household household = householdFromBoxes();

    // Carries the new values for the member row. It holds neither name nor number; which member is
    // meant is told by candidateKeys(picked_).
    records::FamilyMember head;
    head.tblkzk_zokugara = kHead;
    head.tblkzk_dohkyokbn = records::Cohabitation::同居;
    head.tblkzk_seishikbn = records::LifeStatus::Living;
    head.tblkzk_yubin = frm01_yubinno->text();
    head.tblkzk_jusho1 = frm01_jyusho1->text();
    head.tblkzk_jusho2 = frm01_jyusho2->text();
    head.tblkzk_tel = frm01_tel->text();
    head.tblkzk_fax = frm01_fax->text();
    head.tblkzk_chiku = frm01_地区->currentText();
    head.tblkzk_bikou = frm01_biko->text();
    // Built from the kana of the household, not of the person, so the member row gets the same
    // index as the household row in householdFromBoxes.
    head.tblkzk_kanaidx = records::kanaIndex(frm01_dankak->text());
    head.tblkzk_add_ymd = QDate::currentDate();

    records::SuccessionRewrite stored;
    {
        db::Database db;
        stored = records::storeSuccession(db, candidateKeys(picked_), household, head, reading_);
    }
    // One changed row is enough to stop: a single message replaces both reports, and the
    // family-member screen is not offered.
    if (stored.household == records::Rewrite::Changed || stored.member == records::Rewrite::Changed) {
        exclaim(records::changedElsewhereMessage);
        return;
    }
    // The two rows are reported separately. If the household was stored but the member was not
    // found, the user sees the update message first and the member message after it.
    exclaim(stored.household == records::Rewrite::Stored ? kHouseholdUpdated : kHouseholdMissing);
    exclaim(stored.member == records::Rewrite::Stored ? kMemberUpdated : kMemberNotFound);

    // The question leads to the family-member screen; without it in the
    // program there is nothing to ask.
    if (!canOpen(kFamilyMember)) return;
    if (!ask(kAskOtherMembers)) return;
    // Has to come before the opening, so that the record already holds the new head and address
    // when the next screen starts.
    CopyScreenToHandOver();
    screens::ScreenRegistry::instance().open(kFamilyMember);
}

void 代替当::CopyScreenToHandOver() { CopyHouseholdToHandOver(householdFromBoxes()); }

// Builds the household once for both uses, the stored row and the hand-over, so the two carry the
// same values. The numbers come from shownNo_ and shownNo2_, so no box text has to be read back as
// a number.
records::Household 代替当::householdFromBoxes() const {
    records::Household household;
    household.tbldnk_no1 = shownNo_;
    household.tbldnk_no2 = shownNo2_;
    household.tbldnk_nameg = frm01_dankag->text();
    household.tbldnk_namek = frm01_dankak->text();
    household.tbldnk_dnkkbn = householdClass();
    household.tbldnk_yubin = frm01_yubinno->text();
    household.tbldnk_jyusho1 = frm01_jyusho1->text();
    household.tbldnk_jyusho2 = frm01_jyusho2->text();
    household.tbldnk_tel = frm01_tel->text();
    household.tbldnk_fax = frm01_fax->text();
    household.tbldnk_chiku = frm01_地区->currentText();
    household.tbldnk_bikou = frm01_biko->text();
    household.tbldnk_kanaidx = records::kanaIndex(frm01_dankak->text());
    // Empty until a candidate is picked. Update does not get this far without a pick, but
    // OpenFamilyList does and then hands over an empty head name.
    household.tbldnk_toshug = picked_;
    household.tbldnk_toshuk = frm01_toshuk->text();
    return household;
}

void 代替当::OpenFamilyList() {
    CopyScreenToHandOver();
    screens::ScreenRegistry::instance().open(kFamilyList);
}

// Joins two kinds of key: the household row goes by the numbers now shown, the member row by the
// number and name the screen was loaded with plus the candidate's name. Without a pick the two
// household numbers are the same; a pick replaces only the shown one.
records::SuccessionKeys 代替当::candidateKeys(const QString& name) const {
    records::SuccessionKeys keys;
    keys.householdNo1 = shownNo_;
    keys.householdNo2 = shownNo2_;
    keys.memberNo1 = ScreenHouseholdNo;
    keys.householdName = ScreenHouseholdName;
    keys.memberName = name;
    return keys;
}

// Sets the kept numbers and their boxes together, so what the user sees is what the keys use.
// Changing a box alone would break that.
void 代替当::showNumbers(qint16 no, qint16 no2) {
    shownNo_ = no;
    shownNo2_ = no2;
    frm01_no->setText(QString::number(no));
    frm01_eno->setText(QString::number(no2));
}

// The reverse of the choice in load: whatever is not marked 檀家 counts as 一般.
QString 代替当::householdClass() const {
    return frm01_dnkkbn1->isChecked() ? records::HouseholdClass::檀家 : records::HouseholdClass::一般;
}
