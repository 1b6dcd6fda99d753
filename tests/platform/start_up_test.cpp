#include <new_database.h>
#include <screens/japanese.h>

#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include "test_support.h"

namespace {

TEST(StartUp, StandardButtonsReadInJapanese) {
    ASSERT_TRUE(installJapaneseTranslation());
    QMessageBox box(QMessageBox::NoIcon, "t", "x", QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith("はい"));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith("いいえ"));
}

class NewDatabaseTest : public DbTest {};

TEST_F(NewDatabaseTest, NeverOverwritesAnExistingFile) {
    sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (1, 0)");
    const QString error = createDatabaseFile(dbPath());
    EXPECT_TRUE(error.contains("既にあります")) << error.toStdString();
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_danka").toInt(), 1);

    const QString missingFolder = dir() + "/no/such/folder/Vesmora.mdb";
    EXPECT_FALSE(createDatabaseFile(missingFolder).isEmpty());
    EXPECT_FALSE(QFile::exists(missingFolder));
}

}  // namespace
