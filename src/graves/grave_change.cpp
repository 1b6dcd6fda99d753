/*
 * Shows one grave plot beside the household it is tied to, and changes, disposes of or deletes
 * that plot. Data comes in through HandOverRecord: load shows what is already there, then
 * loadFromFile reads the rest from the database. A look-up by number and a click in the grave list
 * both end in showGrave, which fills the boxes and keeps the row as read in reading_. The write
 * methods first pass guardedNumber, which works from LookedUpGraveNo, and then hand the number and
 * reading_ on together. ScreenHouseholdNo is the household on show, and an update ties the plot to
 * it.
 */
#include "grave_change.h"

#include <hand_over_record.h>
#include <households.h>
#include <record_values.h>
#include <screens/screen_registry.h>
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
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("お墓 登録");
const QString kHouseholdUnreadable = QStringLiteral("指定された檀家番号を読めませんません。DBの整合性を確認して下さい");
const QString kPickUnreadable = QStringLiteral("お墓の情報が取出せません、ﾃﾞｰﾀﾍﾞｰｽの整合性を確認して下さい。");
const QString kNotRegistered = QStringLiteral("指定されたお墓は登録されていません。確認して下さい");
const QString kAskSwitch = QStringLiteral("檀家番号が変更になりました。新しい番号で処理を続けますか？");
const QString kNumberRequired = QStringLiteral("登録NOを入力して下さい");
const QString kNoHousehold =
    QStringLiteral("檀家が表示されていないためお墓を紐付けできません。檀家を照会してからお墓登録を開いて下さい。");
const QString kSectionLotRefused = QStringLiteral("区画と番地の変更ができません。入力した内容をﾁｪｯｸしてください");
const QString kAskChange = QStringLiteral("入力された内容でお墓を変更します。内容を確認して下さい。");
const QString kChanged = QStringLiteral("入力された内容でお墓は更新されました。");
const QString kAskDelete = QStringLiteral("ﾃﾞｰﾀを削除します。内容を確認して下さい。");
const QString kDisposed = QStringLiteral("指定されたお墓は廃棄処分されました。");

// Blue text for the boxes made by lockedBox: the grave number, the section and the lot.
const QColor kLockedText{0, 0, 255};

// maxLength limits the text while widthChars sets only the visible width: the section box takes 25
// characters but is 10 wide. halfWidth is the reverse of the last argument of makeDisplayBox,
// hence the negation.
QLineEdit* lockedBox(QWidget* parent, const QString& name, int maxLength, int widthChars, bool halfWidth) {
    QLineEdit* box = field_style::makeDisplayBox(parent, name, widthChars, !halfWidth);
    field_style::limitTyping(box, maxLength);
    field_style::setTextColour(box, kLockedText);
    return box;
}

}  // namespace

// Creates the controls first, because buildLayout, the tab chain and the connections all use the
// pointers. Nothing is read from the database here; that waits for loadFromFile.
お墓登::お墓登() : Screen(QStringLiteral("お墓登"), QStringLiteral("お墓登録")) {
    setMessageTitle(kTitle);
    setFont(widgets::ResultGrid::listFont(9.75));
    using field_style::makeButton;

    frm13_dankag = field_style::makeDisplayBox(this, QStringLiteral("frm13_dankag"), 14, true);
    frm13_dankak = field_style::makeDisplayBox(this, QStringLiteral("frm13_dankak"), 14, true);
    檀家区分 = new QGroupBox(this);
    檀家区分->setObjectName(QStringLiteral("檀家区分"));
    frm13_dnkkbn1 = field_style::makeOption(檀家区分, QStringLiteral("frm13_dnkkbn1"), QStringLiteral("檀家"));
    frm13_dnkkbn2 = field_style::makeOption(檀家区分, QStringLiteral("frm13_dnkkbn2"), QStringLiteral("一般"));
    // The class shows the household's; the user does not change it here.
    檀家区分->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the mouse does not keep the keyboard out, so focus is turned off as well. A group
    // box does not pass its focus policy on to its children, so each option needs its own call.
    檀家区分->setFocusPolicy(Qt::NoFocus);
    for (QRadioButton* o : {frm13_dnkkbn1, frm13_dnkkbn2}) o->setFocusPolicy(Qt::NoFocus);
    frm13_no = field_style::makeDisplayBox(this, QStringLiteral("frm13_no"), 6, false);

    お墓の情報 = new QGroupBox(QStringLiteral("お墓の情報"), this);
    お墓の情報->setObjectName(QStringLiteral("お墓の情報"));
    QGroupBox* g = お墓の情報;
    frm13_haka_no = lockedBox(g, QStringLiteral("frm13_haka_no"), 6, 6, true);
    frm13_banchi1 = lockedBox(g, QStringLiteral("frm13_banchi1"), 25, 10, false);
    frm13_banchi2 = lockedBox(g, QStringLiteral("frm13_banchi2"), 25, 10, false);
    // Qt makes radio buttons under one parent exclude each other. The marker options therefore
    // have a group box of their own, apart from the household class options.
    墓標 = new QGroupBox(g);
    墓標->setObjectName(QStringLiteral("墓標"));
    frm13_haka1 = field_style::makeOption(墓標, QStringLiteral("frm13_haka1"), QStringLiteral("故人名"));
    frm13_haka2 = field_style::makeOption(墓標, QStringLiteral("frm13_haka2"), QStringLiteral("家"));
    // Takes the section and lot boxes, so those must exist by now. The three members set below
    // point at widgets that boxes also holds: text set through frm13_bohyo is what readPlotBoxes
    // finds. The remarks box is not among them and is cleared, shown and read separately.
    boxes = makePlotBoxes(this, g, frm13_banchi1, frm13_banchi2, WesternCopy::WhenPresent);
    frm13_bohyo = boxes.markerName;
    墓地使用料 = boxes.usageFee;
    墓地管理費 = boxes.managementFee;
    frm13_biko = field_style::makeEntryBox(g, QStringLiteral("frm13_biko"), 25, false, 25);

    frm13_all_bohyo = new QListWidget(this);
    frm13_all_bohyo->setObjectName(QStringLiteral("frm13_all_bohyo"));
    field_style::setBackground(frm13_all_bohyo, field_style::kDisplayBox);
    frm13_all_bohyo->setFixedWidth(field_style::textWidth(this, 14, true));
    区画紐付 = makeButton(this, QStringLiteral("区画紐付"), QStringLiteral("区画でお墓の紐付け"));
    墓標紐付 = makeButton(this, QStringLiteral("墓標紐付"), QStringLiteral("墓標でお墓の紐付け"));

    檀家の情報 = new QGroupBox(QStringLiteral("檀家の情報(入力不可)"), this);
    檀家の情報->setObjectName(QStringLiteral("檀家の情報"));
    QGroupBox* h = 檀家の情報;
    frm13_toshug = field_style::makeDisplayBox(h, QStringLiteral("frm13_toshug"), 14, true);
    frm13_toshuk = field_style::makeDisplayBox(h, QStringLiteral("frm13_toshuk"), 14, true);
    frm13_yubinno = field_style::makeDisplayBox(h, QStringLiteral("frm13_yubinno"), 8, false);
    frm13_jyusho1 = field_style::makeDisplayBox(h, QStringLiteral("frm13_jyusho1"), 20, true);
    frm13_jyusho2 = field_style::makeDisplayBox(h, QStringLiteral("frm13_jyusho2"), 20, true);
    frm13_tel = field_style::makeDisplayBox(h, QStringLiteral("frm13_tel"), 14, false);
    frm13_dnkbiko = field_style::makeDisplayBox(h, QStringLiteral("frm13_dnkbiko"), 20, true);

    照会 = makeButton(this, QStringLiteral("照会"), QStringLiteral("照会"));
    更新 = makeButton(this, QStringLiteral("更新"), QStringLiteral("更新"));
    廃棄 = makeButton(this, QStringLiteral("廃棄"), QStringLiteral("廃棄"));
    削除 = makeButton(this, QStringLiteral("削除"), QStringLiteral("削除"));
    終了 = makeCloseButton();

    buildLayout();

    // The chain follows the usual order of entry and reaches 更新 and 終了 early. Of each date only
    // the era and the western date stand in that first stretch.
    QList<QWidget*> chain = {frm13_haka_no, frm13_banchi1, frm13_banchi2, frm13_haka1, frm13_bohyo, 墓地使用料};
    auto dateHead = [&](PlotDate d) { chain << boxes.dates[d]->Era << boxes.dates[d]->WesternDate; };
    dateHead(UsageStart);
    dateHead(UsageReceived);
    chain << 墓地管理費;
    dateHead(FeeReceived);
    dateHead(NextBilling);
    chain << frm13_biko << 更新 << 終了;
    // The year, month and day boxes of the dates come after 終了, so tabbing through the main fields
    // does not stop at them.
    for (widgets::EraDateEntry* entry : boxes.dates) chain << entry->Year << entry->Month << entry->Day;
    chain << 照会 << 廃棄 << 削除 << frm13_all_bohyo << 区画紐付 << 墓標紐付;
    setTabChain(chain);

    // Reacts to a click, not to a change of the current item, so clearing and refilling the list
    // in FillGraveList does not load a grave.
    QObject::connect(frm13_all_bohyo, &QListWidget::itemClicked, this,
                     [this] { guarded([this] { ShowGraveOfListPick(); }); });
    onClicked(照会, [this] { LookUpPlot(); });
    onClicked(区画紐付, [this] { pickGrave(QStringLiteral("紐区画")); });
    onClicked(墓標紐付, [this] { pickGrave(QStringLiteral("紐墓標")); });
    onClicked(更新, [this] { UpdatePlot(); });
    onClicked(廃棄, [this] { DisposePlot(); });
    onClicked(削除, [this] { ConfirmDeletePlot(); });
}

void お墓登::buildLayout() {
    using field_style::makeLabel;
    auto* classRow = new QHBoxLayout(檀家区分);
    classRow->setContentsMargins(6, 2, 6, 2);
    classRow->addWidget(frm13_dnkkbn1);
    classRow->addWidget(frm13_dnkkbn2);
    auto* band = new QHBoxLayout;
    band->addWidget(makeLabel(this, QStringLiteral("檀家名")));
    band->addWidget(frm13_dankag);
    band->addWidget(makeLabel(this, QStringLiteral("カナ")));
    band->addWidget(frm13_dankak);
    band->addWidget(makeLabel(this, QStringLiteral("家")));
    band->addSpacing(12);
    band->addWidget(makeLabel(this, QStringLiteral("檀家区分")));
    band->addWidget(檀家区分);
    band->addSpacing(12);
    band->addWidget(makeLabel(this, QStringLiteral("檀家番号")));
    band->addWidget(frm13_no);
    band->addStretch();

    auto* markerRow = new QHBoxLayout(墓標);
    markerRow->setContentsMargins(6, 2, 6, 2);
    markerRow->addWidget(frm13_haka1);
    markerRow->addWidget(frm13_haka2);

    QGroupBox* g = お墓の情報;
    auto* grid = new QGridLayout(g);
    int row = 0;
    // The returned layout has no parent yet; the addLayout call that receives it takes ownership.
    // The widgets in it need not be deleted here either, as they belong to their group box.
    auto line = [&](const QList<QWidget*>& widgets) {
        auto* l = new QHBoxLayout;
        for (QWidget* w : widgets) l->addWidget(w);
        l->addStretch();
        return l;
    };
    // Each call fills one grid row and moves `row` on, so the order of the calls below is the
    // order on the screen.
    auto add = [&](const QString& caption, const QList<QWidget*>& widgets) {
        grid->addWidget(makeLabel(g, caption), row, 0);
        grid->addLayout(line(widgets), row, 1);
        ++row;
    };
    add(QStringLiteral("管理番号"), {frm13_haka_no});
    add(QStringLiteral("番地(区画）"), {frm13_banchi1, makeLabel(g, QStringLiteral("－")), frm13_banchi2});
    add(QStringLiteral("墓標"), {墓標});
    add(QStringLiteral("墓標名"), {frm13_bohyo});
    add(QStringLiteral("使用料"), {墓地使用料, makeLabel(g, QStringLiteral("使用開始")), boxes.dates[UsageStart]});
    add(QStringLiteral("受領日"), {boxes.dates[UsageReceived]});
    add(QStringLiteral("管理費"), {墓地管理費, makeLabel(g, QStringLiteral("受領日")), boxes.dates[FeeReceived]});
    add(QStringLiteral("次回請求"), {boxes.dates[NextBilling]});
    add(QStringLiteral("備考"), {frm13_biko});

    auto* graves = new QVBoxLayout;
    graves->addWidget(makeLabel(this, QStringLiteral("お墓一覧")));
    graves->addWidget(frm13_all_bohyo, 1);
    graves->addWidget(区画紐付);
    graves->addWidget(墓標紐付);

    auto* middle = new QHBoxLayout;
    middle->addWidget(g);
    middle->addLayout(graves);

    QGroupBox* h = 檀家の情報;
    auto* household = new QGridLayout(h);
    household->addWidget(makeLabel(h, QStringLiteral("当主氏名")), 0, 0);
    household->addLayout(line({frm13_toshug, makeLabel(h, QStringLiteral("カナシメイ")), frm13_toshuk}), 0, 1);
    household->addWidget(makeLabel(h, QStringLiteral("郵便番号")), 1, 0);
    household->addLayout(line({frm13_yubinno, makeLabel(h, QStringLiteral("住所1")), frm13_jyusho1,
                               makeLabel(h, QStringLiteral("２")), frm13_jyusho2}),
                         1, 1);
    household->addWidget(makeLabel(h, QStringLiteral("電話番号")), 2, 0);
    household->addLayout(line({frm13_tel, makeLabel(h, QStringLiteral("備考")), frm13_dnkbiko}), 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {照会, 更新, 廃棄, 削除, 終了}) {
        b->setMinimumSize(90, 30);
        buttons->addWidget(b);
    }

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(band);
    outer->addLayout(middle);
    outer->addWidget(h);
    outer->addSpacing(6);
    outer->addLayout(buttons);
    // Keeps the window at the size its contents ask for; the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

// Works from HandOverRecord alone. A filled kana name is the sign that the household's details
// came along with its number. With number 12 and no kana, nothing is shown yet and loadFromFile
// reads household 12 instead.
void お墓登::load() {
    HandOverRecord.CheckMessage.clear();
    if (HandOverRecord.HouseholdNo != 0 && !HandOverRecord.HouseholdKana.isEmpty()) ShowHousehold();
    if (HandOverRecord.GraveNo != 0) frm13_haka_no->setText(QString::number(HandOverRecord.GraveNo));
}

// Relies on load having run: LookUpPlot takes its number from frm13_haka_no, not from
// HandOverRecord. The date lists are filled before a look-up can put dates into their boxes.
void お墓登::loadFromFile() {
    fillPlotDateLists(boxes);
    if (HandOverRecord.HouseholdNo != 0 && HandOverRecord.HouseholdKana.isEmpty()) LoadHousehold();
    if (HandOverRecord.GraveNo != 0) {
        // The number handed over (shown by load) becomes the screen's own
        // only when its look-up shows that grave (a refused switch shows none).
        LookUpPlot();
    }
    // Needed when load already showed the household, since LoadHousehold, which also fills the
    // list, is then skipped. A second fill does no harm because the list is cleared first.
    FillGraveList();
}

// Sets ScreenHouseholdNo together with the boxes, so the household an update stores is the one the
// user sees. A class other than 檀家 is shown as 一般.
void お墓登::ShowHousehold() {
    const HandOverRecordFields& r = HandOverRecord;
    frm13_no->setText(QString::number(r.HouseholdNo));
    ScreenHouseholdNo = r.HouseholdNo;
    frm13_dankag->setText(r.HouseholdName);
    frm13_dankak->setText(r.HouseholdKana);
    frm13_toshug->setText(r.HeadName);
    frm13_toshuk->setText(r.HeadKana);
    frm13_yubinno->setText(r.PostalCode);
    frm13_jyusho1->setText(r.Address1);
    frm13_jyusho2->setText(r.Address2);
    frm13_tel->setText(r.Tel);
    frm13_dnkbiko->setText(r.HouseholdRemarks);
    (r.HouseholdClass == records::HouseholdClass::檀家 ? frm13_dnkkbn1 : frm13_dnkkbn2)->setChecked(true);
}

// Reads the household whose number stands in HandOverRecord, so a caller sets that number first.
// The second number is reset to 0 to match the 0 used in the search.
void お墓登::LoadHousehold() {
    HandOverRecord.HouseholdNo2 = 0;
    std::optional<records::Household> found;
    {
        // The block ends the life of the database object before exclaim waits for the user.
        db::Database db;
        found = records::findHousehold(db, HandOverRecord.HouseholdNo, 0);
    }
    if (!found) {
        exclaim(kHouseholdUnreadable);
        return;
    }
    CopyHouseholdToHandOver(*found);
    ShowHousehold();
    FillGraveList();
}

// Lists the plots in use of the household on show, by marker name. Names may repeat, so each item
// carries its grave number, which ShowGraveOfListPick reads back.
void お墓登::FillGraveList() {
    frm13_all_bohyo->clear();
    db::Database db;
    for (const records::GravePlot& p : records::plotsOfHousehold(db, ScreenHouseholdNo)) {
        if (p.tblhak_haiki_kbn != records::DisposalFlag::InUse) continue;
        // Passing the list to the constructor adds the item and makes the list its owner; clear()
        // deletes it.
        auto* item = new QListWidgetItem(p.tblhak_bohyo_mei, frm13_all_bohyo);
        item->setData(Qt::UserRole, static_cast<int>(p.tblhak_no));
    }
}

void お墓登::ClearPlotScreen() {
    clearPlotBoxes(boxes);
    frm13_biko->clear();
}

// Both callers run ClearPlotScreen first, and a vacant plot depends on it: under LookUp its marker
// name is not written, so the previous grave's name would stay. Under ListPick the same plot gets
// 故人名 checked and its stored name shown.
void お墓登::showGrave(const records::GravePlot& p, MarkerRule rule) {
    frm13_haka_no->setText(QString::number(p.tblhak_no));
    frm13_banchi1->setText(p.tblhak_banchi1);
    frm13_banchi2->setText(p.tblhak_banchi2);
    // A vacant plot looked up leaves the options and the empty marker name.
    if (rule == MarkerRule::ListPick || p.tblhak_bohyo_kbn != records::MarkerKind::空) {
        (p.tblhak_bohyo_kbn == records::MarkerKind::家 ? frm13_haka2 : frm13_haka1)->setChecked(true);
        frm13_bohyo->setText(p.tblhak_bohyo_mei);
    }
    showPlotDates(boxes, p);
    showPlotFees(boxes, p);
    frm13_biko->setText(p.tblhak_biko);
    // The row as read, untouched by later typing. Update, disposal and deletion pass it on beside
    // the number, so it must change only together with the boxes.
    reading_ = p;
}

// Asks no question about switching households, because the list holds only plots of the household
// on show. If the row can no longer be read, the method returns before clearing, and the grave
// shown before stays.
void お墓登::ShowGraveOfListPick() {
    const QListWidgetItem* picked = frm13_all_bohyo->currentItem();
    if (!picked) return;
    const qint16 no = static_cast<qint16>(picked->data(Qt::UserRole).toInt());
    std::optional<records::GravePlot> found;
    {
        db::Database db;
        found = records::findPlot(db, no);
    }
    if (!found) {
        exclaim(kPickUnreadable);
        return;
    }
    ClearPlotScreen();
    showGrave(*found, MarkerRule::ListPick);
    HandOverRecord.GraveNo = LookedUpGraveNo = found->tblhak_no;
}

// Decides by the plot's owner. With household 12 handed over, a plot of 12 or of no household (0)
// is shown at once, the latter so that it can be tied to 12. A plot of household 30 is shown only
// after a Yes, and household 30 then replaces 12 on the screen.
void お墓登::LookUpPlot() {
    const std::optional<records::GravePlot> found = findPlotOfBox(frm13_haka_no);
    if (!found) {
        exclaim(kNotRegistered);
        return;
    }
    const qint16 owner = found->tblhak_dnk_no;
    const bool otherHousehold = owner != HandOverRecord.HouseholdNo && owner != 0;
    // Must come before anything is cleared or stored. After a No, the boxes, reading_ and
    // LookedUpGraveNo still belong to the previous plot; only the number box holds the refused
    // one.
    if (otherHousehold && !ask(kAskSwitch)) return;
    ClearPlotScreen();
    showGrave(*found, MarkerRule::LookUp);
    LookedUpGraveNo = found->tblhak_no;
    if (otherHousehold) {
        // LoadHousehold takes its number from here, so this assignment has to come first. It also
        // refills the grave list for the new household.
        HandOverRecord.HouseholdNo = owner;
        LoadHousehold();
    }
}

// Serves both pickers, which hand their result back in PickedGraveNo. That field is zeroed first,
// so that closing the picker without a choice is not taken for an earlier pick.
void お墓登::pickGrave(const QString& picker) {
    HandOverRecord.PickedGraveNo = 0;
    // The modal screen runs its own event loop, in which this screen may be destroyed. The pointer
    // then turns null and is tested before any member is used.
    const QPointer<お墓登> self(this);
    screens::ScreenRegistry::instance().openModal(picker);
    if (!self || HandOverRecord.PickedGraveNo == 0) return;
    frm13_haka_no->setText(QString::number(HandOverRecord.PickedGraveNo));
    LookUpPlot();
}

// Shared by the three methods that write. An empty result means stop, and the callers then return
// without a message of their own.
std::optional<qint16> お墓登::guardedNumber() { return GuardedPlotNumber(*this, frm13_haka_no, LookedUpGraveNo); }

// Judges the section and lot typed by the first plot found there. It passes when that plot is
// disposed, vacant, tied to no household or tied to the one on show. For household 12, a plot in
// use with marker 家 passes under owner 12 or 0 and fails under 30. A place with no plot at all
// fails too, so an update cannot invent one.
bool お墓登::CheckSectionLot() {
    db::Database db;
    const std::optional<records::GravePlot> first =
        records::firstPlotAt(db, frm13_banchi1->text(), frm13_banchi2->text());
    const bool failed = !first || (first->tblhak_haiki_kbn != records::DisposalFlag::Disposed &&
                                   first->tblhak_bohyo_kbn != records::MarkerKind::空 && first->tblhak_dnk_no != 0 &&
                                   first->tblhak_dnk_no != ScreenHouseholdNo);
    if (failed) HandOverRecord.CheckFailed = QStringLiteral("1");
    return !failed;
}

// Builds the new contents of the row from the screen. The number box is not read here; UpdatePlot
// passes the guarded number separately.
records::GravePlot お墓登::plotFromBoxes() const {
    records::GravePlot p;
    readPlotBoxes(boxes, p);
    // The household shown, never a number typed anywhere.
    p.tblhak_dnk_no = ScreenHouseholdNo;
    // The plot row carries its own copy of the household's name, kana and class, taken from the
    // boxes ShowHousehold filled.
    p.tblhak_dnk_nameg = frm13_dankag->text();
    p.tblhak_dnk_namek = frm13_dankak->text();
    p.tblhak_dnk_kbn = frm13_dnkkbn1->isChecked() ? records::HouseholdClass::檀家 : records::HouseholdClass::一般;
    // There is no option for a vacant plot, so the result is 家 or 個 and never 空: updating a vacant
    // plot marks it as occupied, as 個 unless 家 is checked.
    p.tblhak_bohyo_kbn = frm13_haka2->isChecked() ? records::MarkerKind::家 : records::MarkerKind::個;
    // Worked out from the same text as tblhak_dnk_namek, so the index and the stored kana agree.
    p.tblhak_kanaidx = records::kanaIndex(frm13_dankak->text());
    p.tblhak_biko = frm13_biko->text();
    return p;
}

// The checks run from the number to the household, the input and the place, and the first failure
// ends the update with its message. The question comes last, so the user confirms only input that
// has passed.
void お墓登::UpdatePlot() {
    if (frm13_haka_no->text().isEmpty()) {
        exclaim(kNumberRequired);
        return;
    }
    const std::optional<qint16> no = guardedNumber();
    if (!no) return;
    // Without a household on show the plot would be stored under owner 0, that is, tied to nobody.
    if (ScreenHouseholdNo == 0) {
        exclaim(kNoHousehold);
        return;
    }
    // The check leaves its message in HandOverRecord, from where it is shown.
    if (!ValidatePlotInput(boxes, true)) {
        exclaim(HandOverRecord.CheckMessage);
        return;
    }
    if (!CheckSectionLot()) {
        exclaim(kSectionLotRefused);
        return;
    }
    if (!ask(kAskChange)) return;
    // Opened only after the answer, so no database object is held while the question waits.
    db::Database db;
    const records::Rewrite result = records::rewriteTiedPlot(db, *no, reading_, plotFromBoxes());
    // Success and failure both go through plotRewriteMessage; kChanged is the text it is given for
    // this operation.
    exclaim(plotRewriteMessage(result, kChanged));
}

// Skips the input checks, since nothing typed in the boxes is stored. The guard runs before the
// question, so the user is not asked about a grave that was never shown.
void お墓登::ConfirmDeletePlot() {
    const std::optional<qint16> no = guardedNumber();
    if (!no) return;
    DeletePlotAsked(*this, *no, reading_, kAskDelete);
}

// Works from the number, reading_ and today's date alone. Edits in the boxes are not stored, and
// no household needs to be on show.
void お墓登::DisposePlot() {
    // The same guard as 削除: after a refused switch the box holds another
    // household's grave, which must not be untied from it.
    const std::optional<qint16> no = guardedNumber();
    if (!no) return;
    db::Database db;
    const records::Rewrite result = records::disposePlot(db, *no, reading_, QDate::currentDate());
    exclaim(plotRewriteMessage(result, kDisposed));
}
