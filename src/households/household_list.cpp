/*
 * Shows households in one grid per kana tab and passes the picked one on to another screen. load
 * reads the saved query of each tab into a compact KanaRows and then moves it into the
 * KanaRowsModel that the constructor gave the grid. A mouse release on the data area or a click on
 * the header ends in PickRowUnderPointer, which keeps one pick for the whole screen, so it still
 * stands after a change of tab. The opening buttons go through HandOver, which writes that pick
 * into HandOverRecord before it opens the target screen.
 */
#include "household_list.h"

#include <database/database.h>
#include <hand_over_record.h>
#include <households.h>
#include <record_values.h>
#include <screens/screen_registry.h>
#include <widgets/cut_text_tips.h>
#include <widgets/field_style.h>

#include <QAbstractTableModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

const QString kInvalidPick = QStringLiteral("選択位置が有効でありません。");
const QString kNoNumber = QStringLiteral("選択された行の檀家NOが番号として読めません。");

// Reports a left-button release on a grid's data area with the pointer's
// vertical position; the pick reacts when the button comes up, as a click does.
class ReleaseWatcher : public QObject {
public:
    // The parent owns the watcher, so it lives as long as the grid whose picks it reports.
    ReleaseWatcher(QObject* parent, std::function<void(int y)> released)
        : QObject(parent), released_(std::move(released)) {}

protected:
    // The base class answers false, so the release still goes on to the grid after the pick has
    // been handled. Answering true here would keep it from the view.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The position is fractional and the cast cuts it to a whole pixel, so 41.9 is
            // reported as 41.
            if (mouse->button() == Qt::LeftButton) released_(static_cast<int>(mouse->position().y()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> released_;
};

// Meant for a list whose status is not Read. Status Missing names the query alone; any other
// status is explained by the fields the query lacks, joined by commas.
QString unusableReason(const QString& savedQuery, const records::KanaList& list) {
    if (list.status == records::KanaList::Status::Missing)
        return QStringLiteral("保存クエリ「%1」がデータベースファイルにありません").arg(savedQuery);
    return QStringLiteral("保存クエリ「%1」に項目 %2 がありません")
        .arg(savedQuery, list.missingFields.join(QStringLiteral(", ")));
}

// Cells stored for each row. KanaRows finds a cell by multiplying with this number, so it must
// stay equal to the number of entries in columns() and in texts().
constexpr int kColumns = 8;

// One tab's copied rows, kept compact: every text of the tab in one string
// and where each cell starts, so that 30,000 households cost little more
// than their texts.
class KanaRows {
public:
    // Works in two passes: the first adds up the text lengths so that the string is sized once,
    // the second copies the texts and notes each start. A row beginning with "12", "山田" and "ﾔﾏﾀﾞ"
    // gets the starts 0, 2, 4 and 8 for its first four cells. Without rows both stores stay empty
    // and size() is 0.
    explicit KanaRows(const std::vector<records::KanaListRow>& rows = {}) {
        qsizetype length = 0;
        for (const records::KanaListRow& row : rows)
            for (const QString* text : texts(row)) length += text->size();
        texts_.resize(length);
        starts_.resize(rows.size() * kColumns);
        QChar* out = texts_.data();
        int at = 0;
        std::size_t cell = 0;
        for (const records::KanaListRow& row : rows) {
            for (const QString* text : texts(row)) {
                starts_[cell++] = at;
                std::copy(text->cbegin(), text->cend(), out + at);
                at += static_cast<int>(text->size());
            }
        }
    }
    int size() const { return static_cast<int>(starts_.size()) / kColumns; }
    // A cell ends where the next one starts, and the very last cell ends with the whole string.
    // Row 1, column 2 is entry 1 * 8 + 2 = 10, so its text runs from starts_[10] to starts_[11].
    // An empty cell has the same start as its successor and gives an empty text. Row and column
    // must be in range; KanaRowsModel::data checks them first.
    QString cell(int row, int column) const {
        const std::size_t i = static_cast<std::size_t>(row) * kColumns + column;
        const int end = i + 1 < starts_.size() ? starts_[i + 1] : static_cast<int>(texts_.size());
        return texts_.mid(starts_[i], end - starts_[i]);
    }

private:
    // The order here is the column order of the grid and must match columns(). PickRowUnderPointer
    // also relies on it: column 0 is read as the household number and column 1 as the name. The
    // pointers lead into the given row and hold only while it exists.
    static std::array<const QString*, kColumns> texts(const records::KanaListRow& row) {
        return {&row.tbldnk_no1,   &row.tbldnk_nameg,   &row.tbldnk_namek, &row.tbldnk_toshug,
                &row.tbldnk_chiku, &row.tbldnk_jyusho1, &row.tbldnk_tel,   &row.tbldnk_bikou};
    }
    QString texts_;
    std::vector<int> starts_;
};

// One tab's copied rows under the list's headers, read-only; the number
// stands right-aligned.
class KanaRowsModel : public QAbstractTableModel {
public:
    KanaRowsModel(const QStringList& headers, QObject* parent) : QAbstractTableModel(parent), headers_(headers) {}

    // The rows are exchanged between the begin and end of a model reset, so the view drops its old
    // indexes and asks for the new row count. Changing rows_ outside a reset would leave the view
    // with a stale count.
    void setRows(KanaRows rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

    // A table has no rows below a cell, so a valid parent has no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_.size(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(headers_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Keeps KanaRows::cell within its stored range, since that method does no check of its
        // own.
        if (!index.isValid() || index.row() >= rows_.size() || index.column() >= kColumns) return {};
        if (role == Qt::DisplayRole) return rows_.cell(index.row(), index.column());
        if (role == Qt::TextAlignmentRole && index.column() == 0)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
            return headers_[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Without the editable flag no cell can be opened for typing, whatever edit triggers a view
    // uses.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    QStringList headers_;
    KanaRows rows_;
};

// Reads the text as the grid displays it. A row or column outside the model gives an empty string.
QString cellText(const QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
}

}  // namespace

// The position in this list ties everything of a tab together: entry t belongs to DBGrid[t],
// Data[t] and the rows load reads for t. The query name is passed to the database as it is written
// here; that of ら is spelt partly in full-width letters.
const std::array<檀家一覧::Tab, 檀家一覧::kTabs>& 檀家一覧::tabs() {
    static const std::array<Tab, kTabs> list = {{
        {"あ", "qrydnk_aa"},
        {"か", "qrydnk_ka"},
        {"さ", "qrydnk_sa"},
        {"た", "qrydnk_ta"},
        {"な", "qrydnk_na"},
        {"は", "qrydnk_ha"},
        {"ま", "qrydnk_ma"},
        {"や", "qrydnk_ya"},
        {"ら", "ｑｒｙｄｎｋ_ra"},
        {"わ", "qrydnk_wa"},
        {"他", "qrydnk_hoka"},
    }};
    return list;
}

const std::array<檀家一覧::Column, 8>& 檀家一覧::columns() {
    static const std::array<Column, 8> list = {{
        {"檀家NO", 1005},
        {"檀家名", 1005},
        {"檀家名ｶﾅ", 1500},
        {"当主名", 1800},
        {"地区", 1200},
        {"住所", 3000},
        {"電話", 2805},
        {"備考", 3000},
    }};
    return list;
}

檀家一覧::檀家一覧() : Screen(QStringLiteral("檀家一覧"), QStringLiteral("檀家一覧")) {
    auto* outer = new QVBoxLayout(this);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setUsesScrollButtons(false);
    outer->addWidget(SSTab1, 1);

    // Started again for each tab, so after the loop it holds the width of one grid, not the sum of
    // eleven. The columns are the same on every tab.
    int gridWidth = 0;
    for (int t = 0; t < kTabs; ++t) {
        auto* page = new QWidget(SSTab1);
        auto* pageLayout = new QVBoxLayout(page);

        QStringList headers;
        for (const Column& c : columns()) headers << QString::fromUtf8(c.header);
        auto* grid = new QTableView(page);
        grid->setModel(new KanaRowsModel(headers, grid));
        grid->setObjectName(QStringLiteral("DBGrid%1").arg(t + 1));
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setWordWrap(false);
        grid->setItemDelegate(new widgets::CutTextTipDelegate(grid));
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setSectionsClickable(true);
        grid->horizontalHeader()->setHighlightSections(false);
        // Every row has the same height: the view need not measure 30,000 of them.
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        gridWidth = 0;
        for (int c = 0; c < static_cast<int>(columns().size()); ++c) {
            // A twip is 1/1440 inch, and adding 720 before the division rounds to the nearest
            // pixel. At 120 dpi, 1005 twips are 83.75 pixels and become 84; plain division would
            // give 83.
            const int pixels = (columns()[c].widthTwips * grid->logicalDpiX() + 720) / 1440;
            grid->setColumnWidth(c, pixels);
            gridWidth += pixels;
        }
        // The filter sits on the viewport because the mouse events of the data area arrive there,
        // and their vertical position is the one rowAt expects. The tab number is captured by
        // value, as the loop variable is gone when a click comes.
        grid->viewport()->installEventFilter(
            new ReleaseWatcher(grid, [this, t](int y) { guarded([&] { PickRowUnderPointer(t, y); }); }));
        // The header lies above the first data row: a click on it hits no row.
        QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                         [this, t](int) { guarded([&] { PickRowUnderPointer(t, -1); }); });
        pageLayout->addWidget(grid, 1);
        DBGrid[t] = grid;

        auto* reason = new QLabel(page);
        reason->setObjectName(QStringLiteral("Data%1").arg(t + 1));
        reason->setWordWrap(true);
        field_style::setTextColour(reason, field_style::kFailingText);
        reason->hide();
        pageLayout->addWidget(reason);
        Data[t] = reason;

        SSTab1->addTab(page, QString::fromUtf8(tabs()[t].caption));
    }
    SSTab1->setCurrentIndex(0);

    auto* buttons = new QHBoxLayout;
    // Makes one opening button. The target screen is used twice: the click handler hands over to
    // it, and the "opens" property keeps it for load, which announces it through opensScreens.
    auto button = [&](const char* name, const char* caption, const char* target) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setMinimumSize(110, 32);
        const QString screen = QString::fromUtf8(target);
        b->setProperty("opens", screen);
        onClicked(b, [this, screen] { HandOver(screen); });
        buttons->addWidget(b);
        return b;
    };
    照会 = button("照会", "檀家照会", "檀家登");
    法要照会 = button("法要照会", "法要記録", "法要檀");
    過去帳 = button("過去帳", "過去帳", "過去一");
    家族一欄 = button("家族一欄", "家族一欄", "家族一");
    buttons->addStretch();
    終了 = makeCloseButton();
    終了->setMinimumSize(110, 32);
    buttons->addWidget(終了);
    outer->addLayout(buttons);

    QList<QWidget*> chain{SSTab1};
    for (QTableView* grid : DBGrid) chain << grid;
    chain << 照会 << 法要照会 << 過去帳 << 家族一欄 << 終了;
    setTabChain(chain);
    resize(gridWidth + 60, 560);
}

void 檀家一覧::load() {
    for (QPushButton* b : {照会, 法要照会, 過去帳, 家族一欄}) opensScreens(b, {b->property("opens").toString()});

    // Every query is read whole here and the rows kept, so nothing of the
    // file stays open while the list is shown. Each list is made compact as
    // soon as it is read; the grids show them once all are read.
    std::array<records::KanaList, kTabs> lists;
    std::array<KanaRows, kTabs> rows;
    {
        // The database object lives only in this block and is gone before the grids are filled or
        // a message box waits for an answer.
        db::Database db;
        for (int t = 0; t < kTabs; ++t) {
            lists[t] = records::readKanaList(db, QString::fromUtf8(tabs()[t].savedQuery));
            rows[t] = KanaRows(lists[t].rows);
            // Drops the texts just copied before the next query is read. The status and the
            // missing fields stay, as the loop below still needs them.
            lists[t].rows = {};
        }
    }

    QStringList unusable;
    for (int t = 0; t < kTabs; ++t) {
        const records::KanaList& list = lists[t];
        // An unusable tab keeps the empty model it was built with, and the loop goes on, so one
        // bad query does not hide the other lists.
        if (list.status != records::KanaList::Status::Read) {
            const QString reason = unusableReason(QString::fromUtf8(tabs()[t].savedQuery), list);
            Data[t]->setText(reason + QStringLiteral("。この一覧は表示できません。"));
            Data[t]->show();
            unusable << QStringLiteral("「%1」: %2").arg(QString::fromUtf8(tabs()[t].caption), reason);
            continue;
        }
        // The cast holds because the constructor gives every grid a KanaRowsModel; another model
        // class here would need another way in.
        static_cast<KanaRowsModel*>(DBGrid[t]->model())->setRows(std::move(rows[t]));
    }
    if (!unusable.isEmpty()) {
        exclaim(QStringLiteral("次のタブの一覧は表示できません。データベースファイルの保存クエリを確認して下さい。\n") +
                unusable.join(QLatin1Char('\n')));
    }
}

// Turns a click into the screen's pick. The four picked fields change together and only after the
// row and its number have both passed, so a failed click leaves the earlier pick whole. A negative
// y stands for a click on the header.
void 檀家一覧::PickRowUnderPointer(int tab, int y) {
    QTableView* grid = DBGrid[tab];
    // rowAt counts from the first row shown and gives -1 below the last row.
    const int pickedRow = y < 0 ? -1 : grid->rowAt(y);
    if (!CheckPickedRow(pickedRow)) {
        // The view may have dropped its selection on the click: show the
        // pick that still stands.
        if (pickedTab_ == tab && pickedRow_ >= 0) showPick(grid, pickedRow_);
        return;
    }
    const std::optional<qint16> no = records::toInt16(cellText(grid, pickedRow, 0));
    if (!no) {
        exclaim(kNoNumber);
        if (pickedTab_ == tab && pickedRow_ >= 0) showPick(grid, pickedRow_);
        return;
    }
    showPick(grid, pickedRow);
    pickedNo_ = *no;
    pickedName_ = cellText(grid, pickedRow, 1);
    pickedTab_ = tab;
    pickedRow_ = pickedRow;
}

// The picked row selected, its name cell current.
void 檀家一覧::showPick(QTableView* grid, int row) { grid->setCurrentIndex(grid->model()->index(row, 1)); }

bool 檀家一覧::CheckPickedRow(int pickedRow) {
    if (pickedRow >= 0) return true;
    exclaim(kInvalidPick);
    return false;
}

// The reset comes before the two assignments, so it cannot touch the number and name being handed
// over. The pick may come from a tab other than the one now shown.
void 檀家一覧::HandOver(const QString& screen) {
    // No test that a row was picked: before the first pick the screens get
    // number 0 and an empty name.
    ResetHandOverRecord();
    HandOverRecord.HouseholdNo = pickedNo_;
    HandOverRecord.HouseholdName = pickedName_;
    screens::ScreenRegistry::instance().open(screen);
}

// Only the number is set to 0 here; the other fields of the record are left alone.
void 檀家一覧::beforeClose() { HandOverRecord.HouseholdNo = 0; }
