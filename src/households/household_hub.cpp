/*
 * Shows one household in entry boxes, registers, changes, deletes or purges it, lists its graves
 * in use, and opens the related screens for it. The number boxes hold what is typed, while
 * ScreenHouseholdNo and ScreenHouseholdNo2 hold the household being worked on and asRead_ its row
 * as last read or stored. Change, deletion, purge and the opening buttons go ahead when the two
 * sets of numbers agree, so a look-up or a registration has to come first. HandOverRecord carries
 * the household to the other screens and is filled from the boxes just before one opens.
 */
#include "household_hub.h"

#include <code_master.h>
#include <counters.h>
#include <database/database.h>
#include <hand_over_record.h>
#include <households.h>
#include <number_issuing.h>
#include <pick_lists.h>
#include <plots.h>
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
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>
#include <array>

#include "household_purge.h"

namespace {

// Serves both as the message title of the screen and as the title handed to IssueNextNumber.
const QString kTitle = QStringLiteral("檀家 登録");
const QString kCheckFailed = QStringLiteral("ﾃﾞｰﾀにｴﾗｰがあり登録出来ません。入力した内容をﾁｪｯｸしてください");
const QString kNotRegistered = QStringLiteral("指定された檀家番号は登録されていません。確認して下さい");
const QString kAlreadyRegistered = QStringLiteral("指定された檀家番号は既に登録されています");
const QString kNumberChanged = QStringLiteral("登録NOが変更されています。照会からやり直して下さい");
const QString kUnreadable = QStringLiteral("指定された檀家番号を読めませんません。DBの整合性を確認して下さい");
// The limits are those of the non-negative half of qint16, the type readNumberBoxes converts to:
// 32767 passes, while 32768 and -1 are refused.
const QString kNumberUnfit = QStringLiteral("登録番号は 0～32767 の半角数字で入力して下さい");

const QColor kListHeader{0, 0, 255};

// The opening buttons: control, caption and the screen each opens. Only
// お墓登 is waited for; the hub relists its graves when it has closed.
struct Opener {
    // Becomes the button's objectName; null marks an empty cell of the grid, which buttonBand
    // skips.
    const char* control;
    const char* caption;
    // The name given to the screen registry. It travels in the button's "opens" property, from
    // which load and connectButtons read it back.
    const char* screen;
};
// The three columns of the bottom left, top to bottom.
const std::array<std::array<Opener, 3>, 3> kOpeners = {{
    {{{"法要一覧", "法要一覧", "法要檀"},
      {"回忌外", "   回忌外       法要", "法要外"},
      {"代替り", "代替処理", "代替当"}}},
    {{{"過去帳一覧", "  過去帳        一覧", "過去一"},
      {"過去帳登録", "  過去帳        登録", "過去登"},
      {"お墓登録", "お墓登録", "お墓登"}}},
    {{{"家族一覧", "家族一覧", "家族一"}, {"家族登録", "家族登録", "家族登"}, {nullptr, nullptr, nullptr}}},
}};
// connectButtons compares each opener's target with this to decide on a modal opening, so it must
// stay the same text as the お墓登録 entry above.
const QString kGraveScreen = QStringLiteral("お墓登");

// A command button whose caption breaks into lines where it holds blanks,
// so that captions such as "   回忌外       法要" show as two lines;
// text() stays the caption exactly.
class CaptionButton : public QPushButton {
public:
    CaptionButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

    // Takes the plain button's size and adds one text height for each line after the first. "
    // 回忌外       法要" gives two lines, so one extra height; an empty caption gives no lines and an
    // extra of minus one height, which the max with 0 removes.
    QSize sizeHint() const override {
        const QSize one = QPushButton::sizeHint();
        const QFontMetrics metrics(font());
        int width = 0;
        for (const QString& line : lines()) width = std::max(width, metrics.horizontalAdvance(line));
        const int extra = metrics.height() * (static_cast<int>(lines().size()) - 1);
        return QSize(std::max(one.width(), width + 24), one.height() + std::max(0, extra));
    }

protected:
    // Draws the button in two steps: the style paints the frame from an option without text, then
    // the caption is drawn over it line by line. Leaving the text in the option would show the
    // caption twice.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        style()->drawItemText(&painter, rect(), Qt::AlignCenter, palette(), isEnabled(),
                              lines().join(QLatin1Char('\n')), QPalette::ButtonText);
    }

private:
    // Leading blanks yield no empty line because empty parts are skipped, so captions may be
    // padded freely.
    QStringList lines() const {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        return text().split(blanks, Qt::SkipEmptyParts);
    }
};

using field_style::makeLabel;
using field_style::textWidth;

// Box widths in full-width characters, or in digits.
constexpr bool kWide = true;
// Passed as the last argument of textWidth, so that a call shows which kind of character its count
// is in.
constexpr bool kDigits = false;

// Marks the boxes that ValidateHouseholdFields tests for emptiness, and besides them the
// registration number and the household class. Keep the labels and that check in step when a field
// becomes required or optional.
QLabel* requiredLabel(QWidget* parent, const QString& caption) {
    return makeLabel(parent, caption, field_style::kRequiredLabel);
}

QListWidget* graveList(QWidget* parent, const QString& name) {
    QListWidget* list = field_style::makeListBox(parent, name);
    // Picking a line does nothing.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // A horizontal bar would take height from one list alone; its vertical range would then differ
    // from its neighbours' and the lines of one grave would no longer stand side by side.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

// One grave per line in each of the four lists: every line gets the height
// of a line of Japanese text, so digits and kanji lines stay side by side.
void addLine(QListWidget* list, const QString& text) {
    const QFontMetrics metrics(list->font());
    // The character measured is a kanji. With a font height of 15 and a kanji 17 high the line
    // becomes 21, also for a line that holds digits.
    const int height = std::max(metrics.height(), metrics.boundingRect(QChar(0x6F22)).height()) + 4;
    // Constructed with the list as parent, the item appends itself to the list and belongs to it,
    // so clearing the list deletes it.
    auto* item = new QListWidgetItem(text, list);
    item->setSizeHint(QSize(metrics.horizontalAdvance(text) + 8, height));
}

}  // namespace

// The controls must exist before buildLayout places them, and connectButtons comes last because
// the opening buttons are created during the layout.
檀家登::檀家登() : Screen(QStringLiteral("檀家登"), QStringLiteral("檀家登録")) {
    setMessageTitle(kTitle);
    frm01_dankag = field_style::makeEntryBox(this, QStringLiteral("frm01_dankag"), 20, false);
    frm01_dankak = field_style::makeEntryBox(this, QStringLiteral("frm01_dankak"), 20, false);
    frm01_no = field_style::makeEntryBox(this, QStringLiteral("frm01_no"), 5, true);
    frm01_eno = field_style::makeEntryBox(this, QStringLiteral("frm01_eno"), 0, true);
    Frame2 = new QGroupBox(QStringLiteral("区分"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // The two pairs of options sit in separate group boxes. Radio buttons exclude each other
    // within one parent, so choosing a class leaves the grave place alone.
    frm01_dnkkbn1 = field_style::makeOption(Frame2, QStringLiteral("frm01_dnkkbn1"), QStringLiteral("檀家"));
    frm01_dnkkbn2 = field_style::makeOption(Frame2, QStringLiteral("frm01_dnkkbn2"), QStringLiteral("一般"));
    frm01_yubinno = field_style::makeEntryBox(this, QStringLiteral("frm01_yubinno"), 8, true);
    frm01_jyusho1 = field_style::makeEntryBox(this, QStringLiteral("frm01_jyusho1"), 25, false);
    frm01_jyusho2 = field_style::makeEntryBox(this, QStringLiteral("frm01_jyusho2"), 25, false);
    frm01_tel = field_style::makeEntryBox(this, QStringLiteral("frm01_tel"), 15, true);
    frm01_fax = field_style::makeEntryBox(this, QStringLiteral("frm01_fax"), 15, true);
    frm01_地区 = new QComboBox(this);
    frm01_地区->setObjectName(QStringLiteral("frm01_地区"));
    widgets::makeTypable(frm01_地区);
    frm01_toshug = field_style::makeEntryBox(this, QStringLiteral("frm01_toshug"), 25, false);
    frm01_toshuk = field_style::makeEntryBox(this, QStringLiteral("frm01_toshuk"), 25, false);
    frm01_biko = field_style::makeEntryBox(this, QStringLiteral("frm01_biko"), 25, false);
    Frame1 = new QGroupBox(QStringLiteral("場所"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    frm01_haka_nai = field_style::makeOption(Frame1, QStringLiteral("frm01_haka_nai"), QStringLiteral("境内"));
    frm01_haka_soto = field_style::makeOption(Frame1, QStringLiteral("frm01_haka_soto"), QStringLiteral("境外"));
    frm01_haka_no = graveList(this, QStringLiteral("frm01_haka_no"));
    frm01_haka_banchi = graveList(this, QStringLiteral("frm01_haka_banchi"));
    frm01_haka_banchi2 = graveList(this, QStringLiteral("frm01_haka_banchi2"));
    frm01_haka_bohyo = graveList(this, QStringLiteral("frm01_haka_bohyo"));
    // One option of each pair is checked from the start, since householdOf reads an unchecked
    // first option as the second one.
    frm01_dnkkbn1->setChecked(true);
    frm01_haka_nai->setChecked(true);

    auto button = [this](const char* name, const char* caption) {
        auto* b = new CaptionButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        return b;
    };
    登録 = button("登録", "登録");
    照会 = button("照会", "照会");
    更新 = button("更新", "更新");
    檀家抹消 = button("檀家抹消", "檀家抹消");
    削除 = button("削除", "削除");
    終了 = makeCloseButton();

    buildLayout();
    connectButtons();
}

void 檀家登::buildLayout() {
    layOutFrames();
    sizeBoxes();
    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    addNameRow(entry);
    addContactRows(entry);
    addHeadRows(entry);
    QGridLayout* graves = graveBand();
    // Filled by buttonBand with the opening buttons, column by column, so the tab key runs down
    // each column. The bands must therefore be built before the tab chain is put together.
    QList<QWidget*> opening;
    QHBoxLayout* bottom = buttonBand(opening);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(entry);
    outer->addSpacing(6);
    outer->addLayout(graves);
    outer->addSpacing(6);
    outer->addLayout(bottom);

    QList<QWidget*> chain = {frm01_dankag,  frm01_dankak, frm01_no,  frm01_eno,    frm01_yubinno, frm01_jyusho1,
                             frm01_jyusho2, frm01_tel,    frm01_fax, frm01_toshug, frm01_toshuk,  frm01_biko};
    chain << opening << 登録 << 照会 << 更新 << 檀家抹消 << 削除 << 終了;
    chain << frm01_dnkkbn1 << frm01_dnkkbn2 << frm01_haka_nai << frm01_haka_soto;
    chain << frm01_haka_no << frm01_haka_banchi << frm01_haka_banchi2 << frm01_haka_bohyo;
    chain << frm01_地区;
    setTabChain(chain);
}

void 檀家登::layOutFrames() {
    // The frame caption "区分" is required, its options are not: the frame's
    // colour would reach them, so they get the default back.
    const QColor defaultText = palette().color(QPalette::WindowText);
    field_style::setTextColour(Frame2, field_style::kRequiredLabel);
    for (QRadioButton* option : {frm01_dnkkbn1, frm01_dnkkbn2}) field_style::setTextColour(option, defaultText);
    auto* classRow = new QHBoxLayout(Frame2);
    classRow->addWidget(frm01_dnkkbn1);
    classRow->addWidget(frm01_dnkkbn2);
    auto* placeRow = new QHBoxLayout(Frame1);
    placeRow->addWidget(frm01_haka_nai);
    placeRow->addWidget(frm01_haka_soto);
}

void 檀家登::sizeBoxes() {
    for (QLineEdit* box : {frm01_dankag, frm01_dankak, frm01_toshug, frm01_toshuk})
        box->setMinimumWidth(textWidth(box, 10, kWide));
    for (QLineEdit* box : {frm01_jyusho1, frm01_jyusho2}) box->setMinimumWidth(textWidth(box, 25, kWide));
    // The two number boxes and the postal code keep a fixed width; the other boxes get a minimum
    // and may grow with the grid.
    frm01_no->setFixedWidth(textWidth(frm01_no, 6, kDigits));
    frm01_eno->setFixedWidth(textWidth(frm01_eno, 3, kDigits));
    frm01_yubinno->setFixedWidth(textWidth(frm01_yubinno, 9, kDigits));
    for (QLineEdit* box : {frm01_tel, frm01_fax}) box->setMinimumWidth(textWidth(box, 15, kDigits));
    frm01_地区->setMinimumWidth(textWidth(frm01_地区, 12, kWide));
}

// The three row methods share one grid and number its rows by hand: the name is row 0, the contact
// data rows 1 to 6, the head and the remarks rows 7 and 8. A row put in between shifts the numbers
// in the methods after it.
void 檀家登::addNameRow(QGridLayout* entry) {
    entry->addWidget(requiredLabel(this, QStringLiteral("檀家名")), 0, 0);
    entry->addWidget(frm01_dankag, 0, 1);
    entry->addWidget(requiredLabel(this, QStringLiteral("カナ")), 0, 2);
    entry->addWidget(frm01_dankak, 0, 3);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(makeLabel(this, QStringLiteral("家")));
    numberRow->addSpacing(12);
    numberRow->addWidget(requiredLabel(this, QStringLiteral("登録番号")));
    numberRow->addWidget(frm01_no);
    numberRow->addWidget(frm01_eno);
    numberRow->addStretch();
    entry->addLayout(numberRow, 0, 4);
}

void 檀家登::addContactRows(QGridLayout* entry) {
    entry->addWidget(requiredLabel(this, QStringLiteral("檀家区分")), 1, 0);
    entry->addWidget(Frame2, 1, 1, Qt::AlignLeft);
    entry->addWidget(requiredLabel(this, QStringLiteral("郵便番号")), 2, 0);
    entry->addWidget(frm01_yubinno, 2, 1, Qt::AlignLeft);
    entry->addWidget(requiredLabel(this, QStringLiteral("住所1")), 3, 0);
    entry->addWidget(frm01_jyusho1, 3, 1, 1, 3);
    entry->addWidget(makeLabel(this, QStringLiteral("2")), 4, 0, Qt::AlignRight);
    entry->addWidget(frm01_jyusho2, 4, 1, 1, 3);
    entry->addWidget(requiredLabel(this, QStringLiteral("電話番号")), 5, 0);
    entry->addWidget(frm01_tel, 5, 1);
    entry->addWidget(makeLabel(this, QStringLiteral("FAX")), 5, 2);
    entry->addWidget(frm01_fax, 5, 3);
    entry->addWidget(makeLabel(this, QStringLiteral("地区")), 6, 0);
    entry->addWidget(frm01_地区, 6, 1);
}

void 檀家登::addHeadRows(QGridLayout* entry) {
    entry->addWidget(requiredLabel(this, QStringLiteral("当主氏名")), 7, 0);
    entry->addWidget(frm01_toshug, 7, 1);
    entry->addWidget(requiredLabel(this, QStringLiteral("カナシメイ")), 7, 2);
    entry->addWidget(frm01_toshuk, 7, 3);
    entry->addWidget(makeLabel(this, QStringLiteral("備考")), 8, 0);
    entry->addWidget(frm01_biko, 8, 1, 1, 4);
}

// Row 0 holds the place options across all four columns, row 1 the captions and row 2 the lists,
// one column per list.
QGridLayout* 檀家登::graveBand() {
    auto* graves = new QGridLayout;
    auto* placeLine = new QHBoxLayout;
    placeLine->addWidget(makeLabel(this, QStringLiteral("お墓")));
    placeLine->addWidget(Frame1);
    placeLine->addStretch();
    graves->addLayout(placeLine, 0, 0, 1, 4);
    const std::array<std::pair<QString, QListWidget*>, 4> lists = {{
        {QStringLiteral("管理番号"), frm01_haka_no},
        {QStringLiteral("お墓区画（場所）"), frm01_haka_banchi},
        {QStringLiteral("区画番地"), frm01_haka_banchi2},
        {QStringLiteral("墓標"), frm01_haka_bohyo},
    }};
    for (int i = 0; i < 4; ++i) {
        graves->addWidget(makeLabel(this, lists[i].first, kListHeader), 1, i);
        field_style::showLines(lists[i].second, 5);
        graves->addWidget(lists[i].second, 2, i);
    }
    // Widths for what each list holds; the marker names take the rest.
    frm01_haka_no->setFixedWidth(textWidth(frm01_haka_no, 7, kDigits));
    frm01_haka_banchi->setFixedWidth(textWidth(frm01_haka_banchi, 10, kWide));
    frm01_haka_banchi2->setFixedWidth(textWidth(frm01_haka_banchi2, 7, kWide));
    frm01_haka_bohyo->setMinimumWidth(textWidth(frm01_haka_bohyo, 10, kWide));
    graves->setColumnStretch(3, 1);
    // The four lists show one grave per line: they scroll together.
    for (const auto& [caption, list] : lists) {
        for (const auto& [otherCaption, other] : lists) {
            if (other == list) continue;
            // Each list drives the other three, which makes twelve connections. They do not run in
            // circles, because a scroll bar that is set to the value it already has emits no
            // valueChanged.
            connect(list->verticalScrollBar(), &QScrollBar::valueChanged, other->verticalScrollBar(),
                    &QScrollBar::setValue);
        }
    }
    return graves;
}

QHBoxLayout* 檀家登::buttonBand(QList<QWidget*>& opening) {
    auto* openers = new QGridLayout;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // The table is indexed by column first, while the grid's addWidget below takes the row
            // first.
            const Opener& opener = kOpeners[column][row];
            if (!opener.control) continue;
            auto* b = new CaptionButton(QString::fromUtf8(opener.caption), this);
            b->setObjectName(QString::fromUtf8(opener.control));
            // This property is what tells an opening button from the screen's own six; load and
            // connectButtons find the openers by it.
            b->setProperty("opens", QString::fromUtf8(opener.screen));
            openers->addWidget(b, row, column);
            opening << b;
        }
    }
    auto* rowButtons = new QGridLayout;
    const std::array<QPushButton*, 6> own = {登録, 照会, 更新, 檀家抹消, 削除, 終了};
    // Two rows of three: index 4, 削除, lands in row 1, column 1.
    for (int i = 0; i < 6; ++i) rowButtons->addWidget(own[i], i / 3, i % 3, Qt::AlignBottom);
    for (QWidget* b : opening + QList<QWidget*>(own.begin(), own.end())) b->setMinimumSize(96, 46);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(openers);
    bottom->addStretch();
    bottom->addLayout(rowButtons);
    return bottom;
}

void 檀家登::connectButtons() {
    onClicked(照会, [this] { lookUp(); });
    onClicked(登録, [this] { registerHousehold(); });
    onClicked(更新, [this] { changeHousehold(); });
    onClicked(削除, [this] { confirmDeleteHousehold(); });
    onClicked(檀家抹消, [this] { purgeHousehold(); });
    // Goes over every button below this screen; those without an "opens" property are passed over,
    // as their actions are connected by name above.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        const QVariant target = b->property("opens");
        if (!target.isValid()) continue;
        const QString screen = target.toString();
        // The screen name is captured by value, since the click comes long after this loop's
        // variable is gone.
        onClicked(b, [this, screen] { openFor(screen, screen == kGraveScreen); });
    }
}

// Puts the handed-over number into the boxes without reading the household. loadFromFile looks it
// up from those same boxes, so this has to run first.
void 檀家登::load() {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        const QVariant target = b->property("opens");
        if (target.isValid()) opensScreens(b, {target.toString()});
    }
    // The branch number starts at 0 whatever HandOverRecord.HouseholdNo2 holds, so the first
    // look-up asks for branch 0.
    frm01_eno->setText(QStringLiteral("0"));
    frm01_no->setText(QString::number(HandOverRecord.HouseholdNo));
}

void 檀家登::loadFromFile() {
    FillMasterList(records::MasterCategory::地区, frm01_地区);
    // Number 0 means that no household was handed over. The look-up is left out then, as it would
    // greet the user with the not-registered message.
    if (HandOverRecord.HouseholdNo != 0) lookUp();
}

// Turns the two number boxes into a key, or shows the message and returns nothing, on which the
// callers stop. Number 0 passes here; lookUp, UpdateHousehold and DeleteHousehold each keep it
// away from the database themselves.
std::optional<檀家登::HouseholdKey> 檀家登::readNumberBoxes() const {
    const std::optional<qint16> no = records::toInt16(frm01_no->text());
    const std::optional<qint16> no2 = records::toInt16(frm01_eno->text());
    if (!no || !no2 || *no < 0 || *no2 < 0) {
        exclaim(kNumberUnfit);
        return std::nullopt;
    }
    return HouseholdKey{*no, *no2};
}

// Compares the typed numbers with the screen's own. With household 120 branch 0 on the screen,
// typing 121 makes 更新, 削除, 檀家抹消 and the opening buttons refuse until 照会 has been pressed.
bool 檀家登::numberUnchanged(const HouseholdKey& key) const {
    // A branch number typed after the look-up names a row never shown.
    if (key.no == ScreenHouseholdNo && key.no2 == ScreenHouseholdNo2) return true;
    exclaim(kNumberChanged);
    return false;
}

// Moves the screen and HandOverRecord together. InsertHousehold puts these same four values back
// when a registration fails, so a value added here must be added there too.
void 檀家登::setWorkingNumbers(const HouseholdKey& key) {
    HandOverRecord.HouseholdNo = key.no;
    ScreenHouseholdNo = key.no;
    ScreenHouseholdNo2 = key.no2;
    HandOverRecord.HouseholdNo2 = key.no2;
}

void 檀家登::lookUp() {
    const std::optional<HouseholdKey> key = readNumberBoxes();
    if (!key) return;
    // Read before the number becomes the screen's: a look-up that could not
    // read the file leaves the screen on the household its boxes still show,
    // and the number guard refuses 更新 and 削除 of the number typed.
    std::optional<records::Household> found;
    if (key->no != 0) {
        // This connection lives for the block alone; LoadGraveLists opens its own further down.
        db::Database database;
        found = records::findHousehold(database, key->no, key->no2);
    }
    setWorkingNumbers(*key);
    // Assigned also when nothing was found, which drops the reading of the household shown before.
    asRead_ = found;
    if (!found) {
        exclaim(kNotRegistered);
        return;
    }
    const records::Household& h = *found;
    frm01_no->setText(QString::number(h.tbldnk_no1));
    frm01_eno->setText(QString::number(h.tbldnk_no2));
    frm01_dankag->setText(h.tbldnk_nameg);
    frm01_dankak->setText(h.tbldnk_namek);
    (h.tbldnk_dnkkbn == records::HouseholdClass::檀家 ? frm01_dnkkbn1 : frm01_dnkkbn2)->setChecked(true);
    frm01_yubinno->setText(h.tbldnk_yubin);
    frm01_jyusho1->setText(h.tbldnk_jyusho1);
    frm01_jyusho2->setText(h.tbldnk_jyusho2);
    frm01_tel->setText(h.tbldnk_tel);
    frm01_fax->setText(h.tbldnk_fax);
    widgets::showText(frm01_地区, h.tbldnk_chiku);
    frm01_biko->setText(h.tbldnk_bikou);
    (h.tbldnk_haka_basho == records::GravePlace::境内 ? frm01_haka_nai : frm01_haka_soto)->setChecked(true);
    frm01_toshug->setText(h.tbldnk_toshug);
    frm01_toshuk->setText(h.tbldnk_toshuk);
    HandOverRecord.HouseholdNo = ScreenHouseholdNo = h.tbldnk_no1;
    HandOverRecord.GravePlace = h.tbldnk_haka_basho;
    // Works from ScreenHouseholdNo, so it has to follow the assignment above.
    LoadGraveLists();
}

// The lists are cleared before the test for household 0, so without a household they end up empty
// rather than showing the previous graves.
void 檀家登::LoadGraveLists() {
    for (QListWidget* list : {frm01_haka_no, frm01_haka_banchi, frm01_haka_banchi2, frm01_haka_bohyo}) list->clear();
    // Plots of household 0 are the plots of no household.
    if (ScreenHouseholdNo == 0) return;
    db::Database database;
    for (const records::GravePlot& plot : records::plotsOfHousehold(database, ScreenHouseholdNo)) {
        // Plots marked with another disposal state are left out of the lists although they still
        // belong to the household.
        if (plot.tblhak_haiki_kbn != records::DisposalFlag::InUse) continue;
        // Each plot adds one line to all four lists, an empty text included. Leaving a line out of
        // one list would shift its later lines against the others.
        addLine(frm01_haka_no, QString::number(plot.tblhak_no));
        addLine(frm01_haka_banchi, plot.tblhak_banchi1);
        addLine(frm01_haka_banchi2, plot.tblhak_banchi2);
        addLine(frm01_haka_bohyo, plot.tblhak_bohyo_mei);
    }
}

// Goes through all seven required boxes without stopping at the first empty one, so each gets its
// own pass or fail. Second address line, FAX, district and remarks may stay empty and are not
// tested.
bool 檀家登::ValidateHouseholdFields() {
    InputCheck check(checkFlags_);
    check.start();
    for (QLineEdit* box :
         {frm01_dankag, frm01_dankak, frm01_yubinno, frm01_jyusho1, frm01_tel, frm01_toshug, frm01_toshuk}) {
        // Only emptiness is tested: a blank passes.
        if (box->text().isEmpty())
            check.FailField(box, kCheckFailed);
        else
            check.PassField(box);
    }
    return !check.failed();
}

// The number is issued before the fields are checked, and whatever stood in the number boxes is
// overwritten. Without an issued number nothing on the screen changes.
void 檀家登::registerHousehold() {
    const std::optional<qint16> issued = IssueNextNumber(records::CounterName::檀家, kTitle);
    if (!issued) return;
    IssuedNumber = *issued;
    // The box keeps this number even when the check fails or the user declines. The screen's own
    // number has not moved by then, so a following 更新 is refused by numberUnchanged until a new
    // look-up.
    frm01_no->setText(QString::number(IssuedNumber));
    frm01_eno->setText(QStringLiteral("0"));
    if (!ValidateHouseholdFields()) {
        exclaim(kCheckFailed);
        return;
    }
    if (!ask(QStringLiteral("入力された内容で檀家さんを登録します。内容を確認して下さい。"))) return;
    InsertHousehold(HouseholdKey{IssuedNumber, 0});
}

namespace {

// Builds the whole row from the boxes and the given key. Registration, change and hand-over all
// use it, so a new column needs to be filled in this one place.
records::Household householdOf(const 檀家登& screen, const 檀家登::HouseholdKey& key) {
    records::Household h;
    h.tbldnk_no1 = key.no;
    h.tbldnk_no2 = key.no2;
    h.tbldnk_nameg = screen.frm01_dankag->text();
    h.tbldnk_namek = screen.frm01_dankak->text();
    h.tbldnk_dnkkbn = screen.frm01_dnkkbn1->isChecked() ? records::HouseholdClass::檀家 : records::HouseholdClass::一般;
    h.tbldnk_yubin = screen.frm01_yubinno->text();
    h.tbldnk_jyusho1 = screen.frm01_jyusho1->text();
    h.tbldnk_jyusho2 = screen.frm01_jyusho2->text();
    h.tbldnk_tel = screen.frm01_tel->text();
    h.tbldnk_fax = screen.frm01_fax->text();
    h.tbldnk_chiku = screen.frm01_地区->currentText();
    h.tbldnk_bikou = screen.frm01_biko->text();
    // Derived from the kana name, so it must come after tbldnk_namek is set.
    h.tbldnk_kanaidx = records::kanaIndex(h.tbldnk_namek);
    h.tbldnk_haka_basho = screen.frm01_haka_nai->isChecked() ? records::GravePlace::境内 : records::GravePlace::境外;
    h.tbldnk_toshug = screen.frm01_toshug->text();
    h.tbldnk_toshuk = screen.frm01_toshuk->text();
    // No box holds this and the next two columns: the row carries 0, "0" and today's date
    // whichever caller asks for it.
    h.tbldnk_oyano = 0;
    h.tbldnk_bunkekbn = QStringLiteral("0");
    h.tbldnk_addymd = QDate::currentDate();
    return h;
}

// A typed district is learnt just before the household row is stored.
std::function<void()> learnDistrict(db::Database& database, const QString& district) {
    // The database is captured by reference and the district by copy, so the function must run
    // while the caller's database object still exists. Both callers hand it straight to a call
    // made within that object's scope.
    return [&database, district] {
        // An empty district is a valid entry and adds nothing to the pick list.
        if (!district.isEmpty()) LearnMasterValue(database, records::MasterCategory::地区, district);
    };
}

}  // namespace

void 檀家登::InsertHousehold(const HouseholdKey& key) {
    // The screen's numbers and the record's are kept separately, because another screen may have
    // switched HandOverRecord to a different household in the meantime.
    const qint16 previousNo = ScreenHouseholdNo;
    const qint16 previousRecordNo = HandOverRecord.HouseholdNo;
    const qint16 previousNo2 = ScreenHouseholdNo2;
    const qint16 previousRecordNo2 = HandOverRecord.HouseholdNo2;
    setWorkingNumbers(key);
    const records::Household h = householdOf(*this, key);
    db::Database database;
    // The counter moves past the number also when it is found in use.
    const records::NumberedAdd added = records::addUnderIssuedNumber(database, records::CounterName::檀家, key.no, [&] {
        // Any outcome other than Stored is reported to addUnderIssuedNumber as a failed add.
        return records::addHouseholdRow(database, h, learnDistrict(database, h.tbldnk_chiku)) ==
               records::HouseholdAdd::Stored;
    });
    if (added != records::NumberedAdd::Stored) {
        // Nothing was stored under the number, or it belongs to a household
        // the user never looked up: the screen keeps working on its own, so
        // the number guard refuses a following 更新 or 削除 of that other
        // household.
        ScreenHouseholdNo = previousNo;
        // For example, with 120 on the screen and the issued number 305 found in use, the screen
        // returns to 120 while the box still shows 305, and the two no longer match.
        ScreenHouseholdNo2 = previousNo2;
        HandOverRecord.HouseholdNo = previousRecordNo;
        HandOverRecord.HouseholdNo2 = previousRecordNo2;
        exclaim(added == records::NumberedAdd::NumberInUse ? kAlreadyRegistered : kCounterUpdateFailed);
        return;
    }
    // The stored row becomes the reading, so the new household can be changed or deleted at once
    // without a look-up.
    asRead_ = h;
    // The new household has no graves yet; the lists must not go on showing
    // the previous household's.
    LoadGraveLists();
}

// The number guard comes before the field check and the question, so the user is not asked to
// confirm a change that would be refused for its number.
void 檀家登::changeHousehold() {
    const std::optional<HouseholdKey> key = readNumberBoxes();
    if (!key || !numberUnchanged(*key)) return;
    if (!ValidateHouseholdFields()) {
        exclaim(kCheckFailed);
        return;
    }
    if (!ask(QStringLiteral("入力された内容で檀家さんを変更します。内容を確認して下さい。"))) return;
    UpdateHousehold(*key);
}

void 檀家登::UpdateHousehold(const HouseholdKey& key) {
    setWorkingNumbers(key);
    const records::Household h = householdOf(*this, key);
    // Number 0 skips the database and keeps this value, so it ends in the same message as a row
    // that is not there.
    records::Rewrite stored = records::Rewrite::Missing;
    if (key.no != 0) {
        // A local copy is handed to the rewrite, and asRead_ takes it over when the row was
        // stored. A refused change leaves the screen's reading as it was.
        std::optional<records::Household> reading = readingOf(key);
        db::Database database;
        stored = records::rewriteHouseholdRow(database, h, reading, learnDistrict(database, h.tbldnk_chiku));
        if (stored == records::Rewrite::Stored) asRead_ = reading;
    }
    switch (stored) {
        case records::Rewrite::Stored:
            exclaim(QStringLiteral("入力された内容で檀家さんは更新されました。"));
            break;
        case records::Rewrite::Missing:
            exclaim(kUnreadable);
            break;
        case records::Rewrite::Changed:
            // The row differs from the reading. asRead_ is left alone here, so the user has to
            // press 照会 to get the current row.
            exclaim(records::changedElsewhereMessage);
            break;
    }
}

void 檀家登::confirmDeleteHousehold() {
    const std::optional<HouseholdKey> key = readNumberBoxes();
    if (!key || !numberUnchanged(*key)) return;
    if (!ask(QStringLiteral("ﾃﾞｰﾀを削除します。内容を確認して下さい。"))) return;
    DeleteHousehold(*key);
}

// Returns the reading when it belongs to exactly this number and branch. A reading of 120 branch 0
// is not used for 120 branch 1; the caller then passes no reading at all.
std::optional<records::Household> 檀家登::readingOf(const HouseholdKey& key) const {
    if (asRead_ && asRead_->tbldnk_no1 == key.no && asRead_->tbldnk_no2 == key.no2) return asRead_;
    return std::nullopt;
}

void 檀家登::DeleteHousehold(const HouseholdKey& key) {
    setWorkingNumbers(key);
    records::Rewrite deleted = records::Rewrite::Missing;
    if (key.no != 0) {
        db::Database database;
        deleted = records::deleteHouseholdRow(database, key.no, key.no2, readingOf(key));
    }
    // refusalOf yields the message for an outcome that did not delete the row, with kUnreadable as
    // the text given for a missing one; an empty result means the deletion went through.
    if (const auto refused = records::refusalOf(deleted, kUnreadable)) {
        exclaim(*refused);
        return;
    }
    // The row is gone, so its reading must not accompany a later 更新 or 削除. The boxes and the
    // working numbers stay as they are.
    asRead_.reset();
    exclaim(QStringLiteral("指定された檀家さんは削除されました。"));
}

void 檀家登::purgeHousehold() {
    const std::optional<HouseholdKey> key = readNumberBoxes();
    if (!key || !numberUnchanged(*key)) return;
    if (!ask(QStringLiteral("檀家さんに関する全ての情報を抹消します。内容を確認して下さい。"))) return;
    // PurgeHousehold is given the reading but no numbers, so the record has to name this household
    // before the call.
    CopyScreenToHandOver(*key);
    // Before :: the compiler looks for namespaces and types alone, so the button member of the
    // same name does not hide this one.
    檀家抹消::PurgeHousehold(readingOf(*key));
}

// Hands over what the boxes show at this moment, including edits that have not been stored with
// 更新.
void 檀家登::CopyScreenToHandOver(const HouseholdKey& key) {
    ScreenHouseholdNo = key.no;
    CopyHouseholdToHandOver(householdOf(*this, key));
}

// The screen to be opened finds its household in HandOverRecord, so the record is filled first.
// With numbers that cannot be read or no longer match, nothing is opened and the record stays as
// it was.
void 檀家登::openFor(const QString& screen, bool modal) {
    const std::optional<HouseholdKey> key = readNumberBoxes();
    if (!key || !numberUnchanged(*key)) return;
    CopyScreenToHandOver(*key);
    auto& registry = screens::ScreenRegistry::instance();
    if (!modal) {
        registry.open(screen);
        return;
    }
    // Returns when the grave screen has closed; the plots may have changed by then, so the lists
    // are read again.
    registry.openModal(screen);
    // The grave screen may have switched HandOverRecord to another
    // household; the lists stay on this screen's.
    LoadGraveLists();
}
