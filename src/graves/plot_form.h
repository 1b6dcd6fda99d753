#pragma once

#include <plots.h>

#include <QString>
#include <array>
#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace screens {
class Screen;
}
namespace widgets {
class EraDateEntry;
}

// What the plot entry screen and the grave change screen share: the grave's
// boxes, their check, how a stored plot is shown in them, and the date
// buttons. Each screen makes and lays out its own controls and hands them
// over in a PlotBoxes.

// The four dates of a plot, in the order of their date items 1 to 4.
enum PlotDate { UsageStart, UsageReceived, FeeReceived, NextBilling };

struct PlotBoxes {
    QLineEdit* section = nullptr;        // frm13_banchi1
    QLineEdit* lot = nullptr;            // frm13_banchi2
    QLineEdit* markerName = nullptr;     // frm13_bohyo
    QLineEdit* usageFee = nullptr;       // 墓地使用料
    QLineEdit* managementFee = nullptr;  // 墓地管理費
    std::array<widgets::EraDateEntry*, 4> dates{};
};

// Fills the lists of the four entries, usage start first.
void fillPlotDateLists(const PlotBoxes& boxes);

// The field check of both screens, kept in HandOverRecord's input-check
// fields; true when every field passed. The grave change screen requires a
// marker name as well. A fee that passes is shown again as "##,##0".
bool ValidatePlotInput(const PlotBoxes& boxes, bool markerNameRequired);

// A fee box's text as whole yen, as every amount box takes it (yenAmount);
// nothing for an empty box or any other text.
std::optional<qint64> feeAmount(const QString& text);
// "##,##0".
QString feeText(qint64 yen);

// Shows a stored date in its entry: the Western box in the short date form,
// the era name and era year as the era calendar gives them, month and day
// without leading zeros. No date leaves the entry as it is.
void showStoredDate(widgets::EraDateEntry& entry, const records::OptionalDate& date);
// Empties the four boxes and the Western box of an entry.
void clearDateEntry(widgets::EraDateEntry& entry);
// The dates, fees and marker name a passed check leaves in the boxes, as a
// record writes them: a date only when its Western box holds one.
void readPlotBoxes(const PlotBoxes& boxes, records::GravePlot& plot);

// How CopyDateGroup treats the Western box.
enum class WesternCopy {
    Always,       // copied first, whatever it holds: an empty source empties the target
    WhenPresent,  // copied after the four boxes, only when the source's holds a date
};
// Copies one date entry into another: the era, year, month and day texts
// one by one, and the Western box as `western` says. No date arithmetic.
void CopyDateGroup(const widgets::EraDateEntry& from, widgets::EraDateEntry& to, WesternCopy western);
// Sets the usage start to today.
void SetStartToday(widgets::EraDateEntry& start);

// The date buttons: 今日 on the usage start row, the three COPY buttons on
// the rows they copy into, each placed between the day box and the Western
// box. Pressing them changes only the boxes.
void addDateButtons(QWidget* screen, const PlotBoxes& boxes, WesternCopy western);

// Makes the boxes both screens have in their grave frame around the screen's
// own section and lot boxes: frm13_bohyo, 墓地使用料, 墓地管理費 and the four
// date entries (開始年号 … 次回YMD) with their date buttons.
PlotBoxes makePlotBoxes(QWidget* screen, QWidget* frame, QLineEdit* section, QLineEdit* lot, WesternCopy western);

// Shows a stored plot's four dates and its two fees ("##,##0").
void showPlotDates(const PlotBoxes& boxes, const records::GravePlot& plot);
void showPlotFees(const PlotBoxes& boxes, const records::GravePlot& plot);
// Empties the marker name, the fees and the four date entries.
void clearPlotBoxes(const PlotBoxes& boxes);

// The stored plot whose number the box holds; nothing for a box without a
// number or a number no plot has.
std::optional<records::GravePlot> findPlotOfBox(const QLineEdit* numberBox);
// The number the box holds when it is still that of the plot the screen
// looked up (`lookedUpNo`, 0 for none); otherwise the screen says that the
// number was changed, and there is none.
std::optional<qint16> GuardedPlotNumber(const screens::Screen& screen, const QLineEdit* numberBox, qint16 lookedUpNo);
// What a rewrite of the plot read earlier says, `stored` when it was stored.
QString plotRewriteMessage(records::Rewrite result, const QString& stored);
// 削除 of the guarded plot `no`: after a Yes to `question`, deletes it when
// it is still `reading`, the screen's reading, and says what was done; once
// it is deleted the screen has read nothing.
void DeletePlotAsked(const screens::Screen& screen, qint16 no, std::optional<records::GravePlot>& reading,
                     const QString& question);

// A stored date as era text for the lists' cells; empty without a date.
QString eraText(const records::OptionalDate& date);

namespace db {
class Row;
}
namespace widgets {
class RowCells;
class PagedListGrid;
}  // namespace widgets

// The thirteen columns the grave list and the fee-notice list share: number,
// section, lot, household number, class, household name, marker name, usage
// start, usage fee, next billing, management fee, disposal date, remarks. A
// field without a value leaves its cell empty.
// A fee of eight digits ("12,345,678") and the headers "管理番号" and
// "檀家番号" need more than 800 twips in the Japanese faces this machine
// has.
inline constexpr int kFeeTwips = 1150;
inline constexpr int kNumberTwips = 1000;

struct PlotListCells {
    bool zeroHouseholdShown;        // household number 0 shows as "0", not empty
    bool disposalDateOfInUsePlots;  // the disposal date also of a plot not flagged disposed
};
void writePlotListCells(const db::Row& row, widgets::RowCells& cells, const PlotListCells& style);
// frm21_block, the section choice of the lists by section, filled at load
// by FillSectionList; a pick from its list (not a typed text) lists the
// section through SelectSection.
QComboBox* makeSectionBox(QWidget* parent);
// The section picked: `section` takes the box's text and the list's key the
// section's first lot; an empty text is refused with its message (under the
// screen's title), otherwise the section is listed from its first page.
void SelectSection(QComboBox* block, widgets::PagedListGrid& list, QString& section, const QString& title);

// The grave lists show this many rows of a page; the rest scrolls.
inline constexpr int kListRows = 20;
