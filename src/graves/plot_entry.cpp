/*
 * Runs the form that registers, looks up, changes and deletes a plot. ScreenGraveNo and reading_
 * carry the state between buttons: a look-up or a stored registration sets both, and 更新 and 削除
 * first compare the number box with ScreenGraveNo, then pass reading_ along so that a row altered
 * elsewhere is noticed. Registering and changing share one sequence: number, input check,
 * section-and-lot check, question, database. A stop before the last step leaves the plot
 * unwritten.
 */
#include "plot_entry.h"

#include <counters.h>
#include <hand_over_record.h>
#include <number_issuing.h>
#include <record_values.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>
#include <widgets/result_grid.h>

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("お墓 新規登録");
const QString kNotRegistered = QStringLiteral("指定されたお墓は登録されていません。確認して下さい");
const QString kSectionLotInUse = QStringLiteral("区画と番地がタブっています。入力した内容をﾁｪｯｸしてください");
const QString kSectionLotUnknown = QStringLiteral("区画と番地の変更はできません。入力した内容をﾁｪｯｸしてください");
const QString kAskRegister = QStringLiteral("入力された内容でお墓を登録します。内容を確認して下さい。");
const QString kAskChange = QStringLiteral("入力された内容でお墓を変更します。内容を確認して下さい。");
const QString kAskDelete = QStringLiteral("お墓を削除します。内容を確認して下さい。");
const QString kStored = QStringLiteral("入力された内容でお墓は更新されました。");
const QString kNumberRequired = QStringLiteral("登録NOを入力して下さい");
const QString kNumberInUse =
    QStringLiteral("発番された管理番号のお墓が既に登録されています。登録は行われませんでした。もう一度登録して下さい");

}  // namespace

お墓新::お墓新() : Screen(QStringLiteral("お墓新"), QStringLiteral("お墓登録")) {
    setMessageTitle(kTitle);
    setFont(widgets::ResultGrid::listFont(9.75));
    using field_style::makeButton;

    Frame1 = new QGroupBox(QStringLiteral("お墓の情報"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    frm13_haka_no = field_style::makeEntryBox(Frame1, QStringLiteral("frm13_haka_no"), 6, true, 6);
    field_style::setBackground(frm13_haka_no, field_style::kDisplayBox);
    frm13_banchi1 = field_style::makeEntryBox(Frame1, QStringLiteral("frm13_banchi1"), 25, false, 12);
    frm13_banchi2 = field_style::makeEntryBox(Frame1, QStringLiteral("frm13_banchi2"), 25, false, 12);
    Frame3 = new QGroupBox(QStringLiteral("種別"), Frame1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    frm13_haka1 = new QRadioButton(QStringLiteral("故人名"), Frame3);
    frm13_haka1->setObjectName(QStringLiteral("frm13_haka1"));
    frm13_haka2 = new QRadioButton(QStringLiteral("家"), Frame3);
    frm13_haka2->setObjectName(QStringLiteral("frm13_haka2"));
    frm13_haka3 = new QRadioButton(QStringLiteral("空き"), Frame3);
    frm13_haka3->setObjectName(QStringLiteral("frm13_haka3"));
    // Gives the marker kind a value from the start; the three options exclude one another because
    // they share the parent Frame3.
    frm13_haka1->setChecked(true);
    // Section and lot are made by this screen and handed in; the other boxes come back in boxes,
    // and the three members below merely point to the same widgets.
    boxes = makePlotBoxes(this, Frame1, frm13_banchi1, frm13_banchi2, WesternCopy::Always);
    frm13_bohyo = boxes.markerName;
    墓地使用料 = boxes.usageFee;
    墓地管理費 = boxes.managementFee;
    frm13_dnknameg = field_style::makeEntryBox(Frame1, QStringLiteral("frm13_dnknameg"), 25, false, 20);
    frm13_biko = field_style::makeEntryBox(Frame1, QStringLiteral("frm13_biko"), 25, false, 25);

    登録 = makeButton(this, QStringLiteral("登録"), QStringLiteral("登録"));
    照会 = makeButton(this, QStringLiteral("照会"), QStringLiteral("照会"));
    更新 = makeButton(this, QStringLiteral("更新"), QStringLiteral("更新"));
    削除 = makeButton(this, QStringLiteral("削除"), QStringLiteral("削除"));
    終了 = makeCloseButton();

    buildLayout();

    onClicked(登録, [this] { RegisterPlot(); });
    onClicked(照会, [this] { LookUpPlot(); });
    onClicked(更新, [this] { UpdatePlot(); });
    onClicked(削除, [this] { ConfirmDeletePlot(); });
}

void お墓新::buildLayout() {
    using field_style::makeLabel;
    auto* options = new QHBoxLayout(Frame3);
    options->addWidget(makeLabel(Frame3, QStringLiteral("墓標")));
    for (QRadioButton* option : {frm13_haka1, frm13_haka2, frm13_haka3}) options->addWidget(option);

    auto* grid = new QGridLayout(Frame1);
    int row = 0;
    // row is captured by reference, so each call fills one grid row and moves on. Frame3 goes in
    // without add and has to advance row itself.
    auto add = [&](const QString& caption, const QList<QWidget*>& widgets) {
        grid->addWidget(makeLabel(Frame1, caption), row, 0);
        auto* line = new QHBoxLayout;
        for (QWidget* w : widgets) line->addWidget(w);
        line->addStretch();
        grid->addLayout(line, row, 1);
        ++row;
    };
    add(QStringLiteral("管理番号"), {frm13_haka_no});
    add(QStringLiteral("番地(区画）"), {frm13_banchi1, makeLabel(Frame1, QStringLiteral("－")), frm13_banchi2});
    grid->addWidget(Frame3, row++, 1, Qt::AlignLeft);
    add(QStringLiteral("墓標名"), {frm13_bohyo});
    add(QStringLiteral("使用料"), {墓地使用料});
    add(QStringLiteral("使用開始"), {boxes.dates[UsageStart]});
    add(QStringLiteral("受領日"), {boxes.dates[UsageReceived]});
    add(QStringLiteral("管理費"), {墓地管理費});
    add(QStringLiteral("受領日"), {boxes.dates[FeeReceived]});
    add(QStringLiteral("次回請求日"), {boxes.dates[NextBilling]});
    add(QStringLiteral("檀家名"), {frm13_dnknameg});
    add(QStringLiteral("備考"), {frm13_biko});

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {登録, 照会, 更新, 削除, 終了}) {
        b->setMinimumSize(90, 30);
        buttons->addWidget(b);
    }

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void お墓新::load() {
    if (HandOverRecord.GraveNo != 0) frm13_haka_no->setText(QString::number(HandOverRecord.GraveNo));
}

void お墓新::loadFromFile() {
    // The date lists are filled before LookUpPlot shows stored dates in them. LookUpPlot reads the
    // number from the box, where load() puts it, so load() has to run first.
    fillPlotDateLists(boxes);
    if (HandOverRecord.GraveNo != 0) LookUpPlot();
}

// A failed look-up changes neither the boxes nor the state. With plot 12 on screen and an unknown
// 99 typed, ScreenGraveNo stays 12 while the box says 99, so 更新 and 削除 refuse.
void お墓新::LookUpPlot() {
    const std::optional<records::GravePlot> found = findPlotOfBox(frm13_haka_no);
    if (!found) {
        exclaim(kNotRegistered);
        return;
    }
    const records::GravePlot& p = *found;
    // Clearing is needed because showPlotDates skips missing dates and a vacant plot sets no name:
    // values of the plot shown before would stay and could be stored by 更新.
    ClearPlotScreen();
    frm13_haka_no->setText(QString::number(p.tblhak_no));
    ScreenGraveNo = HandOverRecord.GraveNo = p.tblhak_no;
    reading_ = p;
    frm13_banchi1->setText(p.tblhak_banchi1);
    frm13_banchi2->setText(p.tblhak_banchi2);
    if (p.tblhak_bohyo_kbn == records::MarkerKind::空) {
        // A vacant plot shows neither marker name nor dates.
        frm13_haka3->setChecked(true);
    } else {
        (p.tblhak_bohyo_kbn == records::MarkerKind::家 ? frm13_haka2 : frm13_haka1)->setChecked(true);
        frm13_bohyo->setText(p.tblhak_bohyo_mei);
        showPlotDates(boxes, p);
    }
    showPlotFees(boxes, p);
    frm13_dnknameg->setText(p.tblhak_dnk_nameg);
    frm13_biko->setText(p.tblhak_biko);
}

// Leaves the number, section, lot and marker kind alone, since LookUpPlot overwrites those in
// every case.
void お墓新::ClearPlotScreen() {
    clearPlotBoxes(boxes);
    frm13_dnknameg->clear();
    frm13_biko->clear();
}

// Judges by the one plot firstPlotAt returns. Register passes when there is none or when it is
// disposed of, so a lot can be given out again; Change passes when there is one, in whatever
// state. For a lot whose first plot is in use, Register gives false and Change true.
bool お墓新::CheckSectionLot(SectionLotMode mode) {
    db::Database db;
    const std::optional<records::GravePlot> first =
        records::firstPlotAt(db, frm13_banchi1->text(), frm13_banchi2->text());
    if (mode == SectionLotMode::Change) return first.has_value();
    return !first || first->tblhak_haiki_kbn == records::DisposalFlag::Disposed;
}

// Called after a passed check as well, which takes away the failing colour left by an earlier
// attempt.
void お墓新::markSectionLot(bool passed) {
    const QColor colour = passed ? field_style::kPassingText : field_style::kFailingText;
    field_style::setTextColour(frm13_banchi1, colour);
    field_style::setTextColour(frm13_banchi2, colour);
    if (!passed) moveToTabFront(frm13_banchi1);
}

// Sets neither number, household nor disposal flag: RegisterPlot adds them for a new plot, and
// UpdatePlot passes the number separately. An unreadable fee would become 0 without a message, so
// ValidatePlotInput has to come first.
records::GravePlot お墓新::plotFromBoxes() const {
    records::GravePlot p;
    readPlotBoxes(boxes, p);
    p.tblhak_dnk_nameg = frm13_dnknameg->text();
    p.tblhak_bohyo_kbn = frm13_haka3->isChecked()   ? records::MarkerKind::空
                         : frm13_haka2->isChecked() ? records::MarkerKind::家
                                                    : records::MarkerKind::個;
    p.tblhak_biko = frm13_biko->text();
    p.tblhak_add_ymd = QDate::currentDate();
    return p;
}

// Each press asks for a number anew, and ScreenGraveNo takes it only on Stored. With plot 12 on
// screen, 13 proposed and a check failing, the box says 13 and ScreenGraveNo 12, so 更新 refuses.
void お墓新::RegisterPlot() {
    HandOverRecord.ErrorReported = QStringLiteral("0");
    HandOverRecord.CheckFailed = QStringLiteral("0");
    const std::optional<qint16> issued = IssueNextNumber(records::CounterName::お墓, kTitle);
    if (!issued) return;
    // The proposed number is shown, but it becomes the screen's own only
    // once its plot is stored: after a stop here it may be another plot's,
    // and 更新 or 削除 must not reach that one.
    frm13_haka_no->setText(QString::number(*issued));
    // false leaves the marker name optional, as the option 空き stands for a plot without one.
    if (!ValidatePlotInput(boxes, false)) {
        exclaim(HandOverRecord.CheckMessage);
        return;
    }
    const bool sectionLotFree = CheckSectionLot(SectionLotMode::Register);
    markSectionLot(sectionLotFree);
    if (!sectionLotFree) {
        HandOverRecord.CheckFailed = QStringLiteral("1");
        exclaim(kSectionLotInUse);
        return;
    }
    if (!ask(kAskRegister)) return;

    records::GravePlot p = plotFromBoxes();
    p.tblhak_no = *issued;
    // The plot is entered without a household, whatever 檀家名 says: that box is stored as text
    // alone.
    p.tblhak_dnk_no = 0;
    p.tblhak_haiki_kbn = records::DisposalFlag::InUse;
    db::Database db;
    switch (records::addIssuedPlot(db, p)) {
        case records::NumberedAdd::Stored:
            ScreenGraveNo = HandOverRecord.GraveNo = *issued;
            // Read back so that later changes are compared with the row as the database holds it,
            // not with the text of the boxes.
            reading_ = records::findPlot(db, *issued);
            exclaim(kStored);
            return;
        case records::NumberedAdd::NumberInUse:
            // The number is another plot's, which this screen never read: it
            // keeps no number of its own, so the guard refuses 更新 and 削除.
            ScreenGraveNo = 0;
            reading_.reset();
            exclaim(kNumberInUse);
            return;
        case records::NumberedAdd::CounterMissing:
            exclaim(kCounterUpdateFailed);
            return;
    }
}

std::optional<qint16> お墓新::guardedNumber() { return GuardedPlotNumber(*this, frm13_haka_no, ScreenGraveNo); }

// An empty number box gets its own message, ahead of the guard, which would report a changed
// number. The guard precedes the checks so that a wrong number is told before any box is marked.
void お墓新::UpdatePlot() {
    if (frm13_haka_no->text().isEmpty()) {
        exclaim(kNumberRequired);
        return;
    }
    const std::optional<qint16> no = guardedNumber();
    if (!no) return;
    if (!ValidatePlotInput(boxes, false)) {
        exclaim(HandOverRecord.CheckMessage);
        return;
    }
    const bool sectionLotKnown = CheckSectionLot(SectionLotMode::Change);
    markSectionLot(sectionLotKnown);
    if (!sectionLotKnown) {
        HandOverRecord.CheckFailed = QStringLiteral("1");
        exclaim(kSectionLotUnknown);
        return;
    }
    if (!ask(kAskChange)) return;
    db::Database db;
    // The result tells three cases apart: stored, row missing, or row no longer as in reading_.
    // Each has its own message, and kStored is shown for the first alone.
    const records::Rewrite result = records::rewriteEnteredPlot(db, *no, reading_, plotFromBoxes());
    exclaim(plotRewriteMessage(result, kStored));
}

// The question is asked in DeletePlotAsked, after the guard, so a wrong number never gets as far
// as the question.
void お墓新::ConfirmDeletePlot() {
    const std::optional<qint16> no = guardedNumber();
    if (!no) return;
    DeletePlotAsked(*this, *no, reading_, kAskDelete);
}
