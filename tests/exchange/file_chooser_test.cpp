/*
 * Drives the file chooser panels of the household and grave exchange screens as a user would,
 * through named widgets found under screen_. The fixture's helpers click and type on the open
 * screen, and the tests then read back the file lists, the name box, the panel's folder and the
 * messages shown. A screen must be open before a helper looks for its widgets. The closing test
 * starts from the menu screen instead and follows its buttons to the exchange screens.
 */
#include <database/database.h>
#include <file_chooser_panel.h>
#include <files/file_lists.h>
#include <menu.h>

#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include "exchange_fixture.h"

namespace {

class FileChooserTest : public ImportTest {
protected:
    // Looks the panel up by its object name, such as "INFrame" or "OUTFrame"; the result is null
    // when the open screen has no such panel.
    FileChooserPanel* panel(const QString& frame) { return screen_->findChild<FileChooserPanel*>(frame); }
    // Opens a folder of the folder list as the user does, by double click.
    void openFolder(const QString& list, const QString& folder) {
        auto* dirs = screen_->findChild<QListWidget*>(list);
        ASSERT_NE(dirs, nullptr);
        QListWidgetItem* found = nullptr;
        // Names are compared trimmed, so blanks around an entry's text do not matter.
        for (int i = 0; i < dirs->count(); ++i)
            if (dirs->item(i)->text().trimmed() == folder) found = dirs->item(i);
        ASSERT_NE(found, nullptr) << folder.toStdString();
        // Clicks go to viewport coordinates, so the entry must be scrolled into view before its
        // rectangle is taken; otherwise the centre could lie outside the visible list.
        dirs->scrollToItem(found);
        const QPoint at = dirs->visualItemRect(found).center();
        QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, at);
    }
    QStringList filesShown(const QString& list) {
        auto* files = screen_->findChild<QListWidget*>(list);
        QStringList names;
        for (int i = 0; i < files->count(); ++i) names << files->item(i)->text();
        return names;
    }
    void makeFolder(const QString& name) { ASSERT_TRUE(QDir(dir()).mkpath(name)); }
};

TEST_F(FileChooserTest, EveryPanelStartsInTheProgramsFolderWithAnEmptyName) {
    writeBytes("a.csv", "");
    open("檀家一括");
    for (const char* frame : {"INFrame", "OUTFrame"}) {
        ASSERT_NE(panel(frame), nullptr);
        // The folder is compared in canonical form, so a test directory reached through a symbolic
        // link still matches.
        EXPECT_EQ(panel(frame)->folder(), QDir(dir()).canonicalPath());
        EXPECT_TRUE(panel(frame)->fileName().isEmpty());
    }
    EXPECT_TRUE(filesShown("INFile").contains("a.csv"));
    EXPECT_TRUE(filesShown("OUTFile").contains("Vesmora.mdb"));
}

TEST_F(FileChooserTest, APickedNameGoesInWholeButTypingStopsAtTen) {
    writeBytes("a-very-long-name.csv", "");
    open("檀家出力");
    pick("OUTFile", "a-very-long-name.csv");
    auto* box = screen_->findChild<QLineEdit*>("出力File");
    EXPECT_EQ(box->text(), "a-very-long-name.csv");
    // The long name can still be shortened.
    box->setFocus();
    // Moves the cursor to the end without selecting; with a selection the backspace would delete
    // the selected text instead of one character.
    box->end(false);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "a-very-long-name.cs");
    // Of these 13 typed characters ten are kept, whereas the picked name of 20 characters went in
    // whole.
    name("出力File", "0123456789abc");
    EXPECT_EQ(box->text(), "0123456789");
}

TEST_F(FileChooserTest, InputAndOutputFoldersAreTheirOwnAndTheDatabaseStays) {
    makeFolder("in");
    makeFolder("out");
    writeFile("in/h.csv", {household(1)});
    // Taken before any folder is opened, to show later that browsing does not move the database
    // along.
    const QString database = db::Database::filePath();
    open("檀家一括");
    openFolder("INDir", "in");
    pick("INFile", "h.csv");
    openFolder("OUTDir", "out");
    name("出力File", "err.csv");
    check("入力");
    check("エラー");
    run();
    EXPECT_EQ(texts(), QStringList({"檀家さん 1 件を登録しました"}));
    EXPECT_TRUE(QFileInfo::exists(dir() + "/out/err.csv"));
    EXPECT_FALSE(QFileInfo::exists(dir() + "/in/err.csv"));
    EXPECT_EQ(db::Database::filePath(), database);
    EXPECT_EQ(scalar("SELECT tbldnk_nameg FROM tbl_danka").toString(), "檀家1");

    // Another exchange screen opened afterwards starts again in the program's
    // folder and works on the same database file.
    open("檀家出力");
    EXPECT_EQ(panel("OUTFrame")->folder(), QDir(dir()).canonicalPath());
    name("出力File", "all.csv");
    run();
    EXPECT_EQ(texts().last(), "檀家さん 1 件を出力しました");
    EXPECT_TRUE(QFileInfo::exists(dir() + "/all.csv"));
}

TEST_F(FileChooserTest, TheHouseholdExportListsOnlyCsvFilesOnceAFolderIsChosen) {
    makeFolder("sub");
    for (const char* f : {"a.csv", "b.txt", "sub/c.CSV", "sub/d.txt"}) writeBytes(f, "");
    open("檀家出力");
    EXPECT_TRUE(filesShown("OUTFile").contains("b.txt"));
    openFolder("OUTDir", "sub");
    // The capital extension in c.CSV shows that the filter ignores case; d.txt is left out here
    // but listed by the grave export below.
    EXPECT_EQ(filesShown("OUTFile"), QStringList({"c.CSV"}));
    closeScreen();
    open("お墓出力");
    openFolder("OUTDir", "sub");
    EXPECT_EQ(filesShown("OUTFile"), QStringList({"c.CSV", "d.txt"}));
}

TEST_F(FileChooserTest, AnUnreadableDriveIsReportedAndNothingChanges) {
    open("お墓一括");
    auto* drives = screen_->findChild<QComboBox*>("INDrive");
    ASSERT_NE(drives, nullptr);
    const QString before = drives->currentText();
    // A drive whose medium is gone.
    drives->addItem(dir() + "/unplugged");
    drives->setCurrentIndex(drives->count() - 1);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // test emits it to make the panel react.
    emit drives->activated(drives->count() - 1);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].kind, messages::Kind::Plain);
    EXPECT_EQ(messages_.shown()[0].title, "お墓一括登録");
    EXPECT_EQ(messages_.shown()[0].text, "無効なdriveを指定しています");
    EXPECT_EQ(drives->currentText(), before);
    EXPECT_EQ(panel("INFrame")->folder(), QDir(dir()).canonicalPath());
}

TEST_F(FileChooserTest, ChoosingADriveShowsItsFolder) {
    open("お墓出力");
    auto* drives = screen_->findChild<QComboBox*>("OUTDrive");
    const int root = drives->findText("/");
    // findText gives -1 when no entry matches, so the test stops here on a system without a "/"
    // drive.
    ASSERT_GE(root, 0);
    drives->setCurrentIndex(root);
    emit drives->activated(root);
    EXPECT_TRUE(messages_.shown().empty());
    // The root drive was last shown at the program's folder, unless that
    // folder lies on a drive of its own.
    const QString expected = files::driveOf(dir(), files::drives()) == "/" ? QDir(dir()).canonicalPath() : "/";
    EXPECT_EQ(panel("OUTFrame")->folder(), expected);
}

}  // namespace

namespace {

TEST_F(FileChooserTest, TheMenusFourExchangeButtonsOpenTheirScreens) {
    // The screens are registered first, since the menu is opened by name from the registry.
    registerFoundationScreens();
    screens::Screen* menu = screens::ScreenRegistry::instance().open("メニュー");
    ASSERT_NE(menu, nullptr);
    const std::vector<std::pair<const char*, const char*>> buttons = {{"檀家一括登録", "檀家一括登録"},
                                                                      {"檀家一括出力", "檀家出力"},
                                                                      {"お墓一括登録", "お墓一括登録"},
                                                                      {"お墓一括出力", "お墓出力"}};
    for (const auto& [button, caption] : buttons) {
        auto* b = menu->findChild<QPushButton*>(QString::fromUtf8(button));
        ASSERT_NE(b, nullptr) << button;
        EXPECT_TRUE(b->isEnabled()) << button;
        b->click();
        // The button's "opens" property holds the name under which the registry knows the screen,
        // so the test need not repeat that name.
        screens::Screen* opened = screens::ScreenRegistry::instance().find(b->property("opens").toString());
        ASSERT_NE(opened, nullptr) << button;
        EXPECT_EQ(opened->windowTitle(), QString::fromUtf8(caption));
    }
}

}  // namespace
