/*
 * Shared ground for the tests of the grave screens. PlotRow describes a row through chained calls,
 * addPlot and addHousehold store rows, and GraveTest opens a screen by name and works its controls
 * by their object names. open() keeps the screen in screen_, which the member helpers such as
 * text(), set() and click() need, so it has to come before them. The static helpers take the
 * screen as an argument instead and so also work on a picker opened on top. StubScreen replaces
 * screens opened from the tested one and records in seen_ what they were handed.
 */
#pragma once

#include <database/database.h>
#include <graves_screens.h>
#include <hand_over_record.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTableWidget>
#include <QTest>
#include <optional>

#include "test_support.h"

// A plot row as a fixture writes it; a date without a value stays NULL.
struct PlotRow {
    int no = 1;
    QString section = QStringLiteral("東");
    QString lot = QStringLiteral("1");
    // 0 means that the plot is tied to no household.
    int household = 0;
    QString householdClass;
    QString householdName;
    QString householdKana;
    QString kind = QStringLiteral("家");
    QString marker;
    std::optional<QDate> usageStart;
    // 0 and no value are different cases: std::nullopt is stored as NULL, which the section list
    // shows as a blank where 0 shows "0".
    std::optional<qint64> usageFee = 0;
    std::optional<QDate> usageReceived;
    std::optional<qint64> managementFee = 0;
    std::optional<QDate> feeReceived;
    std::optional<QDate> nextBilling;
    // Kept apart from disposedOn so that a row can hold a date without the flag, as a plot taken
    // back into use does.
    int disposed = 0;
    std::optional<QDate> disposedOn;
    QString remarks;

    PlotRow& at(const QString& s, const QString& l) {
        section = s;
        lot = l;
        return *this;
    }
    // Class and kana are fixed whatever the name: of(8, "鈴木") still carries the kana ヤマダ. A test
    // that needs matching household data has to take it from addHousehold.
    PlotRow& of(int h, const QString& name = QStringLiteral("山田")) {
        household = h;
        householdName = name;
        householdClass = QStringLiteral("檀家");
        householdKana = QStringLiteral("ヤマダ");
        return *this;
    }
    // Without a second argument the kind goes back to 家, even if it was set before.
    PlotRow& marked(const QString& name, const QString& k = QStringLiteral("家")) {
        marker = name;
        kind = k;
        return *this;
    }
    PlotRow& billed(const QDate& d) {
        nextBilling = d;
        return *this;
    }
    // Sets flag and date together but leaves the household alone, so a plot given one by of()
    // stays tied.
    PlotRow& disposedOf(const QDate& d) {
        disposed = 1;
        disposedOn = d;
        return *this;
    }
};
// Starts a row that is valid as it stands: section 東, lot 1, kind 家, no household, both fees 0 and
// no dates.
inline PlotRow plot(int no) {
    PlotRow p;
    p.no = no;
    return p;
}

// Stands in for a screen the tested one opens modally: it keeps the
// hand-over record as its load saw it, runs `act` and closes.
struct StubScreen : screens::Screen {
    StubScreen(const QString& name, std::vector<HandOverRecordFields>& seen, std::function<void()> act = {})
        : Screen(name, name), seen_(seen), act_(std::move(act)) {}
    void load() override {
        // Copied before `act` runs, since both `act` and the opener may alter the shared record
        // afterwards.
        seen_.push_back(HandOverRecord);
        if (act_) act_();
        closeScreen();
    }
    std::vector<HandOverRecordFields>& seen_;
    std::function<void()> act_;
};

class GraveTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The record is global and outlives a single test, so it is emptied here, the picked
        // number included; otherwise a pick from an earlier test could reach this one.
        ResetHandOverRecord();
        HandOverRecord.PickedGraveNo = 0;
        registerGraveScreens();
    }

    void addPlot(const PlotRow& p) {
        // An empty QVariant is bound as NULL, which keeps "no date" apart from any stored date.
        auto date = [](const std::optional<QDate>& d) { return d ? QVariant(d->toString(Qt::ISODate)) : QVariant(); };
        auto fee = [](const std::optional<qint64>& f) { return f ? QVariant(*f) : QVariant(); };
        db::Database db;
        // The values have to follow the column order. The last bound one, the index, is the first
        // character of the kana: ヤマダ gives ヤ and an empty kana stays empty. The date added is
        // constant, so a test can tell whether a change touched it.
        db.execute(
            QStringLiteral("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2, tblhak_dnk_no, "
                           "tblhak_dnk_kbn, tblhak_dnk_nameg, tblhak_dnk_namek, tblhak_bohyo_kbn, tblhak_bohyo_mei, "
                           "tblhak_shiyo_stymd, tblhak_shiyo_ryokin, tblhak_shiyo_jrymd, tblhak_kanri_ryokin, "
                           "tblhak_kanri_jrymd, tblhak_kanri_nxymd, tblhak_haiki_kbn, tblhak_haiki_ymd, tblhak_biko, "
                           "tblhak_kanaidx, tblhak_add_ymd) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2001-01-01')"),
            {p.no, p.section, p.lot, p.household, p.householdClass, p.householdName, p.householdKana, p.kind, p.marker,
             date(p.usageStart), fee(p.usageFee), date(p.usageReceived), fee(p.managementFee), date(p.feeReceived),
             date(p.nextBilling), p.disposed, date(p.disposedOn), p.remarks, p.householdKana.left(1)});
    }
    void addHousehold(int no, const QString& name, const QString& kana = QStringLiteral("ヤマダ"),
                      const QString& householdClass = QStringLiteral("檀家")) {
        // The head's name is the family name plus 一郎, so 山田 becomes 山田一郎. Address, telephone and
        // remarks are the same for every household.
        db::Database db;
        db.execute(QStringLiteral("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, "
                                  "tbldnk_dnkkbn, tbldnk_toshug, tbldnk_toshuk, tbldnk_yubin, tbldnk_jyusho1, "
                                  "tbldnk_jyusho2, tbldnk_tel, tbldnk_bikou) "
                                  "VALUES (?, 0, ?, ?, ?, ?, 'トウシュ', '100-0001', '住所一', '住所二', "
                                  "'03-1111-2222', '家の備考')"),
                   {no, name, kana, householdClass, name + QStringLiteral("一郎")});
    }
    // Deletes before inserting so that one row holds the count, whether or not one was there.
    void setCounter(int last) {
        sql(QStringLiteral("DELETE FROM tbl_hatsuban WHERE tblno_key2 = 'お墓'"));
        sql(QStringLiteral("INSERT INTO tbl_hatsuban (tblno_key1, tblno_key2, tblno_sumino, tblno_edano) "
                           "VALUES (0, 'お墓', %1, 0)")
                .arg(last));
    }
    QVariant counter() {
        return scalar(QStringLiteral("SELECT tblno_sumino FROM tbl_hatsuban WHERE tblno_key2 = 'お墓'"));
    }
    // One field of plot `no`.
    QVariant field(int no, const QString& name) {
        // A column name cannot be bound as a parameter, so it is put into the statement as text.
        return scalar(QStringLiteral("SELECT %1 FROM tbl_ohaka WHERE tblhak_no = %2").arg(name).arg(no));
    }
    int plotCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_ohaka")).toInt(); }

    // The screen opened by name (without waiting) and its controls.
    screens::Screen* open(const QString& name) {
        // Each call replaces screen_, so the named helpers follow the screen opened last.
        screen_ = screens::ScreenRegistry::instance().open(name);
        return screen_;
    }
    template <class W = QLineEdit>
    W* child(const QString& name) const {
        // Matches both object name and widget type, at any depth. A miss is reported with the
        // name, without which the failure would be hard to place.
        W* w = screen_->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* box(const QString& name) const { return child<QLineEdit>(name); }
    QString text(const QString& name) const { return box(name)->text(); }
    // Sets the text from code, so it also works on read-only boxes and sends textChanged but not
    // textEdited.
    void set(const QString& name, const QString& value) const { box(name)->setText(value); }
    void click(const QString& name) const {
        // click() runs the connected slots before it returns, so messages and modal screens are
        // finished by the next line. A disabled button does nothing.
        if (QPushButton* b = child<QPushButton>(name)) b->click();
    }
    bool checked(const QString& name) const { return child<QRadioButton>(name)->isChecked(); }
    // Types an era date into the entry whose names begin with `prefix`.
    void typeDate(const QString& prefix, const QString& era, int year, int month, int day) const {
        // The object names are prefix plus part: 次回 reaches 次回年号, 次回年, 次回月 and 次回日.
        child<QComboBox>(prefix + QStringLiteral("年号"))->setEditText(era);
        child<QComboBox>(prefix + QStringLiteral("年"))->setEditText(QString::number(year));
        child<QComboBox>(prefix + QStringLiteral("月"))->setEditText(QString::number(month));
        child<QComboBox>(prefix + QStringLiteral("日"))->setEditText(QString::number(day));
    }
    // Gives five texts: era, year, month, day and the western date from the box ending in YMD.
    QStringList dateTexts(const QString& prefix) const {
        QStringList out;
        for (const char* part : {"年号", "年", "月", "日"})
            out << child<QComboBox>(prefix + QString::fromUtf8(part))->currentText();
        out << text(prefix + QStringLiteral("YMD"));
        return out;
    }
    std::vector<QString> texts() const { return messages_.texts(); }

    // The list grid frm21_tbl of a screen (the open one by default).
    static widgets::ResultGrid* gridOf(const screens::Screen* s) {
        // The cast is unchecked, so this suits only screens whose frm21_tbl really is a
        // ResultGrid.
        return static_cast<widgets::ResultGrid*>(s->findChild<QWidget*>(QStringLiteral("frm21_tbl")));
    }
    // The texts of one column over the data rows that hold a number in column 0.
    static QStringList columnOf(const screens::Screen* s, int column) {
        widgets::ResultGrid* grid = gridOf(s);
        QStringList out;
        // Row 0 holds the headings and a short page ends in blank rows; both are left out. Entry 0
        // of the result is therefore grid row 1.
        for (int r = 1; r < grid->rows(); ++r)
            if (!grid->text(r, 0).isEmpty()) out << grid->text(r, column);
        return out;
    }
    // Clicks grid row `row` (1 = the first data row) as the user does.
    static void clickRow(const screens::Screen* s, int row) {
        QTableWidget* view = gridOf(s)->view();
        // The table view does not count the heading row, hence row - 1. The row may be a blank one
        // below the data, which tests use to provoke the out-of-range message.
        QTableWidgetItem* item = view->item(row - 1, 0);
        // visualItemRect() gives viewport coordinates, so a row scrolled out of sight would put
        // the click outside the viewport.
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
    }
    static void clickIn(const screens::Screen* s, const QString& button) {
        QPushButton* b = s->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button.toStdString();
        b->click();
    }
    // Picks a section from frm21_block's list as the user does.
    static void chooseSection(const screens::Screen* s, const QString& section) {
        auto* block = s->findChild<QComboBox*>(QStringLiteral("frm21_block"));
        ASSERT_NE(block, nullptr);
        // findText() gives -1 for a section that is not offered, and the assertion stops there.
        const int i = block->findText(section);
        ASSERT_GE(i, 0) << section.toStdString();
        block->setCurrentIndex(i);
        // setCurrentIndex() does not send activated, which Qt keeps for choices made by the user,
        // so it is sent by hand. It also fires when the same section is chosen again.
        emit block->activated(i);
    }

    // Registers stand-ins for screens the tested one opens.
    void stub(const QString& name, std::function<void()> act = {}) {
        // Runs later, when a button opens the screen, so `name` and `act` are captured by value.
        screens::ScreenRegistry::instance().add(name, [this, name, act] { return new StubScreen(name, seen_, act); });
    }

    screens::Screen* screen_ = nullptr;
    std::vector<HandOverRecordFields> seen_;  // by the stand-ins, in order
};

// Readable failure output.
inline std::string utf8(const std::vector<QString>& values) {
    // One text per line, to be streamed after a failed comparison of messages.
    QStringList l(values.begin(), values.end());
    return l.join(QLatin1Char('\n')).toStdString();
}
