/*
 * Runs the screen that registers, changes and deletes death-register entries of one household.
 * load copies household and person out of the shared HandOverRecord, and loadFromFile then fills
 * the lists and either shows that person's entry or leaves a blank one. LoadEntry keeps the row it
 * showed in asRead_, and changing or deleting passes that row along so that a change made
 * elsewhere is noticed. RegisterEntry and UpdateEntry go through ValidateEntry, a question to the
 * user and entryFromBoxes, in that order. Before other screens or the schedule functions take
 * over, the person is written back into HandOverRecord.
 */
#include "death_register_entry.h"

#include <code_master.h>
#include <database/database.h>
#include <era_calendar.h>
#include <hand_over_record.h>
#include <households.h>
#include <input_check.h>
#include <pick_lists.h>
#include <plots.h>
#include <record_values.h>
#include <screens/screen_registry.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>
#include <widgets/result_grid.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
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

#include "memorial_schedule.h"
#include "service_widgets.h"

namespace {

using widgets::showText;

using field_style::makeDisplayBox;
using field_style::makeLabel;

const QString kTitle = QStringLiteral("過去帳登録");
// Names under which the screen registry opens the three follow-up screens. load gives the same
// names to opensScreens, so a button and the screen it opens stay in step only while both use
// these constants.
const QString kServicesScreen = QStringLiteral("法要個");
const QString kIrregularServicesScreen = QStringLiteral("法要外");
const QString kSuccessionScreen = QStringLiteral("代替当");

const QString kEntryUnreadable = QStringLiteral("過去帳が取出せません、ﾃﾞｰﾀﾍﾞｰｽの整合性を確認して下さい。");
const QString kMemberUnreadable = QStringLiteral("家族名が取出せません、ﾃﾞｰﾀﾍﾞｰｽの整合性を確認して下さい。");
const QString kGraveUnreadable = QStringLiteral("お墓の情報が取出せません、ﾃﾞｰﾀﾍﾞｰｽの整合性を確認して下さい。");
const QString kNoPersonForServices = QStringLiteral("法要記録の照会者を特定して下さい");

const QString kSecularNameRequired = QStringLiteral("俗名を入力して下さい");
const QString kSecularKanaRequired = QStringLiteral("俗名カナを入力して下さい");
const QString kBirthDateWrong = QStringLiteral("生年月日に正しく入力して下さい");
const QString kDeathDateWrong = QStringLiteral("命日に正しく入力して下さい");
const QString kPosthumousNameRequired = QStringLiteral("戒名を入力して下さい");
const QString kPosthumousKanaRequired = QStringLiteral("戒名カナを入力して下さい");
const QString kRelatedPersonRequired = QStringLiteral("関係者を選択して下さい");
const QString kRelationshipRequired = QStringLiteral("続柄を選択して下さい");
const QString kGraveNoWrong = QStringLiteral("管理番号に正しく入力して下さい");

const QString kAskRegister = QStringLiteral("入力された内容で過去帳の登録をします。内容を確認して下さい。");
const QString kAlreadyRegistered = QStringLiteral("既に過去帳は登録されています。確認して下さい");
const QString kRegistered = QStringLiteral("入力された内容で過去帳は登録されました。");
const QString kAskSchedule = QStringLiteral("法要等の登録も行いますか？");
const QString kScheduleDone = QStringLiteral("法要等の登録を終了した。");
const QString kAskChange = QStringLiteral("入力された内容で過去帳を変更します。内容を確認して下さい。");
const QString kNoSuchEntry = QStringLiteral("指定された過去帳を読めませんません。DBの整合性を確認して下さい");
const QString kChanged = QStringLiteral("入力された内容で家族は更新されました。");
const QString kNotTheEntryShown =
    QStringLiteral("表示中の過去帳は入力された氏名のものではありません。照会してから更新して下さい");
const QString kAskDelete = QStringLiteral("ﾃﾞｰﾀを削除します。内容を確認して下さい。");
const QString kAskDeleteServices = QStringLiteral("法要等の情報も削除しますか？");
const QString kAskMemberLiving = QStringLiteral("家族登録は元に戻しますか？");
const QString kDeleted = QStringLiteral("削除処理を終了しました。");
const QString kNoHousehold =
    QStringLiteral("檀家が指定されていないため過去帳に登録できません。檀家を照会してから過去帳登録を開いて下さい。");

constexpr int kBirthDateItem = 7;
constexpr int kDeathDateItem = 8;

QListWidget* listBox(QWidget* parent, const QString& name, int characters, int lines) {
    QListWidget* list = field_style::makeListBox(parent, name, characters);
    field_style::showLines(list, lines);
    // Reached by a click only: focus coming to a list by itself would pick
    // its first line and load it over the boxes.
    list->setFocusPolicy(Qt::ClickFocus);
    return list;
}

// Shows the era parts as stored, next to the Western date in slash form. An entry without a
// Western date gets an empty Western text, while its era parts still appear.
void showDate(widgets::EraDateEntry& entry, const QString& era, const QString& year, const QString& month,
              const QString& day, const records::OptionalDate& western) {
    widgets::showEraParts(entry, era, year, month, day, western ? records::slashDate(*western) : QString());
}

// Qt does not let the checked button of an auto-exclusive set be unchecked, so the exclusivity is
// lifted for the moment of the change. This works for the two place options because they belong to
// no button group; for buttons in a QButtonGroup the property has no effect, which is why
// clearGraveKind switches the group instead.
void uncheck(QRadioButton* button) {
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

}  // namespace

// Builds the controls and their connections only; no data is read here. Everything that depends on
// the household waits for load and loadFromFile.
過去登::過去登() : Screen(QStringLiteral("過去登"), kTitle) {
    setMessageTitle(kTitle);
    setFont(widgets::ResultGrid::listFont(9.75));

    frm11_dankag = makeDisplayBox(this, QStringLiteral("frm11_dankag"), 15, true);
    frm11_dankak = makeDisplayBox(this, QStringLiteral("frm11_dankak"), 15, true);
    frm11_no = makeDisplayBox(this, QStringLiteral("frm11_no"), 6, false);
    frm11_zoknameg = field_style::makeEntryBox(this, QStringLiteral("frm11_zoknameg"), 25, false, 25);
    frm11_zoknamek = field_style::makeEntryBox(this, QStringLiteral("frm11_zoknamek"), 25, false, 25);

    auto makeDate = [this](const QString& era, const QString& year, const QString& month, const QString& day,
                           const QString& western) {
        auto* entry = new widgets::EraDateEntry(this);
        entry->setObjectNames(era, year, month, day, western);
        widgets::styleEntryDate(*entry);
        for (QComboBox* number : {entry->Year, entry->Month, entry->Day})
            number->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferNumbers);
        entry->WesternDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return entry;
    };
    生年月日 = makeDate(QStringLiteral("生年元号"), QStringLiteral("生年"), QStringLiteral("生年月"),
                        QStringLiteral("生年日"), QStringLiteral("生年YMD"));
    命日 = makeDate(QStringLiteral("命日元号"), QStringLiteral("命日年"), QStringLiteral("命日月"),
                    QStringLiteral("命日付"), QStringLiteral("命日YMD"));

    frm11_kyounen = makeDisplayBox(this, QStringLiteral("frm11_kyounen"), 3, false);
    field_style::limitTyping(frm11_kyounen, 3);
    frm11_kyounen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frm11_kaimyoug = field_style::makeEntryBox(this, QStringLiteral("frm11_kaimyoug"), 25, false, 25);
    frm11_kaimyouk = field_style::makeEntryBox(this, QStringLiteral("frm11_kaimyouk"), 25, false, 25);
    frm11_kankeisha = field_style::makePickBox(this, QStringLiteral("frm11_kankeisha"), 12);
    frm11_続柄 = field_style::makePickBox(this, QStringLiteral("frm11_続柄"), 8);
    frm11_bikou = field_style::makeEntryBox(this, QStringLiteral("frm11_bikou"), 25, false, 25);

    frm11_haka1 = field_style::makeOption(this, QStringLiteral("frm11_haka1"), QStringLiteral("個人名"));
    frm11_haka2 = field_style::makeOption(this, QStringLiteral("frm11_haka2"), QStringLiteral("家"));
    frm11_haka3 = field_style::makeOption(this, QStringLiteral("frm11_haka3"), QStringLiteral("無し"));
    // The three kinds share the screen as parent and are held together by this group. The two
    // place options need none: Frame1 is their parent, so they exclude each other there without
    // touching the kinds.
    graveKind_ = new QButtonGroup(this);
    for (QRadioButton* b : {frm11_haka1, frm11_haka2, frm11_haka3}) graveKind_->addButton(b);
    Frame1 = new QGroupBox(QStringLiteral("場所"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    frm11_haka_nai = field_style::makeOption(Frame1, QStringLiteral("frm11_haka_nai"), QStringLiteral("境内"));
    frm11_haka_soto = field_style::makeOption(Frame1, QStringLiteral("frm11_haka_soto"), QStringLiteral("境外"));
    frm11_haka_no = field_style::makeEntryBox(this, QStringLiteral("frm11_haka_no"), 6, true, 6);
    frm11_haka_banchi = field_style::makeEntryBox(this, QStringLiteral("frm11_haka_banchi"), 12, false, 12);
    field_style::limitTyping(frm11_haka_banchi, 25);
    frm11_haka_blk2 = field_style::makeEntryBox(this, QStringLiteral("frm11_haka_blk2"), 12, false, 12);
    field_style::limitTyping(frm11_haka_blk2, 25);
    // A blank entry starts as 家 and 境内. Picking a family member clears both choices, and showing a
    // stored entry replaces them.
    frm11_haka2->setChecked(true);
    frm11_haka_nai->setChecked(true);

    frm11_kazoku = listBox(this, QStringLiteral("frm11_kazoku"), 9, 8);
    // Line n of this list belongs to line n of the name list beside it. It takes neither selection
    // nor focus, so a member can be picked only by name.
    frm11_lzoku = listBox(this, QStringLiteral("frm11_lzoku"), 5, 8);
    frm11_lzoku->setSelectionMode(QAbstractItemView::NoSelection);
    frm11_lzoku->setFocusPolicy(Qt::NoFocus);
    // One scroll bar, at the right of the pair, moves both lists.
    frm11_kazoku->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frm11_kakocho = listBox(this, QStringLiteral("frm11_kakocho"), 15, 8);
    frm11_haka_abohyo = listBox(this, QStringLiteral("frm11_haka_abohyo"), 15, 5);

    法要記録 = field_style::makeButton(this, QStringLiteral("法要記録"), QStringLiteral("法要記録"));
    代替り = field_style::makeButton(this, QStringLiteral("代替り"), QStringLiteral("代替り\n処理"));
    回忌外 = field_style::makeButton(this, QStringLiteral("回忌外"), QStringLiteral("回忌外\n法要"));
    登録 = field_style::makeButton(this, QStringLiteral("登録"), QStringLiteral("登録"));
    更新 = field_style::makeButton(this, QStringLiteral("更新"), QStringLiteral("更新"));
    削除 = field_style::makeButton(this, QStringLiteral("削除"), QStringLiteral("削除"));
    終了 = makeCloseButton();

    // The layout takes the finished controls, so each of them has to exist before this call; the
    // tab chain below needs the same.
    buildLayout();

    setTabChain({frm11_zoknameg, frm11_zoknamek,    生年月日->Era,   生年月日->Year, 生年月日->Month,
                 生年月日->Day,  命日->Era,         命日->Year,      命日->Month,    命日->Day,
                 frm11_kaimyoug, frm11_kaimyouk,    frm11_kankeisha, frm11_続柄,     frm11_bikou,
                 frm11_haka1,    frm11_haka2,       frm11_haka3,     frm11_haka_nai, frm11_haka_soto,
                 frm11_haka_no,  frm11_haka_banchi, frm11_haka_blk2, 登録,           更新,
                 削除,           法要記録,          代替り,          回忌外,         終了});

    // The two connections feed each other without looping, because a scroll bar emits valueChanged
    // only when its value really changes: the echo sets the value already there and ends.
    QObject::connect(frm11_kazoku->verticalScrollBar(), &QScrollBar::valueChanged, frm11_lzoku->verticalScrollBar(),
                     &QScrollBar::setValue);
    QObject::connect(frm11_lzoku->verticalScrollBar(), &QScrollBar::valueChanged, frm11_kazoku->verticalScrollBar(),
                     &QScrollBar::setValue);
    QObject::connect(frm11_kazoku, &QListWidget::itemClicked, this,
                     [this] { guarded([this] { StartEntryFromFamilyMember(); }); });
    QObject::connect(frm11_kakocho, &QListWidget::itemClicked, this,
                     [this] { guarded([this] { PickRegisterName(); }); });
    QObject::connect(frm11_haka_abohyo, &QListWidget::itemClicked, this,
                     [this] { guarded([this] { ShowGraveOfMarker(); }); });
    onClicked(法要記録, [this] { OpenPersonMemorialRecord(); });
    // This button and the next write nothing into HandOverRecord first, so it keeps what it held
    // at the click. 法要記録 differs: it fills the record from the boxes before it opens its screen.
    onClicked(代替り, [this] { openWithoutWaiting(kSuccessionScreen); });
    onClicked(回忌外, [this] { openWithoutWaiting(kIrregularServicesScreen); });
    onClicked(登録, [this] { RegisterEntry(); });
    onClicked(更新, [this] { UpdateEntry(); });
    onClicked(削除, [this] { DeleteEntry(); });

    // The household's lists stay empty when the load could not read them;
    // they are read when the user turns to one.
    const auto fillFamily = [this] { guarded([this] { LoadLivingFamily(); }); };
    // One reading serves both the member list and the related-person box, since LoadLivingFamily
    // fills the two from the same rows.
    widgets::fillWhenOpenedEmpty(frm11_kazoku, fillFamily);
    widgets::fillWhenOpenedEmpty(frm11_kankeisha, fillFamily);
    widgets::fillWhenOpenedEmpty(frm11_kakocho, [this] { guarded([this] { LoadRegisterNames(); }); });
}

void 過去登::buildLayout() {
    auto* entry = new QGridLayout;
    int row = 0;
    // Adds one captioned line to the grid and moves `row` on, so the order of the calls below is
    // the order on the screen. The stretch at the end keeps the controls to the left at their own
    // widths.
    auto add = [&](const QString& caption, const QList<QWidget*>& widgets) {
        entry->addWidget(makeLabel(this, caption), row, 0);
        auto* line = new QHBoxLayout;
        for (QWidget* w : widgets) line->addWidget(w);
        line->addStretch();
        entry->addLayout(line, row, 1);
        ++row;
    };
    add(QStringLiteral("檀家名"), {frm11_dankag, frm11_dankak, makeLabel(this, QStringLiteral("家"))});
    add(QStringLiteral("登録番号"), {frm11_no});
    add(QStringLiteral("俗名"), {frm11_zoknameg});
    add(QStringLiteral("カナ"), {frm11_zoknamek});
    add(QStringLiteral("生年月日"), {生年月日});
    add(QStringLiteral("命日"), {命日});
    add(QStringLiteral("享年"), {frm11_kyounen, makeLabel(this, QStringLiteral("歳"))});
    add(QStringLiteral("戒名"), {frm11_kaimyoug});
    add(QStringLiteral("カナ"), {frm11_kaimyouk});
    add(QStringLiteral("関係者"), {frm11_kankeisha, makeLabel(this, QStringLiteral("続柄")), frm11_続柄});
    add(QStringLiteral("備考"), {frm11_bikou});

    // Constructing the layout with Frame1 as parent installs it in the group box; the box itself
    // is then placed as the last control of the お墓 line.
    auto* place = new QHBoxLayout(Frame1);
    place->addWidget(frm11_haka_nai);
    place->addWidget(frm11_haka_soto);
    add(QStringLiteral("お墓"), {frm11_haka1, frm11_haka2, frm11_haka3, Frame1});
    add(QStringLiteral("管理番号"), {frm11_haka_no});
    add(QStringLiteral("番地(場所）"), {frm11_haka_banchi, makeLabel(this, QStringLiteral("－")), frm11_haka_blk2});

    auto* lists = new QGridLayout;
    // Without a gap the name and relationship lists read as the two columns of one table, matching
    // their shared scrolling.
    lists->setHorizontalSpacing(0);
    lists->addWidget(makeLabel(this, QStringLiteral("新規登録者用")), 0, 0);
    lists->addWidget(makeLabel(this, QStringLiteral("当主との続柄")), 0, 1);
    lists->addWidget(frm11_kazoku, 1, 0);
    lists->addWidget(frm11_lzoku, 1, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(lists);
    right->addSpacing(6);
    right->addWidget(makeLabel(this, QStringLiteral("変更・削除用")));
    right->addWidget(frm11_kakocho);
    right->addSpacing(6);
    right->addWidget(makeLabel(this, QStringLiteral("お墓")));
    right->addWidget(frm11_haka_abohyo);
    right->addStretch();

    auto* middle = new QHBoxLayout;
    middle->addLayout(entry);
    middle->addSpacing(16);
    middle->addLayout(right);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {法要記録, 代替り, 回忌外}) {
        button->setMinimumSize(90, 44);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    for (QPushButton* button : {登録, 更新, 削除, 終了}) {
        button->setMinimumSize(90, 44);
        buttons->addWidget(button);
    }

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(middle);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    // Holds the window at the size its contents ask for, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

// Takes the screen's own copies of household and person, because other screens may rewrite the
// shared record while this one is open. It must run before loadFromFile, which depends on the
// number set here. Number 0 means that no household was handed over, and the boxes stay blank.
void 過去登::load() {
    opensScreens(法要記録, {kServicesScreen});
    opensScreens(代替り, {kSuccessionScreen});
    opensScreens(回忌外, {kIrregularServicesScreen});

    const HandOverRecordFields& r = HandOverRecord;
    ScreenHouseholdNo = r.HouseholdNo;
    ScreenHouseholdName = r.HouseholdName;
    ScreenPerson = r.DeceasedName;
    if (ScreenHouseholdNo == 0) return;
    frm11_no->setText(QString::number(ScreenHouseholdNo));
    frm11_dankag->setText(ScreenHouseholdName);
}

void 過去登::loadFromFile() {
    // The choice lists are filled even without a household. They come before the entry is shown,
    // so that its relationship and dates go into boxes whose lists are already there.
    FillMasterList(records::MasterCategory::続柄, frm11_続柄);
    FillEraDateLists(*生年月日);
    FillEraDateLists(*命日);
    if (ScreenHouseholdNo == 0) return;
    ReadHouseholdOfNumber();
    LoadLivingFamily();
    LoadRegisterNames();
    // With no person handed over, the screen opens as a new entry, with the household's head
    // proposed as the related person. Both values come from ReadHouseholdOfNumber above and are
    // empty if that found no household.
    if (ScreenPerson.isEmpty()) {
        frm11_dankak->setText(ScreenHouseholdKana);
        showText(frm11_kankeisha, ScreenHeadName);
    } else {
        LoadEntry();
    }
}

// Not every opener writes kana and head into the record (the lists hand
// over number, name and person only), so what stands there may be another
// household's: they come from the household row of the screen's number.
// False when the file has no such household.
bool 過去登::ReadHouseholdOfNumber() {
    // Both fields are emptied before the search, so a failed one leaves no kana or head from an
    // earlier reading to be filed with an entry.
    ScreenHouseholdKana.clear();
    ScreenHeadName.clear();
    db::Database db;
    const std::optional<records::Household> household = records::findHousehold(db, ScreenHouseholdNo, 0);
    if (!household) return false;
    ScreenHouseholdKana = household->tbldnk_namek;
    ScreenHeadName = household->tbldnk_toshug;
    return true;
}

// A screen without a household lists nothing, also when the user opens an
// empty list.
void 過去登::LoadLivingFamily() {
    if (ScreenHouseholdNo == 0) return;
    frm11_kazoku->clear();
    frm11_lzoku->clear();
    // Clearing the box would also drop what the user typed or what an entry showed there. The text
    // is saved first and put back at the end, even when it names nobody in the new list.
    const QString typed = frm11_kankeisha->currentText();
    frm11_kankeisha->clear();
    QStringList names;
    db::Database db;
    for (const records::FamilyMember& member : records::livingMembersByBirth(db, ScreenHouseholdNo)) {
        names << member.tblkzk_nameg;
        // Relationships are added one by one and names in one go after the loop, but both follow
        // the order of the same rows. Skipping a member in only one of the two would shift every
        // relationship below it to the wrong name.
        frm11_lzoku->addItem(member.tblkzk_zokugara);
    }
    frm11_kazoku->addItems(names);
    widgets::setItemsKeepingText(frm11_kankeisha, names);
    showText(frm11_kankeisha, typed);
}

void 過去登::LoadRegisterNames() {
    if (ScreenHouseholdNo == 0) return;
    frm11_kakocho->clear();
    db::Database db;
    frm11_kakocho->addItems(records::deathRegisterNames(db, ScreenHouseholdNo));
}

void 過去登::LoadGraveMarkers() {
    frm11_haka_abohyo->clear();
    db::Database db;
    for (const records::GravePlot& plot : records::plotsOfHousehold(db, ScreenHouseholdNo)) {
        // Only graves still in use are offered; one that has been disposed of cannot be picked for
        // an entry.
        if (plot.tblhak_haiki_kbn != records::DisposalFlag::InUse) continue;
        // Each line keeps its grave's number: two graves may carry one marker
        // name, and each must be pickable.
        auto* item = new QListWidgetItem(plot.tblhak_bohyo_mei, frm11_haka_abohyo);
        item->setData(Qt::UserRole, static_cast<int>(plot.tblhak_no));
    }
}

// Finds the entry by household number, household name and ScreenPerson, and shows it. When it is
// not found, the method returns before touching anything, so the boxes and asRead_ still belong
// together.
void 過去登::LoadEntry() {
    db::Database db;
    const std::optional<records::DeathRegisterEntry> found =
        records::findDeathRegisterEntry(db, ScreenHouseholdNo, ScreenHouseholdName, ScreenPerson);
    if (!found) {
        exclaim(kEntryUnreadable);
        return;
    }
    const records::DeathRegisterEntry& e = *found;
    // Keeps the row exactly as read, apart from later edits in the boxes. UpdateEntry and
    // DeleteEntry hand it on as the state the user saw.
    asRead_ = e;
    frm11_no->setText(QString::number(e.tblkak_no));
    frm11_dankag->setText(e.tblkak_dnknameg);
    frm11_dankak->setText(e.tblkak_dnknamek);
    frm11_zoknameg->setText(e.tblkak_zokunameg);
    frm11_zoknamek->setText(e.tblkak_zokunamek);
    showDate(*生年月日, e.tblkak_sei_gname, e.tblkak_sei_gyy, e.tblkak_sei_gmm, e.tblkak_sei_gdd, e.tblkak_sei_ymd);
    showDate(*命日, e.tblkak_mei_gname, e.tblkak_mei_gyy, e.tblkak_mei_gmm, e.tblkak_mei_gdd, e.tblkak_mei_ymd);
    frm11_kyounen->setText(QString::number(e.tblkak_kyounen));
    frm11_kaimyoug->setText(e.tblkak_kaimyoug);
    frm11_kaimyouk->setText(e.tblkak_kaimyouk);
    showText(frm11_kankeisha, e.tblkak_kankeisha);
    showText(frm11_続柄, e.tblkak_zokugara);
    frm11_bikou->setText(e.tblkak_bikou);

    // All three options are cleared first, because a missing or unrecognised kind checks none of
    // them. Without this, the option of the entry shown before would stay and be stored with this
    // one.
    clearGraveKind();
    const QString kind = e.tblkak_haka_kbn.value_or(QString());
    if (kind == records::DeceasedGraveKind::個人名)
        frm11_haka1->setChecked(true);
    else if (kind == records::DeceasedGraveKind::家)
        frm11_haka2->setChecked(true);
    else if (kind == records::DeceasedGraveKind::無し)
        frm11_haka3->setChecked(true);

    if (e.tblkak_haka_basho == records::GravePlace::境内) {
        frm11_haka_nai->setChecked(true);
        // Number 0 stands for no grave number and shows as an empty box. entryFromBoxes turns a
        // box without a number back into 0, so an untouched entry keeps its value.
        frm11_haka_no->setText(e.tblkak_haka_no > 0 ? QString::number(e.tblkak_haka_no) : QString());
        LoadGraveMarkers();
    } else {
        frm11_haka_soto->setChecked(true);
        frm11_haka_no->clear();
    }
    // The field and box names cross here: blk1 goes into the banchi box and bch into the blk2 box.
    // entryFromBoxes uses the same pairs, and changing only one side would swap the two parts of
    // the address at each save.
    frm11_haka_banchi->setText(e.tblkak_haka_blk1);
    frm11_haka_blk2->setText(e.tblkak_haka_bch);

    HandOverRecordFields& r = HandOverRecord;
    r.HouseholdName = e.tblkak_dnknameg;
    r.HouseholdKana = e.tblkak_dnknamek;
    handOverPerson(e);
}

// Writes the person's half of HandOverRecord and leaves the household's half alone;
// handOverScreenHousehold covers that. The record's date cannot be empty, so an entry without a
// Western death date hands over db::zeroDate().
void 過去登::handOverPerson(const records::DeathRegisterEntry& e) const {
    HandOverRecordFields& r = HandOverRecord;
    r.DeceasedName = e.tblkak_zokunameg;
    r.DeceasedKana = e.tblkak_zokunamek;
    r.PosthumousName = e.tblkak_kaimyoug;
    r.PosthumousKana = e.tblkak_kaimyouk;
    r.DeathDate = e.tblkak_mei_ymd.value_or(db::zeroDate());
    r.AgeAtDeath = e.tblkak_kyounen;
    r.DeceasedRemarks = e.tblkak_bikou;
    r.RelatedPerson = e.tblkak_kankeisha;
    r.Relationship = e.tblkak_zokugara;
}

// Puts this screen's own household back into the shared record. It is called just before the
// schedule functions, which take no arguments, so that they do not work on a household another
// screen has left there.
void 過去登::handOverScreenHousehold() const {
    HandOverRecordFields& r = HandOverRecord;
    r.HouseholdNo = ScreenHouseholdNo;
    r.HouseholdName = ScreenHouseholdName;
    r.HouseholdKana = ScreenHouseholdKana;
}

void 過去登::PickRegisterName() {
    const QListWidgetItem* picked = frm11_kakocho->currentItem();
    if (!picked) return;
    // LoadEntry searches by ScreenPerson, so the picked name has to be stored before the call.
    ScreenPerson = picked->text();
    HandOverRecord.DeceasedName = ScreenPerson;
    LoadEntry();
}

// Starts a new entry from a living member: name, kana and birth date come from the member's row,
// and the head is proposed as the related person. asRead_ is left alone and still holds the entry
// last read, if there was one. Pressing 更新 now is therefore measured against that other entry, and
// readEntryOf tells the two apart.
void 過去登::StartEntryFromFamilyMember() {
    const QListWidgetItem* picked = frm11_kazoku->currentItem();
    if (!picked) return;
    db::Database db;
    const std::optional<records::FamilyMember> found =
        records::findFamilyMember(db, ScreenHouseholdNo, ScreenHouseholdName, picked->text());
    if (!found) {
        exclaim(kMemberUnreadable);
        return;
    }
    const records::FamilyMember& m = *found;
    // Kana and head go into the boxes a registration stores; they are read
    // with the member, not taken from a load that may not have read them.
    ReadHouseholdOfNumber();
    frm11_no->setText(QString::number(ScreenHouseholdNo));
    frm11_dankag->setText(ScreenHouseholdName);
    frm11_dankak->setText(ScreenHouseholdKana);
    frm11_zoknameg->setText(m.tblkzk_nameg);
    frm11_zoknamek->setText(m.tblkzk_namek);
    showDate(*生年月日, m.tblkzk_sei_gname, m.tblkzk_sei_gyy, m.tblkzk_sei_gmm, m.tblkzk_sei_gdd, m.tblkzk_sei_ymd);
    showText(frm11_kankeisha, ScreenHeadName);

    // Whatever the boxes showed for another person is emptied from here on, so that no death date,
    // posthumous name or grave is registered for the wrong one.
    clearGraveKind();
    clearGravePlace();
    widgets::clearEraDate(*命日);
    for (QLineEdit* box : {frm11_kyounen, frm11_kaimyoug, frm11_kaimyouk, frm11_bikou, frm11_haka_no, frm11_haka_banchi,
                           frm11_haka_blk2})
        box->clear();
    LoadGraveMarkers();
}

// An exclusive button group always keeps one button checked once one has been, so exclusivity is
// switched off while all three are cleared. It must come back on, or several kinds could be
// checked together.
void 過去登::clearGraveKind() {
    graveKind_->setExclusive(false);
    for (QRadioButton* b : {frm11_haka1, frm11_haka2, frm11_haka3}) b->setChecked(false);
    graveKind_->setExclusive(true);
}

void 過去登::clearGravePlace() {
    uncheck(frm11_haka_nai);
    uncheck(frm11_haka_soto);
}

void 過去登::ShowGraveOfMarker() {
    const QListWidgetItem* picked = frm11_haka_abohyo->currentItem();
    if (!picked) return;
    db::Database db;
    // Reads the grave again by the number its line carries, since the list may be older than the
    // file. A grave that is gone or now belongs to another household is refused, and the boxes
    // keep their contents.
    const auto plot = records::findPlot(db, static_cast<qint16>(picked->data(Qt::UserRole).toInt()));
    if (!plot || plot->tblhak_dnk_no != ScreenHouseholdNo) {
        exclaim(kGraveUnreadable);
        return;
    }
    frm11_haka_no->setText(QString::number(plot->tblhak_no));
    frm11_haka_banchi->setText(plot->tblhak_banchi1);
    frm11_haka_blk2->setText(plot->tblhak_banchi2);
}

// Hands over the person as the boxes stand, whether or not the entry has been stored. Only the
// death date and the age are tested, and a text that yields no value for either stops here, before
// anything is written into HandOverRecord.
void 過去登::OpenPersonMemorialRecord() {
    // After a failed check the Western box may hold a day the month lacks,
    // and the age what it held before: neither identifies the person.
    const records::OptionalDate death = records::fromSlashDate(命日->WesternDate->text());
    const std::optional<qint16> age = records::toInt16(frm11_kyounen->text());
    if (!death || !age) {
        exclaim(kNoPersonForServices);
        return;
    }
    HandOverRecordFields& r = HandOverRecord;
    r.HouseholdNo = ScreenHouseholdNo;
    r.HouseholdName = ScreenHouseholdName;
    r.DeceasedName = frm11_zoknameg->text();
    r.DeceasedKana = frm11_zoknamek->text();
    r.PosthumousName = frm11_kaimyoug->text();
    r.PosthumousKana = frm11_kaimyouk->text();
    r.DeathDate = *death;
    r.AgeAtDeath = *age;
    r.DeceasedRemarks = frm11_bikou->text();
    openWithoutWaiting(kServicesScreen);
}

void 過去登::openWithoutWaiting(const QString& screen) { screens::ScreenRegistry::instance().open(screen); }

// Runs every check without stopping at the first failure, so that each field gets its own result.
// The callers show HandOverRecord.CheckMessage when this returns false. It also has a side effect:
// with both dates good it writes the age box, even if another field fails, and entryFromBoxes
// later stores that age.
bool 過去登::ValidateEntry() {
    InputCheck check = InputCheck::onHandOverRecord();
    check.start();
    check.RequireText(frm11_zoknameg, frm11_zoknameg->text(), kSecularNameRequired);
    check.RequireText(frm11_zoknamek, frm11_zoknamek->text(), kSecularKanaRequired);

    // HandOverRecord holds the result of one date check at a time, and the death date is checked
    // after the birth date. This flag collects both, so a wrong birth date is not forgotten when
    // the death date passes.
    bool dateFailed = false;
    auto checkDate = [&](int item, widgets::EraDateEntry& entry, const QString& message) {
        CheckEraDateItem(item, entry);
        if (HandOverRecord.CheckedDate.isEmpty()) {
            HandOverRecord.DateCheckError = 1;
            field_style::setTextColour(entry.WesternDate, field_style::kFailingText);
            check.FailRun(message);
        }
        if (HandOverRecord.DateCheckError == 1) dateFailed = true;
    };
    checkDate(kBirthDateItem, *生年月日, kBirthDateWrong);
    checkDate(kDeathDateItem, *命日, kDeathDateWrong);
    // If either date failed, the age box keeps what it held. Otherwise the difference of the years
    // goes in: born 1940/12/31 and died 2020/01/01 gives 80, although only 79 birthdays had
    // passed.
    if (!dateFailed) {
        const records::OptionalDate born = records::fromSlashDate(生年月日->WesternDate->text());
        const records::OptionalDate died = records::fromSlashDate(命日->WesternDate->text());
        // Calendar years between the two years; month and day play no part.
        if (born && died) frm11_kyounen->setText(QString::number(died->year() - born->year()));
    }

    check.RequireText(frm11_kaimyoug, frm11_kaimyoug->text(), kPosthumousNameRequired);
    check.RequireText(frm11_kaimyouk, frm11_kaimyouk->text(), kPosthumousKanaRequired);
    check.RequireText(frm11_kankeisha, frm11_kankeisha->currentText(), kRelatedPersonRequired);
    check.RequireText(frm11_続柄, frm11_続柄->currentText(), kRelationshipRequired);

    // The grave number is stored in a 16-bit field: anything but a whole
    // number that fits would be lost or cut.
    const QString graveNo = frm11_haka_no->text().trimmed();
    // The largest number that fits is 32767, so 40000 is refused here, as are -1 and letters. An
    // empty box passes, because a grave number is optional.
    const std::optional<qint16> number = records::toInt16(graveNo);
    if (!graveNo.isEmpty() && (!number || *number < 0))
        check.FailField(frm11_haka_no, kGraveNoWrong);
    else
        check.PassField(frm11_haka_no);
    return !check.failed();
}

// Guards registering, changing and deleting alike, before any check or question, as an entry
// cannot be filed under household number 0.
bool 過去登::haveHousehold() {
    if (ScreenHouseholdNo != 0) return true;
    exclaim(kNoHousehold);
    return false;
}

// Builds the row to store. Household number, name and kana come from the screen's own fields and
// not from the display boxes; the rest is what the boxes show. The kana must therefore be current
// before the call: RegisterEntry reads it again first, while UpdateEntry replaces the kana index
// afterwards.
records::DeathRegisterEntry 過去登::entryFromBoxes() const {
    records::DeathRegisterEntry e;
    e.tblkak_no = ScreenHouseholdNo;
    e.tblkak_dnknameg = ScreenHouseholdName;
    e.tblkak_dnknamek = ScreenHouseholdKana;
    e.tblkak_zokunameg = frm11_zoknameg->text();
    e.tblkak_zokunamek = frm11_zoknamek->text();
    e.tblkak_sei_gname = 生年月日->Era->currentText();
    e.tblkak_sei_gyy = 生年月日->Year->currentText();
    e.tblkak_sei_gmm = 生年月日->Month->currentText();
    e.tblkak_sei_gdd = 生年月日->Day->currentText();
    e.tblkak_sei_ymd = records::fromSlashDate(生年月日->WesternDate->text());
    e.tblkak_mei_gname = 命日->Era->currentText();
    e.tblkak_mei_gyy = 命日->Year->currentText();
    e.tblkak_mei_gmm = 命日->Month->currentText();
    e.tblkak_mei_gdd = 命日->Day->currentText();
    e.tblkak_mei_ymd = records::fromSlashDate(命日->WesternDate->text());
    e.tblkak_kaimyoug = frm11_kaimyoug->text();
    e.tblkak_kaimyouk = frm11_kaimyouk->text();
    e.tblkak_kyounen = records::toInt16(frm11_kyounen->text()).value_or(0);
    e.tblkak_kankeisha = frm11_kankeisha->currentText();
    e.tblkak_zokugara = frm11_続柄->currentText();
    e.tblkak_bikou = frm11_bikou->text();
    // With none of the three checked the kind is not assigned, and LoadEntry shows such an entry
    // with no option checked.
    if (frm11_haka1->isChecked())
        e.tblkak_haka_kbn = records::DeceasedGraveKind::個人名;
    else if (frm11_haka2->isChecked())
        e.tblkak_haka_kbn = records::DeceasedGraveKind::家;
    else if (frm11_haka3->isChecked())
        e.tblkak_haka_kbn = records::DeceasedGraveKind::無し;
    // Only 境内 carries a grave number; the other branch stores 0, and LoadEntry likewise leaves the
    // number box empty for such an entry.
    if (frm11_haka_nai->isChecked()) {
        e.tblkak_haka_basho = records::GravePlace::境内;
        e.tblkak_haka_no = records::toInt16(frm11_haka_no->text()).value_or(0);
    } else {
        e.tblkak_haka_basho = records::GravePlace::境外;
        e.tblkak_haka_no = 0;
    }
    e.tblkak_haka_blk1 = frm11_haka_banchi->text();
    e.tblkak_haka_bch = frm11_haka_blk2->text();
    e.tblkak_kanaidx = records::kanaIndex(ScreenHouseholdKana);
    e.tblkak_add_ymd = QDate::currentDate();
    return e;
}

// Registers first and offers the memorial schedule second. Declining the schedule, or a failure
// while it is made, comes after the entry has been stored and reported.
void 過去登::RegisterEntry() {
    if (!haveHousehold()) return;
    if (!ValidateEntry()) {
        exclaim(HandOverRecord.CheckMessage);
        return;
    }
    if (!ask(kAskRegister)) return;

    // The entry and its services are filed under the household's kana as
    // the file holds it now: the load may not have read it. Without the
    // household they would be filed under no kana at all.
    if (!ReadHouseholdOfNumber()) {
        service_widgets::sayHouseholdMissing(*this);
        return;
    }
    // Built only after the household was read again, since entryFromBoxes takes the kana and its
    // index from the fields that reading sets.
    const records::DeathRegisterEntry entry = entryFromBoxes();
    db::Database db;
    if (records::registerDeathEntry(db, entry) == records::EntryAdd::AlreadyRegistered) {
        HandOverRecord.CheckFailed = QStringLiteral("1");
        exclaim(kAlreadyRegistered);
        return;
    }
    // A person who was never a member of the family table (an ancestor
    // entered from a blank entry) is registered all the same.
    ScreenPerson = entry.tblkak_zokunameg;
    // Reads the new row back, so that a 更新 or 削除 straight after registering compares with what the
    // file holds and not with the boxes.
    asRead_ = records::findDeathRegisterEntry(db, entry.tblkak_no, entry.tblkak_dnknameg, ScreenPerson);
    // The kana box shows the kana the entry was filed under, which 更新 keeps.
    frm11_dankak->setText(entry.tblkak_dnknamek);
    handOverPerson(entry);
    exclaim(kRegistered);

    if (!ask(kAskSchedule)) return;
    // The schedule lands on this screen's household and person, whatever
    // another screen has written into the record meanwhile.
    handOverScreenHousehold();
    handOverPerson(entry);
    法要登録::GenerateMemorialSchedule();
    exclaim(kScheduleDone);
}

// Household number, household name and secular name together identify an entry. If the screen read
// one person and another name was typed over it, this is false, as it is when nothing was read at
// all.
bool 過去登::readEntryOf(const records::DeathRegisterEntry& values) const {
    return asRead_ && asRead_->tblkak_no == values.tblkak_no && asRead_->tblkak_dnknameg == values.tblkak_dnknameg &&
           asRead_->tblkak_zokunameg == values.tblkak_zokunameg;
}

// Rewrites the entry the boxes name, checked against asRead_. Each outcome but Stored ends with
// its own message and leaves HandOverRecord's related person and relationship alone.
void 過去登::UpdateEntry() {
    if (!haveHousehold()) return;
    if (!ValidateEntry()) {
        exclaim(HandOverRecord.CheckMessage);
        return;
    }
    if (!ask(kAskChange)) return;

    // entryFromBoxes derives the kana index from the household's present kana. It is replaced
    // below, so that changing an entry does not move it to another place in the kana order.
    records::DeathRegisterEntry values = entryFromBoxes();
    // The kana box shows the kana the entry was filed under.
    values.tblkak_kanaidx = records::kanaIndex(frm11_dankak->text());
    db::Database db;
    // The callback offers the entered relationship to the 続柄 master list, through the same
    // Database as the rewrite. An empty relationship is left out, as it would only add a blank
    // choice.
    const records::Rewrite result = records::rewriteDeathEntry(db, asRead_, values, [&db, &values] {
        if (!values.tblkak_zokugara.isEmpty())
            LearnMasterValue(db, records::MasterCategory::続柄, values.tblkak_zokugara);
    });
    switch (result) {
        case records::Rewrite::Missing:
            exclaim(kNoSuchEntry);
            return;
        case records::Rewrite::Changed:
            // The refusal also guards an entry of the typed name that this
            // screen never read; that is no change made elsewhere.
            exclaim(readEntryOf(values) ? records::changedElsewhereMessage : kNotTheEntryShown);
            return;
        case records::Rewrite::Stored:
            break;
    }
    // The dereference relies on Stored coming back only when asRead_ holds a row; an entry this
    // screen never read is answered with Changed above.
    HandOverRecord.RelatedPerson = asRead_->tblkak_kankeisha;
    HandOverRecord.Relationship = asRead_->tblkak_zokugara;
    exclaim(kChanged);
}

// Deletes the entry first, then asks separately about its services and about the family table. A
// refused deletion returns before either question, so services and member are never touched while
// the entry still stands.
void 過去登::DeleteEntry() {
    if (!haveHousehold()) return;
    if (!ask(kAskDelete)) return;
    // Every step acts on the entry deleted: the one the name box names.
    const QString person = frm11_zoknameg->text();
    // A name typed over the one shown names an entry this screen never read.
    const std::optional<records::DeathRegisterEntry> reading =
        asRead_ && asRead_->tblkak_no == ScreenHouseholdNo && asRead_->tblkak_dnknameg == ScreenHouseholdName &&
                asRead_->tblkak_zokunameg == person
            ? asRead_
            : std::nullopt;
    {
        // The inner block closes this Database before the questions are asked and before
        // DeleteMemorialSchedule runs.
        db::Database db;
        if (const auto refused = records::refusalOf(
                records::deleteDeathEntry(db, ScreenHouseholdNo, ScreenHouseholdName, person, reading), kNoSuchEntry)) {
            exclaim(*refused);
            return;
        }
    }
    // Only a reading of the deleted entry is dropped. If another name had been typed over the one
    // shown, asRead_ describes a different entry and is kept.
    if (reading) asRead_.reset();

    if (ask(kAskDeleteServices)) {
        // The household and the name are all that is set in the record here; the name is the one
        // saved before the deletion, not whatever the record holds by now.
        handOverScreenHousehold();
        HandOverRecord.DeceasedName = person;
        法要削除::DeleteMemorialSchedule();
    }
    if (ask(kAskMemberLiving)) {
        db::Database db;
        // Marks the person as living again in the family table. Someone entered without ever being
        // a member has no row there; the message then says so, but the deletion stands and is
        // still reported below.
        if (!records::setMemberLifeStatus(db, ScreenHouseholdNo, ScreenHouseholdName, person,
                                          records::LifeStatus::Living))
            exclaim(kMemberUnreadable);
    }
    exclaim(kDeleted);
}
