/*
 * Looks up, registers, changes and deletes eras, with the era name as the key and a start and end
 * year as its data. The two lookups fill the boxes and keep the era they read in shown_. A change
 * or delete passes that copy along if the name still matches, so the records functions can compare
 * it with the stored row. Field checks go through check_, whose run has to be started before a box
 * is failed; the successful paths of register and change check both years before asking the user.
 */
#include "era_screen.h"

#include <database/database.h>
#include <eras.h>
#include <record_values.h>
#include <widgets/field_style.h>

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kYearMessage = QStringLiteral("入力された西暦年を確認して下さい。");
const QString kNotRegistered = QStringLiteral("年号が登録されていません。確認して下さい。");
const QString kNoEra = QStringLiteral("該当する年号がありません。確認して下さい。");

// A year box holds a whole number that fits 16 bits, or no year at all.
std::optional<qint16> yearIn(const QLineEdit* box) { return records::toInt16(box->text()); }

// The width is that of five digits in the box's own font plus 16 pixels, so a four-digit year fits
// with room to spare.
QLineEdit* yearBox(QWidget* parent, const QString& name) {
    QLineEdit* box = field_style::makeEntryBox(parent, name, 0, true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFixedWidth(QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("00000")) + 16);
    return box;
}

QPushButton* button(QWidget* parent, const QString& caption) {
    QPushButton* b = field_style::makeButton(parent, caption, caption);
    b->setMinimumSize(90, 30);
    return b;
}

}  // namespace

年号登::年号登() : Screen(QStringLiteral("年号登"), QStringLiteral("年号登録")) {
    Label1 = field_style::makeLabel(this, QStringLiteral("年号名"), QStringLiteral("Label1"));
    Label2 = field_style::makeLabel(this, QStringLiteral("西暦(開始年)"), QStringLiteral("Label2"));
    Label3 = field_style::makeLabel(this, QStringLiteral("      (終了年)"), QStringLiteral("Label3"));
    fnen_nengo = field_style::makeEntryBox(this, QStringLiteral("fnen_nengo"), 0, false);
    fnen_nengo->setFixedWidth(QFontMetrics(fnen_nengo->font()).horizontalAdvance(QString(8, QChar(0x3042))) + 12);
    fnen_snen = yearBox(this, QStringLiteral("fnen_snen"));
    field_style::limitTyping(fnen_snen, 4);
    fnen_enen = yearBox(this, QStringLiteral("fnen_enen"));
    西暦照会 = button(this, QStringLiteral("西暦照会"));
    年号照会 = button(this, QStringLiteral("年号照会"));
    登録 = button(this, QStringLiteral("登録"));
    更新 = button(this, QStringLiteral("更新"));
    削除 = button(this, QStringLiteral("削除"));
    終了 = makeCloseButton();
    終了->setMinimumSize(90, 30);

    auto* boxes = new QGridLayout;
    boxes->addWidget(Label1, 0, 0);
    boxes->addWidget(fnen_nengo, 0, 1, Qt::AlignLeft);
    boxes->addWidget(西暦照会, 0, 2);
    boxes->addWidget(Label2, 1, 0);
    boxes->addWidget(fnen_snen, 1, 1, Qt::AlignLeft);
    boxes->addWidget(年号照会, 1, 2);
    boxes->addWidget(Label3, 2, 0);
    boxes->addWidget(fnen_enen, 2, 1, Qt::AlignLeft);
    boxes->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {登録, 更新, 削除, 終了}) buttons->addWidget(b);
    buttons->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(boxes);
    outer->addSpacing(12);
    outer->addLayout(buttons);

    // The tab order is set apart from the layout: the three boxes come first, then the lookup by
    // year, while the lookup by name is last although it stands beside the first box.
    setTabChain({fnen_nengo, fnen_snen, fnen_enen, 年号照会, 登録, 更新, 終了, 削除, 西暦照会});

    onClicked(西暦照会, [this] { lookUpYears(); });
    onClicked(年号照会, [this] { lookUpEra(); });
    onClicked(登録, [this] { registerEra(); });
    onClicked(更新, [this] { changeEra(); });
    onClicked(削除, [this] { deleteEra(); });
}

// FailField returns true for the failure that is to be announced, so a run in which both years
// fail shows one message while both boxes are coloured.
void 年号登::failBox(QLineEdit* box, const QString& message) {
    if (check_.FailField(box, message)) exclaim(message);
}

// Needs a run already started by the caller. Both boxes are checked even if the first fails, so
// that each gets its colour.
void 年号登::CheckYears() {
    const std::optional<qint16> start = yearIn(fnen_snen);
    if (start && *start >= kFirstYear && *start <= kLastYear)
        check_.PassField(fnen_snen);
    else
        failBox(fnen_snen, kYearMessage);
    const std::optional<qint16> end = yearIn(fnen_enen);
    // The end is compared with the start whenever the start can be read: with 1989 as start, 1989
    // passes and 1988 fails. No lower limit is needed, because an end at or after a valid start is
    // at least 1500, and an unreadable start has already failed the run.
    if (end && *end <= kLastYear && (!start || *end >= *start))
        check_.PassField(fnen_enen);
    else
        failBox(fnen_enen, kYearMessage);
}

// Uses no field check, so no box changes colour. When the name is unknown, the year boxes and
// shown_ keep what they held.
void 年号登::lookUpYears() {
    db::Database database;
    EraFound = 0;
    const std::optional<records::EraEntry> era = records::findEraByName(database, fnen_nengo->text());
    if (!era) {
        exclaim(kNotRegistered);
        return;
    }
    EraFound = 1;
    shown_ = era;
    fnen_snen->setText(QString::number(era->tblnen_snen));
    fnen_enen->setText(QString::number(era->tblnen_enen));
}

void 年号登::lookUpEra() {
    db::Database database;
    const std::optional<qint16> year = yearIn(fnen_snen);
    if (!year) {
        // The run is started just for this failure, so that failBox treats it as the first one and
        // shows its message.
        check_.start();
        failBox(fnen_snen, kYearMessage);
        return;
    }
    EraFound = 0;
    YearTyped = *year;
    // The walk of the era calendar: the era that covers the year, a
    // change-over year going to the later era and a year in a gap to the
    // next one; a year after the last era is covered by none.
    const std::optional<records::EraEntry> era = records::eraOfYear(database, YearTyped);
    // With no era at all, the boxes keep their text and just the year is coloured. The colour is
    // set directly, as no check run is going on here.
    if (!era) {
        exclaim(kNoEra);
        field_style::setTextColour(fnen_snen, field_style::kDarkRedText);
        return;
    }
    // The end year alone is compared. For a typed 1950 in a gap before an era of 1960 to 1970,
    // 1970 is late enough, so that era is shown and the start box changes from 1950 to 1960.
    if (era->tblnen_enen >= YearTyped) {
        EraFound = 1;
        shown_ = era;
        fnen_nengo->setText(era->tblnen_nengo);
        fnen_snen->setText(QString::number(era->tblnen_snen));
        fnen_enen->setText(QString::number(era->tblnen_enen));
        field_style::setTextColour(fnen_snen, field_style::kPassingText);
        return;
    }
    // Reached when the era handed back ended before the typed year, for example an end of 2019
    // against 2020. The name and end year are cleared so that they are not taken for a match, and
    // the typed year stays.
    exclaim(kNoEra);
    field_style::setTextColour(fnen_snen, field_style::kDarkRedText);
    fnen_nengo->clear();
    fnen_snen->setText(QString::number(YearTyped));
    fnen_enen->clear();
}

void 年号登::registerEra() {
    db::Database database;
    check_.start();
    const QString name = fnen_nengo->text();
    if (name.isEmpty()) {
        failBox(fnen_nengo, QStringLiteral("年号を入力して下さい。"));
        return;
    }
    // Passing the box first clears the mark of an earlier run; the duplicate test below can then
    // fail it again. A duplicate does not stop the year checks, so wrong years are coloured in the
    // same run.
    check_.PassField(fnen_nengo);
    if (records::findEraByName(database, name))
        failBox(fnen_nengo, QStringLiteral("この年号はすでに登録されています。確認して下さい。"));
    CheckYears();
    if (check_.failed()) return;
    if (!ask(QStringLiteral("入力ﾃﾞｰﾀで登録します。内容を確認して下さい。"))) return;
    records::EraEntry era;
    era.tblnen_nengo = name;
    // Both dereferences rest on CheckYears having read these boxes without a failure.
    era.tblnen_snen = *yearIn(fnen_snen);
    era.tblnen_enen = *yearIn(fnen_enen);
    records::addEra(database, era);
    // Lets a change or delete that follows directly use the new era as its reading, without a
    // lookup in between.
    shown_ = era;
    exclaim(QStringLiteral("指定された年号は登録されました。"));
}

// The name selects the row and the years are what changes, so an era cannot be renamed here:
// another name typed in selects another era or none.
void 年号登::changeEra() {
    db::Database database;
    check_.start();
    EraFound = 0;
    const QString name = fnen_nengo->text();
    if (!records::findEraByName(database, name)) {
        exclaim(kNotRegistered);
        return;
    }
    EraFound = 1;
    CheckYears();
    if (check_.failed()) return;
    if (!ask(QStringLiteral("入力ﾃﾞｰﾀで更新します。内容を確認して下さい。"))) return;
    // The era's own row is changed, never deleted and added again, so that
    // a failure on the way leaves the era as it was.
    records::EraEntry era;
    era.tblnen_nengo = name;
    era.tblnen_snen = *yearIn(fnen_snen);
    era.tblnen_enen = *yearIn(fnen_enen);
    // Empty when the name was typed without a lookup. The call takes it as a changeable variable,
    // and shown_ takes over whatever it holds after a success; a refusal leaves shown_ as it was.
    std::optional<records::EraEntry> reading = shownAs(name);
    if (const auto refused = records::refusalOf(records::changeEraYears(database, era, reading), kNotRegistered)) {
        exclaim(*refused);
        return;
    }
    shown_ = reading;
    exclaim(QStringLiteral("指定された年号は更新されました。"));
}

// After looking up one era and typing another name over it, the result is empty. Handing over the
// old copy would compare the row with a different era's years.
std::optional<records::EraEntry> 年号登::shownAs(const QString& name) const {
    // A name typed over the one shown names an era this screen never read.
    return shown_ && shown_->tblnen_nengo == name ? shown_ : std::nullopt;
}

void 年号登::deleteEra() {
    db::Database database;
    const QString name = fnen_nengo->text();
    // Looked up before the question, so the user is not asked to confirm deleting an era that is
    // not there. The result of the delete is still tested, since the row can change while the
    // question is open.
    if (!records::findEraByName(database, name)) {
        exclaim(kNotRegistered);
        return;
    }
    if (!ask(QStringLiteral("登録内容を削除します。内容を確認して下さい。"))) return;
    if (const auto refused = records::refusalOf(records::removeEra(database, name, shownAs(name)), kNotRegistered)) {
        exclaim(*refused);
        return;
    }
    // The copy no longer matches any stored row, so it must not serve a later change or delete.
    // The boxes keep their text, and the same era can be registered again from them.
    shown_.reset();
    exclaim(QStringLiteral("指定された年号は削除されました。"));
}
