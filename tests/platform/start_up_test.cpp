/*
 * Checks the Japanese button texts and the making of a new database file. One test calls
 * createDatabaseFile directly, another runs the command-line tool through runNewDb. Both judge by
 * what is left on disk as well as by the messages or exit codes.
 */
#include <new_database.h>
#include <screens/japanese.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include "test_support.h"

namespace {

TEST(StartUp, StandardButtonsReadInJapanese) {
    ASSERT_TRUE(installJapaneseTranslation());
    // The translation has to be installed before the box is built; startsWith leaves room for a
    // shortcut mark after the word.
    QMessageBox box(QMessageBox::NoIcon, "t", "x", QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith("はい"));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith("いいえ"));
}

class NewDatabaseTest : public DbTest {};

TEST_F(NewDatabaseTest, NeverOverwritesAnExistingFile) {
    sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (1, 0)");
    const QString error = createDatabaseFile(dbPath());
    EXPECT_TRUE(error.contains("既にあります")) << error.toStdString();
    // The row planted above is still there only if the existing file was not replaced.
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_danka").toInt(), 1);

    const QString missingFolder = dir() + "/no/such/folder/Vesmora.mdb";
    EXPECT_FALSE(createDatabaseFile(missingFolder).isEmpty());
    EXPECT_FALSE(QFile::exists(missingFolder));
}

// The tool's command line: an argument beginning with "-" is an option, never
// a file name; only a plain name (or none) makes a file.
TEST_F(NewDatabaseTest, OptionsAreNeverTakenForAFileName) {
    struct Case {
        QStringList arguments;
        int exitCode;
        bool usageOnOut, usageOnErr;
        QString made;  // the file made in the current folder; empty: none
    };
    // The case that makes new.mdb stands last: files are not removed between cases, so an earlier
    // new.mdb would hide one wrongly made by "new.mdb --foo".
    const std::vector<Case> cases = {
        {{"--help"}, 0, true, false, {}},         {{"-x"}, 2, false, true, {}},
        {{"--foo"}, 2, false, true, {}},          {{"new.mdb", "--foo"}, 2, false, true, {}},
        {{"a.mdb", "b.mdb"}, 2, false, true, {}}, {{"new.mdb"}, 0, false, false, "new.mdb"},
    };
    const QString usage = "使い方: vesmora-newdb [ファイル名]";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Files already in the folder are subtracted below, leaving those this run made.
        const QStringList before = QDir(dir()).entryList(QDir::Files);
        const NewDbRun run = runNewDb(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out.contains(usage), c.usageOnOut) << run.out.toStdString();
        EXPECT_EQ(run.err.contains(usage), c.usageOnErr) << run.err.toStdString();
        QStringList made = QDir(dir()).entryList(QDir::Files);
        for (const QString& name : before) made.removeOne(name);
        EXPECT_EQ(made, c.made.isEmpty() ? QStringList() : QStringList{c.made});
    }
}

}  // namespace
