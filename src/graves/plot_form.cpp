/*
 * Holds what the grave screens share: building the plot boxes, checking them, moving values
 * between boxes and a GravePlot, and guarding changes and deletions. A screen makes its boxes
 * once, fills the date lists, shows a plot in cleared boxes, validates and then reads them back.
 * The functions keep no state of their own; they work on the PlotBoxes passed in, and the input
 * check works on HandOverRecord. The last functions serve the plot lists.
 */
#include "plot_form.h"

#include <database/database.h>
#include <era_calendar.h>
#include <hand_over_record.h>
#include <input_check.h>
#include <messages/messages.h>
#include <record_values.h>
#include <screens/screen.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QString kSectionRequired = QStringLiteral("お墓の場所を入力して下さい");
const QString kLotRequired = QStringLiteral("お墓の番地を入力して下さい");
const QString kMarkerNameRequired = QStringLiteral("墓標名を入力して下さい");
const QString kUsageFeeInvalid = QStringLiteral("墓地使用料に正しく入力して下さい");
const QString kManagementFeeInvalid = QStringLiteral("墓地管理費に正しく入力して下さい");
const QString kNumberChanged = QStringLiteral("登録NOが変更されています。照会からやり直して下さい");
const QString kUnreadable = QStringLiteral("指定されたお墓番号を読めませんません。DBの整合性を確認して下さい");
const QString kDeleted = QStringLiteral("指定されたお墓は削除されました。");

// The date items of the era calendar's messages: 使用開始日, 使用料受領日,
// 管理費受領日, 管理費次回請求日.
constexpr std::array<int, 4> kDateItems = {1, 2, 3, 4};

// Indexed by PlotDate, so the order must follow that enumeration. The prefix 開始 gives the object
// names 開始年号, 開始年, 開始月, 開始日 and 開始YMD.
constexpr std::array<const char*, 4> kDatePrefixes = {"開始", "受領", "管受", "次回"};

// A readable fee is written back in one form, such as 12,000 for 12000, and readPlotBoxes parses
// that form again. An unreadable one stays as typed and fails with the message.
void checkFee(InputCheck& check, QLineEdit* box, const QString& message) {
    if (const std::optional<qint64> yen = feeAmount(box->text())) {
        check.PassField(box);
        box->setText(feeText(*yen));
    } else {
        check.FailField(box, message);
    }
}

}  // namespace

namespace {

std::array<widgets::EraDateEntry*, 4> makePlotDateEntries(QWidget* parent) {
    std::array<widgets::EraDateEntry*, 4> entries{};
    for (int i = 0; i < 4; ++i) {
        auto* entry = new widgets::EraDateEntry(parent);
        const QString p = QString::fromUtf8(kDatePrefixes[i]);
        entry->setObjectNames(p + QStringLiteral("年号"), p + QStringLiteral("年"), p + QStringLiteral("月"),
                              p + QStringLiteral("日"), p + QStringLiteral("YMD"));
        entry->Era->setFixedWidth(field_style::textWidth(parent, 3, true) + 24);
        for (QComboBox* number : {entry->Year, entry->Month, entry->Day})
            number->setFixedWidth(field_style::textWidth(parent, 3, false) + 24);
        QLineEdit* western = entry->WesternDate;
        field_style::setBackground(western, QColor(255, 255, 192));
        western->setAlignment(Qt::AlignRight);
        // Keeps focus, and with it typing, out of this box: readPlotBoxes takes the date from its
        // text.
        western->setFocusPolicy(Qt::NoFocus);
        western->setFixedWidth(field_style::textWidth(parent, 10, false));
        entries[i] = entry;
    }
    return entries;
}

QLineEdit* feeBox(QWidget* frame, const QString& name) {
    QLineEdit* box = field_style::makeEntryBox(frame, name, 8, true, 9);
    box->setAlignment(Qt::AlignRight);
    return box;
}

}  // namespace

PlotBoxes makePlotBoxes(QWidget* screen, QWidget* frame, QLineEdit* section, QLineEdit* lot, WesternCopy western) {
    PlotBoxes boxes;
    boxes.section = section;
    boxes.lot = lot;
    boxes.markerName = field_style::makeEntryBox(frame, QStringLiteral("frm13_bohyo"), 25, false, 20);
    boxes.usageFee = feeBox(frame, QStringLiteral("墓地使用料"));
    boxes.managementFee = feeBox(frame, QStringLiteral("墓地管理費"));
    boxes.dates = makePlotDateEntries(frame);
    // Comes last, because each button keeps a copy of boxes; a pointer set afterwards would be
    // missing from it.
    addDateButtons(screen, boxes, western);
    return boxes;
}

void fillPlotDateLists(const PlotBoxes& boxes) {
    for (widgets::EraDateEntry* entry : boxes.dates) FillEraDateLists(*entry);
}

// Goes on after a failure, so that one pass covers all the fields. On false the callers in お墓新
// show HandOverRecord.CheckMessage. On the way, readable fees are rewritten with separators.
bool ValidatePlotInput(const PlotBoxes& boxes, bool markerNameRequired) {
    InputCheck check = InputCheck::onHandOverRecord();
    check.start();
    check.RequireText(boxes.section, boxes.section->text(), kSectionRequired);
    check.RequireText(boxes.lot, boxes.lot->text(), kLotRequired);
    if (markerNameRequired) check.RequireText(boxes.markerName, boxes.markerName->text(), kMarkerNameRequired);
    CheckEraDateItem(kDateItems[UsageStart], *boxes.dates[UsageStart]);
    checkFee(check, boxes.usageFee, kUsageFeeInvalid);
    CheckEraDateItem(kDateItems[UsageReceived], *boxes.dates[UsageReceived]);
    checkFee(check, boxes.managementFee, kManagementFeeInvalid);
    CheckEraDateItem(kDateItems[FeeReceived], *boxes.dates[FeeReceived]);
    CheckEraDateItem(kDateItems[NextBilling], *boxes.dates[NextBilling]);
    return !check.failed();
}

std::optional<qint64> feeAmount(const QString& text) { return yenAmount(text); }

// The C locale omits group separators by default; resetting the options brings them back, so
// 1234567 becomes 1,234,567 whatever the system's own locale.
QString feeText(qint64 yen) {
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    return grouped.toString(yen);
}

// A missing date leaves the entry as it is and does not clear it, so a caller that shows a whole
// plot has to clear the boxes first.
void showStoredDate(widgets::EraDateEntry& entry, const records::OptionalDate& date) {
    if (date) ShowDateInEntry(entry, *date);
}

// Expects validated boxes: an unreadable fee is taken as 0 without a message. Dates come from the
// western text, not from the era, year, month and day lists. Fields without a box here, such as
// number or marker kind, are left to the caller.
void readPlotBoxes(const PlotBoxes& boxes, records::GravePlot& plot) {
    plot.tblhak_banchi1 = boxes.section->text();
    plot.tblhak_banchi2 = boxes.lot->text();
    plot.tblhak_bohyo_mei = boxes.markerName->text();
    plot.tblhak_shiyo_ryokin = feeAmount(boxes.usageFee->text()).value_or(0);
    plot.tblhak_kanri_ryokin = feeAmount(boxes.managementFee->text()).value_or(0);
    auto date = [&](PlotDate d) { return records::fromSlashDate(boxes.dates[d]->WesternDate->text()); };
    plot.tblhak_shiyo_stymd = date(UsageStart);
    plot.tblhak_shiyo_jrymd = date(UsageReceived);
    plot.tblhak_kanri_jrymd = date(FeeReceived);
    plot.tblhak_kanri_nxymd = date(NextBilling);
}

// With Always the whole date is copied. Otherwise an empty western text in from means that just
// the four parts are carried over, and to is given back the western text it already had.
void CopyDateGroup(const widgets::EraDateEntry& from, widgets::EraDateEntry& to, WesternCopy western) {
    if (western == WesternCopy::Always || !from.WesternDate->text().isEmpty()) {
        widgets::copyEraDate(from, to);
        return;
    }
    widgets::showEraParts(to, from.Era->currentText(), from.Year->currentText(), from.Month->currentText(),
                          from.Day->currentText(), to.WesternDate->text());
}

void SetStartToday(widgets::EraDateEntry& start) { showStoredDate(start, QDate::currentDate()); }

void addDateButtons(QWidget* screen, const PlotBoxes& boxes, WesternCopy western) {
    struct DateButton {
        const char* name;
        const char* caption;
        const char* toolTip;
        PlotDate row;
    };
    // Each row but the first copies from the date one place before it in PlotDate: 使用料受日 takes the
    // usage start, 管理受領 the usage received date and 管理次回 the fee received date. Reordering
    // PlotDate would change the sources.
    static const std::array<DateButton, 4> buttons = {{
        {"今日", "今日", "使用開始日が今日からの時に押して下さい", UsageStart},
        {"使用料受日", "COPY", "使用料受領日と使用開始日と同じ時に押して下さい", UsageReceived},
        {"管理受領", "COPY", "管理費の受領日と使用料の受領日が同じ時に押して下さい", FeeReceived},
        {"管理次回", "COPY", "次回請求日の月・日が同じ時、押して、請求年を変えると便利です", NextBilling},
    }};
    for (const DateButton& b : buttons) {
        widgets::EraDateEntry* entry = boxes.dates[b.row];
        QPushButton* pushed = field_style::makeButton(entry, QString::fromUtf8(b.name), QString::fromUtf8(b.caption));
        pushed->setToolTip(QString::fromUtf8(b.toolTip));
        pushed->setFocusPolicy(Qt::ClickFocus);
        // Puts the button just before the western date. In an entry laid out otherwise the button
        // stays a child outside the layout.
        if (auto* row = qobject_cast<QHBoxLayout*>(entry->layout()))
            row->insertWidget(row->indexOf(entry->WesternDate), pushed);
        const PlotDate target = b.row;
        // boxes is captured by value because the reference does not outlive the call
        // (makePlotBoxes passes a local), while the widgets it points to live on. With screen as
        // context the connection ends when screen is destroyed.
        QObject::connect(pushed, &QPushButton::clicked, screen, [boxes, target, western] {
            if (target == UsageStart)
                SetStartToday(*boxes.dates[UsageStart]);
            else
                CopyDateGroup(*boxes.dates[target - 1], *boxes.dates[target], western);
        });
    }
}

void showPlotDates(const PlotBoxes& boxes, const records::GravePlot& plot) {
    showStoredDate(*boxes.dates[UsageStart], plot.tblhak_shiyo_stymd);
    showStoredDate(*boxes.dates[UsageReceived], plot.tblhak_shiyo_jrymd);
    showStoredDate(*boxes.dates[FeeReceived], plot.tblhak_kanri_jrymd);
    showStoredDate(*boxes.dates[NextBilling], plot.tblhak_kanri_nxymd);
}

void showPlotFees(const PlotBoxes& boxes, const records::GravePlot& plot) {
    boxes.usageFee->setText(feeText(plot.tblhak_shiyo_ryokin));
    boxes.managementFee->setText(feeText(plot.tblhak_kanri_ryokin));
}

// Section and lot are not cleared: the look-up of お墓新 sets them itself.
void clearPlotBoxes(const PlotBoxes& boxes) {
    for (QLineEdit* box : {boxes.markerName, boxes.usageFee, boxes.managementFee}) box->clear();
    for (widgets::EraDateEntry* entry : boxes.dates) widgets::clearEraDate(*entry);
}

// Text that is no qint16 and a number no plot has both give nullopt; the first does so without
// opening the database.
std::optional<records::GravePlot> findPlotOfBox(const QLineEdit* numberBox) {
    const std::optional<qint16> no = records::toInt16(numberBox->text());
    if (!no) return std::nullopt;
    db::Database db;
    return records::findPlot(db, *no);
}

// Refuses when the box was edited after the look-up: with 12 looked up and 15 in the box, the
// values differ. A lookedUpNo of 0 means nothing is held, so even a typed 0 is refused.
std::optional<qint16> GuardedPlotNumber(const screens::Screen& screen, const QLineEdit* numberBox, qint16 lookedUpNo) {
    const std::optional<qint16> no = records::toInt16(numberBox->text());
    if (!no || lookedUpNo == 0 || *no != lookedUpNo) {
        screen.exclaim(kNumberChanged);
        return std::nullopt;
    }
    return no;
}

// stored is the caller's text for success, so a deletion can use the same mapping. The return
// after the switch serves values outside the enumeration.
QString plotRewriteMessage(records::Rewrite result, const QString& stored) {
    switch (result) {
        case records::Rewrite::Stored:
            return stored;
        case records::Rewrite::Missing:
            return kUnreadable;
        case records::Rewrite::Changed:
            return records::changedElsewhereMessage;
    }
    return {};
}

// A declined question ends it before the database is opened. reading is emptied after a deletion
// that took place; after Changed or Missing it is not reset here.
void DeletePlotAsked(const screens::Screen& screen, qint16 no, std::optional<records::GravePlot>& reading,
                     const QString& question) {
    if (!screen.ask(question)) return;
    db::Database db;
    const records::Rewrite result = records::deletePlot(db, no, reading);
    if (result == records::Rewrite::Stored) reading.reset();
    screen.exclaim(plotRewriteMessage(result, kDeleted));
}

QString eraText(const records::OptionalDate& date) {
    // The zero date lies before every era: it stands for no date.
    if (!date || *date == db::zeroDate()) return {};
    QString text, eraName, eraYear;
    DateToEraText(*date, text, eraName, eraYear);
    return text;
}

// Cell numbers are those of a thirteen-column list such as お墓一覧, so its columns and these lines
// must change together.
void writePlotListCells(const db::Row& row, widgets::RowCells& cells, const PlotListCells& style) {
    const records::GravePlot p = records::GravePlot::fromRow(row);
    // The record holds a plain number, which cannot tell a null fee from 0; the row itself is
    // asked, so null shows blank and 0 shows 0.
    auto fee = [&](const char* field, qint64 yen) {
        return row.isNull(QString::fromUtf8(field)) ? QString() : feeText(yen);
    };
    cells.set(0, QString::number(p.tblhak_no));
    cells.set(1, p.tblhak_banchi1);
    cells.set(2, p.tblhak_banchi2, Qt::AlignLeft | Qt::AlignVCenter);
    if (p.tblhak_dnk_no != 0 || style.zeroHouseholdShown) cells.set(3, QString::number(p.tblhak_dnk_no));
    cells.set(4, p.tblhak_dnk_kbn);
    cells.set(5, p.tblhak_dnk_nameg);
    cells.set(6, p.tblhak_bohyo_mei);
    cells.set(7, eraText(p.tblhak_shiyo_stymd));
    cells.set(8, fee("tblhak_shiyo_ryokin", p.tblhak_shiyo_ryokin));
    cells.set(9, eraText(p.tblhak_kanri_nxymd));
    cells.set(10, fee("tblhak_kanri_ryokin", p.tblhak_kanri_ryokin));
    if (style.disposalDateOfInUsePlots || p.tblhak_haiki_kbn == records::DisposalFlag::Disposed)
        cells.set(11, eraText(p.tblhak_haiki_ymd));
    cells.set(12, p.tblhak_biko);
}

QComboBox* makeSectionBox(QWidget* parent) {
    auto* block = new QComboBox(parent);
    block->setObjectName(QStringLiteral("frm21_block"));
    widgets::makeTypable(block);
    block->setMinimumWidth(160);
    return block;
}

// section is set before the listing starts, because the screens' queries read that same variable.
// An empty choice still replaces section and the page key, then stops with a message; the listing
// is not started.
void SelectSection(QComboBox* block, widgets::PagedListGrid& list, QString& section, const QString& title) {
    section = block->currentText();
    list.setPageKey({section, QString()});
    if (section.isEmpty()) {
        messages::exclamation(title, QStringLiteral("照会する区画を入力して下さい"));
        return;
    }
    list.startListing(widgets::Histories::Erase);
}
