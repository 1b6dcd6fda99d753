#include "household_list.h"

#include <database/database.h>
#include <hand_over_record.h>
#include <households.h>
#include <record_values.h>
#include <screens/screen_registry.h>
#include <widgets/field_style.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

const QString kInvalidPick = QStringLiteral("選択位置が有効でありません。");
const QString kNoNumber = QStringLiteral("選択された行の檀家NOが番号として読めません。");

// Reports a left-button release on a grid's data area with the pointer's
// vertical position; the pick reacts when the button comes up, as a click does.
class ReleaseWatcher : public QObject {
public:
    ReleaseWatcher(QObject* parent, std::function<void(int y)> released)
        : QObject(parent), released_(std::move(released)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) released_(static_cast<int>(mouse->position().y()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> released_;
};

QString unusableReason(const QString& savedQuery, const records::KanaList& list) {
    if (list.status == records::KanaList::Status::Missing)
        return QStringLiteral("保存クエリ「%1」がデータベースファイルにありません").arg(savedQuery);
    return QStringLiteral("保存クエリ「%1」に項目 %2 がありません")
        .arg(savedQuery, list.missingFields.join(QStringLiteral(", ")));
}

QStringList cellsOf(const records::KanaListRow& row) {
    return {row.tbldnk_no1,   row.tbldnk_nameg,   row.tbldnk_namek, row.tbldnk_toshug,
            row.tbldnk_chiku, row.tbldnk_jyusho1, row.tbldnk_tel,   row.tbldnk_bikou};
}

}  // namespace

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

    int gridWidth = 0;
    for (int t = 0; t < kTabs; ++t) {
        auto* page = new QWidget(SSTab1);
        auto* pageLayout = new QVBoxLayout(page);

        auto* grid = new QTableWidget(0, static_cast<int>(columns().size()), page);
        grid->setObjectName(QStringLiteral("DBGrid%1").arg(t + 1));
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setWordWrap(false);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setSectionsClickable(true);
        grid->horizontalHeader()->setHighlightSections(false);
        QStringList headers;
        for (const Column& c : columns()) headers << QString::fromUtf8(c.header);
        grid->setHorizontalHeaderLabels(headers);
        gridWidth = 0;
        for (int c = 0; c < static_cast<int>(columns().size()); ++c) {
            const int pixels = (columns()[c].widthTwips * grid->logicalDpiX() + 720) / 1440;
            grid->setColumnWidth(c, pixels);
            gridWidth += pixels;
        }
        grid->viewport()->installEventFilter(
            new ReleaseWatcher(grid, [this, t](int y) { guarded([&] { PickRowUnderPointer(t, y); }); }));
        // The header lies above the first data row: a click on it hits no row.
        QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                         [this, t](int) { guarded([&] { PickRowUnderPointer(t, -1); }); });
        pageLayout->addWidget(grid, 1);
        DBGrid[t] = grid;

        auto* data = new QLabel(page);
        data->setObjectName(QStringLiteral("Data%1").arg(t + 1));
        data->setWordWrap(true);
        field_style::setTextColour(data, field_style::kFailingText);
        data->hide();
        pageLayout->addWidget(data);
        Data[t] = data;

        SSTab1->addTab(page, QString::fromUtf8(tabs()[t].caption));
    }
    SSTab1->setCurrentIndex(0);

    auto* buttons = new QHBoxLayout;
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
    for (QTableWidget* grid : DBGrid) chain << grid;
    chain << 照会 << 法要照会 << 過去帳 << 家族一欄 << 終了;
    setTabChain(chain);
    resize(gridWidth + 60, 560);
}

void 檀家一覧::load() {
    const auto& registry = screens::ScreenRegistry::instance();
    for (QPushButton* b : {照会, 法要照会, 過去帳, 家族一欄})
        b->setEnabled(registry.has(b->property("opens").toString()));

    // Every query is read whole here and the rows kept, so nothing of the
    // file stays open while the list is shown.
    std::array<records::KanaList, kTabs> lists;
    {
        db::Database db;
        for (int t = 0; t < kTabs; ++t) lists[t] = records::readKanaList(db, QString::fromUtf8(tabs()[t].savedQuery));
    }

    QStringList unusable;
    for (int t = 0; t < kTabs; ++t) {
        QTableWidget* grid = DBGrid[t];
        const records::KanaList& list = lists[t];
        if (list.status != records::KanaList::Status::Read) {
            const QString reason = unusableReason(QString::fromUtf8(tabs()[t].savedQuery), list);
            Data[t]->setText(reason + QStringLiteral("。この一覧は表示できません。"));
            Data[t]->show();
            unusable << QStringLiteral("「%1」: %2").arg(QString::fromUtf8(tabs()[t].caption), reason);
            continue;
        }
        grid->setRowCount(static_cast<int>(list.rows.size()));
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QStringList cells = cellsOf(list.rows[r]);
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                if (c == 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid->setItem(r, c, item);
            }
        }
    }
    if (!unusable.isEmpty()) {
        exclaim(QStringLiteral("次のタブの一覧は表示できません。データベースファイルの保存クエリを確認して下さい。\n") +
                unusable.join(QLatin1Char('\n')));
    }
}

void 檀家一覧::PickRowUnderPointer(int tab, int y) {
    QTableWidget* grid = DBGrid[tab];
    // rowAt counts from the first row shown and gives -1 below the last row.
    const int pickedRow = y < 0 ? -1 : grid->rowAt(y);
    if (!CheckPickedRow(pickedRow)) {
        // The view may have dropped its selection on the click: show the
        // pick that still stands.
        if (pickedTab_ == tab && pickedRow_ >= 0) grid->setCurrentCell(pickedRow_, 1);
        return;
    }
    const QTableWidgetItem* number = grid->item(pickedRow, 0);
    const std::optional<qint16> no = records::toInt16(number ? number->text() : QString());
    if (!no) {
        exclaim(kNoNumber);
        if (pickedTab_ == tab && pickedRow_ >= 0) grid->setCurrentCell(pickedRow_, 1);
        return;
    }
    grid->setCurrentCell(pickedRow, 1);
    const QTableWidgetItem* name = grid->item(pickedRow, 1);
    pickedNo_ = *no;
    pickedName_ = name ? name->text() : QString();
    pickedTab_ = tab;
    pickedRow_ = pickedRow;
}

bool 檀家一覧::CheckPickedRow(int pickedRow) {
    if (pickedRow >= 0) return true;
    exclaim(kInvalidPick);
    return false;
}

void 檀家一覧::HandOver(const QString& screen) {
    // No test that a row was picked: before the first pick the screens get
    // number 0 and an empty name.
    ResetHandOverRecord();
    HandOverRecord.HouseholdNo = pickedNo_;
    HandOverRecord.HouseholdName = pickedName_;
    screens::ScreenRegistry::instance().open(screen);
}

void 檀家一覧::beforeClose() { HandOverRecord.HouseholdNo = 0; }
