/*
 * Drives the exchange screens through their widgets' object names and reads and writes CP932 files
 * in the test's folder. open keeps the screen in screen_, and name, pick, check, run and
 * closeScreen act on it, so open has to come first, and again after closeScreen. household and
 * grave build records of 17 values each.
 */
#include "exchange_fixture.h"

#include <exchange_screens.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

void ExchangeTest::SetUp() {
    DbTest::SetUp();
    registerExchangeScreens();
}

void ExchangeTest::writeFile(const QString& name, const std::vector<QStringList>& records) const {
    QString text;
    for (const QStringList& r : records) text += files::csvLine(r);
    writeBytes(name, files::encodeCp932(text));
}

void ExchangeTest::writeBytes(const QString& name, const QByteArray& bytes) const {
    QFile f(QDir(dir()).absoluteFilePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray ExchangeTest::bytesOf(const QString& name) const {
    // A file that does not exist reads as this text, so a comparison fails with a readable cause.
    return files::readWholeFile(QDir(dir()).absoluteFilePath(name)).value_or(QByteArray("<no file>"));
}

// Lines are split before the quotes are looked at, so this suits only files whose values hold no
// CR LF. Each line is encoded again because the reader is given CP932 bytes.
std::vector<QStringList> ExchangeTest::linesOf(const QString& name) const {
    std::vector<QStringList> out;
    const QString text = files::decodeCp932(bytesOf(name));
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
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
    // Cleared first so that the text replaces an earlier name; an empty text leaves the box empty.
    edit->clear();
    typeInto(edit, text);
}

void ExchangeTest::pick(const QString& list, const QString& file) {
    auto* files = screen_->findChild<QListWidget*>(list);
    ASSERT_NE(files, nullptr) << list.toStdString();
    const QList<QListWidgetItem*> found = files->findItems(file, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << file.toStdString();
    // The click goes to a position inside the viewport, so the item must be scrolled into view
    // before its rectangle is taken.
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
    // Events queued by the click are handled before the pointer is dropped.
    QApplication::processEvents();
    screen_ = nullptr;
}

QStringList ExchangeTest::texts() const {
    const std::vector<QString> t = messages_.texts();
    return QStringList(t.begin(), t.end());
}

Values household(int no) {
    return Values{{QString::number(no), "0", QString("檀家%1").arg(no), QString("ダンカ%1").arg(no), "1", "檀家",
                   "100-0001", "東京都千代田区", "丸の内1-1", "03-1234-5678", "", "", "当主", "トウシュ", "1", "境内",
                   ""}};
}

Values grave(const QString& section, const QString& lot) {
    return Values{{section, lot, "0", "", "", "", "空", "", "", "0", "", "0", "", "", "0", "", ""}};
}
