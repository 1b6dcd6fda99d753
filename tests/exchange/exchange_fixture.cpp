/*
 * Sets up the database rows, exchange files and clicks that the screen tests run on. One fixture
 * registers the exchange screens, the other files a small linked household and registers the
 * remaining screens. Files are encoded to CP932 on the way out and decoded on the way back, so
 * tests handle plain strings. The driving helpers share screen_, so a screen must be opened before
 * a box is typed into, a file picked or a button pressed.
 */
#include "exchange_fixture.h"

#include <exchange_screens.h>
#include <graves_screens.h>
#include <hand_over_record.h>
#include <households_screens.h>
#include <memorial_screens.h>
#include <menu.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

void ExchangeTest::SetUp() {
    DbTest::SetUp();
    registerExchangeScreens();
}

void HouseholdTwelveTest::SetUp() {
    DbTest::SetUp();
    registerAll();
    sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_toshug) "
        "VALUES (12, 0, '山田', 'ヤマダ', '山田一郎')");
    // The member 山田太郎 is not the head 山田一郎, so a test can tell which of the two a screen filled
    // in.
    sql("INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_no2, tblkzk_dnknameg, tblkzk_nameg, tblkzk_namek, "
        "tblkzk_zokugara, tblkzk_seishikbn) VALUES (12, 0, '山田', '山田太郎', 'ヤマダタロウ', '長男', 0)");
    sql("INSERT INTO tbl_kakocho (tblkak_no, tblkak_dnknameg, tblkak_zokunameg, tblkak_kaimyoug) "
        "VALUES (12, '山田', '山田花子', '釋尼某')");
    sql("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_danknameg, tblhoy_zokunameg, tblhoy_kaiki_mei, "
        "tblhoy_kaiki_yymd) VALUES (12, '山田', '山田花子', '1周忌', '2024-03-04')");
    sql("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2, tblhak_dnk_no, tblhak_dnk_nameg, "
        "tblhak_bohyo_kbn, tblhak_bohyo_mei, tblhak_haiki_kbn) VALUES (3, '東', '1', 12, '山田', '家', "
        "'山田家', 0)");
    // Household number 0 with 空 makes plot 5 vacant, while grave 3 above belongs to household 12.
    sql("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2, tblhak_dnk_no, tblhak_bohyo_kbn, "
        "tblhak_haiki_kbn) VALUES (5, '西', '2', 0, '空', 0)");
    sql("INSERT INTO マスタ (マ_区分, マ_NO, マ_名称, マ_略称) VALUES (2, 1, '中央', '中央')");
}

// Static and apart from SetUp, so a test that resets the screens between cases can register them
// again.
void HouseholdTwelveTest::registerAll() {
    registerFoundationScreens();
    registerHouseholdScreens();
    registerMemorialScreens();
    registerGraveScreens();
}

// Sets these three fields only; whatever else the record held stays, so a test needing a blank
// start resets it first.
void HouseholdTwelveTest::handOverHousehold() {
    HandOverRecord.HouseholdNo = 12;
    HandOverRecord.HouseholdName = QStringLiteral("山田");
    HandOverRecord.HouseholdKana = QStringLiteral("ヤマダ");
}

void ExchangeTest::writeFile(const QString& name, const std::vector<QStringList>& records) const {
    QString text;
    for (const QStringList& r : records) text += files::csvLine(r);
    writeBytes(name, files::encodeCp932(text));
}

void ExchangeTest::writeBytes(const QString& name, const QByteArray& bytes) const {
    QFile f(QDir(dir()).absoluteFilePath(name));
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray ExchangeTest::bytesOf(const QString& name) const {
    // The marker text keeps a file that was never written distinct from an empty one.
    return files::readWholeFile(QDir(dir()).absoluteFilePath(name)).value_or(QByteArray("<no file>"));
}

std::vector<QStringList> ExchangeTest::linesOf(const QString& name) const {
    std::vector<QStringList> out;
    const QString text = files::decodeCp932(bytesOf(name));
    // Lines are cut before the quotes are parsed, so this suits records whose values hold no CRLF;
    // blank lines yield no record.
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // A reader for each line keeps a short record from drawing values out of the next one.
        files::CsvReader reader(files::encodeCp932(line));
        out.push_back(reader.readRecord(100));
    }
    return out;
}

screens::Screen* ExchangeTest::open(const QString& screen) {
    screen_ = screens::ScreenRegistry::instance().open(screen);
    return screen_;
}

void ExchangeTest::name(const QString& box, const QString& text) {
    auto* edit = screen_->findChild<QLineEdit*>(box);
    ASSERT_NE(edit, nullptr) << box.toStdString();
    edit->clear();
    typeInto(edit, text);
}

void ExchangeTest::pick(const QString& list, const QString& file) {
    auto* files = screen_->findChild<QListWidget*>(list);
    ASSERT_NE(files, nullptr) << list.toStdString();
    const QList<QListWidgetItem*> found = files->findItems(file, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << file.toStdString();
    // The click goes to viewport coordinates, so the row must be scrolled into view first.
    files->scrollToItem(found.first());
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found.first()).center());
}

void ExchangeTest::check(const QString& option) {
    auto* box = screen_->findChild<QCheckBox*>(option);
    ASSERT_NE(box, nullptr) << option.toStdString();
    // A click toggles, so checking the same option twice unticks it.
    box->click();
}

void ExchangeTest::run() { screen_->findChild<QPushButton*>(QStringLiteral("確定"))->click(); }

void ExchangeTest::closeScreen() {
    screen_->findChild<QPushButton*>(QStringLiteral("終了"))->click();
    // Events the close has posted are handled before the pointer is dropped.
    QApplication::processEvents();
    screen_ = nullptr;
}

QStringList ExchangeTest::texts() const {
    const std::vector<QString> t = messages_.texts();
    return QStringList(t.begin(), t.end());
}

// The number runs through the names too: household(12) gives 檀家12 and ダンカ12. Positions count from
// one, so set(7, text) replaces the postal code at v[6].
Values household(int no) {
    return Values{{QString::number(no), "0", QString("檀家%1").arg(no), QString("ダンカ%1").arg(no), "1", "檀家",
                   "100-0001", "東京都千代田区", "丸の内1-1", "03-1234-5678", "", "", "当主", "トウシュ", "1", "境内",
                   ""}};
}

// A vacant plot, also 17 values long, with section and lot as values 1 and 2.
Values grave(const QString& section, const QString& lot) {
    return Values{{section, lot, "0", "", "", "", "空", "", "", "0", "", "0", "", "", "0", "", ""}};
}
